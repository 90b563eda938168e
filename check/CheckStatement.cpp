// SPDX-License-Identifier: Apache-2.0
// Statements as the checker reads them: groups innermost first, then the flat statement as a
// built-in call (its arguments one by one) or as an expression.
#include "check/CheckStatement.h"

#include "text/CodePage.h"

namespace check {
namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

bool Plain(const Glyph& g, char c) {
    return g.ch == c && !g.literal && g.group < 0;
}

// The middle of "','" or "':'": a comma or colon written between apostrophes.
bool BetweenApostrophes(const Glyphs& t, std::size_t i) {
    return i > 0 && i + 1 < t.size() && Plain(t[i - 1], '\'') && Plain(t[i + 1], '\'');
}

Glyphs Slice(const Glyphs& t, std::size_t from, std::size_t to) {
    return Glyphs(t.begin() + static_cast<long>(from), t.begin() + static_cast<long>(to));
}

std::size_t FindPlain(const Glyphs& t, char c, std::size_t from = 0) {
    for (std::size_t i = from; i < t.size(); ++i)
        if (Plain(t[i], c)) return i;
    return kNone;
}

bool StartsWithQuote(const Glyphs& t) {
    const Glyphs s = Trimmed(t);
    return !s.empty() && IsQuote(s.front());
}

// A number as written: what IF's condition must be unless it is a group.
bool IsNumberLiteral(const Glyphs& t) {
    if (t.empty()) return false;
    for (const Glyph& g : t) {
        const bool ok = g.group < 0 &&
                        ((g.ch >= '0' && g.ch <= '9') || g.ch == '.' || g.ch == '-' || g.ch == '+');
        if (!ok) return false;
    }
    return true;
}

std::string Quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// The expression with the blanks outside strings taken out: the fix for a blank that ends it.
std::string WithoutBlanks(const Glyphs& t, const std::vector<Group>& groups) {
    Glyphs kept;
    bool inString = false;
    for (const Glyph& g : t) {
        if (IsQuote(g)) inString = !inString;
        if (!inString && Plain(g, ' ')) continue;
        kept.push_back(g);
    }
    return Written(kept, groups);
}

std::string RawTextWarning(const Group& group) {
    const std::string& kw = group.keyword;
    if (group.english == "IN")
        return kw + " puts the answer into the line as code (an answer Ann becomes the variable " +
               "Ann); write " + Quoted(group.text) + " to keep it as a text";
    if (group.english == "EOF")
        return kw + " gives True or False without quotes, and they read as variables (0); write " +
               Quoted(group.text);
    if (group.english == "IF")
        return kw + " gives its else text without quotes, so it reads back as code; assign each " +
               "text on its own line in an :IF and :ELSE block instead";
    return kw + " gives the chosen text without quotes, so it reads back as code; write " +
           Quoted(group.text);
}

// The first glyph of the operand that ends just before `at`: back over a string whole.
std::size_t OperandStart(const Glyphs& t, std::size_t at) {
    std::size_t k = at;
    while (k > 0 && !EndsOperand(t[k - 1])) {
        --k;
        if (IsQuote(t[k])) {  // back to the string's opening quote
            while (k > 0 && !IsQuote(t[k - 1])) --k;
            if (k > 0) --k;
        }
    }
    return k;
}

// Just past the operand that starts at `from` (a leading "-" is its sign).
std::size_t OperandEnd(const Glyphs& t, std::size_t from) {
    std::size_t k = from;
    if (k < t.size() && Plain(t[k], '-')) ++k;
    bool inString = false;
    while (k < t.size() && (inString || !EndsOperand(t[k]))) {
        if (IsQuote(t[k])) inString = !inString;
        ++k;
    }
    return k;
}

bool IsNumberText(const Glyphs& t) {
    if (t.empty()) return false;
    for (const Glyph& g : t)
        if (g.group >= 0 || !((g.ch >= '0' && g.ch <= '9') || g.ch == '.')) return false;
    return true;
}

// A name as the expression scanner reads it: a letter first, then letters, digits and "_".
bool IsName(const Glyphs& t) {
    if (t.empty() || (t[0].ch >= '0' && t[0].ch <= '9')) return false;
    for (const Glyph& g : t)
        if (!IsNameCharacter(g)) return false;
    return true;
}

// What a type prefix makes of a variable.
std::string_view TypeOfPrefix(char prefix) {
    switch (prefix) {
        case '%':
            return "an integer";
        case '@':
            return "a float";
        default:
            return "a string";
    }
}

}  // namespace

