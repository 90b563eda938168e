// SPDX-License-Identifier: Apache-2.0
// What is kept of a line or a text (its facts, its compiled form, the number form, forms carried
// over to new digits, numbers beside texts) changes nothing a user can see: every script runs
// with the caches on and off (state::Configuration) and prints the same lines, reports the same
// errors and leaves the same variables with the same types. As a script file, where loops and
// jumps replay stored lines, and as typed lines, where each typed line replays one.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "CaseNames.h"
#include "Harness.h"
#include "text/CodePage.h"
#include "unit/ScratchDirectory.h"

namespace {

// The test double with a bound on the run: a loop that a fault keeps from ending is stopped,
// as Ctrl+C would stop it, after this many polls of the stop request.
constexpr int kStopAfterPolls = 200000;

struct BoundedHost : testing_support::TestHost {
    int polls = 0;
    bool StopRequested() override { return ++polls > kStopAfterPolls; }
};

struct Orsel {
    explicit Orsel(state::Configuration config) : in(host, host, config) {}
    BoundedHost host;
    state::Interpreter in;
    void Type(std::string_view line) {
        runner::RunTypedLine(in, text::Utf8ToCp1251(line), {"-e", 1});
    }
};

// Everything a run leaves that a user can see.
struct Seen {
    std::vector<std::string> output;
    std::vector<std::string> errors;
    std::vector<std::tuple<std::string, std::string, std::string>> variables;  // name, value, type
    bool operator==(const Seen&) const = default;
};

Seen SeenIn(const Orsel& orsel) {
    Seen seen{orsel.host.Output, orsel.host.Errors, {}};
    for (int row = 1; row <= orsel.in.VarTable.Count(); ++row) {
        const auto& cells = orsel.in.VarTable.Row(row);
        seen.variables.emplace_back(cells.Name, cells.Value, cells.Type);
    }
    return seen;
}

std::string Joined(const std::vector<std::string_view>& lines) {
    std::string script;
    for (auto line : lines) (script += line) += '\n';
    return script;
}

Seen RunAsScript(bool caches, const std::string& script) {
    Orsel orsel(state::Configuration{caches});
    runner::RunScriptText(orsel.in, text::Utf8ToCp1251(script), "case.osl", "case.osl");
    return SeenIn(orsel);
}

// The lines typed one by one, then "." typed until no replay is pending (a bounded number of
// times: a loop that never ends runs as long in both).
Seen RunAsTyped(bool caches, const std::vector<std::string_view>& lines) {
    Orsel orsel(state::Configuration{caches});
    for (auto line : lines) orsel.Type(line);
    for (int i = 0; i < 1000 && orsel.in.ProgramCounter != orsel.in.LineCount; ++i) orsel.Type(".");
    return SeenIn(orsel);
}

void ExpectSame(const Seen& cached, const Seen& fresh) {
    EXPECT_EQ(cached.output, fresh.output);
    EXPECT_EQ(cached.errors, fresh.errors);
    EXPECT_EQ(cached.variables, fresh.variables);
}

struct Case {
    std::vector<std::string_view> lines;
};

std::string Describe(const Case& c) {
    std::string name;
    for (auto line : c.lines)
        if (name.size() < 40) (name += line) += ' ';
    return name;
}

// In a scratch folder: the data-file and module cases write and read files there.
class CacheSwitch : public testing_support::ScratchDirectory,
                    public testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        ScratchDirectory::SetUp();
        Make("cache_switch_module.osl",
             "m=m+1\n=m*2\nq=(=1/0)\nn=m\n=(m)+(n)\nj=0\n:DO,j<3\nr=(=1/0)\nr=j\nj+\n.\n");
    }
};

TEST_P(CacheSwitch, ScriptGivesWhatAFreshReadingGives) {
    const std::string script = Joined(GetParam().lines);
    ExpectSame(RunAsScript(true, script), RunAsScript(false, script));
}

TEST_P(CacheSwitch, TypedLinesGiveWhatAFreshReadingGives) {
    ExpectSame(RunAsTyped(true, GetParam().lines), RunAsTyped(false, GetParam().lines));
}

// A failed "=" group leaves its echo pending, and the statement after it prints its result:
// on every pass of a loop, however the loop comes back.
const Case kEchoCases[] = {
    {{":DO,1,2", "x=(=1/0)", "x=5", "."}},
    {{"i=0", "#top", "x=(=1/0)", "x=5", "i+", "t=(IF,(i<3),\"top\",0)", ":GO,t"}},
    {{":DO,1,2", "y=(=2/0)+1", "z=z+1", "s=\"ab\"", ".q=5", "."}},
    {{":DO,1,2", "x=(=1/0)", "t=t+\"abc\"", "."}},
    {{"t=(STR,\"a\",300)", ":DO,1,2", "x=(=1/0)", "t=t+\"abc\"", "=LEN,t", "."}},
    {{":DO,1,3", "x=(=2+3)*2", "=x", "y=(=x)", "."}},
    {{":DO,1,2", "x=(=1/0)", "=LEN,\"abc\"", "x=(=1/0)", "a;b;=1;2;", "."}},
};

