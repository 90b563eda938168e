// SPDX-License-Identifier: Apache-2.0
// What the checker's parts share: a line as the runner sees it with the place of every
// character in the line as written, the keywords, and where warnings go.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "builtins/core/Dispatch.h"
#include "check/Checker.h"
#include "runner/Runner.h"

namespace check {

// One character of a cleaned line.
struct Glyph {
    char ch = 0;
    int column = 0;        // 1-based, in the line as written
    bool literal = false;  // written between apostrophes ('(' '"' ...): it stands for itself
    int group = -1;        // >= 0: stands for the result of a group (an index into Groups)
};
using Glyphs = std::vector<Glyph>;

// What a built-in leaves in the place of its group.
enum class ResultForm {
    Number,       // number text, or 1 and 0 for actions
    QuotedText,   // a quoted literal: reads back as a string
    RawText,      // the text itself, unquoted: reads back as code (IN, EOF)
    Chosen,       // CASE, SWITCH: the chosen value, unquoted
    Conditional,  // IF: the then-text as written, the else value unquoted
};

// A group met in a statement, replaced by one glyph.
struct Group {
    std::string text;             // "(...)" as written
    int column = 0;               // of its "("
    std::string keyword;          // the built-in it calls, as written; empty for an expression
    std::string_view english;     // that built-in's English keyword
    bool rawText = false;         // its result reads back as code, not as a string or number
    bool quotedText = false;      // its result is a quoted literal
    bool textExpression = false;  // an expression whose result is a text: it comes back unquoted
};

enum class LineKind { Ignored, BlockEnd, Control, Label, Statement };

struct CheckedLine {
    LineKind kind = LineKind::Ignored;
    Glyphs glyphs;  // the cleaned line; leading and trailing blanks may remain after comments
};

// Warnings of one line.
class Report {
public:
    Report(std::vector<CheckWarning>& out, int line, std::string_view written = {})
        : out_(out), line_(line), written_(written) {}
    // fix: the whole line as it should be written (valid code), or empty.
    void Warn(int column, std::string message, std::string fix = {}) {
        out_.push_back({line_, column, std::move(message), std::move(fix)});
    }
    int line() const { return line_; }
    // The line as written with the columns [from, to) (1-based) replaced by `with`; empty
    // when they lie outside it.
    std::string Replaced(int from, int to, std::string_view with) const {
        if (from < 1 || to < from || static_cast<std::size_t>(to - 1) > written_.size()) return {};
        std::string s(written_);
        s.replace(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from), with);
        return s;
    }
    // The line as written.
    std::string_view written() const { return written_; }

private:
    std::vector<CheckWarning>& out_;
    int line_;
    std::string_view written_;
};

// What the first pass over a script learnt of its variables.
struct ScriptFacts {
    std::set<std::string> assigned;  // names the script assigns somewhere
    // Variables that hold a text read from outside and never converted to a number (GETREG,
    // READ, @OPEN, a quoted IN): the line of that assignment and how it is written converted.
    struct TextRead {
        int line = 0;
        std::string keyword;    // as written
        std::string converted;  // the assignment with % before its group
    };
    std::map<std::string, TextRead> textReads;
    // Variables whose value comes from outside the script (READ, @OPEN, UNCRIPT, GETREG, *DIR,
    // PATH), directly or through other variables: the line and keyword it came from.
    struct Outside {
        int line = 0;
        std::string keyword;  // as written
    };
    std::map<std::string, Outside> outside;
};

// The keywords of the built-ins and the control lines, from their own tables.
class KeywordBook {
public:
    KeywordBook();
    // By the upper-cased word; nullptr when it is none.
    const builtins::Builtin* FindBuiltin(std::string_view upper) const;
    const runner::ControlKeyword* FindControl(std::string_view upper) const;
    // The keyword nearest to the upper-cased word when it is close enough to be a misspelling
    // (one edit for short words, two for longer ones); empty when none is.
    std::string_view NearestBuiltin(std::string_view upper) const;
    std::string_view NearestControl(std::string_view upper) const;
    // What the built-in leaves in a group's place.
    static ResultForm ResultOf(const builtins::Builtin& builtin);
    // The English keywords the result table names (each must be a built-in).
    static std::vector<std::string_view> RuleKeywords();

private:
    std::vector<const builtins::Builtin*> builtins_;
    std::vector<std::string_view> builtinWords_;
    std::vector<std::string_view> controlWords_;
};

// Edit distance with adjacent transpositions counted as one edit.
int EditDistance(std::string_view a, std::string_view b);

// The text of glyphs as written (groups as their "(...)" text).
std::string Written(const Glyphs& glyphs, const std::vector<Group>& groups);

// Cleans a line as the line runner does (tabs, outer blanks, comment lines, apostrophe forms,
// "{...}" comments) and tells its kind. Braces removed from inside a string are reported.
CheckedLine Clean(std::string_view line, Report& report);

// The cleaned line in the form the runner stores it (apostrophe forms in their protected
// form), to compare the checker's view with the runner's.
std::string StoredForm(const Glyphs& glyphs);

// Blank at both ends removed.
Glyphs Trimmed(const Glyphs& glyphs);

bool IsQuote(const Glyph& g);

// A character that ends an operand: an operator, a blank, "=", a comma or a colon.
bool EndsOperand(const Glyph& g);

// Letters (Latin or Cyrillic), digits and "_": what names are made of.
bool IsNameCharacter(const Glyph& g);

}  // namespace check
