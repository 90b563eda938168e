// SPDX-License-Identifier: Apache-2.0
// The checker's walk over a script: line kinds, the blocks a "." closes, labels and the jumps
// to them. Statements are read by StatementChecker.
#include "check/Checker.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>

#include "check/CheckStatement.h"
#include "check/Columns.h"
#include "text/CodePage.h"

namespace check {
namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

bool Plain(const Glyph& g, char c) {
    return g.ch == c && !g.literal && g.group < 0;
}

std::string Line(int number) {
    return std::to_string(number);
}

struct OpenBlock {
    bool loop = false;
    int line = 0;
    int column = 0;
    std::string keyword;    // as written
    int outer = -1;         // the block it lies in (an index into the blocks opened), -1 for none
    bool constant = false;  // an IF whose condition is a number as written: it never changes
};

// The blocks open at one line: the innermost one and how many there are. Blocks are kept as a
// tree of every block opened, so that a GO can remember the blocks open at its line cheaply.
struct Nesting {
    int innermost = -1;
    std::size_t depth = 0;
};

struct Label {
    int line = 0;
    std::size_t depth = 0;  // blocks open at the label line
};

// A GO whose target the checker can name: a literal label, or a variable.
struct Jump {
    int line = 0;
    int column = 0;
    std::string target;
    bool literal = false;
    Nesting open;  // the blocks open at the GO line
};

void SortWarnings(std::vector<CheckWarning>& warnings) {
    std::stable_sort(warnings.begin(), warnings.end(),
                     [](const CheckWarning& a, const CheckWarning& b) {
                         return a.Line != b.Line ? a.Line < b.Line : a.Column < b.Column;
                     });
}

struct ModuleByVariable {
    int line = 0;
    int column = 0;
    std::string name;
};

class ScriptChecker {
public:
    explicit ScriptChecker(std::vector<CheckWarning>& out, Cp1251ModuleReader modules = {})
        : out_(out), modules_reader_(std::move(modules)) {}

    // First pass: the variables the script assigns, and the texts those assignments hold.
    void NoteAssignments(int number, std::string_view text) {
        std::vector<CheckWarning> unused;
        Report quiet(unused, 0);
        const CheckedLine line = Clean(text, quiet);
        if (line.kind != LineKind::Statement) return;
        NoteAssignment(Trimmed(line.glyphs));
        NoteReads(number, Trimmed(line.glyphs));
    }

    // After the first pass: what the reads of every line add up to.
    void SettleFacts();

    // Second pass: the checks.
    void Read(int number, std::string_view text) {
        Report report(out_, number, text);
        CheckedLine line = Clean(text, report);
        Glyphs g = std::move(line.glyphs);
        while (!g.empty() && Plain(g.front(), ' ')) g.erase(g.begin());
        switch (line.kind) {
            case LineKind::Ignored:
                return;
            case LineKind::BlockEnd:
                EndBlock(report, g.front().column);
                return;
            case LineKind::Control:
                Control(g, report);
                return;
            case LineKind::Label:
                LabelLine(g, report);
                return;
            case LineKind::Statement:
                StatementChecker(book_, facts_, report).Statement(std::move(g));
                return;
        }
    }

    void Finish();

private:
    void EndBlock(Report& report, int column) {
        if (open_.depth > 0) {
            open_ = {opened_[static_cast<std::size_t>(open_.innermost)].outer, open_.depth - 1};
            return;
        }
        report.Warn(column,
                    "this . has no block to close, so it closes the program block and no "
                    "statement after it runs; remove it");
    }

    void Control(const Glyphs& g, Report& report);
    bool ControlKeywordTrouble(const Glyphs& line, const Glyphs& keyword, Report& report);
    void Jumps(const std::vector<Glyphs>& args, Report& report);
    void LabelLine(const Glyphs& g, Report& report);
    void NoteAssignment(const Glyphs& g);
    void NoteReads(int number, const Glyphs& g);
    void CheckJumpBack(const Jump& jump, const std::string& label);
    void Warn(int line, int column, std::string message, std::string fix = {}) {
        out_.push_back({line, column, std::move(message), std::move(fix)});
    }