bool IsWordLike(const Glyphs& word) {
    std::size_t i = 0;
    if (!word.empty() && std::string_view("@*-+/").find(word[0].ch) != std::string_view::npos &&
        word[0].group < 0)
        i = 1;
    if (i >= word.size()) return false;
    for (std::size_t k = i; k < word.size(); ++k) {
        const Glyph& g = word[k];
        const auto c = static_cast<unsigned char>(g.ch);
        const bool letter =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0xC0 || c == 0xA8 || c == 0xB8;
        const bool digit = c >= '0' && c <= '9';
        if (g.group >= 0 || g.literal || !(letter || (k > i && (digit || c == '_')))) return false;
    }
    return true;
}

std::string Upper(const Glyphs& glyphs) {
    std::string s;
    for (const Glyph& g : glyphs) s += g.group >= 0 ? '\x01' : g.ch;
    return text::UpperCase(s);
}

bool SplitArguments(const Glyphs& text, std::vector<Glyphs>& pieces, Report& report) {
    bool inString = false, whole = true;
    Glyphs piece;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Glyph& g = text[i];
        if (IsQuote(g)) inString = !inString;
        if (g.ch == ',' && g.group < 0 && !BetweenApostrophes(text, i)) {
            if (inString && whole) {
                report.Warn(g.column,
                            "a comma inside a text still splits the arguments; write ',' for it",
                            report.Replaced(g.column, g.column + 1, "','"));
                whole = false;
            }
            pieces.push_back(std::move(piece));
            piece.clear();
            continue;
        }
        piece.push_back(g);
    }
    pieces.push_back(std::move(piece));
    return whole;
}

void StatementChecker::Statement(Glyphs text) {
    TrailingComment(text);
    // The group loop: the first ")" after the first "(", with the last "(" before it.
    for (;;) {
        const std::size_t first = FindPlain(text, '(');
        if (first == kNone) break;
        const std::size_t close = FindPlain(text, ')', first);
        if (close == kNone) {
            report_.Warn(text[first].column,
                         "this ( has no ) after it, so the rest of the line is run as a statement "
                         "of its own; write '(' for a bracket in a text");
            break;
        }
        std::size_t open = first;
        for (std::size_t i = first; i < close; ++i)
            if (Plain(text[i], '(')) open = i;
        Group group;
        group.column = text[open].column;
        group.text = Written(Slice(text, open, close + 1), groups_);
        Flat(Slice(text, open + 1, close), &group);
        Glyph result{'\0', group.column, false, static_cast<int>(groups_.size())};
        groups_.push_back(std::move(group));
        text.erase(text.begin() + static_cast<long>(open),
                   text.begin() + static_cast<long>(close) + 1);
        text.insert(text.begin() + static_cast<long>(open), result);
    }
    Flat(text, nullptr);
}

