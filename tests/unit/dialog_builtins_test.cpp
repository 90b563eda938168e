// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include "CaseNames.h"
#include "Harness.h"

namespace {

using text::operator""_cp;

// What MSG and IN handed to the dialogs, and what SHELL, ACTIVE and KEY handed to the desktop.
struct Recorded {
    std::string prompt, title, defaultAnswer;
    // Stays -1 for an input box, which has no style. For window and key calls it holds the wait
    // flag as 0 or 1.
    int style = -1;
};

struct RecordingPlatform : testing_support::TestHost {
    std::vector<Recorded> calls;
    // Affects only the two dialogs. Starting a program fails through an empty startResult, and the
    // window and key calls fail through desktopResult.
    bool dialogsFail = false;
    std::optional<std::int64_t> startResult = 4242;
    bool desktopResult = true;

    std::optional<int> MessageBox(std::string_view prompt, std::string_view title,
                                  int style) override {
        // The views are copied into strings because the record is read after the call has
        // returned. Recording comes before the failure check, so a failing dialog is still
        // counted.
        calls.push_back({std::string(prompt), std::string(title), {}, style});
        if (dialogsFail) return std::nullopt;
        return TestHost::MessageBox(prompt, title, style);
    }
    std::optional<std::string> InputBox(std::string_view prompt, std::string_view title,
                                        std::string_view defaultAnswer) override {
        calls.push_back({std::string(prompt), std::string(title), std::string(defaultAnswer)});
        if (dialogsFail) return std::nullopt;
        return TestHost::InputBox(prompt, title, defaultAnswer);
    }
    std::optional<std::int64_t> StartProgram(std::string_view commandLine,
                                             int windowStyle) override {
        calls.push_back({std::string(commandLine), {}, {}, windowStyle});
        return startResult;
    }
    bool ActivateWindowByTitle(std::string_view title, bool wait) override {
        // The window and key calls put their kind in the prompt field and their target in the
        // title field, so one table can check all three.
        calls.push_back({"title", std::string(title), {}, wait});
        return desktopResult;
    }
    bool ActivateWindowByProcess(std::int64_t pid, bool wait) override {
        // The process id is stored as decimal text so that it can be compared in the same field as
        // a title.
        calls.push_back({"pid", std::to_string(pid), {}, wait});
        return desktopResult;
    }
    bool SendKeys(std::string_view keys, bool wait) override {
        calls.push_back({"keys", std::string(keys), {}, wait});
        return desktopResult;
    }
};

struct Desk {
    RecordingPlatform host;
    // Declared after the host because the interpreter is built on it: members are constructed in
    // this order and destroyed in reverse, so the host outlives the interpreter.
    state::Interpreter in{host, host};

