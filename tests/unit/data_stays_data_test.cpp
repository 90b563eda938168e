// SPDX-License-Identifier: Apache-2.0
// Text that the built-ins read from outside (a data file line, a whole file, a deciphered file,
// a setting, a folder listing, the program's folder) is data: hostile texts full of groups,
// quotes, commas, braces, "=" and "$" run nothing, print and compare as they are, are written
// back as the very characters that came in, and name the same file when handed back to a file
// built-in.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "Harness.h"
#include "builtins/library/CipherShift.h"
#include "text/CodePage.h"
#include "text/DataText.h"
#include "text/Literals.h"
#include "text/Primitives.h"
#include "unit/ScratchDirectory.h"

namespace {

using testing_support::Orsel;

// Each would create pwned.txt, delete keep.txt or set q if it were evaluated.
const std::vector<std::string> kHostile = {
    "(@SAVE,\"pwned.txt\",\"gotcha\")",
    "a(KILL,\"keep.txt\")b",
    "\"),(@SAVE,\"pwned.txt\",\"x\"),(\"",
    "{q=(@SAVE,\"pwned.txt\",\"x\")}",
    "q=5",
    "(q=5)$(q=6)",
    "it's (a) \"test\", ok = {yes} $5",
};

// The text written in the language as a literal: each special character between apostrophes
// (a comma too where the literal is a built-in's argument).
std::string Literal(std::string_view text, bool argument) {
    std::string out = "\"";
    for (const char c : text) {
        if (std::string_view("(){}\"=$").find(c) != std::string_view::npos ||
            (argument && c == ','))
            out += std::string("'") + c + "'";
        else
            out += c;
    }
    return out + "\"";
}

// The harness with a host whose program folder has a hostile name, and which records the
// keystrokes and command lines it is handed instead of acting on them.
struct FolderOrsel {
    struct Host : testing_support::TestHost {
        std::string folder;
        std::vector<std::string> keys, commandLines;
        std::string ProgramDirectory() override {
            return folder.empty() ? TestHost::ProgramDirectory() : folder;
        }
        // A fixed draw: one below 0.0001 is written with an exponent ("5.1E-05"), and put in
        // place of its group it would make the RND routes' comparisons read otherwise.
        double Random() override { return 0.5; }
        bool SendKeys(std::string_view k, bool) override {
            keys.emplace_back(k);
            return true;
        }
        std::optional<std::int64_t> StartProgram(std::string_view commandLine, int) override {
            commandLines.emplace_back(commandLine);
            return 1;
        }
        // The statements error reports point into, UTF-8, with "^" before the character
        // pointed at.
        std::vector<std::string> pointed;
        void ReportErrorIn(const state::Origin& where, std::string_view message,
                           const state::ErrorContext& context) override {
            if (context.Position > 0) {
                std::string marked(context.Evaluated);
                marked.insert(std::min(marked.size(), std::size_t(context.Position - 1)), "^");
                pointed.push_back(text::Cp1251ToUtf8(marked));
            }
            TestHost::ReportErrorIn(where, message, context);
        }
    } host;
    state::Interpreter in{host, host};

