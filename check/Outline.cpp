// SPDX-License-Identifier: Apache-2.0
#include "check/Outline.h"

#include <set>

#include "check/CheckModel.h"
#include "check/CheckStatement.h"
#include "check/Columns.h"
#include "text/CodePage.h"

namespace check {
namespace {

bool Plain(const Glyph& g, char c) {
    return g.ch == c && !g.literal && g.group < 0;
}

Name NameOf(const Glyphs& g, std::size_t from, std::size_t to, const DecodedLine& line,
            int number) {
    const auto start = static_cast<std::size_t>(g[from].column - 1);
    const auto end = static_cast<std::size_t>(g[to - 1].column);
    return {text::Cp1251ToUtf8(line.text.substr(start, end - start)), number,
            line.utf16Offsets[start], line.utf16Offsets[end]};
}

}  // namespace

Outline OutlineOf(std::span<const std::string> utf8Lines) {
    Outline outline;
    std::set<std::string> seen;
    for (std::size_t n = 0; n < utf8Lines.size(); ++n) {
        const DecodedLine line = DecodeLine(utf8Lines[n]);
        std::vector<CheckWarning> unused;
        Report quiet(unused, 0);
        const CheckedLine cleaned = Clean(line.text, quiet);
        const Glyphs g = Trimmed(cleaned.glyphs);
        const int number = static_cast<int>(n);
        if (cleaned.kind == LineKind::Label) {
            std::size_t from = 0;
            while (from < g.size() && Plain(g[from], '#')) ++from;
            std::size_t to = from;
            while (to < g.size() && !Plain(g[to], ' ')) ++to;
            if (to > from) outline.Labels.push_back(NameOf(g, from, to, line, number));
        } else if (cleaned.kind == LineKind::Statement) {
            std::size_t end = 0;
            while (end < g.size() && !Plain(g[end], '=') && !Plain(g[end], ':') &&
                   !Plain(g[end], ';'))
                ++end;
            if (end == 0 || end == g.size()) continue;
            const Glyphs name(g.begin(), g.begin() + static_cast<long>(end));
            if (!IsWordLike(name) || !seen.insert(StoredForm(name)).second) continue;
            outline.Variables.push_back(NameOf(g, 0, end, line, number));
        }
    }
    return outline;
}

}  // namespace check