// Stored lines of every shape the runner knows: flat, one group, several groups, groups whose
// result holds brackets or is long; the number form and every way out of it; carried-over
// scans; loops by DO, DOUNTIL, backward GO and nested labels; IF and ELSE inside a loop.
const Case kLoopCases[] = {
    {{"i=0", ":DO,i<5", "z=i-3", "w=z*z/2", "=w>3", "=i&1", "=i#2", "i+", "."}},
    {{"i=0", ":DO,i<4", "a[(i)]=i*2", "s=s+a[(i)]", "=a[(i)]", "b(i)=i", "=(i)00+1", "i=i+1", "."}},
    {{"i=1", ":DO,i<4", "x=(i+1)*(i+2)", "=(x)+(i)", "y=((i*2)+1)", "i+", "."}},
    {{"p=\"(1+2)\"", ":DO,1,2", "=(p)", "x=(p)*2", "=x", "."}},
    {{"s=(STR,\"b\",1500)", ":DO,1,2", "x=(s)", "=LEN,x", "."}},
    {{"s=0", "i=0", ":DO,i<5", "s=s+1.5", "s=s+i/7", "=s", "i+", "."}},
    {{"x=10", ":DO,1,3", "x=x^x", "=x", "y=y-1", "=y*1000000000000", "."}},
    {{"z=0", "x=5", ":DO,1,3", "=x/z", "x=x-1", "=z/x", "=7/2*2", "=-7/2", "."}},
    {{"i=0", ":DOUNTIL,i>3", "=i", "i+", "."}},
    {{"i=0", ":DO,i<6", "h=i/2", ":IF,h*2#i", "=\"even\"", ":ELSE", "=\"odd\"", ".", "i+", "."}},
    {{"i=0", "#outer", "j=0", "#inner", "s=s+i*j", "j+", "t=(IF,(j<3),\"inner\",0)", ":GO,t", "i+",
      "t=(IF,(i<3),\"outer\",0)", ":GO,t", "=s"}},
    {{"i=0", ":DO,1,5", "i+", "=i", ":IF,i>2", "EXIT,", ".", ".", "=i+100"}},
    {{".p:=1", ":DO,1,3", ".p=.p+1", ".p:=.p+1", "=.p", "x=007", "=x+1", "y=x", "=y", "."}},
    {{"i=0", ":DO,1,3", "=99999999999999999999+1", "=999999999999999*10", "k=k-0", "=-0", "."}},
    {{":DO,1,2", "=x y", "=a+b=3", "=2**", "=1+*2", "=\"abc", "."}},
};

// Texts and the side effects of the scanner: text operators, apostrophe forms, trailing
// updates, type prefixes, lists, fills and wildcards.
const Case kScannerCases[] = {
    {{"t=\"ab\"", ":DO,1,3", "t=t+\"c\"", "u=t-\"x\"", "v=t*\"y\"", "w=t/\"z\"", "=t^\"-\"",
      "=t#\"abc\"", "=t~\" ABC \"", "=t?\"x\"", "=t>\"a\"", "=t<\"b\"", "=t&\"1\"", "=\"2\"&\"3\"",
      "."}},
    {{"i=0", ":DO,i<3", "i''", "=i'", "='i", "='\"a\"", "k=%2.7+i", "=@k", "=$k+1", "j* ", "=j",
      "s=s+ ", "s- ", "i+", "."}},
    {{":DO,1,2", "a;b;c;=1;2;3;", "x[1..3]=0!", "=b+x[2]", "a!=7!", "=a", "=m[]", "n[1..2]=5",
      "."}},
    {{"i=0", ":DO,i<3", "x=i", "x=", "x=*2", "x=+1", "x=>3", "=x", "i+", "."}},
    {{"x=10",     "t=\"ab\"", ".p:=1",  "i=0",  ":DO,i<12", "x^ ",   "=x", "t* ",
      "t/ ",      "t^ ",      "=LEN,t", ".p+ ", "=.p",      "y=i+ ", "=y", "=5+ ",
      "a[(i)]+ ", "=a[(i)]",  "z=z- ",  "w* ",  "i+",       "."}},
    {{"f=1.5", "t=\"ab\"", "n=2", ":DO,1,2", "=n+f", "=n+t", "n=n+1", "=t+n", "f=f+n", "."}},
};

// Built-ins: arguments evaluated on every call, the selection built-ins, files and modules.
const Case kBuiltinCases[] = {
    {{"s=\"hello\"", "i=1", ":DO,i<6", "c=(MID,s,i,1)", "=LEN,s", "=MID,s,i,2",
      "n=(LEN,(LEFT,s,i))", "=INSTR,s,1,c", "=UCASE,s+i", "i+", "."}},
    {{"i=0", ":DO,i<4", "=CASE,i,0:\"zero\",1:\"one\",ELSE:\"many\"",
      "r=(SWITCH,(i>2):\"big\",(i>0):\"small\",1:\"none\")", "=r", "=IF,(i>1),yes,i*10",
      "=IF,0,1,i+3", "i+", "."}},
    {{"=SAVE,\"d.txt\"", "i=0", ":DO,i<3", "=WRITE,i*2", "=WRITE,\"a(b)\"", "i+", ".", "=CLOSE,",
      "=OPEN,\"d.txt\"", ":DO,1,6", "l=(READ,)", "=l+1", "=EOF,", ".", "=CLOSE,"}},
    {{":MODUL,\"cache_switch_module\"", ":MODUL,\"cache_switch_module\"", "i=0", ":DO,i<3",
      "=(i)+m", "i+", "."}},
};

// Built-in arguments read by what is kept of them: a variable's text read in place while what
// was learnt of it may have gone stale (a text of the same length with a protected comma, a
// text that becomes a number), literals, numbers, data, element names, groups in arguments,
// long texts, and argument lists that change from pass to pass.
const Case kKeptArgumentCases[] = {
    {{"t=\"abc\"", "u=\"'|'\"", "i=0", ":DO,i<4", "=LEN,t", "=MID,t,1,2", "=INSTR,t,1,\",\"", "s=t",
      "t=u", "u=s", "i+", "."}},
    {{"v=\"1'|'2\"", ":DO,1,4", "=LEN,v", "=MID,v,2,2", "=INSTR,v,1,\"0\"", "v=(LEN,v)*10", "v=v/4",
      "."}},
    {{"s=(STR,\"ab\",600)", "i=1", ":DO,i<1200", "c=(MID,s,i,3)", "n=(LEN,s)", "e=(RIGHT,s,i)",
      "i=i+97", ".", "=c", "=n", "=LEN,e"}},
    {{"a[1]=\"xyz\"", "a[2]=7", "i=1", ":DO,i<3", "=MID,a[(i)],2,1", "=LEN,a[(i)]",
      "=LEFT,\"lit\",i", "=MID,\"абв\",i,1", "=INSTR,\"a,b\",1,\",\"", "i+", "."}},
    {{"t=\"abcdef\"", "i=0", ":DO,i<4", "x=(MID,t,(i),2)", "=x", "y=(LEFT,t,(LEN,(MID,t,i)))", "=y",
      "=MID,t,i=i+1,1", "=i", "."}},
    {{"t=\"abcdef\"", "i=0", ":DO,i<3", "=LEFT,t,t=2", "=t", "t=t+\"xyz\"", "i+", "."}},
    {{"=SAVE,\"k.txt\"", "=WRITE,\"a\"\"b\"", "=WRITE,\"1+2\"", "=CLOSE,", "=OPEN,\"k.txt\"",
      ":DO,1,2", "l=(READ,)", "m=(MID,l,1,3)", "=m", "=LEN,l", "=INSTR,l,1,\"+\"", "=m+1", ".",
      "=CLOSE,"}},
    {{"i=0", ":DO,i<3", "w=(IF,(i<2),\"a,b\",i)", "=w", "v=(IF,(i),i,\"z\")", "=v", "=ABS,0-i",
      "=CASE,(i),1:\"one\",ELSE:i", "i+", "."}},
};

