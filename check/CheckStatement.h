// SPDX-License-Identifier: Apache-2.0
// The checker's reading of one statement: its groups innermost first, as statement evaluation
// runs them, then the flat statement as a built-in call or an expression.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "check/CheckModel.h"

namespace check {

class StatementChecker {
public:
    // facts.assigned: the names the script assigns somewhere, which are variables even where
    // they look like a built-in's keyword.
    StatementChecker(const KeywordBook& book, const ScriptFacts& facts, Report& report)
        : book_(book), facts_(facts), report_(report) {}

    // A statement line, or one argument of a control line (both go through the group loop).
    void Statement(Glyphs text);

    // Warns where a variable that holds a text from outside the script reaches `where` (KEY,
    // SHELL, MODUL) in text.
    void OutsideReaches(const Glyphs& text, std::string_view where);

private:
    void Flat(const Glyphs& text, Group* group);
    bool KeywordTrouble(const Glyphs& keyword, const Glyphs& statement);
    void TrailingComment(Glyphs& text);
    void BuiltinCall(const builtins::Builtin& builtin, const Glyphs& statement, std::size_t comma,
                     Group* group);
    void Entries(const std::vector<Glyphs>& entries, bool& textResult);
    void Expression(const Glyphs& text);
    void GroupsIn(const Glyphs& text);
    bool IsTextExpression(const Glyphs& s) const;
    void PrefixedVariables(const Glyphs& s);
    void NoSuchComparison(const Glyphs& s, std::size_t at);
    void TextPlusNumber(const Glyphs& s);
    void UnquotedTextGroup(const Glyphs& text, const Glyph& g, const Group& group);
    int EndColumn(const Glyph& g) const;

    const KeywordBook& book_;
    const ScriptFacts& facts_;
    Report& report_;
    std::vector<Group> groups_;
};

// Splits a text at its commas the way the argument readers do: a comma written between
// apostrophes (',') is none. Warns once for a comma inside a string, which splits anyway, and
// returns false then.
bool SplitArguments(const Glyphs& text, std::vector<Glyphs>& pieces, Report& report);

// Letters (Latin or Cyrillic), digits and "_", after at most one of "@*-+/" (the keyword
// prefixes): a word that can be a keyword or a variable name.
bool IsWordLike(const Glyphs& word);

std::string Upper(const Glyphs& glyphs);

}  // namespace check
