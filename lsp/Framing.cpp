// SPDX-License-Identifier: Apache-2.0
#include "lsp/Framing.h"

#include <charconv>

namespace lsp {
namespace {

constexpr std::string_view kLength = "content-length:";
constexpr std::size_t kMaxContent = 64u << 20;  // far beyond any script an editor sends

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> ReadMessage(std::istream& in) {
    std::optional<std::size_t> length;
    std::string line;
    for (;;) {
        if (!std::getline(in, line)) return std::nullopt;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) break;
        if (!StartsWithNoCase(line, kLength)) continue;
        std::string_view value = std::string_view(line).substr(kLength.size());
        while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
        std::size_t n = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), n);
        if (error != std::errc() || n > kMaxContent) return std::nullopt;
        length = n;
    }
    if (!length) return std::nullopt;
    std::string content(*length, '\0');
    if (!in.read(content.data(), static_cast<std::streamsize>(content.size()))) return std::nullopt;
    return content;
}

void WriteMessage(std::ostream& out, std::string_view content) {
    out << "Content-Length: " << content.size() << "\r\n\r\n" << content;
    out.flush();
}

}  // namespace lsp