INSTANTIATE_TEST_SUITE_P(EchoGroups, CacheSwitch, testing::ValuesIn(kEchoCases),
                         testing_support::NamedBy(Describe));
INSTANTIATE_TEST_SUITE_P(Loops, CacheSwitch, testing::ValuesIn(kLoopCases),
                         testing_support::NamedBy(Describe));
INSTANTIATE_TEST_SUITE_P(Scanner, CacheSwitch, testing::ValuesIn(kScannerCases),
                         testing_support::NamedBy(Describe));
INSTANTIATE_TEST_SUITE_P(Builtins, CacheSwitch, testing::ValuesIn(kBuiltinCases),
                         testing_support::NamedBy(Describe));
INSTANTIATE_TEST_SUITE_P(KeptArguments, CacheSwitch, testing::ValuesIn(kKeptArgumentCases),
                         testing_support::NamedBy(Describe));

// Numbers carried from pass to pass: fractions whose texts round them to 15 digits (0.1+0.2 is
// "0.3" and is 0.3 for the next operator), integers and floats mixed, quotients, huge and tiny
// numbers up to overflow, and results whose type decides their text (prefixes, a float target
// given an integer, an integer quotient that floors only at the end).
const Case kNumberCases[] = {
    {{"s=0.0", "i=0", ":DO,i<6", "s=s+i/8", "s=s+1.5", "t=s/3", "u=t*3-s", "=s", "=t", "=u", "i+",
      "."}},
    {{"x=0.1", ":DO,1,4", "x=x+0.2", "y=x*10-3", "z=1/3+x", "=z*3", "w=z-1/3", "=x", "=y", "=w",
      "=x#0.3", "=x<0.3", "=x>0.3", "."}},
    {{"i=0", ":DO,i<5", "a=i/3", "b=a*3", "c=i+0.1", "d=c*c-i*i", "e=c&i", "f=c~i", "=a", "=b",
      "=c", "=d", "=e", "=f", "=a+b+c", "i+", "."}},
    {{"i=1", ":DO,i<8", "q=100/i", "r=100.0/i", "p=q*i", "m=r*i", "=q", "=r", "=p", "=m", "=-7/i",
      "=7/i*i", "=i/7*7", "i+", "."}},
    {{"x=@10^300", "t=1.0", ":DO,1,4", "x=x*1000", "=x", "t=t/10^100", "=t", "u=t*10^-10", "=u",
      "v=x/0.001", "=v", "."}},
    {{"x=0.5", ":DO,1,12", "x=x*x+0.25", "=x", "y=x^0.5", "=y", "=-1^0.5", "=0^-1", "."}},
    {{"i=0", ":DO,i<4", "a=%i/3+0.5", "b=@i/2", "c=$i/4", "d=i/2+@1", "e=%2.5*i", "f=1.5", "f=f+i",
      "=a", "=b", "=c", "=d", "=e", "=f", "i+", "."}},
    {{"k=123456789012345", ":DO,1,3", "k=k+0.5", "=k", "j=k*10", "=j", "h=k/1000000000000000", "=h",
      "g=999999999999999.9+k-k", "=g", "."}},
    {{"n=0", ":DO,1,5", "n=n-0.1", "=n", "m=n*-1", "=m", "z=n+n*0", "=z", "o=0.0001+n/1000", "=o",
      "."}},
};

INSTANTIATE_TEST_SUITE_P(Numbers, CacheSwitch, testing::ValuesIn(kNumberCases),
                         testing_support::NamedBy(Describe));

// Every operation kind of a compiled form (values/Compiler.cpp), in a loop so that the kept form
// runs again: with the caches on and off it gives the same, and both give what the language
// gives (the lines printed and the errors reported, "|" between them). A new operation gets a
// row here.
struct CompiledCase {
    std::string_view name;
    std::vector<std::string_view> lines;
    std::string_view printed;
    std::string_view reported;
};

std::string JoinedBy(const std::vector<std::string>& lines) {
    std::string joined;
    for (const auto& line : lines) {
        if (!joined.empty()) joined += '|';
        joined += text::Cp1251ToUtf8(line);
    }
    return joined;
}

class CompiledForms : public testing_support::ScratchDirectory,
                      public testing::WithParamInterface<CompiledCase> {
protected:
    void SetUp() override {
        ScratchDirectory::SetUp();
        Make("compiled_data.txt", "5\nab;c\nx\n1..3\n");
    }
};

TEST_P(CompiledForms, GiveWhatTheLanguageGivesWithTheCachesOnAndOff) {
    const std::string script = Joined(GetParam().lines);
    const Seen cached = RunAsScript(true, script);
    ExpectSame(cached, RunAsScript(false, script));
    EXPECT_EQ(JoinedBy(cached.output), GetParam().printed);
    EXPECT_EQ(JoinedBy(cached.errors), GetParam().reported);
}

