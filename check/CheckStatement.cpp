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
                            "a comma inside a text still splits the arguments; write ',' for it");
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
        if (KeywordTrouble(keyword)) return;
    } else {
        std::size_t end = start;
        while (end < s.size() && !Plain(s[end], ' ')) ++end;
        const Glyphs word = Slice(s, start, end), rest = Trimmed(Slice(s, end, s.size()));
        const bool assigns = !rest.empty() && Plain(rest.front(), '=');  // "имя = 5": a name
        if (!word.empty() && !assigns && !assigned_.count(StoredForm(word)) &&
            book_.FindBuiltin(Upper(word))) {
            const std::string w = Written(word, groups_);
            report_.Warn(word[0].column, w +
                                             " without a comma right after it is no built-in "
                                             "but a variable; write " +
                                             w + ",");
            return;
        }
    }
    Expression(s);
}

bool StatementChecker::KeywordTrouble(const Glyphs& keyword) {
    if (keyword.empty()) return false;
    if (const std::size_t blank = FindPlain(keyword, ' '); blank != kNone) {
        const Glyphs head = Slice(keyword, 0, blank);
        if (!book_.FindBuiltin(Upper(head))) return false;
        const std::string w = Written(head, groups_);
        report_.Warn(keyword[blank].column,
                     w +
                         " followed by a blank is no built-in: the comma must follow the keyword "
                         "directly; write " +
                         w + ",");
        return true;
    }
    if (const std::size_t eq = FindPlain(keyword, '='); eq != kNone) {
        const Glyphs name = Slice(keyword, 0, eq), word = Slice(keyword, eq + 1, keyword.size());
        if (!IsWordLike(name) || !book_.FindBuiltin(Upper(word))) return false;
        const std::string n = Written(name, groups_), w = Written(word, groups_);
        report_.Warn(keyword[0].column, "a built-in's result is assigned through a group: write " +
                                            n + "=(" + w + ",...)");
        return true;
    }
    if (!IsWordLike(keyword)) return false;
    const std::string w = Written(keyword, groups_), upper = Upper(keyword);
    if (book_.FindControl(upper)) {
        report_.Warn(keyword[0].column,
                     w + " is a control statement: write it as a control line, :" + w + ",...");
        return true;
    }
    std::string message =
        w + " is no built-in, so the line is read as an expression, in which a comma is an error";
    const std::string_view nearest = book_.NearestBuiltin(upper);
    if (!nearest.empty()) message += "; did you mean " + std::string(nearest) + "?";
    report_.Warn(keyword[0].column, std::move(message));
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
                             " is not computed; write it as a group: IF,(" + c + "),...");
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
    if (english == "MID" && args.size() == 2)
        report_.Warn(statement[comma].column,
                     "MID without a length takes one character; give the length as a third "
                     "argument (MID,text,start,length)");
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
            report_.Warn(s[blank].column, Quoted(Written(s, groups_)) + " only reads " +
                                              Written(name, groups_) +
                                              ": the blank ends the expression; write " + fixed);
        } else {
            report_.Warn(s[blank].column, "the blank ends the expression, so " +
                                              Quoted(Written(rest, groups_)) +
                                              " is never evaluated; write " + fixed);
        }
    }

    inString = false;
    int equals = 0;
    for (const Glyph& g : s) {
        if (IsQuote(g)) inString = !inString;
        if (!Plain(g, '=') || ++equals != 2) continue;
        report_.Warn(g.column,
                     inString ? "an = inside a text counts as a second = of the expression, which "
                                "is an error; write '=' for it"
                              : "an expression holds one =, so this second one is an error "
                                "(compare with #; assign and print on two lines)");
    }
    GroupsIn(s);
}

void StatementChecker::GroupsIn(const Glyphs& text) {
    bool inString = false;
    for (const Glyph& g : text) {
        if (IsQuote(g)) inString = !inString;
        if (g.group < 0) continue;
        const Group& group = groups_[static_cast<std::size_t>(g.group)];
        if (group.rawText && !inString) {
            report_.Warn(group.column, RawTextWarning(group));
        } else if (group.quotedText && inString) {
            report_.Warn(group.column,
                         group.keyword +
                             " gives its text in quotes, and here they end the "
                             "surrounding string; " +
                             (group.english == "READ"
                                  ? "write " + group.text + " without the quotes around it"
                                  : "join the group to the text with + outside the quotes"));
        } else if (group.keyword.empty() && inString) {
            report_.Warn(group.column, group.text +
                                           " inside a text is a group and is evaluated; write "
                                           "'(' and ')' for brackets");
        }
    }
}

}  // namespace check