    void ModuleLoop(const Glyphs& name, Report& report);
    // The line of a loop in a module and the first of the lines after it that it loses.
    std::optional<std::pair<int, int>> LoopWithLinesAfter(std::span<const std::string> lines);

    KeywordBook book_;
    std::vector<CheckWarning>& out_;
    Cp1251ModuleReader modules_reader_;
    void Open(bool loop, int line, int column, const std::string& keyword, bool constant = false) {
        opened_.push_back({loop, line, column, keyword, open_.innermost, constant});
        open_ = {static_cast<int>(opened_.size()) - 1, open_.depth + 1};
    }
    // The innermost open loop (or IF block whose condition can change), nullptr when none is.
    const OpenBlock* Enclosing(bool loop) const {
        for (int i = open_.innermost; i >= 0; i = opened_[static_cast<std::size_t>(i)].outer) {
            const OpenBlock& b = opened_[static_cast<std::size_t>(i)];
            if (b.loop == loop && !b.constant) return &b;
        }
        return nullptr;
    }
    // The block `levels` steps out from the innermost one of `at`.
    const OpenBlock& Outward(Nesting at, std::size_t levels) const {
        int i = at.innermost;
        for (; levels > 0; --levels) i = opened_[static_cast<std::size_t>(i)].outer;
        return opened_[static_cast<std::size_t>(i)];
    }

