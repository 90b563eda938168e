#include "runner/LineCache.h"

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
            facts.Flat = line.find('(') == std::string_view::npos;
    }
    return facts;
}

const state::LineFacts& StoredLineFacts(state::Interpreter& in, std::size_t at) {
    // Facts are read as lines are stored; a line stored some other way is read here.
    while (in.StoredLineFacts.size() <= at)
        in.StoredLineFacts.push_back(ReadLineFacts(in.ProgramLines[in.StoredLineFacts.size()]));
    return in.StoredLineFacts[at];
}

}  // namespace runner
