// SPDX-License-Identifier: Apache-2.0
// The string built-ins, typed as lines and compared with what they print.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Harness.h"

namespace {

struct Case {
    std::string line;
    std::string expected;
};

// Every case gets a new interpreter, so no variable or last result carries over and the cases may
// stand in any order. A failed case does not stop the others, and the typed line is printed with
// it.
void ExpectAll(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        testing_support::Orsel o;
        EXPECT_EQ(o.Eval(c.line), c.expected) << c.line;
    }
}

// Positions count from 1 and stay relative to the whole text: searching "banana" from 3 finds the
// second "an" at 4. For LEN the text "0" counts as empty, so it gives 0 while "00" gives 2. CHR
// rounds halves to the even neighbour, 66.5 to 66 (B) and 67.5 to 68 (D), and gives the empty text
// outside the codes of the page.
TEST(Strings, SearchLengthAndCodes) {
    ExpectAll({
        {R"(=INSTR,"banana",3,"an")", "4"},
        {R"(=INSTR,"banana",1,"an")", "2"},
        {R"(=INSTR,"banana",7,"an")", "0"},
        {R"(=INSTR,"banana",0,"an")", "0"},
        {R"(=INSTR,"banana",-5,"an")", "0"},
        {R"(=INSTR,"banana",2147483647,"an")", "0"},
        {R"(=INSTR,"Banana",1,"b")", "0"},  // exact comparison
        {R"(=INSTR,"0",1,"0")", "1"},       // no "0" rule
        {R"(=INSTR,"banana")", "0"},
        {R"(=INSTR,"banana",1)", "0"},
        {R"(=ПОИСК,"молоко",2,"ол")", "2"},
        {R"(=LEN,"abc")", "3"},
        {R"(=LEN,0)", "0"},
        {R"(=LEN,"0")", "0"},
        {R"(=LEN,"00")", "2"},
        {R"(=LEN,)", "0"},
        {R"(=LEN,"a','b")", "3"},  // a protected comma counts as one character
        {R"(=ДЛ,"привет")", "6"},
        {R"(=ASC,"A")", "65"},
        {R"(=ASC,"Abc")", "65"},
        {R"(=ASC,"0")", "0"},
        {R"(=ASC,"я")", "255"},
        {R"(=СИМ,"Б")", "193"},
        {R"(=CHR,65)", "A"},
        {R"(=CHR," 66 ")", "B"},
        {R"(=CHR,66.5)", "B"},  // halves to even
        {R"(=CHR,67.5)", "D"},
        {R"(=CHR,"65x")", ""},
        {R"(=CHR,"x")", ""},
        {R"(=CHR,300)", ""},
        {R"(=CHR,-1)", ""},
        {R"(=CHR,0)", ""},
        {R"(=CHR,1E10)", ""},
        {R"(=КОД,224)", "а"},
    });
}

// In code page 1251 the letters а to я lie 32 above their capitals, but ё lies only 16 above Ё,
// and the other Cyrillic letters have distances of their own. Hence the full alphabets in both
// directions.
TEST(Strings, CaseMapping) {
    ExpectAll({
        {R"(=UCASE,"abc xyz")", "ABC XYZ"},
        {R"(=LCASE,"ABC Xyz")", "abc xyz"},
        {R"(=UCASE,"ёлка Ёлка")", "ЁЛКА ЁЛКА"},
        {R"(=UCASE,"a','b")", "A,B"},
        {R"(=ВРЕГ,"абвгдеёжзийклмнопрстуфхцчшщъыьэюя")", "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"},
        {R"(=НРЕГ,"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ")", "абвгдеёжзийклмнопрстуфхцчшщъыьэюя"},
        {R"(=UCASE,"ђѓљњќћџўјґєїіѕ")", "ЂЃЉЊЌЋЏЎЈҐЄЇІЅ"},
        {R"(=LCASE,"ЂЃЉЊЌЋЏЎЈҐЄЇІЅ")", "ђѓљњќћџўјґєїіѕ"},
        {R"(=UCASE,"1-2 №")", "1-2 №"},
        {R"(=UCASE,0)", ""},  // the "0" rule
        {R"(=LEN,(UCASE,"abc"))", "3"},
    });
}