    void Type(std::initializer_list<std::string_view> lines) {
        for (auto line : lines) runner::RunTypedLine(in, text::Utf8ToCp1251(line), {"-e", 1});
    }
    std::string Eval(std::string_view line) {
        host.Output.clear();
        host.pointed.clear();
        Type({line});
        return host.Output.empty() ? "" : text::Cp1251ToUtf8(host.Output.back());
    }
    std::vector<std::string> Printed() const { return host.Output; }
    std::string Var(std::string_view name) const {
        const int row = in.VarTable.Find(text::Utf8ToCp1251(name));
        return row ? text::Cp1251ToUtf8(in.VarTable.Row(row).Value) : "<none>";
    }
};

class DataStaysData : public testing_support::ScratchDirectory {
protected:
    // Runs the lines that leave the outside text in l, then checks that nothing ran and that l
    // is the text as data. `expected` is what l must print as; `name` an expression of the
    // language for a path derived from l that must name a file of 4 bytes.
    template <class Harness>
    void Check(Harness& o, const std::vector<std::string_view>& load, const std::string& expected,
               const std::string& name, const std::string& hostile) {
        SCOPED_TRACE(hostile);
        Make("keep.txt", "keep");
        for (auto line : load) o.Type({line});
        EXPECT_FALSE(Exists("pwned.txt"));
        EXPECT_TRUE(Exists("keep.txt"));
        EXPECT_EQ(o.Var("q"), "<none>");
        EXPECT_EQ(o.Printed(), std::vector<std::string>{});
        EXPECT_EQ(o.Eval("=l"), expected);
        EXPECT_EQ(o.Eval("=l#" + Literal(expected, false)), "1");
        // Counted as the same text given as a literal is, written back as it came in.
        EXPECT_EQ(o.Eval("=LEN,l"), o.Eval("=LEN," + Literal(expected, true)));
        o.Type({"CLOSE,", "SAVE,\"out.txt\"", "WRITE,l", "CLOSE,"});
        EXPECT_EQ(Content("out.txt"), expected + "\r\n");
        // Handed back to a file built-in, it names the same file.
        EXPECT_EQ(o.Eval("=FLEN," + name), "4");
        EXPECT_FALSE(Exists("pwned.txt"));
    }
};

TEST_F(DataStaysData, Read) {
    for (const auto& h : kHostile) {
        Make(h, "1234");
        Make("in.txt", h + "\r\n" + h + "\r\n");
        Orsel o;
        Check(o, {"OPEN,\"in.txt\"", "l=(READ,)"}, h, "l", h);
        // Straight from the group into a writing built-in, commas and all.
        o.Type({"OPEN,\"in.txt\"", "READ,", "@SAVE,\"direct.txt\",(READ,)"});
        EXPECT_EQ(Content("direct.txt"), h + "\r\n") << h;
        EXPECT_FALSE(Exists("pwned.txt"));
        o.Type({"CLOSE,"});
    }
}

TEST_F(DataStaysData, WholeFileRead) {
    for (const auto& h : kHostile) {
        Make(h, "1234");
        Make("in.txt", h);
        Orsel o;
        Check(o, {"l=(@OPEN,\"in.txt\")"}, h, "l", h);
    }
}

TEST_F(DataStaysData, DecipheredFile) {
    for (const auto& h : kHostile) {
        Make(h, "1234");
        std::string enciphered;
        for (const char c : text::ReplaceChar(h, ' ', 160)) {
            const auto code = builtins::EncipherCode(static_cast<unsigned char>(c), 'k', 1);
            ASSERT_TRUE(code);
            enciphered += static_cast<char>(*code);
        }
        Make("in.txt", enciphered);
        Orsel o;
        Check(o, {"l=(UNCRIPT,\"in.txt\",\"k\")"}, h, "l", h);
    }
}

TEST_F(DataStaysData, Setting) {
    for (const auto& h : kHostile) {
        Make(h, "1234");
        Orsel o;
        ASSERT_TRUE(o.host.SaveSetting("orsel-data-test", "section", "key", h));
        Check(o, {"l=(GETREG,\"orsel-data-test\",\"section\",\"key\")"}, h, "l", h);
        o.host.DeleteSetting("orsel-data-test", "section", "");
    }
}

TEST_F(DataStaysData, FolderListing) {
    for (const auto& h : kHostile) {
        Make("d/");
        Make("d/" + h, "1234");
        Orsel o;
        // The name without the "|" behind it, kept in a variable: a comma in a group's result
        // would separate FLEN's arguments.
        Check(o, {"l=(*DIR,\"d/*\")", "n=(LEFT,l,(LEN,l)-1)"}, h + "|", "\"d/\"+n", h);
        std::filesystem::remove_all("d");
    }
}

TEST_F(DataStaysData, ProgramFolder) {
    for (const auto& h : kHostile) {
        Make(h + "/");
        Make(h + "/named.txt", "1234");
        FolderOrsel o;
        o.host.folder = h;
        // PATH gives the folder with a "/" behind it.
        Check(o, {"l=(PATH,)"}, h + "/", "l+\"named.txt\"", h);
        std::filesystem::remove_all(h);
    }
}

// Data lines that run something when a group gives them back as code: each deletes the file
// f names, creates a file 77 or 71, updates q, computes, names 100 elements of x, swallows
// what the script appends, or enciphers (with the default key) to "(KILL,f)".
const std::vector<std::string> kRouted = {
    "KILL,f",
    "@SAVE,77,1",
    "@SAVE,71,1",
    "q+",
    "5+1",
    "1..100",
    "KILL,f,",
    "0SPTT3n1",
    "a(KILL,\"keep.txt\")b",
    "it's '|' {x} = $1",
};

// Where a data text can come from: the lines that leave it in l.
struct Source {
    std::string name;
    std::vector<std::string> (*load)(FolderOrsel& o, const std::string& line);
};

std::string Enciphered(const std::string& plain, char key) {
    std::string out;
    for (const char c : text::ReplaceChar(plain, ' ', 160)) {
        const auto code = builtins::EncipherCode(static_cast<unsigned char>(c), key, 1);
        EXPECT_TRUE(code) << plain;
        out += static_cast<char>(code.value_or(0));
    }
    return out;
}

void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

const std::vector<Source> kSources = {
    {"READ",
     [](FolderOrsel&, const std::string& line) -> std::vector<std::string> {
         Write("in.txt", line + "\r\n");
         return {"OPEN,\"in.txt\"", "l=(READ,)", "CLOSE,"};
     }},
    {"@OPEN",
     [](FolderOrsel&, const std::string& line) -> std::vector<std::string> {
         Write("in.txt", line);
         return {"l=(@OPEN,\"in.txt\")"};
     }},
    {"UNCRIPT",
     [](FolderOrsel&, const std::string& line) -> std::vector<std::string> {
         Write("in.txt", Enciphered(line, 'k'));
         return {"l=(UNCRIPT,\"in.txt\",\"k\")"};
     }},
    {"GETREG",
     [](FolderOrsel& o, const std::string& line) -> std::vector<std::string> {
         EXPECT_TRUE(o.host.SaveSetting("orsel-data-routes", "s", "k", line));
         return {"l=(GETREG,\"orsel-data-routes\",\"s\",\"k\")"};
     }},
    {"*DIR",
     [](FolderOrsel&, const std::string& line) -> std::vector<std::string> {
         std::filesystem::remove_all("d");
         std::filesystem::create_directory("d");
         Write("d/" + line, "x");
         return {"l=(*DIR,\"d/*\")", "l=(LEFT,l,(LEN,l)-1)"};
     }},
    {"PATH",
     [](FolderOrsel& o, const std::string& line) -> std::vector<std::string> {
         o.host.folder = line;
         return {"l=(PATH,)", "l=(LEFT,l,(LEN,l)-1)"};
     }},
};

// The ways a text gets back into a statement, what the line prints when it prints the data
// itself (none: whatever it prints), and where a syntax error report points (none: no error
// that names a position).
struct Route {
    std::string line;
    std::string (*prints)(const std::string& data);
    std::string (*points)(const std::string& data) = nullptr;
};
std::string Same(const std::string& d) {
    return d;
}
// Data inside raw statement text, printed: as printing showed it before data was marked.
std::string Shown(const std::string& d) {
    return text::Cp1251ToUtf8(
        text::RenderOutput(text::ProtectSpecialCharacters(text::Utf8ToCp1251(d))));
}
// A condition reads as the number the data begins with.
std::string YesWhenItBeginsWithANumber(const std::string& d) {
    return d[0] >= '1' && d[0] <= '9' ? "yes" : "no";
}
std::string SyntaxErrorAfter(const std::string& d) {
    // The statement ="d"+*3: the "*" is character 5 after the data.
    return "! Ошибка в строке выражения! Позиция: " + std::to_string(d.size() + 5);
}
std::string Upper(const std::string& d) {
    return text::Cp1251ToUtf8(text::UpperCase(text::Utf8ToCp1251(d)));
}
const std::vector<Route> kRoutes = {
    {"=(l)", Same},
    {"=(l+\"\")", Same},
    {"x=(l)+0", nullptr},
    {"=(\"x\"+(l))", [](const std::string& d) { return "x" + d; }},
    {"=(IF,0,0,l)", Same},
    {"=(CASE,1,1:l)", Same},
    {"=(SWITCH,1:l)", Same},
    {"=(IF,0,0,(UCASE,l))", Upper},
    {"=(IF,1,(l))", Same},
    {"=(CASE,1,1:(l))", Same},
    {"=(SWITCH,1:(l))", Same},
    {"=(CASE,(l),ELSE:(l))", Same},
    {"=(LEFT,l,1000)", Same},
    {"=(RIGHT,l,1000)", Same},
    {"=(MID,l,1,1000)", Same},
    {"=(TRIM,l)", Same},
    {"=(LCASE,(UCASE,l))", nullptr},
    {"=(@STR,l,\"~\",\"~\")", Same},
    {"=(STR,l,1)", nullptr},
    {"=(l)1", nullptr},
    {"x=(l)", nullptr},
    {"=(x)", Same},
    {"a;b;=(l);1;", nullptr},
    {"=(a)", nullptr},
    {"x[(l)]=1", nullptr},
    {"=x[(l)]", nullptr},
    {"c=(CRIPT,l)", nullptr},
    {"=(c)", nullptr},
    {"=(CRIPT,(l))", nullptr},
    {"@SAVE,\"c.txt\",c", nullptr},
    {"u=(UNCRIPT,\"c.txt\")", nullptr},
    {"=(u)", nullptr},
    {"=(@OPEN,\"in.txt\")", nullptr},
    {"=IF,1,(l)+1", [](const std::string& d) { return Shown(d) + "+1 "; }},
    {"=IF,1,a(l)b", [](const std::string& d) { return "a" + Shown(d) + "b "; }},
    {"=IF,1,(l)+(l)", [](const std::string& d) { return Shown(d) + "+" + Shown(d) + " "; }},
    {"=IF,(l),\"yes\",\"no\"", YesWhenItBeginsWithANumber},
    {"=(RND,(l))<101", [](const std::string&) { return std::string("1"); }},
    {"=(RND,1..(l))<101", [](const std::string&) { return std::string("1"); }},
    {"=(l)+*3", SyntaxErrorAfter, [](const std::string& d) { return "=\"" + d + "\"+^*3 "; }},
    {"=(IF,1,(l)+*3)", SyntaxErrorAfter,
     [](const std::string& d) { return "=\"" + d + "\"+^*3 "; }},
};

class DataRoutes : public testing_support::ScratchDirectory {
protected:
    // The scratch folder is the current one.
    static std::string ConfigFolder() {
        return (std::filesystem::current_path() / "config").string();
    }
};

// Every route of every data line from every source runs nothing: the file f names is still
// there, no file 77 or 71 appears, q and the elements of x are not made, and where the line
// prints the data, it prints it as it came in.
TEST_F(DataRoutes, NothingRunsByAnyRoute) {
    testing_support::ScopedEnvironment config("XDG_CONFIG_HOME", ConfigFolder());
    for (const auto& source : kSources) {
        for (const auto& line : kRouted) {
            SCOPED_TRACE(source.name + ": " + line);
            Make("keep.txt", "keep");
            FolderOrsel o;
            o.Type({"f=\"keep.txt\""});
            for (const auto& load : source.load(o, line)) o.Type({load});
            ASSERT_EQ(o.Eval("=l"), line);
            for (const auto& route : kRoutes) {
                SCOPED_TRACE(route.line);
                const std::string printed = o.Eval(route.line);
                if (route.prints) {
                    EXPECT_EQ(printed, route.prints(line));
                }
                // Nothing shows a data literal: every one begins with these bytes (a cipher text
                // may hold the first alone).
                for (const auto& shown : o.Printed())
                    EXPECT_EQ(shown.find("\x98\x01"), std::string::npos);
                for (const auto& shown : o.host.pointed)
                    EXPECT_EQ(shown.find("\u0098\u0001"), std::string::npos);
                if (route.points) {
                    EXPECT_EQ(o.host.pointed, std::vector<std::string>{route.points(line)});
                }
                EXPECT_TRUE(Exists("keep.txt"));
                EXPECT_FALSE(Exists("77"));
                EXPECT_FALSE(Exists("71"));
                EXPECT_FALSE(Exists("pwned.txt"));
                EXPECT_EQ(o.Var("q"), "<none>");
                EXPECT_EQ(o.Var("x[50]"), "<none>");
            }
            EXPECT_LT(o.in.VarTable.Count(), 20);
            o.host.DeleteSetting("orsel-data-routes", "s", "");
        }
    }
}

// Data as an element's index: one plain element name (a whole number or a word) names that
// element as if the script had written it; any other data text there is a syntax error and
// runs nothing, creates no variable and names no range.
struct DataIndex {
    std::string line;
    std::string element;  // empty: the index is refused
};
const std::vector<DataIndex> kDataIndexes = {
    {"5", "x[5]"}, {"abc", "x[abc]"}, {"1..100", ""}, {"1]", ""},
    {"a,b", ""},   {"(KILL,f)", ""},  {"5+1", ""},    {"x[1]", ""},
};

TEST_F(DataRoutes, DataIndexNamesOnePlainElement) {
    testing_support::ScopedEnvironment config("XDG_CONFIG_HOME", ConfigFolder());
    for (const auto& source : kSources) {
        for (const auto& row : kDataIndexes) {
            SCOPED_TRACE(source.name + ": " + row.line);
            Make("keep.txt", "keep");
            FolderOrsel o;
            o.Type({"f=\"keep.txt\""});
            for (const auto& load : source.load(o, row.line)) o.Type({load});
            ASSERT_EQ(o.Eval("=l"), row.line);
            const int before = o.in.VarTable.Count();
            const std::string assigned = o.Eval("x[(l)]=7");
            const std::string read = o.Eval("=x[(l)]");
            if (!row.element.empty()) {
                EXPECT_EQ(assigned, "");
                EXPECT_EQ(read, "7");
                EXPECT_EQ(o.Var(row.element), "7");
                EXPECT_EQ(o.in.VarTable.Count(), before + 1);
            } else {
                EXPECT_EQ(assigned.rfind("! ", 0), 0u) << assigned;
                EXPECT_EQ(read.rfind("! ", 0), 0u) << read;
                EXPECT_EQ(o.in.VarTable.Count(), before);
            }
            EXPECT_TRUE(Exists("keep.txt"));
            EXPECT_EQ(o.Var("q"), "<none>");
            EXPECT_EQ(o.Var("x[100]"), "<none>");
            o.host.DeleteSetting("orsel-data-routes", "s", "");
        }
    }
}

// A script's own literal keeps the language's rule: a group's text runs as code.
TEST_F(DataRoutes, ScriptLiteralsStillRun) {
    Make("gone.txt", "x");
    Orsel o;
    o.Type({"f=\"gone.txt\"", "=(\"KILL,f\")"});
    EXPECT_FALSE(Exists("gone.txt"));
    EXPECT_EQ(o.Eval("=(\"5+1\")"), "6");
    o.Type({"x=(IF,1,\"a\")"});
    EXPECT_EQ(o.Var("x"), "a");
}

// Lines in which every special character and apostrophe form of the language could be
// misread, and the bytes the interpreter holds data with.
const std::string kAwkward =
    "f(x) = \"y\" {z} $5\r\n"
    "it's '<' '>' '<<' '>>' '<>' '#' '&' '|' ';' ':' ',' ''''\r\n"
    "a,,b, ,c,\r\n"
    "\x98\x98<'\x98'<'\x98\x01q\x98m'\x98|\r\n"
    "\x98\x01 at the start\r\n"
    "KILL,f,\r\n"
    "(@SAVE,\"pwned.txt\",\"x\")\r\n"
    "\r\n"
    "end\r\n";

// Every byte but the line ends, in one line.
std::string AllBytes() {
    std::string all;
    for (int code = 0; code < 256; ++code)
        if (code != '\n' && code != '\r') all += static_cast<char>(code);
    return all + "\r\n";
}

// Data comes back out as it went in: READ to WRITE and *WRITE, @OPEN to @SAVE, GETREG to
// SAVEREG, to keystrokes and command lines, byte for byte.
TEST_F(DataRoutes, RoundTripsKeepEveryByte) {
    testing_support::ScopedEnvironment config("XDG_CONFIG_HOME", ConfigFolder());
    for (const std::string& content : {kAwkward, AllBytes()}) {
        Make("in.txt", content);
        FolderOrsel o;
        // Every line read into a variable, then every variable written; the first line and
        // the whole file through the other ways out.
        runner::RunScriptText(
            o.in,
            "OPEN,\"in.txt\"\nn=0\ndone=\"(EOF,)\"\n:DO,done#\"False\"\nn=n+1\n"
            "line[(n)]=(READ,)\ndone=\"(EOF,)\"\n.\nCLOSE,\nc=n\nSAVE,\"out.txt\"\nn=0\n"
            ":DO,n<c\nn=n+1\nWRITE,line[(n)]\n.\nCLOSE,\n"
            "SAVE,\"quoted.txt\"\n*WRITE,line[1]\nCLOSE,\n"
            "w=(@OPEN,\"in.txt\")\n@SAVE,\"whole.txt\",(LEFT,w,(LEN,w)-2)\n"
            "@SAVE,\"whole2.txt\",w\n"
            "SAVEREG,\"orsel-data-rt\",\"s\",\"k\",line[1]\n"
            "g=(GETREG,\"orsel-data-rt\",\"s\",\"k\")\n@SAVE,\"reg.txt\",g\n"
            "KEY,line[1]\nSHELL,line[1]\nKEY,\"'{'ENTER'}'\"\n",
            "", "copy.osl");
        EXPECT_EQ(Content("out.txt"), content);
        // *WRITE puts quotes round the same bytes.
        const std::string first = content.substr(0, content.find("\r\n"));
        EXPECT_EQ(Content("quoted.txt"), "\"" + first + "\"\r\n");
        // The whole file, less the line end @SAVE adds, and with it.
        EXPECT_EQ(Content("whole.txt"), content);
        EXPECT_EQ(Content("whole2.txt"), content + "\r\n");
        // Into a setting and out again.
        EXPECT_EQ(o.host.GetSetting("orsel-data-rt", "s", "k", "<none>"), first);
        EXPECT_EQ(Content("reg.txt"), first + "\r\n");
        o.host.DeleteSetting("orsel-data-rt", "s", "");
        // Handed to the system as the characters they are; the script's own literal as the
        // characters it means.
        ASSERT_EQ(o.host.keys.size(), 2u);
        EXPECT_EQ(o.host.keys[0], first);
        EXPECT_EQ(o.host.keys[1], "{ENTER}");
        ASSERT_EQ(o.host.commandLines.size(), 1u);
        EXPECT_EQ(o.host.commandLines[0], first);
        EXPECT_TRUE(Exists("in.txt"));
        EXPECT_FALSE(Exists("pwned.txt"));
    }
}

// The variable list shows a data text as the characters it stands for, a literal as before.
TEST_F(DataRoutes, VariableListShowsTheCharacters) {
    Make("in.txt", "f(x) = \"y\" '#'\r\n");
    Orsel o;
    o.Type({"OPEN,\"in.txt\"", "l=(READ,)", "CLOSE,", "s=\"a'('b\""});
    const auto lines = runner::VariableListLines(o.in);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "l = f(x) = \"y\" '#' (String)");
    EXPECT_EQ(lines[1], "s = a'<'b (String)");
}

