// SPDX-License-Identifier: Apache-2.0
#include "runner/LineCache.h"

#include <optional>
#include <string>

#include "runner/Runner.h"
#include "text/Primitives.h"

namespace runner {
namespace {

std::string_view FirstWord(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && line[i] == ' ') ++i;
    std::size_t j = i;
    while (j < line.size() && line[j] != ' ') ++j;
    return line.substr(i, j - i);
}

char FirstNonBlank(std::string_view line) {
    for (char c : line)
        if (c != ' ') return c;
    return '\0';
}

}  // namespace

bool IsFlatStatement(std::string_view text) {
    return text.find('(') == std::string_view::npos && FirstNonBlank(text) != ':';
}

state::FlatStatement ReadFlatStatement(std::string_view text) {
    state::FlatStatement flat;
    ReadFlatStatementInto(flat, text);
    return flat;
}

void ReadFlatStatementInto(state::FlatStatement& flat, std::string_view text) {
    flat.Blank = text.empty() || text == " ";
    flat.Shaped.clear();  // emptied and appended to: cheaper than a replacing assign
    flat.Shaped.append(text::TrimBlanks(text));
    flat.Shaped += ' ';
    flat.Echo = flat.Shaped[0] == '=';
    const std::string_view body = std::string_view(flat.Shaped).substr(flat.Echo ? 1 : 0);
    flat.MaybeBuiltin = body.find(',') != std::string_view::npos;
    flat.Builtin.reset();
    flat.Scan = {};
}

std::optional<state::GroupedStatement> ReadGroupedStatement(std::string_view text) {
    const std::size_t open = text.find('(');
    // Within the scan's reach (text::ScanToken looks 1000 characters ahead for it); no "(" at
    // all (npos) is beyond it too.
    if (open > 1000 || FirstNonBlank(text) == ':') return std::nullopt;
    const std::size_t close = text.find(')', open);
    if (close == std::string_view::npos || text.find('(', open + 1) != std::string_view::npos)
        return std::nullopt;
    const std::string_view group = text.substr(open + 1, close - open - 1);
    if (text::TrimBlanks(group).empty()) return std::nullopt;
    state::GroupedStatement grouped;
    grouped.Before.assign(text.substr(0, open));
    grouped.After.assign(text.substr(close + 1));
    grouped.Group = ReadFlatStatement(group);
    grouped.ScanPos = static_cast<int>(close) + 1;
    return grouped;
}

state::LineFacts ReadLineFacts(std::string_view line) {
    state::LineFacts facts;
    if (FirstWord(line) == ".") {
        facts.Kind = state::LineKind::BlockEnd;
        return facts;
    }
    switch (FirstNonBlank(line)) {
        case ':': {
            facts.Kind = state::LineKind::Control;
            std::string text(line);
            facts.Control = ReadControlLine(text);
            break;
        }
        case '#': {
            facts.Kind = state::LineKind::Label;
            int start = 1, scanPos = 0;
            facts.Label = text::ScanToken(line, start, "#", " ", scanPos);
            break;
        }
        default:
            facts.Kind = state::LineKind::Statement;
            facts.Flat = IsFlatStatement(line);
            if (facts.Flat) {
                facts.Statement = ReadFlatStatement(line);
            } else if (auto grouped = ReadGroupedStatement(line)) {
                facts.Grouped = true;
                facts.Group = std::move(*grouped);
            }
    }
    return facts;
}

state::LineFacts& StoredLineFacts(state::Interpreter& in, std::size_t at) {
    if (state::LineFacts* known = in.ProgramLines.FactsOf(at)) return *known;
    return in.ProgramLines.KeepFacts(at, ReadLineFacts(in.ProgramLines[at]));
}

}  // namespace runner
