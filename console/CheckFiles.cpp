// SPDX-License-Identifier: Apache-2.0
#include "console/CheckFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "check/Checker.h"
#include "text/CodePage.h"

namespace console {
namespace {

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) return std::nullopt;
    return bytes;
}

std::vector<std::string> Utf8Lines(const std::string& bytes, runner::SourceEncoding encoding) {
    std::vector<std::string> lines = runner::SplitLines(runner::DecodeSource(encoding, bytes));
    for (std::string& line : lines) line = text::Cp1251ToUtf8(line);
    return lines;
}

// Modules as the runner finds the common ones: beside the script, then in the current folder,
// ".osl" added to a name without it.
check::ModuleReader ModulesBeside(const std::string& script, runner::SourceEncoding encoding) {
    return [script, encoding](const std::string& name) -> std::optional<std::vector<std::string>> {
        std::string file = name;
        if (file.size() < 4 || file.compare(file.size() - 4, 4, ".osl") != 0) file += ".osl";
        const std::filesystem::path path(file);
        std::vector<std::filesystem::path> places = {path};
        if (path.is_relative())
            places.insert(places.begin(), std::filesystem::path(script).parent_path() / path);
        for (const auto& place : places) {
            std::error_code error;
            if (!std::filesystem::is_regular_file(place, error)) continue;
            if (const auto bytes = ReadFile(place.string())) return Utf8Lines(*bytes, encoding);
        }
        return std::nullopt;
    };
}

}  // namespace

int CheckFiles(const std::vector<std::string>& files, runner::SourceEncoding encoding,
               std::ostream& out, std::ostream& err) {
    int status = kCheckClean;
    for (const std::string& name : files) {
        errno = 0;
        const auto bytes = ReadFile(name);
        if (!bytes) {
            err << "orsel-run: cannot read '" << name << "': " << std::strerror(errno) << "\n";
            status = kCheckUnreadable;
            continue;
        }
        const std::vector<std::string> lines = Utf8Lines(*bytes, encoding);
        for (const check::Warning& w : check::CheckFile(lines, ModulesBeside(name, encoding))) {
            out << name << ':' << w.Line << ':' << w.Column << ": warning: " << w.Message << '\n';
            status = std::max(status, kCheckWarnings);
        }
    }
    return status;
}

}  // namespace console