TEST_P(CompiledForms, GiveTheSameAsTypedLines) {
    ExpectSame(RunAsTyped(true, GetParam().lines), RunAsTyped(false, GetParam().lines));
}

const CompiledCase kCompiledCases[] = {
    {"apostrophes",
     {"i=0",     "t=\"ab\"", "f=1.5", "h=0.5",  "b=999999999999998",
      ":DO,1,3", "=i'",      "y=i''", "=y",     "='i",
      "='\"a\"", "=t'",      "u=t''", "=LEN,t", "=LEN,u",
      "=.p''",   ".p:=4",    "=.p''", "='5",    "=5''",
      "=''i",    "=f'",      "=7'*2", "='i'",   "=-i'",
      "=i'/0",   "h''",      "=h",    "b''",    "=b",
      ".",       "=i"},
     "1|1|0| a|ab |3|3|1|5|4|6|! Ошибка в строке выражения! Позиция: 3|2.5|16|1|0|! Деление на "
     "ноль!|1.5|999999999999999|2|2|1| a|ab  |4|4|5|5|4|6|! Ошибка в строке выражения! Позиция: "
     "3|2.5|16|2|-1|! Деление на ноль!|2.5|1E+15|3|3|2| a|ab   |5|5|5|5|4|6|! Ошибка в строке "
     "выражения! Позиция: 3|2.5|16|3|-2|! Деление на ноль!|3.5|1E+15|4|4|3| a|ab    |6|6|5|5|4|6|! "
     "Ошибка в строке выражения! Позиция: 3|2.5|16|4|-3|! Деление на ноль!|4.5|1E+15|4",
     "case.osl:21: ! Ошибка в строке выражения! Позиция: 3|case.osl:26: ! Деление на "
     "ноль!|case.osl:21: ! Ошибка в строке выражения! Позиция: 3|case.osl:26: ! Деление на "
     "ноль!|case.osl:21: ! Ошибка в строке выражения! Позиция: 3|case.osl:26: ! Деление на "
     "ноль!|case.osl:21: ! Ошибка в строке выражения! Позиция: 3|case.osl:26: ! Деление на ноль!"},
    {"prefixes",
     {"f=2.7",    "g=3.2",    ".h:=1.9",  "s=\"7x\"", ":DO,1,3", "=%f",  "=f",
      "k=%2.5+1", "=@k",      "=$k+1",    "=%.h",     "=.h",     "m=%s", "=s",
      "=%g+@1",   "=%7.9*%f", "s=s+%1.5", "=s",       "n=%n+1",  "=n",   "."},
     "2|2|3.0|3.01|1|1.9|7|4.0|14|8|1|2|2|3.0|3.01|1|1.9|8|4.0|14|9|2|2|2|3.0|3.01|1|1.9|9|4.0|14|"
     "10|3|2|2|3.0|3.01|1|1.9|10|4.0|14|11|4",
     ""},
    {"lists",
     {":DO,1,3",         "a;b;c;=1;2;3;", "=a+b+c",   "a;b;=c;a;", "=a",    "=b",
      "x;y;=7!",         "=x+y",          "q;r;=;8;", "=q",        "=r",    "n[1..3]=4!",
      "=n[1]+n[2]+n[3]", "n[1..2];=9;",   "=n[2]",    "=m[]",      "m[]=3", "=m[0]",
      "k[]=k[]+1",       "=k[0]",         "."},
     "6|0|2|14|! Ошибка в строке выражения! Позиция: 6|0|0|12|0|0|3|1|6|0|2|14|! Ошибка в строке "
     "выражения! Позиция: 6|0|0|12|0|3|3|2|6|0|2|14|! Ошибка в строке выражения! Позиция: "
     "6|0|0|12|0|3|3|3|6|0|2|14|! Ошибка в строке выражения! Позиция: 6|0|0|12|0|3|3|4",
     "case.osl:9: ! Ошибка в строке выражения! Позиция: 6|case.osl:9: ! Ошибка в строке выражения! "
     "Позиция: 6|case.osl:9: ! Ошибка в строке выражения! Позиция: 6|case.osl:9: ! Ошибка в строке "
     "выражения! Позиция: 6"},
    {"wildcards",
     {"pa=1", "pb=2", "pc=\"z\"", ":DO,1,3", "pa!=0!", "=pa+pb", "=pc", "p!=6!", "=pa", "v!=1!",
      "=v", "x;pb!=8!", "=x+pb", "."},
     "2|z|6|0|16|8|6|6|1|16|8|6|6|1|16|8|6|6|1|16",
     ""},
    {"protected",
     {".p:=1", ":DO,1,3", ".p=.p+1", "=.p", ".p:=.p+1", "=.p", ".q;r;=1;2;", "=.q+r", ".p+", "=.p",
      ".p:;=5;", "=.p", "."},
     "1|2|2|2|2|2|3|2|3|3|3|4|2|4|4|4|5|2|5|5",
     ""},
    {"errors",
     {"i=0", "f=2.5", ":DO,1,3", "a;b;=1;2;*x\"q\"", "=a+b", "z=i''5", "=i", "w=%f+x\"", "=f",
      "c=c+1=2", "=c", "d=d+1)", "=d", "e[1..2]=3!\"", "=e[2]", "i+", "."},
     "! Ошибка в строке выражения! Позиция: 10|3|! Ошибка в строке выражения! Позиция: 6|1|! "
     "Ошибка в строке выражения! Позиция: 7|2|! Ошибка в строке выражения! Позиция: 6|0|! Ошибка в "
     "строке выражения! Позиция: 6|0|3|! Ошибка в строке выражения! Позиция: 10|3|! Ошибка в "
     "строке выражения! Позиция: 6|3|! Ошибка в строке выражения! Позиция: 7|2|! Ошибка в строке "
     "выражения! Позиция: 6|0|! Ошибка в строке выражения! Позиция: 6|0|3|! Ошибка в строке "
     "выражения! Позиция: 10|3|! Ошибка в строке выражения! Позиция: 6|5|! Ошибка в строке "
     "выражения! Позиция: 7|2|! Ошибка в строке выражения! Позиция: 6|0|! Ошибка в строке "
     "выражения! Позиция: 6|0|3|! Ошибка в строке выражения! Позиция: 10|3|! Ошибка в строке "
     "выражения! Позиция: 6|7|! Ошибка в строке выражения! Позиция: 7|2|! Ошибка в строке "
     "выражения! Позиция: 6|0|! Ошибка в строке выражения! Позиция: 6|0|3",
     "case.osl:4: ! Ошибка в строке выражения! Позиция: 10|case.osl:6: ! Ошибка в строке "
     "выражения! Позиция: 6|case.osl:8: ! Ошибка в строке выражения! Позиция: 7|case.osl:10: ! "
     "Ошибка в строке выражения! Позиция: 6|case.osl:12: ! Ошибка в строке выражения! Позиция: "
     "6|case.osl:4: ! Ошибка в строке выражения! Позиция: 10|case.osl:6: ! Ошибка в строке "
     "выражения! Позиция: 6|case.osl:8: ! Ошибка в строке выражения! Позиция: 7|case.osl:10: ! "
     "Ошибка в строке выражения! Позиция: 6|case.osl:12: ! Ошибка в строке выражения! Позиция: "
     "6|case.osl:4: ! Ошибка в строке выражения! Позиция: 10|case.osl:6: ! Ошибка в строке "
     "выражения! Позиция: 6|case.osl:8: ! Ошибка в строке выражения! Позиция: 7|case.osl:10: ! "
     "Ошибка в строке выражения! Позиция: 6|case.osl:12: ! Ошибка в строке выражения! Позиция: "
     "6|case.osl:4: ! Ошибка в строке выражения! Позиция: 10|case.osl:6: ! Ошибка в строке "
     "выражения! Позиция: 6|case.osl:8: ! Ошибка в строке выражения! Позиция: 7|case.osl:10: ! "
     "Ошибка в строке выражения! Позиция: 6|case.osl:12: ! Ошибка в строке выражения! Позиция: 6"},
    {"data",
     {"=OPEN,\"compiled_data.txt\"", ":DO,1,4", "l=(READ,)", "x=(l)+1", "=x", "a[(l)]=7", "=a[(l)]",
      "=%(l)", "m=(l)", "=m''", ".", "=CLOSE,", "=a[5]"},
     "1|51|7|5|5 |ab;c1|! Ошибка в строке выражения! Позиция: 3|! Ошибка в строке выражения! "
     "Позиция: 4|0|ab;c |x1|7|0|x |1..31|! Ошибка в строке выражения! Позиция: 3|! Ошибка в строке "
     "выражения! Позиция: 4|1|1..3 |1|7|0|1|1|7",
     "case.osl:6: ! Ошибка в строке выражения! Позиция: 3|case.osl:7: ! Ошибка в строке выражения! "
     "Позиция: 4|case.osl:6: ! Ошибка в строке выражения! Позиция: 3|case.osl:7: ! Ошибка в строке "
     "выражения! Позиция: 4"},
    {"carry",
     {"i=0",       ":DO,i<12", "x=%(i).5",  "=x",       "=%(i).5*2", "y=@(i)+1",
      "=y",        "a[(i)]''", "=a[(i)]",   "b[(i)]+ ", "=b[(i)]",   "c[(i)];d;=7;2;",
      "=c[(i)]+d", "=%e[(i)]", "=(i)\"q\"", "='(i)",    "=(i)'",     "=-(i)",
      "i+",        "."},
     "0|0|1.0|1|1|9|0|! Ошибка в строке выражения! Позиция: 3|-1|1|0|1|2|2.0|1|1|9|0|! Ошибка в "
     "строке выражения! Позиция: 3|0|2|-1|2|4|3.0|1|1|9|0|! Ошибка в строке выражения! Позиция: "
     "3|1|3|-2|3|6|4.0|1|1|9|0|! Ошибка в строке выражения! Позиция: 3|2|4|-3|4|8|5.0|1|1|9|0|! "
     "Ошибка в строке выражения! Позиция: 3|3|5|-4|5|10|6.0|1|1|9|0|! Ошибка в строке выражения! "
     "Позиция: 3|4|6|-5|6|12|7.0|1|1|9|0|! Ошибка в строке выражения! Позиция: "
     "3|5|7|-6|7|14|8.0|1|1|9|0|! Ошибка в строке выражения! Позиция: 3|6|8|-7|8|16|9.0|1|1|9|0|! "
     "Ошибка в строке выражения! Позиция: 3|7|9|-8|9|18|10.0|1|1|9|0|! Ошибка в строке выражения! "
     "Позиция: 3|8|10|-9|10|20|11.0|1|1|9|0|! Ошибка в строке выражения! Позиция: "
     "4|9|11|-10|11|22|12.0|1|1|9|0|! Ошибка в строке выражения! Позиция: 4|10|12|-11",
     "case.osl:15: ! Ошибка в строке выражения! Позиция: 3|case.osl:15: ! Ошибка в строке "
     "выражения! Позиция: 3|case.osl:15: ! Ошибка в строке выражения! Позиция: 3|case.osl:15: ! "
     "Ошибка в строке выражения! Позиция: 3|case.osl:15: ! Ошибка в строке выражения! Позиция: "
     "3|case.osl:15: ! Ошибка в строке выражения! Позиция: 3|case.osl:15: ! Ошибка в строке "
     "выражения! Позиция: 3|case.osl:15: ! Ошибка в строке выражения! Позиция: 3|case.osl:15: ! "
     "Ошибка в строке выражения! Позиция: 3|case.osl:15: ! Ошибка в строке выражения! Позиция: "
     "3|case.osl:15: ! Ошибка в строке выражения! Позиция: 4|case.osl:15: ! Ошибка в строке "
     "выражения! Позиция: 4"},
    {"update_alone",
     {"a=5",       "f=1.5",   "t=\"ab\"", ".p:=3", "b=999999999999998",
      "x=(READ,)", ":DO,1,3", "a+",       "=a",    "a-",
      "a-",        "=a",      "u+",       "=u",    "f+",
      "=f",        "t+",      "=LEN,t",   ".p-",   "=.p",
      "b+",        "=b",      "n=-1",     "n+",    "=n",
      "n+",        "=n",      "k=%2.5",   "k+",    "=k",
      "."},
     "6|4|1|2.5|3|3|999999999999999|0|1|3|5|3|2|3.5|4|3|1E+15|0|1|3|4|2|3|4.5|5|3|1E+15|0|1|3|3|1|"
     "4|5.5|6|3|1E+15|0|1|3",
     ""},
};