    std::vector<OpenBlock> opened_;  // every block opened so far
    Nesting open_;
    std::map<std::string, Label> labels_;  // the first line that defines each
    std::vector<Jump> jumps_;
    std::vector<std::pair<int, int>> loops_;                 // line and column of every DO line
    std::map<std::string, std::set<std::string>> assigned_;  // name: texts its assignments hold
    ScriptFacts facts_;                // facts_.assigned: the names in assigned_
    std::set<std::string> converted_;  // names made numbers somewhere (n=%..., %n)
    std::map<std::string, std::set<std::string>> uses_;  // name: the names its values use
    std::vector<ModuleByVariable> modules_;
    std::set<int> warnedLoops_;
    bool usesModules_ = false;
};

// A number as written (digits, a point, a sign): a condition that never changes.
bool IsNumberAsWritten(const Glyphs& t) {
    if (t.empty()) return false;
    for (const Glyph& g : t)
        if (g.group >= 0 || !((g.ch >= '0' && g.ch <= '9') || g.ch == '.' || g.ch == '-'))
            return false;
    return true;
}

// The texts between quotes in a line (a label a computed GO may jump to is one of them).
std::set<std::string> StringsIn(const Glyphs& g) {
    std::set<std::string> found;
    std::size_t open = kNone;
    for (std::size_t i = 0; i < g.size(); ++i) {
        if (!IsQuote(g[i])) continue;
        if (open == kNone) {
            open = i;
            continue;
        }
        found.insert(StoredForm(
            Glyphs(g.begin() + static_cast<long>(open) + 1, g.begin() + static_cast<long>(i))));
        open = kNone;
    }
    return found;
}

void ScriptChecker::NoteAssignment(const Glyphs& g) {
    std::size_t end = 0;
    while (end < g.size() && !Plain(g[end], '=') && !Plain(g[end], ':') && !Plain(g[end], ';'))
        ++end;
    if (end == g.size()) return;
    const Glyphs name(g.begin(), g.begin() + static_cast<long>(end));
    if (!IsWordLike(name)) return;
    facts_.assigned.insert(StoredForm(name));
    auto& texts = assigned_[StoredForm(name)];
    const auto found = StringsIn(g);
    texts.insert(found.begin(), found.end());
}

// The built-ins whose result comes from outside the script, and those of them whose text is
// often a number read back.
constexpr std::array<std::string_view, 6> kOutsideReads = {"READ",   "@OPEN", "UNCRIPT",
                                                           "GETREG", "*DIR",  "PATH"};
constexpr std::array<std::string_view, 3> kNumberReads = {"GETREG", "READ", "@OPEN"};

template <std::size_t N>
bool IsOneOf(std::string_view word, const std::array<std::string_view, N>& words) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

void ScriptChecker::NoteReads(int number, const Glyphs& g) {
    // Every %name and @name makes that variable a number for good.
    bool inString = false;
    for (std::size_t k = 0; k + 1 < g.size(); ++k) {
        if (IsQuote(g[k])) inString = !inString;
        if (inString || !(Plain(g[k], '%') || Plain(g[k], '@'))) continue;
        std::size_t end = k + 1;
        while (end < g.size() && IsNameCharacter(g[end])) ++end;
        if (end > k + 1)
            converted_.insert(StoredForm(
                Glyphs(g.begin() + static_cast<long>(k) + 1, g.begin() + static_cast<long>(end))));
    }
    std::size_t eq = 0;
    while (eq < g.size() && !Plain(g[eq], '=')) ++eq;
    if (eq == 0 || eq >= g.size()) return;
    const Glyphs target(g.begin(), g.begin() + static_cast<long>(eq));
    if (!IsWordLike(target)) return;
    const std::string name = StoredForm(target);
    const Glyphs value(g.begin() + static_cast<long>(eq) + 1, g.end());
    if (value.empty()) return;
    if (Plain(value[0], '%') || Plain(value[0], '@')) converted_.insert(name);

    // The names the value uses, outside strings. A choice (IF, CASE, SWITCH) gives one of the
    // texts the script wrote, whatever its condition reads.
    std::set<std::string> used;
    inString = false;
    for (std::size_t k = 0; k < value.size(); ++k) {
        if (IsQuote(value[k])) inString = !inString;
        if (inString || !IsNameCharacter(value[k]) || (k > 0 && IsNameCharacter(value[k - 1])))
            continue;
        std::size_t end = k;
        while (end < value.size() && IsNameCharacter(value[end])) ++end;
        used.insert(StoredForm(
            Glyphs(value.begin() + static_cast<long>(k), value.begin() + static_cast<long>(end))));
    }

    // A value that is one group of a built-in: (KEYWORD,...), or "(IN,...)" in quotes.
    const bool quoted = value.size() > 2 && IsQuote(value[0]) && Plain(value[1], '(');
    std::size_t open = quoted ? 1 : 0;
    const auto keep = [&] { uses_[name].insert(used.begin(), used.end()); };
    if (!Plain(value[open], '(')) return keep();
    std::size_t comma = open + 1;
    while (comma < value.size() && !(value[comma].ch == ',' && value[comma].group < 0) &&
           !Plain(value[comma], ')') && !Plain(value[comma], '('))
        ++comma;
    if (comma >= value.size() || value[comma].ch != ',') return keep();
    const Glyphs keyword(value.begin() + static_cast<long>(open) + 1,
                         value.begin() + static_cast<long>(comma));
    const builtins::Builtin* builtin = book_.FindBuiltin(Upper(keyword));
    if (!builtin) return keep();
    const std::string_view chosen = builtin->English;
    if (!quoted && (chosen == "IF" || chosen == "CASE" || chosen == "SWITCH")) return;
    keep();
    const std::string written = Written(keyword, {});
    const std::string_view english = builtin->English;
    if (!quoted && IsOneOf(english, kOutsideReads)) facts_.outside[name] = {number, written};
    if ((quoted && english == "IN") || (!quoted && IsOneOf(english, kNumberReads))) {
        const std::string v = Written(value, {});
        const std::string converted = Written(target, {}) + "=%" + v;
        facts_.textReads[name] = {number, written, converted};
    }
}

void ScriptChecker::SettleFacts() {
    for (const std::string& name : converted_) facts_.textReads.erase(name);
    // A value made from an outside text is one too.
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [name, used] : uses_) {
            if (facts_.outside.count(name)) continue;
            for (const std::string& u : used) {
                const auto from = facts_.outside.find(u);
                if (from == facts_.outside.end()) continue;
                facts_.outside[name] = from->second;
                grew = true;
                break;
            }
        }
    }
}