void StatementChecker::TrailingComment(Glyphs& text) {
    bool inString = false;
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsQuote(text[i])) inString = !inString;
        if (inString) continue;
        if (Plain(text[i], '(')) ++depth;
        if (Plain(text[i], ')')) --depth;
        if (depth != 0 || !Plain(text[i], ' ')) continue;
        std::size_t next = i;
        while (next < text.size() && Plain(text[next], ' ')) ++next;
        if (next >= text.size() || !Plain(text[next], '!')) continue;
        // The code before the blank, as written, is the line without its note.
        std::string fix(report_.written().substr(0, static_cast<std::size_t>(text[i].column - 1)));
        while (!fix.empty() && (fix.back() == ' ' || fix.back() == '\t')) fix.pop_back();
        std::string message = "the blank ends the expression, so " +
                              Quoted(Written(Slice(text, next, text.size()), groups_)) +
                              " is no comment but text that is never evaluated (a group in it "
                              "still runs); a comment goes on a line of its own, \"! \" at its "
                              "start";
        if (!fix.empty()) message += ": write " + fix;
        report_.Warn(text[i].column, std::move(message), std::move(fix));
        text.resize(i);
        return;
    }
}

void StatementChecker::Flat(const Glyphs& text, Group* group) {
    const Glyphs s = Trimmed(text);
    if (s.empty()) return;
    std::size_t start = Plain(s[0], '=') ? 1 : 0;
    while (start < s.size() && Plain(s[start], ' ')) ++start;
    std::size_t comma = kNone;
    for (std::size_t i = start; i < s.size() && comma == kNone; ++i)
        if (s[i].ch == ',' && s[i].group < 0) comma = i;

    if (comma != kNone) {
        const Glyphs keyword = Slice(s, start, comma);
        if (const builtins::Builtin* b = book_.FindBuiltin(Upper(keyword))) {
            if (group) group->keyword = Written(keyword, groups_);
            BuiltinCall(*b, s, comma, group);
            return;
        }
        if (KeywordTrouble(keyword, s)) return;
    } else {
        std::size_t end = start;
        while (end < s.size() && !Plain(s[end], ' ')) ++end;
        const Glyphs word = Slice(s, start, end), rest = Trimmed(Slice(s, end, s.size()));
        const bool assigns = !rest.empty() && Plain(rest.front(), '=');  // "имя = 5": a name
        if (!word.empty() && !assigns && !facts_.assigned.count(StoredForm(word)) &&
            book_.FindBuiltin(Upper(word))) {
            const std::string w = Written(word, groups_);
            report_.Warn(word[0].column,
                         w +
                             " without a comma right after it is no built-in but a variable; "
                             "write " +
                             w + ",",
                         report_.Replaced(EndColumn(word.back()), EndColumn(word.back()), ","));
            return;
        }
    }
    if (group) group->textExpression = IsTextExpression(s);
    if (!group) PrefixedVariables(s);
    Expression(s);
}

bool StatementChecker::IsTextExpression(const Glyphs& s) const {
    bool text = false, inString = false;
    for (const Glyph& g : s) {
        if (IsQuote(g)) {
            inString = !inString;
            text = true;
        }
        if (g.group >= 0 && groups_[static_cast<std::size_t>(g.group)].quotedText) text = true;
        // A comparison gives 1 or 0, and an assignment is better left alone.
        if (!inString && g.group < 0 && !g.literal &&
            std::string_view("><#~?=").find(g.ch) != std::string_view::npos)
            return false;
    }
    return text;
}

void StatementChecker::PrefixedVariables(const Glyphs& s) {
    std::size_t eq = 0;
    while (eq < s.size() && !Plain(s[eq], '=')) ++eq;
    if (eq == 0 || eq >= s.size() || !IsWordLike(Slice(s, 0, eq))) return;
    const std::string target = StoredForm(Slice(s, 0, eq));
    bool inString = false;
    for (std::size_t k = eq + 1; k + 1 < s.size(); ++k) {
        if (IsQuote(s[k])) inString = !inString;
        if (inString || s[k].group >= 0 || s[k].literal ||
            std::string_view("%@$").find(s[k].ch) == std::string_view::npos)
            continue;
        if (k > eq + 1 && !EndsOperand(s[k - 1])) continue;
        std::size_t end = k + 1;
        while (end < s.size() && IsNameCharacter(s[end])) ++end;
        const Glyphs name = Slice(s, k + 1, end);
        if (!IsName(name) || StoredForm(name) == target) continue;
        if (end < s.size() && (Plain(s[end], ',') || s[end].group >= 0)) continue;
        if (book_.FindBuiltin(Upper(Slice(s, k, end)))) continue;  // @OPEN and the like
        const std::string n = Written(name, groups_), t = Written(Slice(s, 0, eq), groups_);
        const std::string p(1, s[k].ch);
        report_.Warn(s[k].column, p + n + " makes the variable " + n + " itself " +
                                      std::string(TypeOfPrefix(s[k].ch)) +
                                      ", not only the value used here; to keep " + n +
                                      " as it is, copy it first and convert the copy: " + t + "=" +
                                      n + " then " + t + "=" + p + t);
    }
}