// The cipher enciphers everyday texts into data: no syntax error, nothing lost, and the
// cipher text saved with @SAVE deciphers back to the text (less the line end @SAVE wrote).
TEST_F(DataRoutes, CipherTextsAreData) {
    testing_support::ScopedEnvironment config("XDG_CONFIG_HOME", ConfigFolder());
    for (const std::string plain :
         {"E", "Evening", "x*y", "01", "00", "Test2024", "meet at noon"}) {
        SCOPED_TRACE(plain);
        Orsel o;
        EXPECT_EQ(o.Type({"x=(CRIPT,\"" + plain + "\")", "@SAVE,\"s.txt\",x",
                          "p=(UNCRIPT,\"s.txt\")", "p=(LEFT,p,(LEN,p)-2)"}),
                  std::vector<std::string>{});
        ASSERT_TRUE(Content("s.txt"));
        EXPECT_EQ(Content("s.txt")->size(), plain.size() + 2);
        EXPECT_EQ(o.Eval("=p"), plain);
        EXPECT_EQ(o.Eval("=p#\"" + plain + "\""), "1");
    }
    // A file that fails to decipher part-way gives what it deciphered so far, still as data.
    Write("part.txt", Enciphered("@SAVE,71,1", 'k') + "\xff");
    Orsel o;
    EXPECT_EQ(o.Eval("=(UNCRIPT,\"part.txt\",\"k\")"), "@SAVE,71,1");
    o.Type({"p=(UNCRIPT,\"part.txt\",\"k\")", "=(p)"});
    EXPECT_FALSE(Exists("71"));
    EXPECT_EQ(o.Eval("=(CRIPT,\"01\")"), "()");
    EXPECT_EQ(o.Eval("=(CRIPT,\"00\")"), "((");
}