void ScriptChecker::LabelLine(const Glyphs& g, Report& report) {
    std::size_t from = 0;
    while (from < g.size() && Plain(g[from], '#')) ++from;
    std::size_t to = from;
    while (to < g.size() && !Plain(g[to], ' ')) ++to;
    if (to == from) {
        report.Warn(g.front().column,
                    "a blank right after # leaves the label without a name; write #name");
        return;
    }
    labels_.emplace(
        StoredForm(Glyphs(g.begin() + static_cast<long>(from), g.begin() + static_cast<long>(to))),
        Label{report.line(), open_.depth});
}

bool ScriptChecker::ControlKeywordTrouble(const Glyphs& line, const Glyphs& keyword,
                                          Report& report) {
    if (keyword.empty()) return false;
    for (std::size_t i = 0; i < keyword.size(); ++i) {
        if (!Plain(keyword[i], ' ')) continue;
        const Glyphs word = Trimmed(keyword);
        if (!book_.FindControl(Upper(word))) return false;
        const bool args = line.size() > keyword.size() + 1;
        const int end = keyword.back().column + 1;
        report.Warn(keyword[i].column,
                    "no blank may stand between : and the keyword, nor between the keyword and "
                    "its comma; write :" +
                        Written(word, {}) + (args ? "," : ""),
                    report.Replaced(line.front().column, end, ":" + Written(word, {})));
        return true;
    }
    const std::string w = Written(keyword, {}), upper = Upper(keyword);
    if (book_.FindBuiltin(upper)) {
        report.Warn(line.front().column,
                    w + " is a built-in, not a control statement: write it without the colon",
                    report.Replaced(line.front().column, keyword.front().column, ""));
        return true;
    }
    if (!IsWordLike(keyword)) return false;
    std::string message = ":" + w + " is no control statement, so the line does nothing";
    const std::string_view nearest = book_.NearestControl(upper);
    std::string fix;
    if (!nearest.empty()) {
        message += "; did you mean :" + std::string(nearest) + "?";
        fix = report.Replaced(keyword.front().column, keyword.back().column + 1, nearest);
    }
    report.Warn(keyword.front().column, std::move(message), std::move(fix));
    return true;
}

void ScriptChecker::Control(const Glyphs& g, Report& report) {
    std::size_t start = 0;
    while (start < g.size() && Plain(g[start], ':')) ++start;
    std::size_t comma = start;
    while (comma < g.size() && !(g[comma].ch == ',' && g[comma].group < 0)) ++comma;
    const Glyphs keyword(g.begin() + static_cast<long>(start),
                         g.begin() + static_cast<long>(comma));
    const runner::ControlKeyword* control = book_.FindControl(Upper(keyword));
    if (!control) {
        ControlKeywordTrouble(g, keyword, report);
        return;
    }

    std::vector<Glyphs> args;
    bool whole = true;
    if (comma < g.size())
        whole =
            SplitArguments(Glyphs(g.begin() + static_cast<long>(comma) + 1, g.end()), args, report);
    for (std::size_t i = 0; whole && i < args.size(); ++i) {
        std::size_t open = kNone;
        for (std::size_t k = 0; k < args[i].size(); ++k) {
            if (Plain(args[i][k], '(')) open = k;
            if (Plain(args[i][k], ')')) open = kNone;
        }
        if (open == kNone || i + 1 == args.size()) continue;
        report.Warn(args[i][open].column,
                    "a control line's arguments are split at every comma before anything is "
                    "evaluated, so this group is cut at its comma; compute it on a line of its "
                    "own first (v=(...)) and use the variable here");
        whole = false;
    }
    if (whole)
        for (const Glyphs& arg : args) StatementChecker(book_, facts_, report).Statement(arg);

    const std::string_view english = control->English;
    const std::string written = ":" + Written(keyword, {});
    const int column = g.front().column;
    if (english == "IF") {
        const bool constant = !args.empty() && IsNumberAsWritten(Trimmed(args[0]));
        if (const OpenBlock* loop = Enclosing(true); loop && !constant)
            report.Warn(column,
                        written + " inside the loop of line " + Line(loop->line) +
                            " runs once more on the pass where the loop ends (the rest of the body "
                            "is skipped, but control lines run in every block state), and when "
                            "its condition holds its lines run again; make the loop with a label "
                            "and a :GO (t=(IF,(condition),\"label\",0) then :GO,t)");
        Open(false, report.line(), column, written, constant);
    } else if (english == "DO" || english == "DOUNTIL") {
        if (const OpenBlock* outer = Enclosing(true))
            report.Warn(column, written + " inside the loop of line " + Line(outer->line) +
                                    " repeats only on the outer loop's first pass (later, its "
                                    "line acts on the outer loop); make the inner loop with a "
                                    "label and a :GO (t=(IF,(condition),\"label\",0) then :GO,t)");
        loops_.push_back({report.line(), column});
        Open(true, report.line(), column, written);
    } else if (english == "ELSE") {
        if (open_.depth == 0 || Outward(open_, 0).loop)
            report.Warn(column, written +
                                    " flips only an IF block, and none is the innermost "
                                    "here: it does nothing");
    } else if (english == "GO" && whole && !args.empty()) {
        Jumps(args, report);
        jumps_.back().column = column;
        // A jump back to a label outside the block has a warning of its own (Finish).
        const Jump& jump = jumps_.back();
        const auto label = labels_.find(jump.target);
        const bool backOut =
            jump.literal && label != labels_.end() && label->second.depth < open_.depth;
        if (const OpenBlock* block = Enclosing(false); block && !backOut) {
            report.Warn(column,
                        "control lines run in every block state, so this :GO jumps even "
                        "when the " +
                            block->keyword + " of line " + Line(block->line) +
                            " is false; choose the label in a statement before the " +
                            block->keyword +
                            " and jump outside it: t=(IF,(condition),\"label\",0) then "
                            ":GO,t");
        }
    } else if (english == "MODUL") {
        usesModules_ = true;
        if (whole && !args.empty()) {
            StatementChecker(book_, facts_, report).OutsideReaches(args[0], "MODUL");
            ModuleLoop(Trimmed(args[0]), report);
        }
        if (whole && !args.empty() && IsWordLike(Trimmed(args[0])))
            modules_.push_back({report.line(), column, Written(Trimmed(args[0]), {})});
    }
}

