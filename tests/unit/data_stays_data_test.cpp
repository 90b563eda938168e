// SPDX-License-Identifier: Apache-2.0
// Text that the built-ins read from outside (a data file line, a whole file, a deciphered file,
// a setting, a folder listing, the program's folder) is data: hostile texts full of groups,
// quotes, commas, braces, "=" and "$" run nothing, print and compare as they are, are written
// back as the language writes the same text typed as a literal, and name the same file when
// handed back to a file built-in.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "Harness.h"
#include "builtins/library/CipherShift.h"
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

// The harness with a host whose program folder has a hostile name.
struct FolderOrsel {
    struct Host : testing_support::TestHost {
        std::string folder;
        std::string ProgramDirectory() override { return folder; }
    } host;
    state::Interpreter in{host, host};

    void Type(std::initializer_list<std::string_view> lines) {
        for (auto line : lines) runner::RunTypedLine(in, text::Utf8ToCp1251(line), {"-e", 1});
    }
    std::string Eval(std::string_view line) {
        host.Output.clear();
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
        // Counted, written back and handed on as the same text given as a literal is.
        EXPECT_EQ(o.Eval("=LEN,l"), o.Eval("=LEN," + Literal(expected, true)));
        o.Type({"CLOSE,", "SAVE,\"out.txt\"", "WRITE,l", "CLOSE,"});
        o.Type({"SAVE,\"ref.txt\"", "WRITE," + Literal(expected, true), "CLOSE,"});
        EXPECT_EQ(Content("out.txt"), Content("ref.txt"));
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
        // Straight from the group into a writing built-in (a comma would split the argument, as
        // with any group result, so only lines without one).
        if (h.find(',') == std::string::npos) {
            o.Type({"OPEN,\"in.txt\"", "READ,", "@SAVE,\"direct.txt\",(READ,)",
                    "@SAVE,\"ref.txt\"," + Literal(h, true)});
            EXPECT_EQ(Content("direct.txt"), Content("ref.txt")) << h;
            EXPECT_FALSE(Exists("pwned.txt"));
        }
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

}  // namespace
