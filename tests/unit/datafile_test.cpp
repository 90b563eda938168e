// SPDX-License-Identifier: Apache-2.0
// The data file built-ins and the whole-file reads and writes, each case in a fresh directory.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Harness.h"
#include "text/Literals.h"
#include "unit/ScratchDirectory.h"

namespace {

using testing_support::Orsel;

using testing_support::kAbsent;

struct DataFileCase {
    std::string name;
    std::vector<std::pair<std::string, std::string>> files;  // path ("/" at the end: folder), bytes
    std::vector<std::string_view> lines;
    std::vector<std::string> printed;
    // Path and its bytes afterwards (kAbsent: no such file).
    std::vector<std::pair<std::string, std::string>> afterwards = {};
    std::vector<std::string> readOnly = {};
};

class DataFileCases : public testing_support::ScratchDirectory,
                      public ::testing::WithParamInterface<DataFileCase> {};

std::string CaseName(const ::testing::TestParamInfo<DataFileCase>& test) {
    return test.param.name;
}

TEST_P(DataFileCases, Run) {
    const DataFileCase& c = GetParam();
    Lay(c.files, c.readOnly);
    {
        Orsel o;  // destroyed before the files are looked at: the data file is closed
        for (auto line : c.lines) o.Type({line});
        EXPECT_EQ(o.Printed(), c.printed);
    }
    ExpectAfterwards(c.afterwards);
}

const std::vector<DataFileCase> kWritingCases = {
    {"WriteAndQuotedWrite",
     {},
     {"SAVE,\"t.txt\"", "WRITE,\"a\"", "*WRITE,\"b\"", "CLOSE,"},
     {},
     {{"t.txt", "a\r\n\"b\"\r\n"}}},
    {"ResultsOfTheActions",
     {},
     {"=SAVE,\"t.txt\"", "=WRITE,\"a\"", "=*WRITE,\"b\"", "=CLOSE,"},
     {"1", "1", "1", "1"}},
    {"DollarIsALineBreak",
     {},
     {"SAVE,\"t.txt\"", "WRITE,\"one$two\"", "CLOSE,"},
     {},
     {{"t.txt", "one\r\ntwo\r\n"}}},
    {"ProtectedFormsAreWrittenAsTheyAre",
     {},
     {"SAVE,\"t.txt\"", "WRITE,\"'$''('\"", "CLOSE,"},
     {},
     {{"t.txt", "'&''<'\r\n"}}},
    {"ProtectedCommaIsAComma",
     {},
     {"SAVE,\"t.txt\"", "WRITE,\"a','b\"", "CLOSE,"},
     {},
     {{"t.txt", "a,b\r\n"}}},
    {"NumbersAsText", {}, {"SAVE,\"t.txt\"", "WRITE,2+3", "CLOSE,"}, {}, {{"t.txt", "5\r\n"}}},
    {"CyrillicIsWrittenInCodePage1251",
     {},
     {"СОХР,\"t.txt\"", "ЗАП,\"Привет\"", "ЗАКР,"},
     {},
     {{"t.txt", "\xCF\xF0\xE8\xE2\xE5\xF2\r\n"}}},
    {"SaveEmptiesTheFile",
     {{"t.txt", "old\r\n"}},
     {"SAVE,\"t.txt\"", "CLOSE,"},
     {},
     {{"t.txt", ""}}},
    {"AppendAddsALastLine",
     {{"t.txt", "a\r\n"}},
     {"=APPEND,\"t.txt\"", "WRITE,\"c\"", "CLOSE,"},
     {"1"},
     {{"t.txt", "a\r\nc\r\n"}}},
    {"AppendCreates",
     {},
     {"=ПРОДОЛЖ,\"t.txt\"", "WRITE,\"c\"", "CLOSE,"},
     {"1"},
     {{"t.txt", "c\r\n"}}},
    {"WriteWithoutFile", {}, {"=WRITE,\"x\"", "=*WRITE,\"x\""}, {"0", "0"}},
    {"WriteToAFileOpenForReading",
     {{"t.txt", "a\r\n"}},
     {"OPEN,\"t.txt\"", "=WRITE,\"x\"", "CLOSE,"},
     {"0"},
     {{"t.txt", "a\r\n"}}},
    {"SaveReadOnly",
     {{"t.txt", "keep"}},
     {"=SAVE,\"t.txt\"", "=WRITE,\"x\""},
     {"0", "0"},
     {{"t.txt", "keep"}},
     {"t.txt"}},
    {"AppendReadOnly",
     {{"t.txt", "keep"}},
     {"=APPEND,\"t.txt\""},
     {"0"},
     {{"t.txt", "keep"}},
     {"t.txt"}},
    {"SaveInMissingFolder", {}, {"=SAVE,\"no\\t.txt\""}, {"0"}},
    {"BackslashPath",
     {{"d/", ""}},
     {"=SAVE,\"d\\t.txt\"", "WRITE,\"a\"", "CLOSE,"},
     {"1"},
     {{"d/t.txt", "a\r\n"}}},
    {"LostNeverWhenLeftOpen",
     {},
     {"SAVE,\"t.txt\"", "WRITE,\"a\"", "WRITE,\"b\""},
     {},
     {{"t.txt", "a\r\nb\r\n"}}},
    {"WholeFileWrite", {}, {"=@SAVE,\"t.txt\",\"a$b\""}, {"1"}, {{"t.txt", "a\r\nb\r\n"}}},
    {"WholeFileWriteWithoutText",
     {{"t.txt", "old"}},
     {"=/СОХР,\"t.txt\""},
     {"1"},
     {{"t.txt", "\r\n"}}},
    {"WholeFileWriteReadOnly",
     {{"t.txt", "keep"}},
     {"=@SAVE,\"t.txt\",\"x\""},
     {"0"},
     {{"t.txt", "keep"}},
     {"t.txt"}},
    {"WholeFileWriteInMissingFolder", {}, {"=@SAVE,\"no/t.txt\",\"x\""}, {"0"}},
    // The open data file is not deleted, by its name or by a pattern, and nothing else that
    // the pattern matches is; once closed it can be.
    {"KillRefusesTheOpenFile",
     {{"other.txt", "o"}, {"sub/", ""}},
     {"SAVE,\"t.txt\"", "WRITE,\"a\"", "=KILL,\"t.txt\"", "=KILL,\"./*.txt\"",
      "=KILL,\"sub/../t.txt\"", "=WRITE,\"b\"", "=CLOSE,"},
     {"0", "0", "0", "1", "1"},
     {{"t.txt", "a\r\nb\r\n"}, {"other.txt", "o"}}},
    {"KillAfterClose",
     {{"other.txt", "o"}},
     {"APPEND,\"t.txt\"", "CLOSE,", "=KILL,\"*.txt\""},
     {"1"},
     {{"t.txt", kAbsent}, {"other.txt", kAbsent}}},
    {"KillOfAnotherFileWhileOneIsOpen",
     {{"other.txt", "o"}, {"x.txt", "x"}},
     {"OPEN,\"other.txt\"", "=KILL,\"x.txt\"", "=KILL,\"other.txt\""},
     {"1", "0"},
     {{"other.txt", "o"}, {"x.txt", kAbsent}}},
};
INSTANTIATE_TEST_SUITE_P(Writing, DataFileCases, ::testing::ValuesIn(kWritingCases), CaseName);

const std::string kTwoLines = "a\r\n\"b\"\r\n";

const std::vector<DataFileCase> kReadingCases = {
    {"ReadToTheEnd",
     {{"t.txt", kTwoLines}},
     {"=OPEN,\"t.txt\"", "=EOF,", "=READ,", "=READ,", "=EOF,", "=READ,", "=EOF,"},
     {"1", "False", "a", "\"b\"", "True", "", "True"}},
    {"RussianKeywords",
     {{"t.txt", kTwoLines}},
     {"=ОТКР,\"t.txt\"", "=ЧИТ,", "=ЧИТКОН,", "=ФБАЙТ,", "=ЗАКР,"},
     {"1", "a", "False", "8", "1"}},
    {"EndOfAnEmptyFile", {{"t.txt", ""}}, {"OPEN,\"t.txt\"", "=EOF,", "=READ,"}, {"True", ""}},
    {"OpenTwice",
     {{"t.txt", kTwoLines}, {"u.txt", "u\r\n"}},
     {"=OPEN,\"t.txt\"", "=OPEN,\"u.txt\"", "=READ,"},
     {"1", "0", "a"}},
    {"OpenMissing",
     {},
     {"=OPEN,\"missing.txt\"", "=READ,", "=EOF,", "=SAVE,\"t.txt\""},
     {"0", "", "0", "1"}},
    {"OpenFolder", {{"d/", ""}}, {"=OPEN,\"d\"", "=EOF,"}, {"0", "0"}},
    {"CloseWithNothingOpen", {}, {"=CLOSE,", "=CLOSE,"}, {"1", "1"}},
    {"ReadWithNothingOpen", {}, {"=READ,", "=EOF,", "=LOF,"}, {"", "0", "0"}},
    {"ReadFromAFileOpenForWriting", {}, {"SAVE,\"t.txt\"", "=READ,", "=EOF,"}, {"", "True"}},
    {"LengthWhileWriting", {}, {"SAVE,\"t.txt\"", "WRITE,\"abc\"", "=LOF,"}, {"5"}},
    {"LengthWhileAppending",
     {{"t.txt", "a\r\n"}},
     {"APPEND,\"t.txt\"", "WRITE,\"b\"", "=LOF,"},
     {"6"}},
    {"LengthKeepsTheReadPosition",
     {{"t.txt", "a\r\nb\r\n"}},
     {"OPEN,\"t.txt\"", "=READ,", "=LOF,", "=READ,"},
     {"a", "6", "b"}},
    {"DataFileOutlivesWholeFileOperations",
     {{"t.txt", kTwoLines}, {"w.txt", "whole"}},
     {"OPEN,\"t.txt\"", "=@OPEN,\"w.txt\"", "=@SAVE,\"v.txt\",\"v\"", "=READ,"},
     {"whole", "1", "a"},
     {{"v.txt", "v\r\n"}}},
    {"WholeFileReadMissing", {}, {"=@OPEN,\"missing.txt\""}, {""}},
    {"WholeFileReadFolder", {{"d/", ""}}, {"=/ОТКР,\"d\""}, {""}},
};
INSTANTIATE_TEST_SUITE_P(Reading, DataFileCases, ::testing::ValuesIn(kReadingCases), CaseName);

class DataFiles : public testing_support::ScratchDirectory {};

// The result of a built-in, code page 1251 as it is, without going through printing.
std::string ResultOf(Orsel& o, std::string_view line) {
    o.Type({line});
    return o.in.ResultText;
}

void SetString(Orsel& o, std::string_view name, std::string value) {
    state::VarRow& row = o.in.VarTable.Row(o.in.VarTable.Add(name));
    row.Type = state::kString;
    row.Value = std::move(value);
}

struct LineEndCase {
    std::string bytes;
    std::vector<std::string> lines;
};

TEST_F(DataFiles, LineEndsAreCrLfLfOrALoneCr) {
    const std::vector<LineEndCase> cases = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\nlast", {"a", "last"}},
        {"a\r\r\n", {"a", ""}},
        {"a\rb\n", {"a", "b"}},
        {"a\rlast", {"a", "last"}},
        {"\r\n\r\n", {"", ""}},
        {std::string("n\0ul\r\n", 6), {std::string("n\0ul", 4)}},
    };
    for (const auto& c : cases) {
        Make("t.txt", c.bytes);
        Orsel o;
        o.Type({"OPEN,\"t.txt\""});
        std::vector<std::string> lines;
        while (ResultOf(o, "EOF,") == "False") lines.push_back(ResultOf(o, "READ,"));
        std::vector<std::string> expected;
        for (const auto& line : c.lines) expected.push_back('"' + line + '"');
        EXPECT_EQ(lines, expected) << c.bytes;
    }
}