std::string CompiledCaseName(const testing::TestParamInfo<CompiledCase>& param) {
    return std::string(param.param.name);
}

INSTANTIATE_TEST_SUITE_P(Operations, CompiledForms, testing::ValuesIn(kCompiledCases),
                         CompiledCaseName);

// Control lines, labels and block ends, which keep their line numbers, loop limits, counters
// and states as numbers beside the record's texts: loops by label and by computed, forward and
// awaited GOs, labels met again at another line, nested DO, IF and ELSE with limits and without,
// EXIT, Russian keywords, and modules run in loops, also as the last lines of a script. Every
// case ends by itself (the bound of the host is never what stops it).
const Case kControlCases[] = {
    {{"i=0", "#top", "=i", "i+", "t=(IF,(i<4),\"top\",0)", ":GO,t", "=\"after\""}},
    {{"n=0", "#a", "n+", "l=\"b\"", ":IF,n<3", "l=\"a\"", ".", ":GO,l", "#b", "=n"}},
    {{"n=0", "#a", "n+", "=n", ":GO,(IF,(n<3),\"a\",\"b\")", "#b", "=\"end\""}},
    {{":GO,\"fwd\"", "=1", "#fwd", "=2", "i+", ":GO,(IF,(i<3),\"fwd\",0)", "=i"}},
    {{":GO,\"x\"", "=1", "#y", "=2", "k+", ":IF,k<2", ":GO,\"x\"", ".", "=3", "#x", "=4"}},
    {{"i=0", "#a", "=i", "i+", "t=(IF,(i<3),\"a\",0)", ":GO,t", "#a more words", "=\"again\"", "j+",
      "t=(IF,(j<3),\"a\",0)", ":GO,t", "=j"}},
    {{":GO,0", "=1", ":GO,\"\"", "=2", "#", "=3"}},
    {{"i=0", ":DO,i<4", "j=0", "#in", ":IF,j#1", "=i*10+j", ":ELSE", "=\"mid\"", ":ELSE",
      "=\"twice\"", ".", "j+", "t=(IF,(j<3),\"in\",0)", ":GO,t", "i+", "."}},
    {{":DO,1,2", ":DO,1,1", "=x", "x+", ".", "y+", ".", "=y"}},
    {{"n=2", ":DO,1,n", "=n", "n+", ".", ":DO,1,2.7", "a+", ".", ":DO,1,-1", "b+", ".", ":DO,1,",
      "c+", ".", "=a+b+c"}},
    {{"i=0", ":DOUNTIL,i>5,2", "=i", "i+", ".", ":DOUNTIL,1", "=\"never\"", ".", ":DO,0", "=0",
      "."}},
    {{"i=0", ":DO,i<3", ":IF,0", ":DO,0", "=\"skipped\"", ".", ":ELSE", "=i", ".", "i+", "."}},
    {{":ELSE", "=1", ":IF,0.9", "=2", ":ELSE", "=3", ".", ":IF,1", "=4", ".", ".", "=5"}},
    {{"i=0", "#top", "i+", ":IF,i>3", "EXIT,", ".", "=i", ":GO,\"top\"", "=\"not reached\""}},
    {{"i=0", "#a", "j=0", "#b", "s=s+i*j", "j+", "t=(IF,(j<3),\"b\",0)", ":GO,t", "i+",
      "t=(IF,(i<3),\"a\",0)", ":GO,t", "=s"}},
    {{"i=0", ":ЦИКЛ,i<3", ":ЕСЛИ,i#1", "=i", ":ИНАЧЕ", "=-i", ".", "i+", ".", "#метка", "k+",
      ":ИДИ,(IF,(k<2),\"метка\",0)", "=k"}},
    {{"i=0", ":DO,i<3", ":MODUL,\"control_module\"", "=m", "i+", "."}},
    {{":DO,1,2", ":MODUL,\"control_module\"", "=m", "."}},
    {{":DO,1,2", ":MODUL,\"control_module\"", "=m", ".", "=\"after\""}},
    {{"i=0", "#top", ":MODUL,\"control_module\"", "i+", "t=(IF,(i<3),\"top\",0)", ":GO,t"}},
    {{"i=0", ":DO,i<2", ":MODUL,\"control_module_loop\"", "i+", "."}},
    {{"i=0", ":DO,i<3", "n=\"control_module\"", ":IF,i>1", "n=\"control_module_loop\"", ".",
      ":MODUL,n", "i+", "."}},
    // A module file written again before each pass, with more lines or an empty one.
    {{"i=0", ":DO,i<4", "=SAVE,\"control_written.osl\"", "=WRITE,\"x=\"+i", ":IF,i>1",
      "=WRITE,\"\"", "=WRITE,\"=x*10\"", ".", "=CLOSE,", ":MODUL,\"control_written\"", "=i", "i+",
      "."}},
    {{"i=0", "#top", "=SAVE,\"control_written.osl\"", "=WRITE,\"=\"+i", ":IF,i>0",
      "=WRITE,\":GO,0\"", ".", "=CLOSE,", ":MODUL,\"control_written\"", "i+",
      "t=(IF,(i<3),\"top\",0)", ":GO,t", ":MODUL,\"control_written\""}},
};