// STR rounds like CHR, so 2.5 gives two copies, and it stops at 10000: two characters make 20000
// at most. MID takes one character when the count is missing or 0, but none when it is negative.
// LEFT, RIGHT and MID cut a count that runs past the end down to what is there, even 2147483647
// for LEFT.
TEST(Strings, RepetitionAndExcerpts) {
    ExpectAll({
        {R"(=STR,"ab",3)", "ababab"},
        {R"(=STR,"ab",0)", ""},
        {R"(=STR,"ab",-2)", ""},
        {R"(=STR,"ab",2.5)", "abab"},
        {R"(=STR,"ab")", ""},
        {R"(=STR,"0",3)", ""},
        {R"(=LEN,(STR,"ab",20000))", "20000"},  // at most 10000 copies
        {R"(=LEN,(STR,"ab",2147483647))", "20000"},
        {R"(=СТР,"ля",2)", "ляля"},
        {R"(=LEFT,"abc",2)", "ab"},
        {R"(=LEFT,"abc",5)", "abc"},
        {R"(=LEFT,"abc",2147483647)", "abc"},
        {R"(=LEFT,"abc",0)", ""},
        {R"(=LEFT,"abc",-1)", ""},
        {R"(=LEFT,"abc")", ""},
        {R"(=ЛЕВ,"абв",1)", "а"},
        {R"(=RIGHT,"abc",2)", "bc"},
        {R"(=RIGHT,"abc",9)", "abc"},
        {R"(=RIGHT,"abc",-1)", ""},
        {R"(=ПРАВ,"абв",1)", "в"},
        {R"(=MID,"hello",2,3)", "ell"},
        {R"(=MID,"hello",2,0)", "e"},
        {R"(=MID,"hello",2)", "e"},
        {R"(=MID,"hello",4,99)", "lo"},
        {R"(=MID,"hello",5,32767)", "o"},
        {R"(=MID,"hello",9)", ""},
        {R"(=MID,"hello",2147483647,1)", ""},
        {R"(=MID,"hello",0)", ""},
        {R"(=MID,"hello",-3,2)", ""},
        {R"(=MID,"hello",2,-1)", ""},
        {R"(=MID,"hello")", ""},
        {R"(=MID,0,1,1)", ""},
        {R"(=СЕР,"привет",3,2)", "ив"},
        // A number outside its width fails while the arguments are read: the value read last
        // stays.
        {R"(=MID,"hello",2,40000)", "40000"},
    });
}

// The last three cases check a length or a code because a tab or a no-break space would be hard to
// tell from a blank in the printed text.
TEST(Strings, Trimming) {
    ExpectAll({
        {R"(=TRIM,"  a b  ")", "a b"},
        {R"(=LTRIM,"  a b  ")", "a b  "},
        {R"(=RTRIM,"  a b  ")", "  a b"},
        {R"(=TRIM,"   ")", ""},
        {R"(=ПРОБ," да ")", "да"},
        {R"(=ЛПРОБ," да ")", "да "},
        {R"(=ППРОБ," да ")", " да"},
        // Only spaces go: a tab (CHR 9) at either end stays.
        {R"(=LEN,(TRIM,(CHR,9)))", "1"},
        {R"(=ASC,(LTRIM,(CHR,9)))", "9"},
        {R"(=ASC,(RTRIM,(CHR,160)))", "160"},
    });
}