std::optional<std::pair<int, int>> ScriptChecker::LoopWithLinesAfter(
    std::span<const std::string> lines) {
    std::vector<bool> open;  // the blocks open, true for a loop
    int firstLoop = 0;       // the first loop line of the block open at program level
    int closedLoop = 0;      // set once that block is closed
    for (std::size_t n = 0; n < lines.size(); ++n) {
        std::vector<CheckWarning> unused;
        Report quiet(unused, 0);
        const CheckedLine line = Clean(lines[n], quiet);
        const int number = static_cast<int>(n) + 1;
        if (line.kind == LineKind::Ignored) continue;
        if (closedLoop != 0) return std::pair{closedLoop, number};
        if (line.kind == LineKind::BlockEnd && !open.empty()) {
            open.pop_back();
            if (open.empty() && firstLoop != 0) closedLoop = firstLoop;
            continue;
        }
        if (line.kind != LineKind::Control) continue;
        const Glyphs g = Trimmed(line.glyphs);
        std::size_t start = 0;
        while (start < g.size() && Plain(g[start], ':')) ++start;
        std::size_t comma = start;
        while (comma < g.size() && !(g[comma].ch == ',' && g[comma].group < 0)) ++comma;
        const runner::ControlKeyword* control = book_.FindControl(Upper(
            Glyphs(g.begin() + static_cast<long>(start), g.begin() + static_cast<long>(comma))));
        if (!control) continue;
        const std::string_view english = control->English;
        if (english == "IF") open.push_back(false);
        if (english == "DO" || english == "DOUNTIL") {
            open.push_back(true);
            if (firstLoop == 0) firstLoop = number;
        }
    }
    return std::nullopt;
}