bool StatementChecker::KeywordTrouble(const Glyphs& keyword, const Glyphs& statement) {
    if (keyword.empty()) return false;
    if (const std::size_t blank = FindPlain(keyword, ' '); blank != kNone) {
        const Glyphs head = Slice(keyword, 0, blank);
        if (!book_.FindBuiltin(Upper(head))) return false;
        const std::string w = Written(head, groups_);
        report_.Warn(keyword[blank].column,
                     w +
                         " followed by a blank is no built-in: the comma must follow the keyword "
                         "directly; write " +
                         w + ",",
                     report_.Replaced(keyword.front().column, EndColumn(keyword.back()), w));
        return true;
    }
    if (const std::size_t eq = FindPlain(keyword, '='); eq != kNone) {
        const Glyphs name = Slice(keyword, 0, eq), word = Slice(keyword, eq + 1, keyword.size());
        if (!IsWordLike(name) || !book_.FindBuiltin(Upper(word))) return false;
        const std::string n = Written(name, groups_), w = Written(word, groups_);
        std::size_t at = 0;
        while (at < statement.size() && statement[at].column != word.front().column) ++at;
        const std::string fixed =
            n + "=(" + Written(Slice(statement, at, statement.size()), groups_) + ")";
        report_.Warn(
            keyword[0].column, "a built-in's result is assigned through a group: write " + fixed,
            report_.Replaced(statement.front().column, EndColumn(statement.back()), fixed));
        return true;
    }
    if (!IsWordLike(keyword)) return false;
    const std::string w = Written(keyword, groups_), upper = Upper(keyword);
    if (book_.FindControl(upper)) {
        const std::string line = ":" + Written(statement, groups_);
        report_.Warn(keyword[0].column,
                     w + " is a control statement: write it as a control line, " + line,
                     report_.Replaced(statement.front().column, EndColumn(statement.back()), line));
        return true;
    }
    std::string message =
        w + " is no built-in, so the line is read as an expression, in which a comma is an error";
    const std::string_view nearest = book_.NearestBuiltin(upper);
    std::string fix;
    if (!nearest.empty()) {
        message += "; did you mean " + std::string(nearest) + "?";
        fix = report_.Replaced(keyword.front().column, EndColumn(keyword.back()), nearest);
    }
    report_.Warn(keyword[0].column, std::move(message), std::move(fix));
    return true;
}

