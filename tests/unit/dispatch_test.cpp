// SPDX-License-Identifier: Apache-2.0
// The built-in dispatcher and the argument convention.
#include "builtins/core/Dispatch.h"

#include <gtest/gtest.h>

#include "Harness.h"
#include "ScratchDirectory.h"
#include "builtins/core/Arguments.h"

namespace {

using testing_support::Orsel;

// Runs in a scratch directory: the file built-ins act on "0".
class Keywords : public testing_support::ScratchDirectory {};

// Each word is run with one argument and only the handled flag is checked, not the result. With
// 130 words in two spellings that makes 260 runs.
TEST_F(Keywords, EveryKeywordInBothLanguagesIsABuiltin) {
    const char* keywords[] = {
        "MSG",     "ИНФО",    "IN",     "ВВОД",    "RND",    "ЛЮБОЕ",   "ROUND",   "ОКР",
        "ABS",     "МОД",     "SHELL",  "ПУСК",    "IF",     "ЕСЛИ",    "CASE",    "СЛУЧАЙ",
        "SWITCH",  "УСЛ",     "EXIT",   "ВЫХОД",   "END",    "КОНЕЦ",   "ACTIVE",  "АКТИВ",
        "KEY",     "КЛАВ",    "DIR",    "КАТ",     "-DIR",   "-КАТ",    "*DIR",    "*КАТ",
        "NAME",    "ИМЯ",     "COPY",   "КОПИЯ",   "KILL",   "СТЕР",    "ATTR",    "АТР",
        "+ATTR",   "+АТР",    "FDATE",  "ФДАТА",   "FLEN",   "ФДЛ",     "LOF",     "ФБАЙТ",
        "OPEN",    "ОТКР",    "APPEND", "ПРОДОЛЖ", "SAVE",   "СОХР",    "@SAVE",   "/СОХР",
        "@OPEN",   "/ОТКР",   "READ",   "ЧИТ",     "WRITE",  "ЗАП",     "*WRITE",  "*ЗАП",
        "EOF",     "ЧИТКОН",  "CLOSE",  "ЗАКР",    "DATE",   "ДАТА",    "TIME",    "ВРЕМЯ",
        "SAVEREG", "СОХРРЕГ", "GETREG", "ВЗЯТРЕГ", "DELREG", "СТЕРРЕГ", "ATN",     "АТН",
        "COS",     "КОС",     "SIN",    "СИН",     "TAN",    "ТАН",     "EXP",     "ЭКС",
        "LOG",     "ЛОГ",     "SQR",    "КОР",     "INSTR",  "ПОИСК",   "LCASE",   "НРЕГ",
        "UCASE",   "ВРЕГ",    "STR",    "СТР",     "LEN",    "ДЛ",      "LEFT",    "ЛЕВ",
        "RIGHT",   "ПРАВ",    "MID",    "СЕР",     "TRIM",   "ПРОБ",    "LTRIM",   "ЛПРОБ",
        "RTRIM",   "ППРОБ",   "@ORS",   "/ВЗ",     "@STR",   "/СТР",    "@KEY",    "/КЛАВ",
        "ASC",     "СИМ",     "CHR",    "КОД",     "CRIPT",  "ШИФР",    "UNCRIPT", "РАСШИФР",
        "PATH",    "ПУТЬ",
    };
    // Guards the list itself: a lost comma would join two neighbouring literals into one word
    // without a compiler error, and the count would drop to 129.
    ASSERT_EQ(std::size(keywords), 130u);
    for (const char* k : keywords) {
        // Lower case too: keywords are upper-cased before they are compared.
        for (const std::string& word :
             {text::Utf8ToCp1251(k), text::LowerCase(text::Utf8ToCp1251(k))}) {
            // A new interpreter for every word, so that an open data file or an ended program
            // can't influence the next one.
            Orsel o;
            o.host.ButtonAnswers = {1};
            // The closing blank belongs to the form the dispatcher is given: the lines passed to
            // it directly in these tests all end with one.
            std::string s = word + ",\"0\" ";
            // A separate copy, so that the body keeps the text as typed even if the line itself is
            // rewritten.
            const std::string body = s;
            // Cleared first, so that a true value afterwards can only come from this call.
            o.in.BuiltinHandled = false;
            builtins::RunBuiltin(o.in, s, body);
            EXPECT_TRUE(o.in.BuiltinHandled) << k;
        }
    }
}

TEST(Dispatch, OnlyAKeywordFollowedByItsCommaIsABuiltin) {
    // In turn: a keyword without a comma, one followed by a text, one with a blank before its
    // comma, a comma that belongs to something else, and an unknown word.
    for (const char* line : {"MSG ", "MSG \"a\" ", "MSG ,\"a\" ", "X=1,2 ", "FOO,1 "}) {
        Orsel o;
        std::string s = line;
        builtins::RunBuiltin(o.in, s, line);
        EXPECT_FALSE(o.in.BuiltinHandled) << line;
    }
    Orsel o;
    // A blank between the = and the keyword is allowed, unlike one between the keyword and its
    // comma.
    EXPECT_EQ(o.Eval("= IF,1,\"spaced\",0"), "spaced");
    EXPECT_EQ(o.Eval("=if,1,\"lower\",0"), "lower");
}

// The convention seen from a body: reads past the end, empty arguments, protected commas.
TEST(Arguments, ReadersFollowTheConvention) {
    Orsel o;
    std::string s = "=X,a','b,,3 ";
    builtins::Call call{o.in, s};
    // Rewrites s in place, because the call refers to the string and does not copy it. A protected
    // comma becomes '|' so that it no longer separates, and an empty argument gets a blank. That
    // blank lets a reader tell an empty argument, " ", from reading past the end, "".
    builtins::PrepareArguments(call);
    EXPECT_EQ(s, "=X,a'|'b, ,3 ");
    EXPECT_EQ(builtins::NextArgument(call), "a'|'b");
    EXPECT_EQ(builtins::NextArgument(call), " ");
    EXPECT_TRUE(builtins::MoreArguments(call));
    EXPECT_EQ(builtins::NumberArgument(call), 3);
    EXPECT_FALSE(builtins::MoreArguments(call));
    EXPECT_EQ(builtins::NextArgument(call), "");  // past the last one
    // Positions count from 1: in =X, the comma is the third character.
    EXPECT_EQ(o.in.ScanPos, 3);                   // back at the keyword's comma

    std::string t = "=X,\"a','b\",2.5,\"x\",1E10 ";
    builtins::Call second{o.in, t};
    builtins::PrepareArguments(second);
    // TextArgument evaluates the argument and turns the '|' form back into a plain comma, whereas
    // NextArgument returns the raw piece.
    EXPECT_EQ(builtins::TextArgument(second), "a,b");
    EXPECT_EQ(builtins::NumberArgument(second), 2);  // halves to even
    EXPECT_EQ(builtins::NumberArgument(second), 0);  // a text reads as 0
}

TEST(Arguments, AFailingArgumentEndsTheBuiltinWithItsError) {
    Orsel o;
    std::string s = "X,1/0 ";
    builtins::Call call{o.in, s};
    builtins::PrepareArguments(call);
    // The failure leaves the reader as an exception, and its message is found in ResultText, in
    // code page 1251.
    EXPECT_THROW(builtins::TextArgument(call), builtins::Failure);
    EXPECT_EQ(o.in.ResultText, text::Utf8ToCp1251("! Деление на ноль!"));
}

// A bracketed name in an argument must not move the argument cursor.
TEST(Arguments, BracketedNamesLeaveTheCursorAlone) {
    // With x[1]="hello", x[2]=1 and x[3]=0, the CASE row matches hello, and its Russian twin
    // compares 1 with x[2] and prints two. In the LEN row the range stands for x[2], whose text
    // "1" has length 1; x[2..1] stands for x[1].
    const struct {
        const char* line;
        const char* printed;
    } cases[] = {
        {"=LEFT,x[1],2", "he"},
        {"=ЛЕВ,x[1],2", "he"},
        {"=INSTR,x[1],1,\"l\"", "3"},
        {"=ПОИСК,x[1],1,\"l\"", "3"},
        {"=MID,x[1],2,3", "ell"},
        {"=СЕР,x[1],2,3", "ell"},
        {"=CASE,x[1],\"hello\":\"hit\",ELSE:\"miss\"", "hit"},
        {"=СЛУЧАЙ,1,x[2]:\"two\",ELSE:\"miss\"", "two"},
        {"=SWITCH,x[3]:\"zero\",ELSE:\"fallback\"", "fallback"},
        {"=УСЛ,x[2]:x[1]", "hello"},
        {"=SWITCH,x[3]:1", "0"},  // x[3] holds 0: the entry loop still ends
        {"=LEN,x[1..2]", "1"},    // a range names its last element
        {"=IF,0,1,x[2..1]", "hello"},
    };
    for (const auto& c : cases) {
        // The three elements are set again for each row, in an interpreter of its own, so no row
        // depends on the one before.
        Orsel o;
        o.Eval("x[1]=\"hello\"");
        o.Eval("x[2]=1");
        o.Eval("x[3]=0");
        EXPECT_EQ(o.Eval(c.line), c.printed) << c.line;
    }
}

}  // namespace