TEST_F(DataFiles, WrittenLinesReadBackCharacterForCharacter) {
    // Every code of the code page but the line ends.
    std::string all;
    for (int code = 1; code < 256; ++code)
        if (code != '\n' && code != '\r') all += static_cast<char>(code);
    Orsel o;
    SetString(o, "v", all);
    o.Type({"SAVE,\"t.txt\"", "WRITE,v", "*WRITE,v", "CLOSE,", "OPEN,\"t.txt\""});
    // Read back as data: the special characters in their protected forms, which print as the
    // characters themselves.
    const std::string data = text::ProtectSpecialCharacters(all);
    EXPECT_EQ(ResultOf(o, "READ,"), '"' + data + '"');
    EXPECT_EQ(ResultOf(o, "READ,"), "\"'<>'" + data + "'<>'\"");
    EXPECT_EQ(text::RenderOutput(data), all);
    EXPECT_EQ(Content("t.txt"), all + "\r\n\"" + all + "\"\r\n");
}

TEST_F(DataFiles, WholeFileReadKeepsEveryByte) {
    Make("t.txt", "a,(b)\"q\"\r\nc");
    Orsel o;
    EXPECT_EQ(ResultOf(o, "@OPEN,\"t.txt\""), "\"a,'<'b'>''<>'q'<>'\r\nc\"");
}

TEST_F(DataFiles, WholeFileWriteAndReadAgree) {
    Orsel o;
    o.Type({"@SAVE,\"t.txt\",\"a$b\"", "x=(@OPEN,\"t.txt\")"});
    EXPECT_EQ(o.Var("x"), "a\r\nb\r\n");
}

TEST_F(DataFiles, TheInterpreterClosesTheFileAtItsEnd) {
    {
        Orsel o;
        o.Type({"SAVE,\"t.txt\"", "WRITE,\"a\""});
    }
    Orsel next;
    EXPECT_EQ(next.Eval("=SAVE,\"u.txt\""), "1");
    EXPECT_EQ(Content("t.txt"), "a\r\n");
}

TEST_F(DataFiles, ANewFileAfterClose) {
    Make("u.txt", "u\r\n");
    Orsel o;
    EXPECT_EQ(o.Type({"=SAVE,\"t.txt\"", "=CLOSE,", "=OPEN,\"u.txt\"", "=READ,"}),
              (std::vector<std::string>{"1", "1", "1", "u"}));
}

}  // namespace
