// SPDX-License-Identifier: Apache-2.0
// The checker's view of one line: cleaned as the line runner cleans it, every character
// keeping its column in the line as written.
#include <utility>

#include "check/CheckModel.h"
#include "text/CodePage.h"
#include "text/Literals.h"

namespace check {
namespace {

bool Plain(const Glyph& g, char c) {
    return g.ch == c && !g.literal && g.group < 0;
}

// The character an apostrophe form stands for ("'('" stands for "(").
char Special(std::string_view apostropheForm) {
    return apostropheForm[1];
}

// What stands between the apostrophes of the protected form ("'<'" holds "<").
std::string_view Inside(std::string_view protectedForm) {
    return protectedForm.substr(1, protectedForm.size() - 2);
}

// The apostrophe forms in the order the runner protects them (text/Literals.h).
void ProtectLiterals(Glyphs& g) {
    for (const auto& [written, stored] : text::kApostropheForms) {
        const char c = Special(written);
        for (std::size_t i = 0; i + 2 < g.size(); ++i) {
            if (Plain(g[i], '\'') && Plain(g[i + 1], c) && Plain(g[i + 2], '\''))
                g[i + 1].literal = true;
        }
    }
}

bool InsideString(const Glyphs& g, std::size_t at) {
    bool inside = false;
    for (std::size_t i = 0; i < at; ++i)
        if (IsQuote(g[i])) inside = !inside;
    return inside;
}

std::string BraceWarning(const std::string& content) {
    std::string message = "{" + content + "} is a comment even inside a text and is removed; " +
                          "write '{'" + content + "'}' to keep the braces";
    if (text::UpperCase(content) == "ENTER") message += " (in KEY, ~ is Enter)";
    return message;
}

bool SameGlyphs(const Glyphs& g, std::size_t at, const Glyphs& find) {
    if (at + find.size() > g.size()) return false;
    for (std::size_t k = 0; k < find.size(); ++k)
        if (g[at + k].ch != find[k].ch || g[at + k].literal != find[k].literal) return false;
    return true;
}

// "{}" first, then every "{...}" group as the runner removes them: the text of the first group
// (a run of "{" counting as one), and every copy of it. An unmatched "{" stays.
void RemoveComments(Glyphs& g, Report& report) {
    for (std::size_t i = 0; i + 1 < g.size();) {
        if (Plain(g[i], '{') && Plain(g[i + 1], '}')) {
            if (InsideString(g, i))
                report.Warn(g[i].column, BraceWarning(""),
                            report.Replaced(g[i].column, g[i].column + 2, "'{''}'"));
            g.erase(g.begin() + static_cast<long>(i), g.begin() + static_cast<long>(i) + 2);
        } else {
            ++i;
        }
    }
    constexpr std::size_t kScanReach = 1000;  // the last index at which the scanner finds "{"
    for (;;) {
        std::size_t open = 0;
        while (open < g.size() && !Plain(g[open], '{')) ++open;
        if (open >= g.size() || open > kScanReach) return;
        std::size_t from = open;
        while (from < g.size() && Plain(g[from], '{')) ++from;
        std::size_t close = from;
        while (close < g.size() && !Plain(g[close], '}')) ++close;
        if (close >= g.size()) {
            report.Warn(g[open].column,
                        "this { has no } after it, so it is no comment and stays in the line; "
                        "close the comment, or write '{' for a brace in a text");
            return;
        }

        Glyphs find(g.begin() + static_cast<long>(from) - 1,
                    g.begin() + static_cast<long>(close) + 1);
        const std::string content = [&] {
            std::string s;
            for (std::size_t k = from; k < close; ++k) s += g[k].ch;
            return s;
        }();
        bool removed = false;
        for (std::size_t at = 0; at < g.size();) {
            if (!SameGlyphs(g, at, find)) {
                ++at;
                continue;
            }
            if (InsideString(g, at))
                report.Warn(g[at].column, BraceWarning(content),
                            report.Replaced(g[at].column, g[at + find.size() - 1].column + 1,
                                            "'{'" + content + "'}'"));
            g.erase(g.begin() + static_cast<long>(at),
                    g.begin() + static_cast<long>(at + find.size()));
            removed = true;
        }
        if (!removed) return;
    }
}

LineKind KindOf(const Glyphs& g) {
    std::size_t first = 0;
    while (first < g.size() && Plain(g[first], ' ')) ++first;
    if (first == g.size()) return LineKind::Ignored;  // nothing left to run
    std::size_t end = first;
    while (end < g.size() && !Plain(g[end], ' ')) ++end;
    if (end == first + 1 && Plain(g[first], '.')) return LineKind::BlockEnd;
    if (g[first].ch == ':') return LineKind::Control;
    if (g[first].ch == '#') return LineKind::Label;
    return LineKind::Statement;
}

}  // namespace

bool IsQuote(const Glyph& g) {
    return Plain(g, '"');
}

bool EndsOperand(const Glyph& g) {
    return g.group < 0 && !g.literal &&
           std::string_view("+-*/^&|><#~?=,: ").find(g.ch) != std::string_view::npos;
}

bool IsNameCharacter(const Glyph& g) {
    const auto c = static_cast<unsigned char>(g.ch);
    return g.group < 0 && !g.literal &&
           ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '_' || c >= 0xC0 || c == 0xA8 || c == 0xB8);
}

Glyphs Trimmed(const Glyphs& glyphs) {
    std::size_t from = 0, to = glyphs.size();
    while (from < to && Plain(glyphs[from], ' ')) ++from;
    while (to > from && Plain(glyphs[to - 1], ' ')) --to;
    return Glyphs(glyphs.begin() + static_cast<long>(from), glyphs.begin() + static_cast<long>(to));
}

std::string Written(const Glyphs& glyphs, const std::vector<Group>& groups) {
    std::string s;
    for (const Glyph& g : glyphs) {
        if (g.group >= 0)
            s += groups[static_cast<std::size_t>(g.group)].text;
        else
            s += g.ch;
    }
    return s;
}

std::string StoredForm(const Glyphs& glyphs) {
    std::string s;
    for (const Glyph& g : glyphs) {
        if (!g.literal) {
            s += g.ch;
            continue;
        }
        for (const auto& [written, stored] : text::kApostropheForms)
            if (Special(written) == g.ch) s += Inside(stored);
    }
    return s;
}

CheckedLine Clean(std::string_view line, Report& report) {
    CheckedLine out;
    Glyphs g;
    g.reserve(line.size());
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] != '\t') g.push_back({line[i], static_cast<int>(i) + 1});
    g = Trimmed(g);
    if (g.empty()) return out;
    if (g[0].ch == '!') {
        if (g.size() < 2 || g[1].ch != ' ')
            report.Warn(g[0].column,
                        "a comment needs a blank after its \"!\": without one the line is run as a "
                        "statement; write \"! \" at its start",
                        report.Replaced(g[0].column, g[0].column + 1, "! "));
        return out;
    }
    ProtectLiterals(g);
    RemoveComments(g, report);
    out.kind = KindOf(g);
    out.glyphs = std::move(g);
    return out;
}

}  // namespace check
