// SPDX-License-Identifier: Apache-2.0
// The file-system built-ins on the real file system, each case in a fresh directory.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "Harness.h"
#include "unit/ScratchDirectory.h"

namespace {

using testing_support::Orsel;

using testing_support::kAbsent;
using testing_support::kDirectory;

struct FileSystemCase {
    std::string name;
    std::vector<std::pair<std::string, std::string>> files;  // path ("/" at the end: folder), bytes
    std::vector<std::string_view> lines;
    std::vector<std::string> printed;
    // Path and what it holds afterwards: its bytes, kAbsent or kDirectory.
    std::vector<std::pair<std::string, std::string>> afterwards = {};
    std::vector<std::string> readOnly = {};  // made read-only before the lines run
};

class FileSystemCases : public testing_support::ScratchDirectory,
                        public ::testing::WithParamInterface<FileSystemCase> {};

std::string CaseName(const ::testing::TestParamInfo<FileSystemCase>& test) {
    return test.param.name;
}

TEST_P(FileSystemCases, Run) {
    const FileSystemCase& c = GetParam();
    Lay(c.files, c.readOnly);
    Orsel o;
    for (auto line : c.lines) o.Type({line});
    EXPECT_EQ(o.Printed(), c.printed);
    ExpectAfterwards(c.afterwards);
}

const std::vector<FileSystemCase> kDirectoryCases = {
    {"MakeTwice", {}, {"=DIR,\"new\"", "=DIR,\"new\""}, {"1", "0"}, {{"new", kDirectory}}},
    {"MakeWithoutParent", {}, {"=DIR,\"a/b\""}, {"0"}, {{"a", kAbsent}}},
    {"MakeWithBackslash",
     {{"sub/", ""}},
     {"=КАТ,\"sub\\inner\""},
     {"1"},
     {{"sub/inner", kDirectory}}},
    {"RemoveEmpty", {{"d/", ""}}, {"=-DIR,\"d\""}, {"1"}, {{"d", kAbsent}}},
    {"RemoveNonEmpty", {{"d/", ""}, {"d/f", "x"}}, {"=-КАТ,\"d\""}, {"0"}, {{"d/f", "x"}}},
    {"RemoveMissing", {}, {"=-DIR,\"d\""}, {"0"}},
    {"RemoveFile", {{"f", "x"}}, {"=-DIR,\"f\""}, {"0"}, {{"f", "x"}}},
};
INSTANTIATE_TEST_SUITE_P(Directories, FileSystemCases, ::testing::ValuesIn(kDirectoryCases),
                         CaseName);

// A folder with a normal file, a hidden one and a subfolder, for the attribute masks.
const std::vector<std::pair<std::string, std::string>> kMixed = {
    {"f.txt", ""}, {".hidden", ""}, {"d/", ""}};

const std::vector<FileSystemCase> kListingCases = {
    {"ByExtension",
     {{"b.txt", ""}, {"a.txt", ""}, {"c.dat", ""}},
     {"=*DIR,\"*.txt\""},
     {"a.txt|b.txt|"}},
    {"NoMatch", {{"c.dat", ""}}, {"=*DIR,\"*.txt\""}, {""}},
    {"MaskNormalOnly", kMixed, {"=*DIR,\"*\""}, {"f.txt|"}},
    {"MaskHidden", kMixed, {"=*DIR,\"*\",2"}, {".hidden|f.txt|"}},
    {"MaskDirectories", kMixed, {"=*DIR,\"*\",16"}, {".|..|d|f.txt|"}},
    {"MaskHiddenAndDirectories", kMixed, {"=*КАТ,\"*\",18"}, {".|..|.hidden|d|f.txt|"}},
    {"MaskVolumeAlone", kMixed, {"=*DIR,\"*\",8"}, {""}},
    {"MaskVolumeWithOthers", kMixed, {"=*DIR,\"*\",24"}, {".|..|d|f.txt|"}},
    {"ReadOnlyIsListed", {{"r.txt", ""}}, {"=*DIR,\"*\""}, {"r.txt|"}, {}, {"r.txt"}},
    {"StarDotStarTakesNamesWithoutDot",
     {{"README", ""}, {"a.txt", ""}},
     {"=*DIR,\"*.*\""},
     {"README|a.txt|"}},
    {"TrailingDotStar", {{"a", ""}, {"a.c", ""}, {"ab", ""}}, {"=*DIR,\"a.*\""}, {"a|a.c|"}},
    {"QuestionMark", {{"a.txt", ""}, {"ab.txt", ""}}, {"=*DIR,\"?.txt\""}, {"a.txt|"}},
    {"CaseSensitive", {{"A.TXT", ""}, {"a.txt", ""}}, {"=*DIR,\"*.txt\""}, {"a.txt|"}},
    {"BracketsAreLiteral", {{"[a].txt", ""}, {"a.txt", ""}}, {"=*DIR,\"[a]*\""}, {"[a].txt|"}},
    {"ExactName", {{"a.txt", ""}, {"b.txt", ""}}, {"=*DIR,\"b.txt\""}, {"b.txt|"}},
    {"InSubfolder",
     {{"sub/", ""}, {"sub/x.txt", ""}, {"y.txt", ""}},
     {"=*DIR,\"sub\\*.txt\""},
     {"x.txt|"}},
    {"FolderAlone", {{"sub/", ""}, {"sub/x", ""}, {"sub/y", ""}}, {"=*DIR,\"sub/\""}, {"x|y|"}},
    {"MissingFolder", {}, {"=*DIR,\"nowhere/*\""}, {""}},
    {"CyrillicNames", {{"файл.txt", ""}, {"file.txt", ""}}, {"=*DIR,\"ф*\""}, {"файл.txt|"}},
    {"CyrillicQuestionMark", {{"яб.txt", ""}}, {"=*DIR,\"??.txt\""}, {"яб.txt|"}},
    {"AsStringValue", {{"a.txt", ""}}, {"x=(*DIR,\"*\")", "=x"}, {"a.txt|"}},
};
INSTANTIATE_TEST_SUITE_P(Listing, FileSystemCases, ::testing::ValuesIn(kListingCases), CaseName);

// The wildcards against names that hold them, and masks that need a star to give back what it
// took.
const std::vector<FileSystemCase> kWildcardCases = {
    {"StarTakesANameThatBeginsWithStar",
     {{"d/", ""}, {"d/*.txt", ""}, {"d/a.txt", ""}},
     {"=*DIR,\"d/*\""},
     {"*.txt|a.txt|"}},
    {"StarAfterALetterTakesAStarInTheName",
     {{"a*b", ""}, {"ab", ""}, {"ba", ""}},
     {"=*DIR,\"a*\""},
     {"a*b|ab|"}},
    {"StarInTheMaskMatchesOnlyAsAWildcard",
     {{"a*b", ""}, {"axb", ""}, {"a*", ""}},
     {"=*DIR,\"a*b\""},
     {"a*b|axb|"}},
    {"QuestionMarkTakesAStarOrQuestionMark",
     {{"a*", ""}, {"a?", ""}, {"ab", ""}, {"abc", ""}},
     {"=*DIR,\"a?\""},
     {"a*|a?|ab|"}},
    {"StarTakesNothing", {{"a", ""}, {"ba", ""}}, {"=*DIR,\"a*\""}, {"a|"}},
    {"StarGivesBackWhatItTook",
     {{"abab", ""}, {"aba", ""}, {"abb", ""}},
     {"=*DIR,\"*ab\""},
     {"abab|"}},
    {"TwoStarsBothGiveBack",
     {{"banana", ""}, {"bnn", ""}, {"anna", ""}},
     {"=*DIR,\"*an*a\""},
     {"anna|banana|"}},
    {"StarsAndQuestionMarks",
     {{"abcde", ""}, {"abde", ""}, {"xbcdx", ""}},
     {"=*DIR,\"?b*d?\""},
     {"abcde|abde|xbcdx|"}},
    {"KillTakesANameWithAStar",
     {{"k*1", "x"}, {"k2", "y"}},
     {"=KILL,\"k*1\""},
     {"1"},
     {{"k*1", kAbsent}, {"k2", "y"}}},
};
INSTANTIATE_TEST_SUITE_P(Wildcards, FileSystemCases, ::testing::ValuesIn(kWildcardCases), CaseName);

const std::vector<FileSystemCase> kNameCopyKillCases = {
    {"NameOneArgument", {{"a.txt", "A"}}, {"=NAME,\"a.txt\""}, {"0"}, {{"a.txt", "A"}}},
    {"NameRenames",
     {{"a.txt", "A"}},
     {"=NAME,\"a.txt\",\"b.txt\""},
     {"1"},
     {{"a.txt", kAbsent}, {"b.txt", "A"}}},
    {"NameKeepsExisting",
     {{"a.txt", "A"}, {"b.txt", "B"}},
     {"=ИМЯ,\"a.txt\",\"b.txt\""},
     {"0"},
     {{"a.txt", "A"}, {"b.txt", "B"}}},
    {"NameMissing", {}, {"=NAME,\"a.txt\",\"b.txt\""}, {"0"}, {{"b.txt", kAbsent}}},
    {"NameMovesIntoFolder",
     {{"sub/", ""}, {"a.txt", "A"}},
     {"=NAME,\"a.txt\",\"sub\\a.txt\""},
     {"1"},
     {{"sub/a.txt", "A"}, {"a.txt", kAbsent}}},
    {"NameFolder", {{"d/", ""}}, {"=NAME,\"d\",\"e\""}, {"1"}, {{"e", kDirectory}, {"d", kAbsent}}},
    {"CopyOverwrites",
     {{"a.txt", "new"}, {"b.txt", "old and longer"}},
     {"=COPY,\"a.txt\",\"b.txt\""},
     {"1"},
     {{"a.txt", "new"}, {"b.txt", "new"}}},
    {"CopyCreates",
     {{"a.txt", "A\r\nB"}},
     {"=КОПИЯ,\"a.txt\",\"c.txt\""},
     {"1"},
     {{"c.txt", "A\r\nB"}}},
    {"CopyOneArgument", {{"a.txt", "A"}}, {"=COPY,\"a.txt\""}, {"0"}},
    {"CopyMissing", {}, {"=COPY,\"a.txt\",\"b.txt\""}, {"0"}, {{"b.txt", kAbsent}}},
    {"CopyOntoItself", {{"a.txt", "A"}}, {"=COPY,\"a.txt\",\".\\a.txt\""}, {"0"}, {{"a.txt", "A"}}},
    {"CopyOntoReadOnly",
     {{"a.txt", "A"}, {"b.txt", "B"}},
     {"=COPY,\"a.txt\",\"b.txt\""},
     {"0"},
     {{"b.txt", "B"}},
     {"b.txt"}},
    {"CopyFolder", {{"d/", ""}}, {"=COPY,\"d\",\"e\""}, {"0"}, {{"e", kAbsent}}},
    {"CopyIntoFolderName", {{"a.txt", "A"}, {"d/", ""}}, {"=COPY,\"a.txt\",\"d\""}, {"0"}},
    {"KillPattern",
     {{"a.tmp", ""}, {"b.tmp", ""}, {"c.txt", "C"}},
     {"=KILL,\"*.tmp\""},
     {"1"},
     {{"a.tmp", kAbsent}, {"b.tmp", kAbsent}, {"c.txt", "C"}}},
    {"KillNoMatch", {{"c.txt", "C"}}, {"=СТЕР,\"*.tmp\""}, {"0"}, {{"c.txt", "C"}}},
    {"KillSparesReadOnly",
     {{"r.tmp", "R"}},
     {"=KILL,\"r.tmp\""},
     {"0"},
     {{"r.tmp", "R"}},
     {"r.tmp"}},
    {"KillDeletesTheRest",
     {{"r.tmp", "R"}, {"w.tmp", "W"}},
     {"=KILL,\"*.tmp\""},
     {"1"},
     {{"r.tmp", "R"}, {"w.tmp", kAbsent}},
     {"r.tmp"}},
    {"KillSparesHiddenAndFolders",
     {{".h", "H"}, {"d/", ""}},
     {"=KILL,\"*\""},
     {"0"},
     {{".h", "H"}, {"d", kDirectory}}},
    {"KillInSubfolder",
     {{"s/", ""}, {"s/a.tmp", ""}},
     {"=KILL,\"s\\*.tmp\""},
     {"1"},
     {{"s/a.tmp", kAbsent}}},
};
INSTANTIATE_TEST_SUITE_P(NameCopyKill, FileSystemCases, ::testing::ValuesIn(kNameCopyKillCases),
                         CaseName);

const std::vector<FileSystemCase> kAttributeCases = {
    {"NormalFile", {{"a.txt", ""}}, {"=ATTR,\"a.txt\""}, {"0"}},
    {"Folder", {{"d/", ""}}, {"=ATTR,\"d\""}, {"16"}},
    {"HiddenFile", {{".h", ""}}, {"=АТР,\".h\""}, {"2"}},
    {"HiddenFolderInSubfolder", {{"d/", ""}, {"d/.git/", ""}}, {"=ATTR,\"d\\.git\""}, {"18"}},
    {"CurrentFolderIsNotHidden", {}, {"=ATTR,\".\""}, {"16"}},
    {"ReadOnlyFile", {{"r", ""}}, {"=ATTR,\"r\""}, {"1"}, {}, {"r"}},
    {"Missing", {}, {"=ATTR,\"missing\""}, {"0"}},
    {"SetReadOnly", {{"a.txt", ""}}, {"=+ATTR,\"a.txt\",1", "=ATTR,\"a.txt\""}, {"1", "1"}},
    {"ClearReadOnly",
     {{"a.txt", ""}},
     {"=+АТР,\"a.txt\",0", "=ATTR,\"a.txt\""},
     {"1", "0"},
     {},
     {"a.txt"}},
    {"ClearWithoutNumber",
     {{"a.txt", ""}},
     {"=+ATTR,\"a.txt\"", "=ATTR,\"a.txt\""},
     {"1", "0"},
     {},
     {"a.txt"}},
    {"HiddenSystemArchiveIgnored",
     {{"a.txt", ""}},
     {"=+ATTR,\"a.txt\",38", "=ATTR,\"a.txt\""},
     {"1", "0"}},
    {"SetMissing", {}, {"=+ATTR,\"missing\",1"}, {"0"}},
    {"Length", {{"a.txt", "12345"}}, {"=FLEN,\"a.txt\""}, {"5"}},
    {"LengthEmpty", {{"a.txt", ""}}, {"=ФДЛ,\"a.txt\""}, {"0"}},
    {"LengthMissing", {}, {"=FLEN,\"missing.txt\""}, {"0"}},
    {"LengthFolder", {{"d/", ""}}, {"=FLEN,\"d\""}, {"0"}},
    {"DateMissing", {}, {"=FDATE,\"missing.txt\""}, {""}},
};
INSTANTIATE_TEST_SUITE_P(Attributes, FileSystemCases, ::testing::ValuesIn(kAttributeCases),
                         CaseName);

class FileSystem : public testing_support::ScratchDirectory {};

TEST_F(FileSystem, ReadOnlyIsTheOwnersWritePermission) {
    Make("a.txt");
    Orsel o;
    o.Type({"+ATTR,\"a.txt\",1"});
    EXPECT_FALSE(IsOwnerWritable("a.txt"));
    o.Type({"+ATTR,\"a.txt\",0"});
    EXPECT_TRUE(IsOwnerWritable("a.txt"));
}

TEST_F(FileSystem, DateIsTheLastChangeInLocalTime) {
    Make("a.txt", "x");
    std::tm local{};
    local.tm_year = 2024 - 1900, local.tm_mon = 2, local.tm_mday = 5;
    local.tm_hour = 13, local.tm_min = 4, local.tm_sec = 5, local.tm_isdst = -1;
    const utimbuf times{std::mktime(&local), std::mktime(&local)};
    ASSERT_EQ(::utime("a.txt", &times), 0);
    Orsel o;
    EXPECT_EQ(o.Eval("=FDATE,\"a.txt\""), "05.03.2024 13:04:05");
    EXPECT_EQ(o.Eval("=ФДАТА,\"a.txt\""), "05.03.2024 13:04:05");
}

TEST_F(FileSystem, PathsWithNulNameNothing) {
    Make("a");
    Make("a.tmp");
    testing_support::TestHost host;
    const std::string cut("a\0*", 3);
    EXPECT_FALSE(host.DeleteFiles(cut, nullptr));
    EXPECT_FALSE(host.RemoveDirectory(std::string("a\0", 2)));
    EXPECT_FALSE(host.CopyFile("a.tmp", std::string("a\0b", 3)));
    EXPECT_FALSE(host.GetAttributes(std::string("a\0", 2)));
    EXPECT_TRUE(Exists("a"));
    EXPECT_TRUE(Exists("a.tmp"));
}

TEST_F(FileSystem, FailuresLeaveTheInterpreterRunning) {
    Orsel o;
    // An argument that fails to evaluate ends the built-in with nothing done.
    EXPECT_EQ(o.Type({"DIR,\"d\",", "=KILL,", "=*DIR,\"*\",99999999999", "=NAME,,", "=1+1"}).back(),
              "2");
    EXPECT_TRUE(Exists("d"));
}

}  // namespace