void ScriptChecker::ModuleLoop(const Glyphs& name, Report& report) {
    if (!modules_reader_ || name.size() < 3 || !IsQuote(name.front()) || !IsQuote(name.back()) ||
        std::count_if(name.begin(), name.end(), IsQuote) != 2)
        return;
    const std::string written = Written(Glyphs(name.begin() + 1, name.end() - 1), {});
    const auto lines = modules_reader_(written);
    if (!lines) return;
    const auto lost = LoopWithLinesAfter(*lines);
    if (!lost) return;
    report.Warn(name.front().column,
                "the module " + written + " holds a loop (its line " + std::to_string(lost->first) +
                    "), and while a loop in a module repeats, its replayed lines take the place "
                    "of the module's lines still to come: line " +
                    std::to_string(lost->second) +
                    " of the module and those after it never run; end the module with its "
                    "loop, and put what follows the loop after this :MODUL line");
}

void ScriptChecker::Jumps(const std::vector<Glyphs>& args, Report& report) {
    const Glyphs t = Trimmed(args[0]);
    Jump jump{report.line(), 0, {}, false, open_};
    const bool quoted = t.size() >= 2 && IsQuote(t.front()) && IsQuote(t.back()) &&
                        std::count_if(t.begin(), t.end(), IsQuote) == 2 &&
                        std::none_of(t.begin(), t.end(),
                                     [](const Glyph& x) { return Plain(x, '(') || Plain(x, ')'); });
    if (quoted) {
        jump.literal = true;
        jump.target = StoredForm(Glyphs(t.begin() + 1, t.end() - 1));
    } else if (IsWordLike(t)) {
        jump.target = StoredForm(t);
    }
    jumps_.push_back(std::move(jump));
}

void ScriptChecker::CheckJumpBack(const Jump& jump, const std::string& label) {
    const auto found = labels_.find(label);
    if (found == labels_.end() || found->second.line >= jump.line) return;
    const int from = found->second.line;
    for (const auto& [line, column] : loops_) {
        if (line <= from || line >= jump.line || !warnedLoops_.insert(line).second) continue;
        Warn(line, column,
             "the :GO of line " + Line(jump.line) +
                 " jumps back over this loop, and the replayed DO line then acts on the "
                 "enclosing block instead of its own loop; make this loop with a label and a "
                 ":GO too, or make the outer loop the :DO");
    }
    // The lines from the label to the GO run again on every jump: when they open more blocks
    // than they close, each jump leaves those open.
    if (jump.open.depth > found->second.depth) {
        const OpenBlock& block = Outward(jump.open, jump.open.depth - found->second.depth - 1);
        Warn(jump.line, jump.column,
             "this :GO jumps back out of the " + block.keyword + " block of line " +
                 Line(block.line) +
                 " before its \".\", so every jump leaves that block open (after 100 no block "
                 "opens); close the block first and jump with a computed label: "
                 "t=(IF,(condition),\"" +
                 label + "\",0) then :GO,t");
    }
}

void ScriptChecker::Finish() {
    for (Nesting at = open_; at.depth > 0; at = {Outward(at, 0).outer, at.depth - 1}) {
        const OpenBlock& block = Outward(at, 0);
        Warn(block.line, block.column,
             block.keyword +
                 " opens a block that no \".\" closes; add a \".\" line where it should end (as "
                 "it stands, the end of the file closes it)");
    }
    std::vector<std::string> names;
    for (const auto& [name, label] : labels_) names.push_back(name);

    for (const Jump& jump : jumps_) {
        if (jump.target.empty()) continue;
        const auto assigned = assigned_.find(jump.target);
        if (jump.literal && labels_.count(jump.target)) {
            CheckJumpBack(jump, jump.target);
        } else if (!jump.literal && assigned != assigned_.end()) {
            for (const std::string& text : assigned->second) CheckJumpBack(jump, text);
        } else if (usesModules_) {
            continue;  // a module may define the label or set the variable
        } else if (jump.literal) {
            std::string message = "no line defines the label #" + jump.target +
                                  ", so this :GO waits for it and every line after it is "
                                  "skipped";
            std::string nearest;
            int best = jump.target.size() <= 4 ? 2 : 3;
            for (const std::string& name : names) {
                const int d = EditDistance(jump.target, name);
                if (d < best) {
                    best = d;
                    nearest = name;
                }
            }
            if (!nearest.empty()) message += "; did you mean \"" + nearest + "\"?";
            Warn(jump.line, jump.column, std::move(message));
        } else if (labels_.count(jump.target)) {
            Warn(jump.line, jump.column,
                 ":GO," + jump.target + " jumps to the label named by the variable " + jump.target +
                     ", which is never assigned (so it does nothing); write :GO,\"" + jump.target +
                     "\"");
        } else {
            Warn(jump.line, jump.column,
                 "the variable " + jump.target + " is never assigned, so :GO," + jump.target +
                     " does nothing; write the label in quotes (:GO,\"name\") or assign it first");
        }
    }
    for (const ModuleByVariable& m : modules_) {
        if (assigned_.count(m.name)) continue;
        Warn(m.line, m.column,
             ":MODUL," + m.name + " reads the module named by the variable " + m.name +
                 ", which is never assigned (so nothing runs); write :MODUL,\"" + m.name + "\"");
    }
    SortWarnings(out_);
}

