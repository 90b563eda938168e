// SPDX-License-Identifier: Apache-2.0
#include "runner/LineCache.h"

#include <optional>
#include <string>

#include "runner/KeptStages.h"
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
            facts.Statement = ReadKeptStatement(line);
            facts.Grouped = facts.Statement.First.Grouped;
    }
    return facts;
}

state::LineFacts& StoredLineFacts(state::Interpreter& in, std::size_t at) {
    if (state::LineFacts* known = in.ProgramLines.FactsOf(at)) return *known;
    return in.ProgramLines.KeepFacts(at, ReadLineFacts(in.ProgramLines[at]));
}

}  // namespace runner
