// SPDX-License-Identifier: Apache-2.0
// The checker (runner/Checker.h): every check has a script that shows its trap and scripts that
// do not; the checker's view of a line is the one the line runner stores.
#include "check/Checker.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Harness.h"
#include "builtins/core/Dispatch.h"
#include "check/CheckModel.h"
#include "text/CodePage.h"

namespace {

using Script = std::vector<std::string>;  // UTF-8 lines

std::vector<check::CheckWarning> Check(const Script& utf8) {
    Script lines;
    for (const auto& l : utf8) lines.push_back(text::Utf8ToCp1251(l));
    return check::CheckScript(lines);
}

std::string Describe(const std::vector<check::CheckWarning>& warnings) {
    std::string s;
    for (const auto& w : warnings)
        s += std::to_string(w.Line) + ":" + std::to_string(w.Column) + ": " +
             text::Cp1251ToUtf8(w.Message) + "\n";
    return s;
}

struct Trap {
    const char* name;
    Script trap;  // shows the trap: exactly one warning, at line:column
    int line, column;
    const char* says;           // part of the warning (UTF-8)
    std::vector<Script> clean;  // right forms: no warning at all
};

const Trap kTraps[] = {
    {"blank_in_assignment",
     {"x = 5"},
     1,
     2,
     "\"x = 5\" only reads x: the blank ends the expression; write x=5",
     {{"x=5", "=x", "x+ ", "=\"a b\"+x"}}},
    {"blank_ends_expression",
     {"=2 + 3"},
     1,
     3,
     "\"+ 3\" is never evaluated; write =2+3",
     {{"=2+3", "=\"2 + 3\""}}},
    {"blank_in_argument",
     {"MSG,\"a\" + \"b\""},
     1,
     8,
     "never evaluated",
     {{"MSG, \"a\"+\"b\" ", "=IF,1,x y"}}},
    {"blank_with_tab_and_cyrillic", {"\tсчёт = 5"}, 1, 6, "only reads счёт", {{"\tсчёт=5"}}},
    {"blank_after_a_name_like_a_keyword", {"имя = 5"}, 1, 4, "only reads имя", {{"имя=5"}}},
    {"loop_inside_loop",
     {":DO,i<3", "i=i+1", "j=0", ":DO,j<2", "j=j+1", ".", "."},
     4,
     1,
     "first pass",
     {{":DO,i<3", "i=i+1", "j=0", "#inner", "j=j+1", "t=(IF,(j<2),\"inner\",0)", ":GO,t", "."}}},
    {"loop_inside_if_inside_loop",
     {":DO,i<3", ":IF,1", ":ЦИКЛДО,j>2", ".", ".", "."},
     3,
     1,
     "inside the loop of line 1",
     {{":DO,i<3", ".", ":DO,j<2", "."}}},
    {"loop_replayed_by_go",
     {"i=0", "#outer", "i=i+1", "j=0", ":DO,j<2", "j=j+1", ".", "t=(IF,(i<3),\"outer\",0)",
      ":GO,t"},
     5,
     1,
     "jumps back over this loop",
     {{"i=0", "#outer", "i=i+1", "j=0", "#inner", "j=j+1", "t=(IF,(j<2),\"inner\",0)", ":GO,t",
       "t=(IF,(i<3),\"outer\",0)", ":GO,t"}}},
    {"go_back_out_of_a_block",
     {"#top", "x=x+1", ":IF,x<3", ":GO,\"top\"", "."},
     4,
     1,
     "leaves that block open",
     {{"#top", "x=x+1", "t=(IF,(x<3),\"top\",0)", ":GO,t"},
      {":IF,0", "#inside", ".", ":IF,1", ":GO,\"inside\"", "."}}},
    {"brace_in_string",
     {"KEY,\"{ENTER}\""},
     1,
     6,
     "comment even inside a text",
     {{"KEY,\"'{'ENTER'}'\"", "KEY,\"~\"", "x=1 {a comment}", "{}"}}},
    {"empty_braces_in_string", {"x=\"a{}b\""}, 1, 5, "comment even inside a text", {{"x=\"a\"{}"}}},
    {"unmatched_brace", {"x=1 {no end"}, 1, 5, "has no } after it", {{"x=1 {end}"}}},
    {"go_to_unknown_label",
     {":GO,\"fnish\"", "#finish"},
     1,
     1,
     "did you mean \"finish\"?",
     {{":GO,\"finish\"", "#finish"}, {":MODUL,\"lib\"", ":GO,\"inlib\""}, {":GO,0"}}},
    {"go_to_a_bare_name",
     {":GO,top", "#top"},
     1,
     1,
     "write :GO,\"top\"",
     {{"t=\"top\"", ":GO,t", "#top"}}},
    {"go_to_an_unset_variable",
     {":GO,where"},
     1,
     1,
     "never assigned",
     {{"where=(IF,(x>1),\"a\",0)", ":GO,where", "#a"}}},
    {"modul_by_a_bare_name",
     {":MODUL,lib"},
     1,
     1,
     "write :MODUL,\"lib\"",
     {{":MODUL,\"lib\""}, {"lib=\"x\"", ":MODUL,lib"}}},
    {"block_never_closed", {"=0", ":IF,1", "=1"}, 2, 1, "no \".\" closes", {{":IF,1", "=1", "."}}},
    {"dot_with_nothing_open",
     {"=1", "."},
     2,
     1,
     "no block to close",
     {{":IF,1", ". end of the block", "=1", ".5"}}},
    {"else_outside_if", {":ELSE"}, 1, 1, "does nothing", {{":IF,0", ":ИНАЧЕ", "."}}},
    {"blank_before_comma", {"=UCASE ,\"x\""}, 1, 7, "write UCASE,", {{"=UCASE,\"x\""}}},
    {"blank_before_comma_russian", {"=ВРЕГ ,\"x\""}, 1, 6, "write ВРЕГ,", {{"=ВРЕГ,\"x\""}}},
    {"builtin_without_comma",
     {"=DATE"},
     1,
     2,
     "write DATE,",
     {{"=DATE,", "= DATE,"}, {"name=\"Ann\"", "=name"}}},
    {"misspelt_builtin",
     {"=UCSAE,\"x\""},
     1,
     2,
     "did you mean UCASE?",
     {{"=ucase,\"x\"", "=врег,\"x\"", "x=\"a,b\""}}},
    {"misspelt_builtin_russian", {"=ВРГЕ,\"x\""}, 1, 2, "did you mean ВРЕГ?", {{"=ВРЕГ,\"x\""}}},
    {"unknown_builtin", {"frobnicate,1"}, 1, 1, "no built-in", {{"=RND,6"}}},
    {"misspelt_control", {":DOO,1"}, 1, 2, "did you mean :DO?", {{":do,1,2", "."}}},
    {"misspelt_control_russian", {":ЦИКЛЛ,1"}, 1, 2, "did you mean :ЦИКЛ?", {{":цикл,1,2", "."}}},
    {"blank_in_control_keyword", {":GO ,\"a\"", "#a"}, 1, 4, "write :GO,", {{":GO,\"a\"", "#a"}}},
    {"comment_after_else",
     {":IF,0", ":ELSE {flip}", "."},
     2,
     6,
     "write :ELSE",
     {{":IF,0", ":ELSE", "."}}},
    {"builtin_behind_a_colon", {":MSG,\"x\""}, 1, 1, "without the colon", {{"MSG,\"x\""}}},
    {"control_word_without_colon", {"GO,\"a\""}, 1, 1, ":GO,", {{":GO,\"a\"", "#a"}}},
    {"builtin_assigned_without_group",
     {"x=LEN,\"abc\""},
     1,
     1,
     "write x=(LEN,\"abc\")",
     {{"x=(LEN,\"abc\")"}}},
    {"in_answer_unquoted",
     {"x=(IN,\"Name?\")"},
     1,
     3,
     "write \"(IN,\"Name?\")\"",
     {{"x=\"(IN,\"Name?\")\"", "=IN,\"Name?\"", "n=%\"(IN,\"How many?\")\"",
       "=\"Hello, (IN,\"Name?\")!\""}}},
    {"eof_unquoted", {"fin=(EOF,)"}, 1, 5, "write \"(EOF,)\"", {{"fin=\"(EOF,)\""}}},
    {"case_text_unquoted",
     {"y=(CASE,x,1:\"one\",2:\"two\")"},
     1,
     3,
     "chosen text",
     {{"y=\"(CASE,x,1:\"one\",2:\"two\")\"", "y=(CASE,x,1:10,ELSE:20)"}}},
    {"switch_text_unquoted",
     {"y=(SWITCH,(x>1):\"big\",ELSE:\"small\")"},
     1,
     3,
     "chosen text",
     {{"y=\"(SWITCH,(x>1):\"big\",ELSE:\"small\")\""}}},
    {"if_else_text_unquoted",
     {"y=(IF,(x>1),\"big\",\"small\")"},
     1,
     3,
     "else text",
     {{"y=(IF,(x>1),\"big\",0)", ":IF,x>1", "y=\"big\"", ":ELSE", "y=\"small\"", "."}}},
    {"read_quoted_again",
     {"z=\"(READ,)\""},
     1,
     4,
     "write (READ,) without the quotes",
     {{"z=(READ,)"}}},
    {"quoted_result_inside_a_text",
     {"=\"Today (DATE,)\""},
     1,
     9,
     "join the group",
     {{"=\"Today \"+(DATE,)", "=\"Length (LEN,\"abc\")\""}}},
    {"if_condition_as_written",
     {"=IF,x>1,\"a\",\"b\""},
     1,
     5,
     "write it as a group: (x>1)",
     {{"=IF,(x>1),\"a\",\"b\"", "=IF,1,\"a\"", "=IF,-2.5,\"a\",\"b\""}}},
    {"mid_without_length",
     {"=MID,\"hello\",2"},
     1,
     5,
     "takes one character",
     {{"=MID,\"hello\",2,1", "=MID,\"hello\",2,4"}}},
    {"equals_inside_a_text", {"x=\"a=b\""}, 1, 5, "write '='", {{"x=\"a'='b\"", "MSG,\"a=b\""}}},
    {"two_equals", {"=x=5"}, 1, 3, "holds one =", {{"x=5", "=x", "x=y#5"}}},
    {"comma_inside_a_text",
     {"=LEN,\"a,b\""},
     1,
     8,
     "write ','",
     {{"=LEN,\"a','b\"", "x=\"a,b\"", ":IF,x#\"a','b\"", "."}}},
    {"bracket_pair_inside_a_text",
     {"x=\"f(1)\""},
     1,
     5,
     "write '(' and ')'",
     {{"x=\"f'('1')'\"", "x=\"f'('\""}}},
    {"unmatched_bracket",
     {"x=\"sad :(\""},
     1,
     9,
     "has no ) after it",
     {{"x=\"sad :'('\"", "x=\"a)b\""}}},
    {"group_cut_in_a_control_line",
     {":DO,(EOF,)#\"False\"", "."},
     1,
     5,
     "split at every comma",
     {{"f=\"(EOF,)\"", ":DO,f#\"False\"", "f=\"(EOF,)\"", "."}, {":IF,(x>1)", "."}}},
    {"comment_without_blank", {"!note"}, 1, 1, "needs a blank", {{"! note", "\t! tabbed note"}}},
    {"label_without_name", {"# top"}, 1, 1, "without a name", {{"#top", "##top"}}},
    {"no_less_or_equal",
     {"i=1", ":DO,i<=3", "i=i+1", "."},
     2,
     6,
     "there is no <= operator",
     {{"i=1", ":DO,(i>3)#0", "i=i+1", "."}, {"=x<3", "=x>-1", "x=\"<\""}}},
    {"no_greater_or_equal", {"=x>=2"}, 1, 3, "write (x<2)#0", {{"=(x<2)#0"}}},
    {"number_read_as_text",
     {"n=(GETREG,\"a\",\"b\",\"c\")", "=n+1"},
     2,
     2,
     "make it a number where it is read: n=%(GETREG,\"a\",\"b\",\"c\")",
     {{"n=%(GETREG,\"a\",\"b\",\"c\")", "=n+1"},
      {"n=(READ,)", "=n+\"!\""},
      {"n=(READ,)", "=%n+1"},
      {"n=%\"(IN,\"How many?\")\"", "=n+1"}}},
    {"quoted_answer_read_as_text",
     {"n=\"(IN,\"How many?\")\"", "m=1+n"},
     2,
     5,
     "holds the text IN gave on line 1",
     {}},
    {"prefix_converts_the_variable",
     {"now=12.75", "hour=%now"},
     2,
     6,
     "makes the variable now itself an integer",
     {{"now=12.75", "hour=now", "hour=%hour", "=%now+1", "x=%(LEN,\"ab\")", "y=@\"1.5\""}}},
    {"text_group_unquoted",
     {"name=\"Ann\"", "=(\"Hello \"+name)"},
     2,
     2,
     "leave the brackets out: =\"Hello \"+name",
     {{"name=\"Ann\"", "=\"Hello \"+name", "=(name#\"Ann\")", "=LEN,(UCASE,\"abc\")",
       "t=(IF,(name#\"Ann\"),\"yes\",0)"}}},
    {"go_in_a_false_block",
     {":IF,x>0", ":GO,\"end\"", ".", "#end"},
     2,
     1,
     "jumps even when the :IF of line 1 is false",
     {{"t=(IF,(x>0),\"end\",0)", ":GO,t", "#end"}, {":IF,1", ":GO,\"end\"", ".", "#end"}}},
    {"if_on_the_last_pass",
     {"i=0", ":DO,i<3", "i=i+1", ":IF,i>1", "=i", ".", "."},
     4,
     1,
     "runs once more on the pass where the loop ends",
     {{"i=0", "#next", "i=i+1", ":IF,i>1", "=i", ".", "t=(IF,(i<3),\"next\",0)", ":GO,t"}}},
    {"outside_text_to_shell",
     {"c=(READ,)", "SHELL,c"},
     2,
     7,
     "holds a text from outside the script (READ, line 1) and reaches SHELL",
     {{"c=(READ,)", "m=(IF,(c#\"ls\"),\"ls\",0)", "SHELL,m"}, {"SHELL,\"ls\""}}},
    {"outside_text_through_a_variable",
     {"p=(PATH,\"x\")", "k=p+\"~\"", "KEY,k"},
     3,
     5,
     "(PATH, line 1) and reaches KEY",
     {}},
    {"outside_text_to_modul",
     {"m=(GETREG,\"a\",\"b\",\"c\")", ":MODUL,m"},
     2,
     8,
     "reaches MODUL",
     {}},
    {"note_after_a_statement",
     {"=LEN,\"0\"   ! 0 (not 1)"},
     1,
     9,
     "a comment goes on a line of its own, \"! \" at its start: write =LEN,\"0\"",
     {{"! 0 (not 1)", "=LEN,\"0\"", "=\"a ! b\""}}},
};

class CheckerTraps : public ::testing::TestWithParam<Trap> {};

TEST_P(CheckerTraps, ShowsTheTrapOnceAndPassesTheRightForms) {
    const Trap& t = GetParam();
    const auto warnings = Check(t.trap);
    ASSERT_EQ(warnings.size(), 1u) << Describe(warnings);
    EXPECT_EQ(warnings[0].Line, t.line) << Describe(warnings);
    EXPECT_EQ(warnings[0].Column, t.column) << Describe(warnings);
    EXPECT_NE(text::Cp1251ToUtf8(warnings[0].Message).find(t.says), std::string::npos)
        << Describe(warnings);
    for (const Script& clean : t.clean) EXPECT_EQ(Describe(Check(clean)), "");
}

INSTANTIATE_TEST_SUITE_P(Checker, CheckerTraps, ::testing::ValuesIn(kTraps),
                         [](const ::testing::TestParamInfo<Trap>& p) {
                             return std::string(p.param.name);
                         });

TEST(Checker, WarningsComeInLineAndColumnOrder) {
    const auto warnings = Check({":IF,1", "x = 5", ":GO,\"nowhere\"", "y = (IN,\"a\")"});
    ASSERT_EQ(warnings.size(), 5u) << Describe(warnings);
    for (std::size_t i = 1; i < warnings.size(); ++i) {
        const auto& a = warnings[i - 1];
        const auto& b = warnings[i];
        EXPECT_TRUE(a.Line < b.Line || (a.Line == b.Line && a.Column <= b.Column))
            << Describe(warnings);
    }
}

// The checker cleans lines itself, to keep the columns of the line as written; what it sees
// must be what the runner stores.
TEST(Checker, SeesEachLineAsTheRunnerStoresIt) {
    const char* lines[] = {
        "x=1 {set x} {again}",
        "\tx\t=2",
        "{}",
        "=\"2'('3'$''}'\"",
        "y=2 {no end",
        "a{{b}c",
        "'(')'",
        "{a}x{a}y",
        "x='\"'{c}",
        "  =1  ",
        "KEY,\"'{'ENTER'}'\"",
        "{{}}",
        "x=\"{a}\"{a}",
        "=\"'='\"'$'",
    };
    std::vector<std::string> all(std::begin(lines), std::end(lines));
    for (std::size_t before : {999, 1000, 1001})  // the scanner's reach for the "{"
        all.push_back(std::string(before, 'x') + "{c}");
    for (const std::string& utf8 : all) {
        testing_support::Orsel o;
        o.Type({utf8});
        ASSERT_EQ(o.in.LineCount, 1) << utf8;
        std::vector<check::CheckWarning> unused;
        check::Report report(unused, 1);
        const auto clean = check::Clean(text::Utf8ToCp1251(utf8), report);
        EXPECT_EQ(check::StoredForm(clean.glyphs), o.in.ProgramLines[0]) << utf8;
    }
}

TEST(Checker, ResultTableNamesOnlyBuiltins) {
    for (std::string_view english : check::KeywordBook::RuleKeywords()) {
        bool found = false;
        for (builtins::Family family : builtins::Families())
            for (const auto& b : family()) found = found || b.English == english;
        EXPECT_TRUE(found) << english;
    }
}

TEST(Checker, EditDistanceCountsASwapAsOneEdit) {
    using check::EditDistance;
    EXPECT_EQ(EditDistance("MSG", "MGS"), 1);
    EXPECT_EQ(EditDistance("UCASE", "UPCASE"), 1);
    EXPECT_EQ(EditDistance("DO", "DOUNTIL"), 5);
    EXPECT_EQ(EditDistance("", "GO"), 2);
}

// The front ends' form: columns in bytes of the UTF-8 line (1-based) and in UTF-16 units
// (0-based), for lines with tabs, Cyrillic letters, a character outside the code page and one
// outside the Basic Multilingual Plane; the text in UTF-8.
TEST(CheckerForFrontEnds, CountsColumnsAsEachConsumerDoes) {
    struct Case {
        const char* line;
        int column, utf16;
    };
    const Case cases[] = {
        {"x = 5", 2, 1},
        {"\tсчёт = 5", 10, 5},
        {"=\"\u4e2d\" +1", 7, 4},      // a character of three bytes, "?" to the checker
        {"=\"\U0001F600\" +1", 8, 5},  // four bytes, two UTF-16 units
    };
    for (const Case& c : cases) {
        const std::vector<std::string> lines = {c.line};
        const auto warnings = check::CheckFile(lines);
        ASSERT_FALSE(warnings.empty()) << c.line;
        const check::Warning& w = warnings.back();
        EXPECT_EQ(w.Line, 1) << c.line;
        EXPECT_EQ(w.Column, c.column) << c.line;
        EXPECT_EQ(w.Utf16Column, c.utf16) << c.line;
        EXPECT_NE(w.Message.find("the blank ends the expression"), std::string::npos) << w.Message;
    }
    const std::vector<std::string> russian = {"имя = 5"};
    EXPECT_NE(check::CheckFile(russian)[0].Message.find("only reads имя"), std::string::npos);
}

// Typed lines are read in the light of the lines typed before, and a single line is not
// blamed for what only a whole file can tell (a label defined later, a block closed later).
TEST(CheckerForFrontEnds, ReadsTypedLinesInTheLightOfThoseBefore) {
    check::TypedLineChecker typed;
    EXPECT_TRUE(typed.Check(":IF,1").empty());
    EXPECT_TRUE(typed.Check(":GO,\"later\"").empty());
    EXPECT_FALSE(typed.Check("=date").empty());  // DATE without its comma
    EXPECT_TRUE(typed.Check("date=1").empty());
    EXPECT_TRUE(typed.Check("=date").empty());  // now a variable of the session
    EXPECT_TRUE(typed.Check(".").empty());      // closes the IF typed first
    typed.Check(":DO,1");
    const auto inner = typed.Check(":DO,2");  // the eighth line typed, inside the seventh
    ASSERT_EQ(inner.size(), 1u);
    EXPECT_NE(inner[0].Message.find("inside the loop of line 7"), std::string::npos)
        << inner[0].Message;
    typed.Check(".");
    typed.Check(".");
    const auto stray = typed.Check(".");
    ASSERT_EQ(stray.size(), 1u);
    EXPECT_EQ(stray[0].Line, 1);
    EXPECT_NE(stray[0].Message.find("has no block to close"), std::string::npos);
}

// A module's loop loses the module's lines after it: the checker looks into the module the
// reader gives, and says so at the MODUL line; a module that ends with its loop is clean.
TEST(Checker, LooksIntoModulesTheReaderFinds) {
    const Script main = {":MODUL,\"count\"", "=done"};
    const auto reader = [](const std::vector<std::string>& lines) {
        return [lines](const std::string& name) -> std::optional<std::vector<std::string>> {
            if (name != "count") return std::nullopt;
            return lines;
        };
    };
    const auto lost = check::CheckFile(main, reader({"i=0", ":DO,i<2", "i''", ".", "", "done=1"}));
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0].Line, 1);
    EXPECT_EQ(lost[0].Column, 8);
    EXPECT_NE(lost[0].Message.find("its line 2"), std::string::npos) << lost[0].Message;
    EXPECT_NE(lost[0].Message.find("line 6 of the module"), std::string::npos) << lost[0].Message;
    EXPECT_TRUE(check::CheckFile(main, reader({"done=1", ":DO,i<2", "i''", ".", ""})).empty());
    EXPECT_TRUE(check::CheckFile(main, reader({":IF,x", "y=1", ".", "done=1"})).empty());
    EXPECT_TRUE(check::CheckFile(main).empty());  // no reader: nothing to look into
}