namespace {

// A pid no process has: that of a child that has ended and been waited for.
pid_t EndedProcess() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

}  // namespace

// A writer killed while its temporary had a name left it beside the target: the first file
// written into that folder removes it, and leaves those of a live writer and other files.
TEST_F(FileSystem, TemporariesOfEndedWritersAreRemoved) {
    const std::string dead = ".orsel-tmp-" + std::to_string(EndedProcess()) + "-abcdefgh";
    const std::string live = ".orsel-tmp-" + std::to_string(::getppid()) + "-abcdefgh";
    Lay({{"d/", ""},
         {"d/" + dead, "partial"},
         {"d/" + live, "partial"},
         {"d/.orsel-tmp-x", ""},
         {"a.txt", "a"}},
        {});
    Orsel o;
    o.Type({"=COPY,\"a.txt\",\"d/b.txt\"", "=@SAVE,\"d/c.txt\",\"c\""});
    EXPECT_EQ(o.Printed(), (std::vector<std::string>{"1", "1"}));
    ExpectAfterwards({{"d/" + dead, kAbsent},
                      {"d/" + live, "partial"},
                      {"d/.orsel-tmp-x", ""},
                      {"d/b.txt", "a"},
                      {"d/c.txt", "c\r\n"}});
}

// @SAVE replaces a file by a whole new one with the old one's permissions, writes through a
// symbolic link to the file it names, and leaves a file the writer may not change.
TEST_F(FileSystem, SaveReplacesTheFileKeepingItsMode) {
    Make("kept.txt", "old");
    ::chmod("kept.txt", 0604);
    Make("target.txt", "old");
    ASSERT_EQ(::symlink("target.txt", "link.txt"), 0);
    Orsel o;
    o.Type({"=@SAVE,\"kept.txt\",\"new\"", "=@SAVE,\"link.txt\",\"through\""});
    EXPECT_EQ(o.Printed(), (std::vector<std::string>{"1", "1"}));
    struct stat st {};
    ASSERT_EQ(::stat("kept.txt", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0604u);
    EXPECT_EQ(Content("kept.txt"), "new\r\n");
    EXPECT_EQ(Content("target.txt"), "through\r\n");
    ASSERT_EQ(::lstat("link.txt", &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}