// The modules the control cases run: two lines and a final line end, and one with a loop and a
// label of its own.
class ControlLines : public CacheSwitch {
protected:
    void SetUp() override {
        CacheSwitch::SetUp();
        Make("control_module.osl", "m=m+1\n=m*2\n");
        Make("control_module_loop.osl",
             "j=0\n#inner\nj+\n=j\n:GO,(IF,(j<2),\"inner\",0)\n"
             ":DO,1,1\n=\"in module\"\n.\n");
    }
};

// A run that ends by itself: the host's bound never stopped it.
void ExpectEnded(const Seen& seen) {
    for (const std::string& error : seen.errors)
        EXPECT_EQ(error.find(text::Utf8ToCp1251("Выполнение прервано")), std::string::npos)
            << error;
}

TEST_P(ControlLines, ScriptGivesWhatAFreshReadingGives) {
    const std::string script = Joined(GetParam().lines);
    const Seen cached = RunAsScript(true, script);
    ExpectSame(cached, RunAsScript(false, script));
    ExpectEnded(cached);
}

TEST_P(ControlLines, TypedLinesGiveWhatAFreshReadingGives) {
    const Seen cached = RunAsTyped(true, GetParam().lines);
    ExpectSame(cached, RunAsTyped(false, GetParam().lines));
    ExpectEnded(cached);
}