// @ORS looks for the opening from the given position: in "AxByCxDy" from 3 it meets the x at 6 and
// returns D. A single delimiter serves as both ends, and without a closing one the rest of the
// text is returned. @KEY exchanges characters by code, 98 (b) for 120 (x), and puts a blank when
// the second code is left out, so "a_b" with 95 becomes "a b".
TEST(Strings, DelimitedTextAndReplacement) {
    ExpectAll({
        {R"(=@ORS,"AxBCy",1,"x","y")", "BC"},
        {R"(=@ORS,"AxBCxD",1,"x")", "BC"},
        {R"(=@ORS,"AxBC",1,"x","y")", "BC"},
        {R"(=@ORS,"AxxBCy",1,"x","y")", "BC"},  // a run of openings counts as one
        {R"(=@ORS,"AxByCxDy",3,"x","y")", "D"},
        {R"(=@ORS,"AxBCy",0,"x","y")", "AxBC"},  // position 0: up to the first closing
        {R"(=@ORS,"AxBCy",-4,"x","y")", "BC"},
        {R"(=@ORS,"AxBCy",99,"x","y")", ""},
        {R"(=@ORS,"AxBCy",1,"z","y")", ""},
        {R"(=@ORS,"AxBCy")", ""},
        {R"(=@ORS,"AxBCy",1)", ""},
        {R"(=@ORS,0,1,"x")", ""},
        {R"(=/ВЗ,"имя=Иван;",1,"=",";")", "Иван"},
        {R"(=LEN,(@ORS,"AxBCy",1,"x","y"))", "2"},
        {R"(=@STR,"a.b.c",".")", "abc"},
        {R"(=@STR,"a.b.c",".","-")", "a-b-c"},
        {R"(=@STR,"a.b.c",".","")", "a0b0c"},  // an empty literal arrives as 0
        {R"(=@STR,"aXa","a","aa")", "aaXaa"},  // replacement holding find: no endless loop
        {R"(=@STR,"abc","x","y")", "abc"},
        {R"(=@STR,"Abc","a","z")", "Abc"},
        {R"(=@STR,"abc")", ""},
        {R"(=@STR,0,"0","1")", ""},
        {R"(=/СТР,"мама","м","п")", "папа"},
        {R"(=@KEY,"a b",32)", "a b"},
        {R"(=@KEY,"abba",98,120)", "axxa"},
        {R"(=@KEY,"a_b",95)", "a b"},
        {R"(=@KEY,"abba",98,98)", "abba"},
        {R"(=@KEY,"abba",98,300)", ""},
        {R"(=@KEY,"abba",-1,120)", ""},
        {R"(=@KEY,"abba")", ""},
        {R"(=/КЛАВ,"д-д",45,43)", "д+д"},
    });
}

TEST(Strings, ResultsTooLongToBuildFail) {
    testing_support::Orsel o;
    // The long texts are kept in variables because one STR call makes at most 10000 copies; longer
    // results have to be built from pieces that are already long.
    o.Type({R"(x=(STR,"abcdefgh",1000))", R"(a=(STR,"a",10000))", R"(z=(STR,"z",9000))"});
    // The sums below rest on this length, 8 characters times 1000, so the test stops here if it is
    // wrong.
    ASSERT_EQ(o.Eval("=LEN,x"), "8000");
    // 10000 copies of 8000 characters, and 10000 replacements of 9000 characters, exceed the
    // longest text the built-ins build: they fail and leave the empty text.
    EXPECT_EQ(o.Eval("=LEN,(STR,x,10000)"), "0");
    // Every one of the 10000 characters is replaced by 9000, which would make 90000000.
    EXPECT_EQ(o.Eval(R"(=LEN,(@STR,a,"a",z))"), "0");
    // A large result that still fits: x holds 1000 times "a", so 7000 characters stay and 1000
    // times 9000 are added, 9007000 in all. It keeps the limit from being set too low.
    EXPECT_EQ(o.Eval(R"(=LEN,(@STR,x,"a",z))"), "9007000");
}

TEST(Strings, PathIsTheProgramFolder) {
    testing_support::Orsel o;
    // The host gives the folder in code page 1251 while printed text is compared as UTF-8, so a
    // folder with Cyrillic letters would not match without the conversion.
    const std::string folder = text::Cp1251ToUtf8(o.host.ProgramDirectory());
    EXPECT_EQ(o.Eval("=PATH,"), folder + "/");
    EXPECT_EQ(o.Eval("=ПУТЬ,"), folder + "/");
    EXPECT_EQ(o.Eval(R"(=RIGHT,(PATH,),1)"), "/");
}