// The checker's warnings in the front ends' form: UTF-8, with both column counts.
std::vector<Warning> ForFrontEnds(const std::vector<CheckWarning>& warnings,
                                  const std::vector<DecodedLine>& lines) {
    std::vector<Warning> out;
    for (const CheckWarning& w : warnings) {
        const DecodedLine& line = lines[static_cast<std::size_t>(w.Line - 1)];
        const std::size_t at =
            std::min(static_cast<std::size_t>(std::max(w.Column - 1, 0)), line.text.size());
        // A fix made from a line the code page could not hold would lose its characters.
        out.push_back({w.Line, line.byteOffsets[at] + 1, line.utf16Offsets[at],
                       text::Cp1251ToUtf8(w.Message),
                       line.lossy ? std::string() : text::Cp1251ToUtf8(w.Fix)});
    }
    return out;
}

}  // namespace

std::vector<CheckWarning> CheckScript(std::span<const std::string> lines,
                                      const Cp1251ModuleReader& modules) {
    std::vector<CheckWarning> warnings;
    ScriptChecker checker(warnings, modules);
    for (std::size_t i = 0; i < lines.size(); ++i)
        checker.NoteAssignments(static_cast<int>(i) + 1, lines[i]);
    checker.SettleFacts();
    for (std::size_t i = 0; i < lines.size(); ++i) checker.Read(static_cast<int>(i) + 1, lines[i]);
    checker.Finish();
    return warnings;
}

std::vector<Warning> CheckFile(std::span<const std::string> utf8Lines,
                               const ModuleReader& modules) {
    std::vector<DecodedLine> decoded;
    std::vector<std::string> lines;
    for (const std::string& utf8 : utf8Lines) {
        decoded.push_back(DecodeLine(utf8));
        lines.push_back(decoded.back().text);
    }
    Cp1251ModuleReader cp1251;
    if (modules) {
        cp1251 = [&modules](const std::string& name) -> std::optional<std::vector<std::string>> {
            auto found = modules(text::Cp1251ToUtf8(name));
            if (found)
                for (std::string& line : *found) line = DecodeLine(line).text;
            return found;
        };
    }
    return ForFrontEnds(CheckScript(lines, cp1251), decoded);
}

// A session's typed lines read as one script that never ends: blocks and names carry over
// from line to line, and what only the whole file can tell is left out.
struct TypedLineChecker::State {
    std::vector<CheckWarning> warnings;
    ScriptChecker checker{warnings};
    int typed = 0;  // lines so far: a warning that names another line counts them
};

TypedLineChecker::TypedLineChecker() : state_(std::make_unique<State>()) {}
TypedLineChecker::~TypedLineChecker() = default;

std::vector<Warning> TypedLineChecker::Check(std::string_view utf8Line) {
    const DecodedLine line = DecodeLine(utf8Line);
    state_->warnings.clear();
    const int number = ++state_->typed;
    state_->checker.NoteAssignments(number, line.text);
    state_->checker.SettleFacts();
    state_->checker.Read(number, line.text);
    SortWarnings(state_->warnings);
    for (CheckWarning& w : state_->warnings) w.Line = 1;
    return ForFrontEnds(state_->warnings, {line});
}

}  // namespace check