void StatementChecker::BuiltinCall(const builtins::Builtin& builtin, const Glyphs& statement,
                                   std::size_t comma, Group* group) {
    const ResultForm form = KeywordBook::ResultOf(builtin);
    std::vector<Glyphs> args;
    const bool whole = SplitArguments(Slice(statement, comma + 1, statement.size()), args, report_);
    const std::string_view english = builtin.English;
    bool textResult = false;
    if (whole && english == "IF") {
        const Glyphs condition = Trimmed(args[0]);
        const bool ok =
            (condition.size() == 1 && condition[0].group >= 0) || IsNumberLiteral(condition);
        if (!ok && !condition.empty()) {
            const std::string c = Written(condition, groups_);
            report_.Warn(condition[0].column,
                         "IF takes its condition as a number as written, so " + c +
                             " is not computed; write it as a group: (" + c + ")",
                         report_.Replaced(condition.front().column, EndColumn(condition.back()),
                                          "(" + c + ")"));
        }
        if (args.size() > 2) {  // the then-part is returned as written, not evaluated
            Expression(args[2]);
            textResult = StartsWithQuote(args[2]);
        }
    } else if (whole && (english == "CASE" || english == "SWITCH")) {
        std::size_t first = 0;
        if (english == "CASE") {
            Expression(args[0]);
            first = 1;
        }
        Entries(std::vector<Glyphs>(args.begin() + static_cast<long>(first), args.end()),
                textResult);
    } else if (whole) {
        // RND reads its range form (low..high) itself.
        for (std::size_t i = english == "RND" ? 1 : 0; i < args.size(); ++i) Expression(args[i]);
    }
    if (whole && (english == "KEY" || english == "SHELL") && !args.empty())
        OutsideReaches(args[0], english);
    if (english == "MID" && args.size() == 2) {
        const Glyphs text = Trimmed(args[0]);
        const std::string length = ",(LEN," + Written(text, groups_) + ")";
        const std::string fix = text.empty()
                                    ? std::string()
                                    : report_.Replaced(EndColumn(statement.back()),
                                                       EndColumn(statement.back()), length);
        report_.Warn(statement[comma].column,
                     "MID without a length takes one character; give the length as a third "
                     "argument, for the rest of the text its length: " +
                         Written(Trimmed(statement), groups_) + length,
                     fix);
    }
    if (!group) return;
    group->english = english;
    group->quotedText = form == ResultForm::QuotedText;
    group->rawText =
        form == ResultForm::RawText ||
        ((form == ResultForm::Chosen || form == ResultForm::Conditional) && textResult);
}

void StatementChecker::Entries(const std::vector<Glyphs>& entries, bool& textResult) {
    const runner::ControlKeyword* fallback = book_.FindControl("ELSE");
    for (const Glyphs& entry : entries) {
        std::size_t colon = kNone;
        for (std::size_t i = 0; i < entry.size() && colon == kNone; ++i)
            if (Plain(entry[i], ':') && !BetweenApostrophes(entry, i)) colon = i;
        const Glyphs label = Slice(entry, 0, colon == kNone ? entry.size() : colon);
        const std::string upper = Upper(Trimmed(label));
        if (upper != fallback->English && upper != fallback->Russian) Expression(label);
        if (colon == kNone) continue;
        const Glyphs result = Slice(entry, colon + 1, entry.size());
        Expression(result);
        if (StartsWithQuote(result)) textResult = true;
    }
}

