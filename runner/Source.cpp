// SPDX-License-Identifier: Apache-2.0
#include "runner/Source.h"

#include "text/CodePage.h"

namespace runner {

std::string DecodeSource(SourceEncoding encoding, std::string_view bytes) {
    const bool bom = bytes.substr(0, 3) == "\xEF\xBB\xBF";
    switch (encoding) {
        case SourceEncoding::Cp1251:
            return std::string(bytes);
        case SourceEncoding::Utf8:
            return text::Utf8ToCp1251(bom ? bytes.substr(3) : bytes);
        case SourceEncoding::Auto:
            break;
    }
    if (bom) bytes.remove_prefix(3);
    return text::FromUtf8OrCp1251(bytes);
}

std::string WithCrLf(std::string_view content) {
    std::string out;
    out.reserve(content.size() + content.size() / 16);
    for (std::size_t i = 0; i < content.size(); ++i) {
        const char c = content[i];
        if (c == '\n' && (i == 0 || content[i - 1] != '\r')) out += '\r';
        out += c;
        if (c == '\r' && (i + 1 == content.size() || content[i + 1] != '\n')) out += '\n';
    }
    return out;
}

std::vector<std::string> SplitLines(std::string_view content) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    std::string_view line;
    while (NextLine(content, start, line)) lines.emplace_back(line);
    return lines;
}

bool NextLine(std::string_view content, std::size_t& start, std::string_view& line) {
    if (start >= content.size()) return false;
    auto end = content.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = content.size();
    line = content.substr(start, end - start);
    start = end + 1;
    if (end + 1 < content.size() && content[end] == '\r' && content[end + 1] == '\n') ++start;
    return true;
}

}  // namespace runner