INSTANTIATE_TEST_SUITE_P(Control, ControlLines, testing::ValuesIn(kControlCases),
                         testing_support::NamedBy(Describe));

// Every ordered pair of statements from a pool, as the body of a loop by DO and of one by a
// backward GO: what one statement leaves behind (a pending echo, an error, lists, a kept scan)
// meets every kind of statement after it, on the first pass and on replays.
constexpr std::string_view kPool[] = {
    "x=(=1/0)", "x=5",       "=x",          "y=x+1",        "s=s+\"a\"",
    "a[(i)]=i", "=(i)+1",    "z=(x)*(y)",   "c=(LEN,s)",    "=MID,s,1,2",
    "k''",      "k+",        "t=%2.5",      "q=(=i*2)",     "w=(IF,(i>0),\"a\",\"b\")",
    ".p=1",     "l;m;=1;2;", "=x y",        "v=x/0",        "f=f+0.5",
    "r=x&y",    "g=x#5",     "=CASE,i,1:2", "e=(=\"(\"+x)", "h=(MID,\"abc\",(i),1)",
};

TEST(CacheSwitchPairs, EveryPairInALoopGivesWhatAFreshReadingGives) {
    for (auto first : kPool) {
        for (auto second : kPool) {
            const std::string byDo = Joined({"i=0", ":DO,i<3", first, second, "i+", "."});
            const std::string byGo =
                Joined({"i=0", "#top", first, second, "i+", "n=(IF,(i<3),\"top\",0)", ":GO,n"});
            for (const std::string& script : {byDo, byGo}) {
                SCOPED_TRACE(script);
                ExpectSame(RunAsScript(true, script), RunAsScript(false, script));
                if (testing::Test::HasFailure()) return;  // one script says enough
            }
        }
    }
}

// Statements of several groups, compiled in turn: each group's result leaves a statement that
// is kept by that result's text, and new digits in a result carry the kept statements over.
// Groups side by side and nested, copies of a group, results with brackets, data, long results,
// echo groups, results that alternate between a few values and counters that change length.
const Case kStageCases[] = {
    {{"i=8", ":DO,i<13", "x=(i+1)*(i+2)", "=(i)+(i*2)+(i*3)", "=x", "y=((i+1)*2)", "=y",
      "z=(((i)))", "=z", "i+", "."}},
    {{"i=0", ":DO,i<5", "=(i)+(5)", "=(5)+(i)", "=(i)+(i)", "=((i)+1)*((i)+2)", "a[(i)][(i*2)]=i",
      "=a[(i)][(i*2)]", "b[(i)+1]=(i)", "=b[(i)+1]", "=()+(i)", "i+", "."}},
    {{"s=\"abcdef\"", "i=1", ":DO,i<7", "k=(MID,s,(i),1)", "=k", "n=(LEN,(MID,s,(i),(i)))", "=n",
      "=MID,(s),(i),1", "w=(MID,\"abcabc\",(i),1)", "=w", "c=(MID,\"a1b22c333\",(i),2)", "=c", "i+",
      "."}},
    {{"i=0", ":DO,i<6", "v=(IF,(i&1),\"a\",\"b\")", "=v", "=(i&1)+(i&1)", "u=(IF,(i<3),(i),\"x\")",
      "=u", "t=(IF,((i&1)#0),\"odd\",(i*2))", "=t", "i+", "."}},
    {{"p=\"(1+2)\"", "q=\"(i)\"", "r=\"(r)\"", "i=0", ":DO,i<3", "=(p)+(i)", "x=(q)*2", "=x",
      "=(r)", "=(p)(p)", "e=(=\"(\"+i)", "=e", "i+", "."}},
    {{"i=0", ":DO,i<3", "x=(=i)+(=i*2)", "y=(=1/0)+(i)", "=y", "z=(i)+(=i+10)", "=(=(=i))",
      "w=((=i)+(=1/0))", "=w", "i+", "."}},
    {{"b=(STR,\"b\",1500)", "i=0", ":DO,i<3", "x=(b)+(i)", "=LEN,x", "y=(LEN,(b))+(i)", "=y",
      "z=((b)+(i))", "=LEN,z", "i+", "."}},
    {{"=SAVE,\"s.txt\"", "i=0", ":DO,i<4", "=WRITE,i*7", "=WRITE,\"x(\"+i+\")\"", "i+", ".",
      "=CLOSE,", "=OPEN,\"s.txt\"", ":DO,1,8", "l=(READ,)", "=(l)+1", "m=(l)", "=m", ".",
      "=CLOSE,"}},
    {{"i=0", ":DO,i<3",
      "=(1)+(2)+(3)+(4)+(5)+(6)+(7)+(8)+(9)+(10)+(11)+(12)+(13)+(14)+(15)+(16)+(17)+(i)",
      "=((((((((((((((((((i+1)))))))))))))))))", "i+", "."}},
    {{"i=0", "#top", "j=0", "#inner", "s=s+(i)*(j)", "j+", "t=(IF,(j<3),\"inner\",0)", ":GO,t",
      "=s", "i+", "t=(IF,(i<3),\"top\",0)", ":GO,t"}},
    {{"i=95", ":DO,i<105", "x=(i)", "=x", "y[(i)]=(i)0", "=y[(i)]", "f=(i).5+(i)", "=f",
      "g=\"v\"+(i)", "=g", "i+", "."}},
    {{"ab=7", "i=0", ":DO,i<6", "v=(IF,(i<2),ab,(i))", "=v", "w=(IF,(i<2),(i),ab)", "=w",
      "=( (i)+1)*2", "y=(  (i*3) )", "=y", "=(IF,1, (i)+1,0)", "q=(i/4)", "=q", "r=(i-2)", "=r",
      "i+", "."}},
    {{"ab=7", "i=0", ":DO,i<7", "v=i", ":IF,i<3", "v=\"ab\"", ".", "w=(v)", "=w", "i+", "."}},
    {{"s=\"abcdefghijklmnopq\"", ":DO,1,3", "i=1", ":DO,i<18", "k=(MID,s,i,1)", "=k",
      "n=(LEN,(MID,s,i,(i)))+(MID,\"3456789\",(i),1)", "=n", "i+", ".", "."}},
};