// Every fix the checker offers is valid code: the line written as the fix, in the script in
// place of the line, draws that warning no more, and typed into an interpreter it runs
// without a syntax error.
TEST(Checker, EveryFixIsValidCode) {
    std::vector<Script> scripts;
    for (const Trap& t : kTraps) scripts.push_back(t.trap);
    scripts.push_back({"KEY,\"{ENTER}\"", "x=\"a{}b\"", "!note", "=UCASE ,\"x\"", "=DATE",
                       "GO,\"a\"", "#a", "=UCSAE,\"x\"", ":GO ,\"a\"", ":LEN,\"a\"", ":DOO,1", ".",
                       "y=\"f(1)\"", "=LEN,\"a,b\"", "=MID,\"hello\",2"});
    int fixes = 0;
    for (const Script& script : scripts) {
        for (const check::Warning& w : check::CheckFile(script)) {
            if (w.Fix.empty()) continue;
            ++fixes;
            Script fixed = script;
            fixed[static_cast<std::size_t>(w.Line - 1)] = w.Fix;
            for (const check::Warning& again : check::CheckFile(fixed))
                EXPECT_FALSE(again.Line == w.Line && again.Message == w.Message)
                    << w.Fix << ": " << w.Message;
            testing_support::Orsel o;
            for (const std::string& out : o.Type({w.Fix}))
                EXPECT_EQ(out.find("Ошибка в строке выражения"), std::string::npos)
                    << w.Fix << " (for: " << w.Message << ") prints " << out;
        }
    }
    EXPECT_GT(fixes, 20);
}

}  // namespace