void StatementChecker::Expression(const Glyphs& text) {
    const Glyphs s = Trimmed(text);
    if (s.empty()) return;

    bool inString = false;
    std::size_t blank = kNone;
    for (std::size_t i = 0; i < s.size() && blank == kNone; ++i) {
        if (IsQuote(s[i]))
            inString = !inString;
        else if (!inString && Plain(s[i], ' '))
            blank = i;
    }
    // An unmatched "{" has a warning of its own, which covers the blank before it too.
    if (blank != kNone && FindPlain(s, '{') == kNone) {
        const Glyphs head = Slice(s, 0, blank), rest = Trimmed(Slice(s, blank, s.size()));
        const std::string fixed = WithoutBlanks(s, groups_);
        if (Plain(head.back(), '=') || Plain(rest.front(), '=')) {
            Glyphs name = head;
            if (!name.empty() && Plain(name.front(), '=')) name.erase(name.begin());
            if (!name.empty() && Plain(name.back(), '=')) name.pop_back();
            report_.Warn(s[blank].column,
                         Quoted(Written(s, groups_)) + " only reads " + Written(name, groups_) +
                             ": the blank ends the expression; write " + fixed,
                         report_.Replaced(s.front().column, EndColumn(s.back()), fixed));
        } else {
            report_.Warn(s[blank].column,
                         "the blank ends the expression, so " + Quoted(Written(rest, groups_)) +
                             " is never evaluated; write " + fixed,
                         report_.Replaced(s.front().column, EndColumn(s.back()), fixed));
        }
    }

    std::vector<bool> compared(s.size(), false);  // the "=" of a "<=" or ">="
    inString = false;
    for (std::size_t i = 0; i + 1 < s.size(); ++i) {
        if (IsQuote(s[i])) inString = !inString;
        if (inString || !(Plain(s[i], '<') || Plain(s[i], '>')) || !Plain(s[i + 1], '=')) continue;
        compared[i + 1] = true;
        NoSuchComparison(s, i);
    }
    TextPlusNumber(s);

    inString = false;
    int equals = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const Glyph& g = s[i];
        if (IsQuote(g)) inString = !inString;
        if (compared[i] || !Plain(g, '=') || ++equals != 2) continue;
        report_.Warn(g.column,
                     inString ? "an = inside a text counts as a second = of the expression, which "
                                "is an error; write '=' for it"
                              : "an expression holds one =, so this second one is an error "
                                "(compare with #; assign and print on two lines)",
                     inString ? report_.Replaced(g.column, g.column + 1, "'='") : std::string());
    }
    GroupsIn(s);
}

// The end column (exclusive) of a glyph in the line as written.
int StatementChecker::EndColumn(const Glyph& g) const {
    if (g.group >= 0)
        return g.column + static_cast<int>(groups_[static_cast<std::size_t>(g.group)].text.size());
    return g.column + 1;
}

void StatementChecker::NoSuchComparison(const Glyphs& s, std::size_t at) {
    const bool less = s[at].ch == '<';
    const std::size_t from = OperandStart(s, at), to = OperandEnd(s, at + 2);
    const Glyphs left = Slice(s, from, at), right = Slice(s, at + 2, to);
    const std::string l = Written(left, groups_), r = Written(right, groups_);
    const std::string op = less ? "<=" : ">=";
    std::string message = "there is no " + op +
                          " operator: its = is a second = of the expression, an error (a :DO or "
                          ":IF with it is false, so the loop or block is skipped)";
    std::string fix;
    if (!left.empty() && !right.empty()) {
        const std::string instead = "(" + l + (less ? ">" : "<") + r + ")#0";
        message += "; write " + instead + ", which is 1 when " + l + " is not " +
                   (less ? "greater" : "less") + " than " + r;
        fix = report_.Replaced(left.front().column, EndColumn(right.back()), instead);
    }
    report_.Warn(s[at].column, std::move(message), std::move(fix));
}

void StatementChecker::TextPlusNumber(const Glyphs& s) {
    if (facts_.textReads.empty()) return;
    bool inString = false;
    for (std::size_t i = 1; i + 1 < s.size(); ++i) {
        if (IsQuote(s[i])) inString = !inString;
        if (inString || !Plain(s[i], '+')) continue;
        const Glyphs left = Slice(s, OperandStart(s, i), i);
        const Glyphs right = Slice(s, i + 1, OperandEnd(s, i + 1));
        const Glyphs* name = IsNumberText(right) ? &left : IsNumberText(left) ? &right : nullptr;
        if (!name || !IsName(*name)) continue;
        const auto read = facts_.textReads.find(StoredForm(*name));
        if (read == facts_.textReads.end()) continue;
        const std::string n = Written(*name, groups_);
        report_.Warn(name->front().column,
                     n + " holds the text " + read->second.keyword + " gave on line " +
                         std::to_string(read->second.line) +
                         " (a number read back is a text), so + joins: " +
                         Written(Slice(s, OperandStart(s, i), OperandEnd(s, i + 1)), groups_) +
                         " appends instead of adding; make it a number where it is read: " +
                         read->second.converted);
        return;
    }
}

