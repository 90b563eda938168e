// SPDX-License-Identifier: Apache-2.0
#include "console/CheckFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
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
        const std::vector<std::string> lines =
            runner::SplitLines(runner::DecodeSource(encoding, *bytes));
        std::vector<std::string> utf8;
        for (const std::string& line : lines) utf8.push_back(text::Cp1251ToUtf8(line));
        for (const check::Warning& w : check::CheckFile(utf8)) {
            out << name << ':' << w.Line << ':' << w.Column << ": warning: " << w.Message << '\n';
            status = std::max(status, kCheckWarnings);
        }
    }
    return status;
}

}  // namespace console