INSTANTIATE_TEST_SUITE_P(Stages, CacheSwitch, testing::ValuesIn(kStageCases),
                         testing_support::NamedBy(Describe));

// A pure built-in whose arguments are all literals keeps its result with its statement after
// two runs gave the same. Calls of every pure built-in in loops, after a group and as stored
// lines; calls whose arguments are variables or expressions (never kept); results that are
// error lines, refused texts, data or a failure; echoed calls and calls after a failed "="
// group, whose echo is pending.
const Case kPureCallCases[] = {
    {{"i=0",
      ":DO,i<5",
      "a=(LEN,\"abcd\")",
      "b=(MID,\"abcdef\",2,3)",
      "c=(IF,1,\"top\",0)",
      "d=(CASE,2,1:\"one\",2:\"two\")",
      "e=(SWITCH,0:\"a\",1:\"b\")",
      "f=(ABS,-3)",
      "g=(UCASE,\"ab\")",
      "h=(CHR,65)",
      "k=(ASC,\"A\")",
      "m=(STR,\"ab\",3)",
      "n=(SQR,16)",
      "o=(ROUND,2.5)",
      "p=(INSTR,\"a,bc\",1,\"c\")",
      "q=(TRIM,\"  x \")",
      "r=(IF,0,\"t\",\"e\")",
      "=a+b+c+d+e+f+g+h+k+m+n+o+p+q+r",
      "LEN,\"abc\"",
      "i+",
      "."}},
    {{"s=\"abc\"",
      "i=0",
      "k=0",
      ":DO,i<8",
      "a=(LEN,s)",
      "b=(MID,s,i,1)",
      "c=(IF,i,\"y\",\"n\")",
      "d=(CASE,i,1:\"one\",2:\"two\")",
      "e=(ABS,i-3)",
      "f=(IF,1,i,0)",
      "g=(LEFT,s+i,2)",
      "=a+b+c+d+e+f+g",
      ":IF,i>4",
      "s=\"wxyz\"",
      "k=1",
      ".",
      "h=(IF,k,\"y\",\"n\")",
      "=h",
      "i+",
      "."}},
    {{"i=0", "#top", "j=0", "#inner", "s=s+(i)*(j)", "j+", "t=(IF,(j<3),\"inner\",0)", ":GO,t",
      "=s", "i+", "t=(IF,(i<3),\"top\",0)", ":GO,t", "=t"}},
    {{"i=0", ":DO,i<4", "x=(IF,(i<2),! Ошибка в IF!,0)", "=x", "y=(IF,1,! 1,0)", "=y",
      "z=(STR,\"ab\",99999)", "=LEN,z", "w=(IF,2147483648,\"a\",\"b\")", "=w", "v=(LOG,-1)", "=v",
      "u=(CHR,300)", "=u", "i+", "."}},
    {{"i=0", ":DO,i<4", "=IF,1,\"a\",0", "=LEN,\"abc\"", "y=(=1/0)", "a=(LEN,\"abc\")",
      "b=(=LEN,\"ab\")", "=b", "i+", "."}},
    {{"=SAVE,\"p.txt\"", "=WRITE,\"a,b\"", "=WRITE,\"a,b\"", "=WRITE,\"a,b\"", "=CLOSE,",
      "=OPEN,\"p.txt\"", ":DO,1,3", "l=(READ,)", "m=(IF,1,(l),0)", "=m", "n=(LEN,(l))", "=n",
      "o=(MID,(l),1,2)", "=o", ".", "=CLOSE,"}},
};

INSTANTIATE_TEST_SUITE_P(PureCalls, CacheSwitch, testing::ValuesIn(kPureCallCases),
                         testing_support::NamedBy(Describe));

// A built-in that is not pure runs every time, literal arguments or not: RND draws on every
// pass, with the caches on as off.
TEST(PureCalls, RandomNumbersAreDrawnOnEveryPass) {
    std::vector<std::vector<std::string>> outputs;
    for (const bool caches : {true, false}) {
        Orsel orsel(state::Configuration{caches});
        orsel.host.Draws = {0.125, 0.25, 0.5, 0.75, 0.875, 0.625, 0.375, 0.0625};
        runner::RunScriptText(orsel.in, ":DO,1,6\nr=(RND,8)\n=r\n.\n", "case.osl", "case.osl");
        outputs.push_back(orsel.host.Output);
        EXPECT_EQ(orsel.host.Draws.size(), 1u) << caches;
    }
    EXPECT_EQ(outputs[0], (std::vector<std::string>{"7", "6", "4", "2", "1", "3", "5"}));
    EXPECT_EQ(outputs[0], outputs[1]);
}

}  // namespace