void StatementChecker::OutsideReaches(const Glyphs& text, std::string_view where) {
    if (facts_.outside.empty()) return;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsQuote(text[i])) inString = !inString;
        if (inString || !IsNameCharacter(text[i]) || (i > 0 && IsNameCharacter(text[i - 1])))
            continue;
        std::size_t end = i;
        while (end < text.size() && IsNameCharacter(text[end])) ++end;
        const Glyphs name = Slice(text, i, end);
        const auto found = facts_.outside.find(StoredForm(name));
        if (found == facts_.outside.end()) continue;
        const std::string n = Written(name, groups_);
        report_.Warn(text[i].column,
                     n + " holds a text from outside the script (" + found->second.keyword +
                         ", line " + std::to_string(found->second.line) + ") and reaches " +
                         std::string(where) + " here, so whatever that source holds is " +
                         (where == "KEY"     ? "typed as keystrokes"
                          : where == "SHELL" ? "run as a command"
                                             : "the module that runs") +
                         "; compare it with the texts you expect first (:IF," + n +
                         "#\"...\"), or write the text in the script");
        return;
    }
}

void StatementChecker::UnquotedTextGroup(const Glyphs& text, const Glyph& g, const Group& group) {
    // Where the group is the whole value ("=(...)", "x=(...)", an argument), leaving the
    // brackets out gives the text as it was meant.
    std::string fix;
    const auto at = static_cast<std::size_t>(&g - text.data());
    const Glyphs before = Slice(text, 0, at);
    const bool whole = at + 1 == text.size() &&
                       (before.empty() ||
                        (Plain(before.back(), '=') &&
                         (before.size() == 1 || IsWordLike(Slice(before, 0, before.size() - 1)))));
    const std::string_view written = report_.written();
    const auto open = static_cast<std::size_t>(group.column - 1);
    const std::size_t close = open + group.text.size() - 1;
    if (whole && close < written.size() && written[open] == '(' && written[close] == ')') {
        fix = std::string(written);
        fix.erase(close, 1);
        fix.erase(open, 1);
    }
    const std::string inner = group.text.substr(1, group.text.size() - 2);
    std::string message =
        "a group gives its text without quotes, so " + group.text +
        " reads back as code (a word of it as a variable, usually 0); " +
        (fix.empty() ? std::string("compute it on a line of its own: v=") + inner
                     : "leave the brackets out: " + Written(before, groups_) + inner);
    report_.Warn(group.column, std::move(message), std::move(fix));
}

void StatementChecker::GroupsIn(const Glyphs& text) {
    bool inString = false;
    for (const Glyph& g : text) {
        if (IsQuote(g)) inString = !inString;
        if (g.group < 0) continue;
        const Group& group = groups_[static_cast<std::size_t>(g.group)];
        if (group.rawText && !inString) {
            const bool quotable = group.english != "IF";
            report_.Warn(group.column, RawTextWarning(group),
                         quotable ? report_.Replaced(group.column, EndColumn(g), Quoted(group.text))
                                  : std::string());
        } else if (group.quotedText && inString) {
            report_.Warn(group.column,
                         group.keyword +
                             " gives its text in quotes, and here they end the "
                             "surrounding string; " +
                             (group.english == "READ"
                                  ? "write " + group.text + " without the quotes around it"
                                  : "join the group to the text with + outside the quotes"));
        } else if (group.textExpression && !inString) {
            UnquotedTextGroup(text, g, group);
        } else if (group.keyword.empty() && inString) {
            const std::string inner = group.text.substr(1, group.text.size() - 2);
            report_.Warn(group.column,
                         group.text +
                             " inside a text is a group and is evaluated; write '(' and ')' for "
                             "brackets",
                         report_.Replaced(group.column, EndColumn(g), "'('" + inner + "')'"));
        }
    }
}

}  // namespace check
