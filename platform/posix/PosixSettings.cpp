// SPDX-License-Identifier: Apache-2.0
// The settings store and the interpreter's own configuration: two INI files in the user's
// configuration folder ($XDG_CONFIG_HOME/orsel, by default ~/.config/orsel).
//
//   settings.ini  the scripts' settings: one INI group per application, "section\key" inside
//   orsel.ini     the interpreter's configuration: [cipher] key = the cipher's default key
//
// Both are read and changed through PosixSettingsFile.h (a copy in memory checked against the
// file at each call, a lock file, a new file renamed over the old one) in the INI text of
// PosixIniFormat.h. Names and values go in as UTF-8.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/posix/PosixSettingsFile.h"
#include "platform/posix/PosixSystem.h"
#include "text/CodePage.h"

namespace platform {
namespace {

// The cipher key a fresh configuration starts with; written to orsel.ini on first use.
constexpr std::string_view kFactoryCipherKey = "zuv";
constexpr std::string_view kCipherSection = "cipher";
constexpr std::string_view kCipherKey = "key";

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return {};
}

// The folder of both files; empty when the user has no home to put it in. A relative
// XDG_CONFIG_HOME is ignored, as the XDG convention asks.
std::string ConfigFolder() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/')
        return std::string(xdg) + "/orsel";
    const std::string home = HomeFolder();
    return home.empty() ? std::string() : home + "/.config/orsel";
}

bool Exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

// One name as one INI path component, UTF-8. The INI path takes "/" and "\" as separators,
// so they (and "%", to keep the mapping one-to-one) are written as %XX first; the INI format
// escapes the rest for the file itself.
std::string NamePart(std::string_view name) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    for (char c : name) {
        if (c == '%' || c == '/' || c == '\\') {
            escaped += '%';
            escaped += kHex[static_cast<unsigned char>(c) >> 4];
            escaped += kHex[static_cast<unsigned char>(c) & 15];
        } else {
            escaped += c;
        }
    }
    return text::Cp1251ToUtf8(escaped);
}

// A setting of an application: the application is the INI section, "section/key" the key.
std::string KeyPath(std::string_view section, std::string_view key) {
    return NamePart(section) + "/" + NamePart(key);
}

std::string ScriptSettingsFile() {
    const std::string folder = ConfigFolder();
    return folder.empty() ? folder : folder + "/settings.ini";
}

std::string ConfigurationFile() {
    const std::string folder = ConfigFolder();
    return folder.empty() ? folder : folder + "/orsel.ini";
}

}  // namespace

std::string ConfigurationFilePath() {
    return ConfigurationFile();
}

// Empty names are not accepted: an empty component would merge with its neighbours in the
// INI path.
bool PosixSystem::SaveSetting(std::string_view app, std::string_view section, std::string_view key,
                              std::string_view value) {
    if (app.empty() || section.empty() || key.empty()) return false;
    const std::string file = ScriptSettingsFile();
    if (file.empty()) return false;
    return ChangeSettingsFile(file, [&](ini::Document& settings) {
        settings.SetValue(NamePart(app), KeyPath(section, key), text::Cp1251ToUtf8(value));
        return true;
    });
}

std::optional<std::string> PosixSystem::GetSetting(std::string_view app, std::string_view section,
                                                   std::string_view key,
                                                   std::string_view defaultValue) {
    if (app.empty() || section.empty() || key.empty()) return std::nullopt;
    const std::string file = ScriptSettingsFile();
    if (file.empty()) return std::nullopt;
    std::optional<std::string> stored;
    const bool read = ReadSettingsFile(file, [&](const ini::Document& settings) {
        stored = settings.Value(NamePart(app), KeyPath(section, key));
    });
    if (!read) return std::nullopt;
    return stored ? text::Utf8ToCp1251(*stored) : std::string(defaultValue);
}

// An empty key removes the section with all its keys. Removing what is not there succeeds.
bool PosixSystem::DeleteSetting(std::string_view app, std::string_view section,
                                std::string_view key) {
    if (app.empty() || section.empty()) return false;
    const std::string file = ScriptSettingsFile();
    if (file.empty()) return false;
    if (!Exists(file)) return true;
    return ChangeSettingsFile(file, [&](ini::Document& settings) {
        return settings.Remove(NamePart(app),
                               key.empty() ? NamePart(section) : KeyPath(section, key));
    });
}

// The [cipher] key of orsel.ini. A configuration without it gets the factory key written in,
// so that the setting is there to be edited; when that cannot be written the factory key is
// used all the same.
std::string PosixSystem::CipherDefaultKey() {
    const std::string file = ConfigurationFile();
    if (file.empty()) return std::string(kFactoryCipherKey);
    std::optional<std::string> stored;
    const auto readKey = [&](const ini::Document& settings) {
        stored = settings.Value(kCipherSection, kCipherKey);
    };
    if (ReadSettingsFile(file, readKey) && stored) return text::Utf8ToCp1251(*stored);
    ChangeSettingsFile(file, [&](ini::Document& settings) {
        readKey(settings);  // another process may have written it meanwhile
        if (stored) return false;
        settings.SetValue(kCipherSection, kCipherKey, kFactoryCipherKey);
        return true;
    });
    return text::Utf8ToCp1251(stored.value_or(std::string(kFactoryCipherKey)));
}

}  // namespace platform