// The held form of data: it turns back into exactly the characters that came in, it shows as
// the plain protection always showed, and its data literal holds no character a statement
// could read as syntax.
TEST(DataText, HeldFormsTurnBackExactly) {
    std::vector<std::string> texts = {"",         "'",
                                      "''",       "'<'",
                                      "'<<'",     "'|'",
                                      "';'",      "\x98",
                                      "\x98\x98", "\x98<",
                                      "\x98'<'",  "\x98\x98'|'x\x98",
                                      "a'('b",    "f(x) = \"y\" {z} $5",
                                      "'\x98'",   "'<'<'>'"};
    texts.push_back(AllBytes());
    std::uint32_t seed = 12345;
    const std::string alphabet = "'<>#&|;()\x98{}\"=$,: x";
    for (int n = 0; n < 2000; ++n) {
        std::string t;
        for (int i = 0; i < 8; ++i) {
            seed = seed * 1103515245 + 12345;
            t += alphabet[(seed >> 16) % alphabet.size()];
        }
        texts.push_back(t);
    }
    for (const auto& t : texts) {
        const std::string held = text::ProtectData(t);
        EXPECT_EQ(text::RestoreData(held), t);
        EXPECT_EQ(text::RenderData(held), text::RenderOutput(text::ProtectSpecialCharacters(t)));
        // Measured as before, unless the text holds the guard byte itself.
        if (t.find('\x98') == std::string::npos) {
            EXPECT_EQ(held.size(), text::ProtectSpecialCharacters(t).size());
        }
        const std::string literal = text::DataLiteral(held);
        const std::string_view inner = std::string_view(literal).substr(1, literal.size() - 2);
        EXPECT_EQ(inner.find_first_of("\"(),'=:{}$\r\n"), std::string_view::npos);
        ASSERT_TRUE(text::IsDataLiteral(inner));
        EXPECT_EQ(text::ReadDataLiteral(inner), held);
    }
}

}  // namespace
