// SPDX-License-Identifier: Apache-2.0
#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <cstdio>

#include "platform/Desktop.h"
#include "platform/posix/PosixSystem.h"
#include "text/CodePage.h"

#ifndef ORSEL_DESKTOP_MODULE_DIR
#define ORSEL_DESKTOP_MODULE_DIR "../lib/orsel"
#endif

namespace platform {
namespace {

constexpr const char* kModuleName = "liborsel-desktop.so";

// The module beside the running program: ORSEL_DESKTOP_MODULE_DIR is relative to the folder
// of the executable, the same in the build tree as where it is installed.
std::string ModulePath() {
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    std::string folder = n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : ".";
    folder.erase(folder.rfind('/') == std::string::npos ? 0 : folder.rfind('/'));
    return folder + "/" ORSEL_DESKTOP_MODULE_DIR "/" + kModuleName;
}

}  // namespace

Desktop::Desktop() = default;
Desktop::~Desktop() = default;  // the module stays loaded: its libraries keep exit handlers

DesktopBackend* Desktop::Backend() {
    if (loaded_) return backend_.get();
    loaded_ = true;
    const std::string path = ModulePath();
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    const auto entry =
        module ? reinterpret_cast<DesktopModuleEntry>(::dlsym(module, kDesktopModuleEntry))
               : nullptr;
    if (!entry) {
        const char* why = ::dlerror();
        Notice(std::string("ACTIVE and KEY cannot work: the desktop module ") + path +
               " cannot be loaded (" + (why ? why : "no entry point") +
               "). Reinstall Orsel, or install the X11 and Wayland client libraries it needs.");
        return nullptr;
    }
    DesktopBackend* backend = entry(kDesktopInterfaceVersion);
    if (!backend) {
        Notice("ACTIVE and KEY cannot work: the desktop module " + path +
               " belongs to another version of Orsel. Reinstall Orsel.");
        return nullptr;
    }
    backend_.reset(backend);
    return backend_.get();
}

bool Desktop::Finish(const DesktopOutcome& outcome) {
    if (!outcome.notice.empty()) Notice(outcome.notice);
    return outcome.kind == DesktopOutcome::Kind::Done;
}

void Desktop::Notice(const std::string& text) {
    if (!said_.insert(text).second) return;
    std::fprintf(stderr, "Orsel: %s\n", text.c_str());
    if (sink_) sink_(text);
}

bool Desktop::ActivateWindowByTitle(std::string_view title) {
    if (title.empty()) return false;
    DesktopBackend* backend = Backend();
    return backend && Finish(backend->ActivateByTitle(text::Cp1251ToUtf8(title)));
}

bool Desktop::ActivateWindowByProcess(std::int64_t pid) {
    if (pid <= 0) return false;
    DesktopBackend* backend = Backend();
    return backend && Finish(backend->ActivateByProcess(pid));
}

// A malformed text fails before the module is even loaded, and sends nothing.
bool Desktop::SendKeys(std::string_view keys) {
    const auto steps = ParseKeyNotation(text::Cp1251ToUtf8(keys));
    if (!steps) return false;
    DesktopBackend* backend = Backend();
    return backend && Finish(backend->SendKeys(*steps));
}

}  // namespace platform

namespace platform {

// The wait flags change nothing: activation always waits until the window is active, and
// keystrokes until the compositor has taken them.
bool PosixSystem::ActivateWindowByTitle(std::string_view title, bool) {
    return desktop_.ActivateWindowByTitle(title);
}

bool PosixSystem::ActivateWindowByProcess(std::int64_t pid, bool) {
    return desktop_.ActivateWindowByProcess(pid);
}

bool PosixSystem::SendKeys(std::string_view keys, bool) {
    return desktop_.SendKeys(keys);
}

}  // namespace platform
