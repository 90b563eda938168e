// SPDX-License-Identifier: Apache-2.0
// The text primitives, literal protection and the code page.
#include <gtest/gtest.h>

#include <random>

#include "text/CodePage.h"
#include "text/Literals.h"
#include "text/Primitives.h"

namespace {

using text::operator""_cp;

struct ScanCase {
    std::string text;
    int start;
    std::string open, close;
    std::string token;
    int startAfter;
    int scanPosAfter;
};

TEST(ScanToken, FollowsBothModes) {
    const std::string spaces(1001, ' ');
    const ScanCase cases[] = {
        {"  abc def", 0, " ", " ", "abc", 3, 6},
        {"abc", 0, " ", " ", "", 1, 0},
        {" x ", 1, " ", " ", "x", 2, 3},
        {"{{a}}", 1, "{", "}", "a", 3, 4},
        {"(a", 1, "(", ")", "a", 2, 0},
        {"ab(", 1, "(", ")", "", 3, -7},  // last position never tried; ScanPos untouched
        {"abc", 5, ",", ",", "", 5, 5},
        {"abc", 1, "", ",", "", 1, -7},               // empty delimiter: ScanPos untouched
        {"", 1, "", ",", "", 1, 1},                   // beyond the end comes first
        {spaces + "(x)", 1, "(", ")", "", 1002, -7},  // opening delimiter out of reach
        {":DO,x<5,10", 1, ",", ",", "x<5", 5, 8},
    };
    for (const auto& c : cases) {
        int start = c.start, scanPos = -7;
        EXPECT_EQ(text::ScanToken(c.text, start, c.open, c.close, scanPos), c.token) << c.text;
        EXPECT_EQ(start, c.startAfter) << c.text;
        EXPECT_EQ(scanPos, c.scanPosAfter) << c.text;
    }
}

TEST(ScanToken, SharedCursorTakesArgumentsOneByOne) {
    // The argument readers pass one variable as both start and ScanPos.
    const std::string s = ":DO,x<5,10";
    int pos = 1;
    EXPECT_EQ(text::ScanToken(s, pos, ",", ",", pos), "x<5");
    EXPECT_EQ(pos, 8);
    EXPECT_EQ(text::ScanToken(s, pos, ",", ",", pos), "10");
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(text::ScanToken(s, pos, ",", ",", pos), "");  // past the last argument
    EXPECT_EQ(pos, 4);                                      // back at the first comma
}

TEST(ReplaceAll, ResumesAtTheInsertionAndAlwaysEnds) {
    EXPECT_EQ(text::ReplaceAll(",,,", ",,", ", ,"), ", , ,");
    EXPECT_EQ(text::ReplaceAll("a,,,,b", ",,", ", ,"), "a, , , ,b");
    EXPECT_EQ(text::ReplaceAll("", "x", "y"), "");
    EXPECT_EQ(text::ReplaceAll("abc", "x", "y"), "abc");
    EXPECT_EQ(text::ReplaceAll("abc", "", "y"), "abc");
    EXPECT_EQ(text::ReplaceAll("a.b", ".", "..."), "a...b");  // replacement holds find
    EXPECT_EQ(text::ReplaceAll("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(text::ReplaceAll("abab", "ab", "b"), "bb");
}

// The replacement rule written out literally: replace, then search again from the start of
// the inserted text (or after it, when it holds the find text).
std::string LiteralReplaceAll(std::string s, const std::string& find, const std::string& repl) {
    if (find.empty()) return s;
    const bool after = repl.find(find) != std::string::npos;
    for (auto p = s.find(find); p != std::string::npos;) {
        s.replace(p, find.size(), repl);
        p = s.find(find, after ? p + repl.size() : p);
    }
    return s;
}

TEST(ReplaceAll, AgreesWithTheLiteralRuleOnRandomTexts) {
    std::mt19937 random(7);
    auto word = [&](int longest) {
        std::string w(random() % (longest + 1), ' ');
        for (char& c : w) c = "ab"[random() % 2];
        return w;
    };
    for (int i = 0; i < 20000; ++i) {
        const std::string s = word(12), find = word(3), repl = word(4);
        ASSERT_EQ(text::ReplaceAll(s, find, repl), LiteralReplaceAll(s, find, repl))
            << s << " / " << find << " / " << repl;
    }
}

TEST(ReplaceChar, ReplacesEveryCode) {
    EXPECT_EQ(text::ReplaceChar("a b", 32, 160),
              "a\xA0"
              "b");
    EXPECT_EQ(text::ReplaceChar("abba", 'b', 'x'), "axxa");
    EXPECT_EQ(text::ReplaceChar("abba", 'b', 'b'), "abba");
}

TEST(Literals, ProtectAndRender) {
    EXPECT_EQ(text::ProtectLiterals("=a'('b"), "=a'<'b");
    EXPECT_EQ(text::RenderOutput("a'<'b"), "a(b");
    EXPECT_EQ(text::RenderOutput("\"abc\""), "abc");
    EXPECT_EQ(text::ProtectLiterals("'\"'"), "'<>'");
    EXPECT_EQ(text::RenderOutput(text::ProtectLiterals("\"'\"'x'\"'\"")), "\"x\"");
    EXPECT_EQ(text::RenderOutput("'#'"), "=");
    EXPECT_EQ(text::RenderOutput("'&'"), "$");
    EXPECT_EQ(text::RenderOutput(text::ProtectLiterals("'{''}''='")), "{}=");
    EXPECT_EQ(text::RenderOutput("'<'"), "(");  // a script's own '<' looks protected
    EXPECT_EQ(text::RenderOutput(""), "");
    // For other programs the quotes stay: only the protected forms turn back.
    EXPECT_EQ(text::RestoreLiterals(text::ProtectLiterals("\"'{'ENTER'}''('\"")), "\"{ENTER}(\"");
}

TEST(Literals, TextFromOutsideIsProtectedAndShowsAsItWas) {
    const std::string outside = "(@SAVE,\"x\",\"y\") {c} a=$b 'q' ',' \xE0";
    const std::string guarded = text::ProtectSpecialCharacters(outside);
    EXPECT_EQ(guarded.find_first_of("(){}\"=$"), std::string::npos) << guarded;
    EXPECT_EQ(text::RenderOutput(guarded), outside);
    // The same form as the characters written between apostrophes get.
    EXPECT_EQ(guarded, text::ProtectLiterals(
                           "'('@SAVE,'\"'x'\"','\"'y'\"'')' '{'c'}' a'=''$'b 'q' ',' \xE0"));
}

TEST(Literals, ErrorResults) {
    EXPECT_TRUE(text::IsErrorResult("! Деление на ноль!"_cp));
    EXPECT_TRUE(text::IsErrorResult("  ! x"));
    EXPECT_FALSE(text::IsErrorResult("!"));
    EXPECT_FALSE(text::IsErrorResult("!x y"));
    EXPECT_FALSE(text::IsErrorResult(""));
}

TEST(CodePage, EveryCodeSurvivesUtf8) {
    std::string all;
    for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
    const std::string utf8 = text::Cp1251ToUtf8(all);
    EXPECT_TRUE(text::IsValidUtf8(utf8));
    EXPECT_EQ(text::Utf8ToCp1251(utf8), all);
    EXPECT_EQ(text::Cp1251ToUtf8("\x98"), "\xC2\x98");  // undefined in the code page
}

TEST(CodePage, ConvertsRussianAndMarksTheRest) {
    EXPECT_EQ(text::Utf8ToCp1251("Привет, ёж №5 €"),
              "\xCF\xF0\xE8\xE2\xE5\xF2, \xB8\xE6 \xB9"
              "5 \x88");
    EXPECT_EQ(text::Utf8ToCp1251("中x"), "?x");
    EXPECT_EQ(text::Utf8ToCp1251("\xFF\xC3"), "??");  // malformed bytes
    EXPECT_EQ("ИНФО"_cp, text::Utf8ToCp1251("ИНФО"));
}

TEST(CodePage, CaseMappingCoversEveryLetter) {
    const struct {
        const char* lower;
        const char* upper;
    } pairs[] = {
        {"abcxyz", "ABCXYZ"},
        {"абвгдеёжзийклмнопрстуфхцчшщъыьэюя", "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"},
        {"ђѓљњќћџўјґєїіѕ", "ЂЃЉЊЌЋЏЎЈҐЄЇІЅ"},
        {"1.-_ №", "1.-_ №"},
    };
    for (const auto& p : pairs) {
        const std::string lower = text::Utf8ToCp1251(p.lower), upper = text::Utf8ToCp1251(p.upper);
        EXPECT_EQ(text::UpperCase(lower), upper) << p.lower;
        EXPECT_EQ(text::LowerCase(upper), lower) << p.upper;
    }
}

}  // namespace