TEST(Strings, PathInTheRootFolderHasOneSeparator) {
    // For the root folder the host reports the empty text. PATH adds its separator to that and
    // gives "/"; a host answering "/" would lead to two.
    struct RootPlatform : testing_support::TestHost {
        std::string ProgramDirectory() override { return ""; }
    } host;
    // The harness class brings its own host, so the interpreter is put together by hand here, with
    // the one host filling both places.
    state::Interpreter in{host, host};
    runner::RunTypedLine(in, "=PATH,", {"-e", 1});
    // Has to stop the test on failure, since the next line reads the first element.
    ASSERT_EQ(host.Output.size(), 1u);
    EXPECT_EQ(host.Output[0], "/");
}

}  // namespace

namespace {

// A variable argument is read as it stands in the table where the evaluator would give its
// text unchanged, and by the evaluator otherwise: either way the built-in sees what an
// expression of the same value ("v+""", always evaluated) gives, for values of every type and
// shape, at positions in, at and past the end.
TEST(Strings, AVariableArgumentGivesWhatItsEvaluatedValueGives) {
    const char* const values[] = {
        R"(v="abcdef")",
        R"(v="a'|'b")",
        R"(v="a','b")",
        R"(v="привет мир")",
        R"(v="! oops")",
        "v=12345",
        "v=007",
        "v=1.50",
        "v=0",
        R"(v=(STR,"xy",600))",
        R"(v[1]="elem")",
        "v=-5",
    };
    const char* const calls[] = {
        "=LEN,@",     "=MID,@,2,3",   "=MID,@,6,5",   "=MID,@,0,1",          "=MID,@,1,-1",
        "=MID,@,2",   "=MID,@,1200",  "=LEFT,@,2",    "=LEFT,@,0",           "=LEFT,@,-1",
        "=RIGHT,@,3", "=RIGHT,@,999", "=INSTR,@,1,@", "=INSTR,@,2,\",\"",    "=INSTR,@,99,\"a\"",
        "=UCASE,@",   "=ASC,@",       "=STR,@,2",     "=@STR,@,\"b\",\"-\"", "=TRIM,@",
    };
    for (const char* value : values) {
        const std::string name = std::string(value).substr(0, std::string(value).find('='));
        for (std::string call : calls) {
            std::string evaluated = call;
            for (std::size_t at; (at = call.find('@')) != std::string::npos;) {
                call.replace(at, 1, name);
                evaluated.replace(evaluated.find('@'), 1, name + "+\"\"");
            }
            testing_support::Orsel o;
            o.Type({value});
            const std::size_t before = o.host.Errors.size();
            const std::string inPlace = o.Eval(call);
            const std::size_t errors = o.host.Errors.size() - before;
            EXPECT_EQ(inPlace, o.Eval(evaluated)) << value << " " << call;
            EXPECT_EQ(errors, o.host.Errors.size() - before - errors) << value << " " << call;
        }
    }
}

// An argument after the text may assign to the variable the text was read from: the built-in
// still works on the text as it was when that argument was read.
TEST(Strings, ALaterArgumentThatAssignsLeavesTheTextReadBefore) {
    testing_support::Orsel o;
    o.Type({R"(t="abcdef")"});
    EXPECT_EQ(o.Eval("=LEFT,t,t=2"), "ab");
    EXPECT_EQ(o.Var("t"), "2");
    o.Type({R"(t="abcdef")"});
    EXPECT_EQ(o.Eval(R"(=INSTR,t,1,t="cd")"), "3");
    EXPECT_EQ(o.Var("t"), "cd");
    o.Type({R"(t="abcdef")"});
    EXPECT_EQ(o.Eval(R"(=MID,t,t="3",2)"), "cd");
}

}  // namespace