    std::string Eval(std::string_view line) {
        // Output keeps growing over the life of the host. With two lines already there and one
        // more printed, only index 2 is returned; several new lines are joined by line breaks, and
        // a line that prints nothing gives the empty string.
        const std::size_t before = host.Output.size();
        runner::RunTypedLine(in, text::Utf8ToCp1251(line), {"-e", 1});
        std::string out;
        for (std::size_t i = before; i < host.Output.size(); ++i)
            out += (i > before ? "\n" : "") + text::Cp1251ToUtf8(host.Output[i]);
        return out;
    }
    // Needs at least one recorded call, since back() on an empty vector is undefined. It returns a
    // copy, which later calls don't change.
    Recorded Last() const { return host.calls.back(); }
};

struct MsgCase {
    std::string line;
    std::string prompt, title;
    int style;
};

// GoogleTest finds this by argument-dependent lookup and shows the typed line in a failure instead
// of the bytes of the struct.
void PrintTo(const MsgCase& c, std::ostream* os) {
    *os << c.line;
}

class MsgArguments : public testing::TestWithParam<MsgCase> {};

// Title and style are optional and nested; a missing one is the empty text or 0.
TEST_P(MsgArguments, ReachTheMessageBox) {
    Desk d;
    d.Eval(GetParam().line);
    // An ASSERT and not an EXPECT: without a recorded call the test must stop before Last is
    // reached.
    ASSERT_EQ(d.host.calls.size(), 1u) << GetParam().line;
    EXPECT_EQ(d.Last().prompt, text::Utf8ToCp1251(GetParam().prompt));
    EXPECT_EQ(d.Last().title, text::Utf8ToCp1251(GetParam().title));
    EXPECT_EQ(d.Last().style, GetParam().style);
}

// A title left out altogether arrives as the empty text, but an empty place after a comma is
// evaluated and arrives as "0". The style is evaluated as well: 4+32 gives 36, and 2.5 gives 2.
INSTANTIATE_TEST_SUITE_P(
    Nesting, MsgArguments,
    testing::Values(MsgCase{"MSG,\"Hi\"", "Hi", "", 0},
                    MsgCase{"MSG,\"Save?\",\"Editor\",36", "Save?", "Editor", 36},
                    MsgCase{"инфо,\"Да?\",\"Окно\",4+32", "Да?", "Окно", 36},
                    MsgCase{"MSG,\"Hi\",,4", "Hi", "0", 4}, MsgCase{"MSG,\"a\",", "a", "0", 0},
                    MsgCase{"MSG,\"a','b\",\"t','u\"", "a,b", "t,u", 0},
                    MsgCase{"MSG,\"x\",\"T\",2.5", "x", "T", 2},
                    // Protected characters reach the desktop as the plain ones.
                    MsgCase{"MSG,\"Итог '('сумма')' '{'x'}'\",\"a'='b'$'\"", "Итог (сумма) {x}",
                            "a=b$", 0}),
    testing_support::NamedBy([](const MsgCase& c) { return c.line; }));

TEST(Msg, PrintsTheButtonPressed) {
    Desk d;
    // Answers are used up in order. The third MSG finds the queue empty and gets 1, which is how a
    // becomes 1 + 10 = 11.
    d.host.ButtonAnswers = {6, 7};
    EXPECT_EQ(d.Eval("=MSG,\"Save?\",\"Editor\",36"), "6");
    EXPECT_EQ(d.Eval("=MSG,\"Save?\",\"Editor\",36"), "7");
    EXPECT_EQ(d.Eval("a=(MSG,\"Hi\")+10"), "");
    EXPECT_EQ(d.Eval("=a"), "11");
}

TEST(Msg, FailsSilently) {
    Desk d;
    d.host.dialogsFail = true;
    EXPECT_EQ(d.Eval("=MSG,\"Hi\""), "Hi");  // the value of the argument evaluated last
    EXPECT_TRUE(d.host.Errors.empty());
    // The dialogs work again from here, so the next line can only fail because of its style.
    d.host.dialogsFail = false;
    EXPECT_EQ(d.Eval("=MSG,\"Hi\",\"T\",3000000000"), "3000000000");  // style beyond 32 bits
    // Only the first MSG reached the host: 3000000000 is above the int maximum of 2147483647, and
    // that line was given up before the box was asked for.
    EXPECT_EQ(d.host.calls.size(), 1u);
}

TEST(In, PassesPromptTitleAndDefault) {
    Desk d;
    d.Eval("IN,\"Name?\"");
    EXPECT_EQ(d.Last().prompt, "Name?");
    EXPECT_EQ(d.Last().title, "");
    EXPECT_EQ(d.Last().defaultAnswer, "");
    d.Eval("ВВОД,\"Имя?\",\"Анкета\",\"Иван\"");
    EXPECT_EQ(d.Last().prompt, "Имя?"_cp);
    EXPECT_EQ(d.Last().title, "Анкета"_cp);
    EXPECT_EQ(d.Last().defaultAnswer, "Иван"_cp);
}

TEST(In, ReturnsTheTextAsTyped) {
    Desk d;
    // One answer for each IN below, in this order. The first is in code page 1251, as the host
    // would deliver it, and Eval turns it back into UTF-8.
    d.host.TextAnswers = {std::string("Мир"_cp), "", "42", "1+2"};
    EXPECT_EQ(d.Eval("=IN,\"Name?\""), "Мир");
    EXPECT_EQ(d.Eval("=IN,\"Name?\""), "");  // Cancel
    d.Eval("a=(IN,\"How many?\")");
    EXPECT_EQ(d.Eval("=a"), "42");
    d.Eval("b=(IN,\"Sum?\")");  // the answer is source text: b=1+2
    EXPECT_EQ(d.Eval("=b"), "3");
}

TEST(In, FailsSilently) {
    Desk d;
    d.host.dialogsFail = true;
    // With no answer from the dialog the result is the argument evaluated last, here the title and
    // not the prompt.
    EXPECT_EQ(d.Eval("=IN,\"Name?\",\"T\""), "T");
}

TEST(Shell, ReturnsTheProcessId) {
    Desk d;
    // The protected comma keeps the command line one argument; a plain one would make the rest of
    // it the window style.
    EXPECT_EQ(d.Eval("=SHELL,\"editor a','b.txt\""), "4242");
    ASSERT_EQ(d.host.calls.size(), 1u);
    EXPECT_EQ(d.Last().prompt, "editor a,b.txt");
    EXPECT_EQ(d.Last().style, 0);
    EXPECT_EQ(d.Eval("=ПУСК,\"editor\",3"), "4242");
    EXPECT_EQ(d.Last().style, 3);
    // Quotes and brackets in a command line need their protected forms to get through the scan,
    // and the host receives them as plain characters.
    d.Eval("SHELL,\"'\"'my editor'\"' file'('1')'.txt\"");
    EXPECT_EQ(d.Last().prompt, "\"my editor\" file(1).txt");
}

TEST(Shell, FailureLeavesTheLastArgument) {
    Desk d;
    d.host.startResult = std::nullopt;
    EXPECT_EQ(d.Eval("=SHELL,\"missing\""), "missing");
    EXPECT_EQ(d.Eval("=SHELL,\"missing\",1"), "1");
}

// One typed line and the single desktop call it should lead to. An empty how means that the line
// prints 0 without making a call.
struct DesktopCase {
    std::string line;
    std::string how;     // "title", "pid", "keys"; empty: no desktop call
    std::string target;  // UTF-8
    int wait;
};

void PrintTo(const DesktopCase& c, std::ostream* os) {
    *os << c.line;
}

class DesktopTargets : public testing::TestWithParam<DesktopCase> {};

TEST_P(DesktopTargets, ReachTheDesktop) {
    Desk d;
    EXPECT_EQ(d.Eval(GetParam().line), GetParam().how.empty() ? "0" : "1") << GetParam().line;
    if (GetParam().how.empty()) {
        // Checked apart from the printed 0, because a call that the desktop refused would print 0
        // too.
        EXPECT_TRUE(d.host.calls.empty());
        return;
    }
    ASSERT_EQ(d.host.calls.size(), 1u);
    EXPECT_EQ(d.Last().prompt, GetParam().how);
    EXPECT_EQ(d.Last().title, text::Utf8ToCp1251(GetParam().target));
    EXPECT_EQ(d.Last().style, GetParam().wait);
}

// A text of digits alone is taken as a process id, even in quotes, while 12a and 12.5 are titles.
// The eleven-digit number is neither: it makes no call. A wait argument of 2 arrives as 1, since
// the host takes a bool.
INSTANTIATE_TEST_SUITE_P(
    Arguments, DesktopTargets,
    testing::Values(DesktopCase{"=ACTIVE,\"Report - Editor\"", "title", "Report - Editor", 0},
                    DesktopCase{"=ACTIVE,1234", "pid", "1234", 0},
                    DesktopCase{"=ACTIVE,\"1234\",1", "pid", "1234", 1},
                    DesktopCase{"=ACTIVE,\"12a\"", "title", "12a", 0},
                    DesktopCase{"=ACTIVE,\"12.5\"", "title", "12.5", 0},
                    DesktopCase{"=ACTIVE,\"Отчёт '('1')'\"", "title", "Отчёт (1)", 0},
                    DesktopCase{"=АКТИВ,\"Отчёт\",0", "title", "Отчёт", 0},
                    DesktopCase{"=ACTIVE,99999999999", "", "", 0},
                    DesktopCase{"=KEY,\"^a'{'ENTER'}'+'('xy')'\"", "keys", "^a{ENTER}+(xy)", 0},
                    DesktopCase{"=KEY,\"'\"'~\"", "keys", "\"~", 0},
                    // Braces are a comment even in a text: KEY gets "", which reads as 0.
                    DesktopCase{"=KEY,\"{ENTER}\"", "keys", "0", 0},
                    DesktopCase{"=КЛАВ,\"мир~\",2", "keys", "мир~", 1}),
    testing_support::NamedBy([](const DesktopCase& c) { return c.line; }));

TEST(Desktop, FailureLeavesZero) {
    Desk d;
    // This one switch makes the title, process and key calls all report failure.
    d.host.desktopResult = false;
    EXPECT_EQ(d.Eval("=ACTIVE,\"Nothing\""), "0");
    EXPECT_EQ(d.Eval("=ACTIVE,77"), "0");
    EXPECT_EQ(d.Eval("=KEY,\"abc\""), "0");
}

// The real platform rejects a malformed keystroke text before it looks for a display.
TEST(Desktop, MalformedKeystrokesFail) {
    // The ordinary harness is used here because the recording host accepts any keystroke text
    // without looking at it.
    testing_support::Orsel o;
    EXPECT_EQ(o.Eval("=KEY,\"{NOPE}\""), "0");
    EXPECT_EQ(o.Eval("=KEY,\"ab)\""), "0");
}

}  // namespace
