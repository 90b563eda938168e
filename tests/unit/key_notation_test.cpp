// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <iomanip>

#include "CaseNames.h"
#include "platform/KeyNotation.h"

namespace {

using platform::KeyAction;
using platform::ParseKeyNotation;

KeyAction Text(std::string value) {
    return {KeyAction::Kind::Text, std::move(value)};
}
KeyAction Keys(std::string value) {
    return {KeyAction::Kind::Keys, std::move(value)};
}

struct NotationCase {
    std::string keys;
    std::vector<KeyAction> actions;
};

void PrintTo(const NotationCase& c, std::ostream* os) {
    *os << std::quoted(c.keys);
}

class KeyNotation : public testing::TestWithParam<NotationCase> {};

TEST_P(KeyNotation, TurnsIntoActions) {
    const auto parsed = ParseKeyNotation(GetParam().keys);
    ASSERT_TRUE(parsed) << GetParam().keys;
    EXPECT_EQ(*parsed, GetParam().actions) << GetParam().keys;
}

INSTANTIATE_TEST_SUITE_P(
    Valid, KeyNotation,
    testing::Values(
        NotationCase{"", {}}, NotationCase{"Hello, World!", {Text("Hello, World!")}},
        NotationCase{"Привет, мир Ёж", {Text("Привет, мир Ёж")}},
        NotationCase{"a~b", {Text("a"), Keys("Return"), Text("b")}},
        NotationCase{"^c", {Keys("ctrl+c")}}, NotationCase{"%f", {Keys("alt+f")}},
        NotationCase{"+abc", {Keys("shift+a"), Text("bc")}},
        NotationCase{"^+%a", {Keys("ctrl+alt+shift+a")}}, NotationCase{"++a", {Keys("shift+a")}},
        NotationCase{"^A", {Keys("ctrl+A")}}, NotationCase{"^ф", {Keys("ctrl+U0444")}},
        NotationCase{"^-", {Keys("ctrl+minus")}}, NotationCase{"^ ", {Keys("ctrl+space")}},
        NotationCase{"+(ec)", {Keys("shift+e"), Keys("shift+c")}},
        NotationCase{"^(a+b)", {Keys("ctrl+a"), Keys("ctrl+shift+b")}},
        NotationCase{"+(a~)", {Keys("shift+a"), Keys("shift+Return")}},
        NotationCase{"(ab)c", {Text("abc")}},
        NotationCase{"%(f(x))", {Keys("alt+f"), Keys("alt+x")}},
        NotationCase{"{ENTER}{TAB}{ESC}{BS}{DEL}{INS}",
                     {Keys("Return"), Keys("Tab"), Keys("Escape"), Keys("BackSpace"),
                      Keys("Delete"), Keys("Insert")}},
        NotationCase{"{HOME}{END}{PGUP}{PGDN}",
                     {Keys("Home"), Keys("End"), Keys("Page_Up"), Keys("Page_Down")}},
        NotationCase{"{UP}{DOWN}{LEFT}{RIGHT}",
                     {Keys("Up"), Keys("Down"), Keys("Left"), Keys("Right")}},
        NotationCase{
            "{BACKSPACE}{BKSP}{DELETE}{INSERT}{ESCAPE}",
            {Keys("BackSpace"), Keys("BackSpace"), Keys("Delete"), Keys("Insert"), Keys("Escape")}},
        NotationCase{"{enter}{Tab}", {Keys("Return"), Keys("Tab")}},
        NotationCase{"{F1}{F10}{F16}", {Keys("F1"), Keys("F10"), Keys("F16")}},
        NotationCase{"^{F5}+{TAB}%{F4}", {Keys("ctrl+F5"), Keys("shift+Tab"), Keys("alt+F4")}},
        NotationCase{"{LEFT 3}", {Keys("Left"), Keys("Left"), Keys("Left")}},
        NotationCase{"{LEFT 0}x", {Text("x")}},
        NotationCase{"+{RIGHT 2}", {Keys("shift+Right"), Keys("shift+Right")}},
        NotationCase{"{+}{^}{%}{~}{(}{)}{{}{}}", {Text("+^%~(){}")}},
        NotationCase{"{a 3}b", {Text("aaab")}}, NotationCase{"{ж 2}", {Text("жж")}},
        NotationCase{"{} 2}", {Text("}}")}}, NotationCase{"{ }", {Text(" ")}},
        NotationCase{"^{+}", {Keys("ctrl+plus")}}, NotationCase{"[x]", {Text("[x]")}}),
    testing_support::NamedBy([](const NotationCase& c) { return c.keys; }));

class MalformedKeyNotation : public testing::TestWithParam<std::string> {};

TEST_P(MalformedKeyNotation, IsRejected) {
    EXPECT_FALSE(ParseKeyNotation(GetParam())) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Invalid, MalformedKeyNotation,
                         testing::Values("{NOPE}", "{ENTER", "{", "{}", "}", "a}", "ab)", "(ab",
                                         "+", "a^", "+)", "(+)", "{F0}", "{F17}", "{F01}",
                                         "{LEFT x}", "{LEFT -1}", "{LEFT 10000}", "{LEFT 3 4}",
                                         "{LEFT }", "\xD0"),
                         testing_support::NamedBy([](const std::string& keys) { return keys; }));

}  // namespace
