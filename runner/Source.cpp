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
        if (content[i] == '\n' && (i == 0 || content[i - 1] != '\r')) out += '\r';
        out += content[i];
    }
    return out;
}

std::vector<std::string> SplitLines(std::string_view content) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < content.size()) {
        auto end = content.find('\n', start);
        if (end == std::string_view::npos) end = content.size();
        std::string_view line = content.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        start = end + 1;
    }
    return lines;
}

}  // namespace runner
