// SPDX-License-Identifier: Apache-2.0
// The settings store: the built-ins' argument rules, exact names and values in the INI file,
// file permissions, settings that outlive the process that wrote them, files written by earlier
// versions (through QSettings) and by hand, lock files left behind, failed writes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "Harness.h"
#include "platform/posix/PosixLockFile.h"

namespace {

namespace fs = std::filesystem;

class Settings : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/orsel-settings-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    }
    void TearDown() override {
        unsetenv("XDG_CONFIG_HOME");
        fs::remove_all(dir_);
    }
    fs::path SettingsFile() const { return dir_ / "config" / "orsel" / "settings.ini"; }
    std::string FileText() const { return Read(SettingsFile()); }
    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void Write(const fs::path& file, std::string_view bytes) const {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }

    fs::path dir_;
};

TEST_F(Settings, BuiltinsFollowTheArgumentRules) {
    struct Step {
        std::string line, printed;
    };
    const std::vector<Step> steps = {
        {"=SAVEREG,\"demo\",\"main\",\"count\",5", "1"},
        {"=GETREG,\"demo\",\"main\",\"count\"", "5"},
        {"=GETREG,\"demo\",\"main\",\"never\"", ""},
        {"=GETREG,\"demo\",\"main\",\"never\",\"none\"", "none"},
        {"=SAVEREG,\"demo\",\"main\",\"lost\"", "0"},  // no value
        {"=GETREG,\"demo\",\"main\",\"lost\",\"absent\"", "absent"},
        {"=GETREG,\"demo\",\"main\"", "0"},
        {"=SAVEREG,\"demo\",\"main\",\"zero\",0", "1"},
        {"=GETREG,\"demo\",\"main\",\"zero\",\"x\"", "0"},
        {"=SAVEREG,\"demo\",\"main\",\"list\",\"a','b\"", "1"},
        {"=GETREG,\"demo\",\"main\",\"list\"", "a,b"},
        {"=GETREG,\"demo\",\"main\",\"never\",\"c','d\"", "c,d"},
        {"=DELREG,\"demo\",\"main\",\"count\"", "1"},
        {"=GETREG,\"demo\",\"main\",\"count\",\"gone\"", "gone"},
        {"=DELREG,\"demo\",\"main\",\"never\"", "1"},  // nothing to remove is no failure
        {"=DELREG,\"demo\"", "0"},
        {"=СОХРРЕГ,\"демо\",\"раздел\",\"ключ\",\"значение\"", "1"},
        {"=ВЗЯТРЕГ,\"демо\",\"раздел\",\"ключ\"", "значение"},
        {"=СТЕРРЕГ,\"демо\",\"раздел\"", "1"},
        {"=ВЗЯТРЕГ,\"демо\",\"раздел\",\"ключ\",\"нет\"", "нет"},
    };
    testing_support::Orsel o;
    for (const auto& step : steps) EXPECT_EQ(o.Eval(step.line), step.printed) << step.line;
}

TEST_F(Settings, GetregAlwaysQuotesItsResult) {
    testing_support::Orsel o;
    o.Eval("SAVEREG,\"demo\",\"main\",\"n\",12");
    o.Eval("GETREG,\"demo\",\"main\",\"n\"");
    EXPECT_EQ(o.in.ResultText, "\"12\"");
}

TEST_F(Settings, DelregWithoutAKeyRemovesTheWholeSection) {
    testing_support::TestHost host;
    ASSERT_TRUE(host.SaveSetting("app", "one", "a", "1"));
    ASSERT_TRUE(host.SaveSetting("app", "one", "b", "2"));
    ASSERT_TRUE(host.SaveSetting("app", "two", "a", "3"));
    ASSERT_TRUE(host.SaveSetting("other", "one", "a", "4"));
    testing_support::Orsel o;
    EXPECT_EQ(o.Eval("=DELREG,\"app\",\"one\""), "1");
    EXPECT_EQ(host.GetSetting("app", "one", "a", "-"), "-");
    EXPECT_EQ(host.GetSetting("app", "one", "b", "-"), "-");
    EXPECT_EQ(host.GetSetting("app", "two", "a", "-"), "3");
    EXPECT_EQ(host.GetSetting("other", "one", "a", "-"), "4");
}

// Names that would collide or nest if "/", "\" or "%" reached QSettings as they are.
TEST_F(Settings, NamesAndValuesAreKeptExactly) {
    struct Setting {
        std::string app, section, key, value;  // UTF-8
    };
    const std::vector<Setting> settings = {
        {"a/b", "c", "d", "slash in the application"},
        {"a", "b/c", "d", "slash in the section"},
        {"a", "b", "c/d", "slash in the key"},
        {"a", "b", "c\\d", "backslash in the key"},
        {"a", "b", "c%2Fd", "escape look-alike"},
        {"a", "b", "c%d", "percent"},
        {"a", "b", "C/D", "other case"},
        {"a", "b", " c d ", "  blanks around  "},
        {"Приложение", "Раздел Ёё", "Ключ №1", "Значение: ёж"},
        {"General", "[x]", "k=v;#", "@Variant(1) \"quoted\", 'x'; =y"},
        {"a", "b", "lines", "one\r\ntwo\tthree\\n"},
    };
    testing_support::TestHost writer;
    for (const auto& s : settings)
        ASSERT_TRUE(writer.SaveSetting(text::Utf8ToCp1251(s.app), text::Utf8ToCp1251(s.section),
                                       text::Utf8ToCp1251(s.key), text::Utf8ToCp1251(s.value)));
    testing_support::TestHost reader;
    for (const auto& s : settings)
        EXPECT_EQ(reader.GetSetting(text::Utf8ToCp1251(s.app), text::Utf8ToCp1251(s.section),
                                    text::Utf8ToCp1251(s.key), "<none>"),
                  text::Utf8ToCp1251(s.value))
            << s.app << " / " << s.section << " / " << s.key;
    // Removing one section leaves its look-alikes alone.
    ASSERT_TRUE(reader.DeleteSetting("a", "b", ""));
    EXPECT_EQ(reader.GetSetting("a", "b/c", "d", "-"), "slash in the section");
    EXPECT_EQ(reader.GetSetting("a/b", "c", "d", "-"), "slash in the application");
    EXPECT_EQ(reader.GetSetting("a", "b", "c/d", "-"), "-");
}

TEST_F(Settings, EveryCodeOfAValueRoundTrips) {
    std::string all;
    for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
    testing_support::TestHost host;
    ASSERT_TRUE(host.SaveSetting("app", "section", "all", all));
    ASSERT_TRUE(host.SaveSetting("app", "section", "empty", ""));
    testing_support::TestHost reader;
    EXPECT_EQ(reader.GetSetting("app", "section", "all", ""), all);
    EXPECT_EQ(reader.GetSetting("app", "section", "empty", "x"), "");
}

TEST_F(Settings, EmptyNamesAreRefused) {
    testing_support::TestHost host;
    EXPECT_FALSE(host.SaveSetting("", "s", "k", "v"));
    EXPECT_FALSE(host.SaveSetting("a", "", "k", "v"));
    EXPECT_FALSE(host.SaveSetting("a", "s", "", "v"));
    EXPECT_FALSE(host.GetSetting("a", "s", "", "v"));
    EXPECT_FALSE(host.DeleteSetting("a", "", ""));
}

TEST_F(Settings, TheFileIsPrivateAndReplacedWhole) {
    testing_support::Orsel o;
    ASSERT_EQ(o.Eval("=SAVEREG,\"demo\",\"main\",\"count\",1"), "1");
    EXPECT_EQ(fs::status(SettingsFile()).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(SettingsFile().parent_path()).permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(dir_ / "config").permissions(), fs::perms::owner_all);

    // A file someone opened up is closed again by the next write, which goes through a new
    // file renamed over the old one.
    fs::permissions(SettingsFile(), fs::perms::group_read | fs::perms::others_read,
                    fs::perm_options::add);
    struct stat before {};
    ASSERT_EQ(stat(SettingsFile().c_str(), &before), 0);
    ASSERT_EQ(o.Eval("=SAVEREG,\"demo\",\"main\",\"count\",2"), "1");
    struct stat after {};
    ASSERT_EQ(stat(SettingsFile().c_str(), &after), 0);
    EXPECT_NE(before.st_ino, after.st_ino);
    EXPECT_EQ(fs::status(SettingsFile()).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(std::distance(fs::directory_iterator(SettingsFile().parent_path()),
                            fs::directory_iterator()),
              1);
    EXPECT_NE(FileText().find("[demo]"), std::string::npos);
}

TEST_F(Settings, AnUnavailableStoreFails) {
    // The configuration folder would have to live below a plain file.
    std::ofstream(dir_ / "file") << "x";
    setenv("XDG_CONFIG_HOME", (dir_ / "file").c_str(), 1);
    testing_support::Orsel o;
    EXPECT_EQ(o.Eval("=SAVEREG,\"demo\",\"main\",\"count\",5"), "0");
    EXPECT_EQ(o.in.ResultText, "0");
    // Nothing can be stored there, so nothing is: reading gives the default.
    EXPECT_EQ(o.Eval("=GETREG,\"demo\",\"main\",\"count\",\"none\""), "none");
}

TEST_F(Settings, ReadsBackWhatAnotherProcessWrote) {
    // This process reads first, so that any cache it keeps would be stale afterwards.
    testing_support::Orsel reader;
    EXPECT_EQ(reader.Eval("=GETREG,\"demo\",\"main\",\"count\",\"none\""), "none");
    for (const char* value : {"5", "6"}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            testing_support::Orsel writer;
            const bool saved =
                writer.Eval(std::string("=SAVEREG,\"demo\",\"main\",\"count\",") + value) == "1";
            _exit(saved ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_EQ(reader.Eval("=GETREG,\"demo\",\"main\",\"count\""), value);
    }
}

// --- Files of earlier versions and hand-written files ---------------------------------------

std::string Cp(std::string_view utf8) {
    return text::Utf8ToCp1251(utf8);
}

// The changes that wrote tests/settings/written-by-qt.ini (and orsel-written-by-qt.ini, by one
// CipherDefaultKey) through QSettings, with the store as it was at commit 0def758: names UTF-8,
// values code page 1251.
struct Change {
    bool save;
    std::string app, section, key, value;
};
std::vector<Change> ChangesOfTheQtFile() {
    std::string all;
    for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
    return {
        {true, "a/b", "c", "d", "slash in the application"},
        {true, "a", "b/c", "d", "slash in the section"},
        {true, "a", "b", "c/d", "slash in the key"},
        {true, "a", "b", "c\\d", "backslash in the key"},
        {true, "a", "b", "c%2Fd", "escape look-alike"},
        {true, "a", "b", "c%d", "percent"},
        {true, "a", "b", "C/D", "other case"},
        {true, "a", "b", " c d ", "  blanks around  "},
        {true, "Приложение", "Раздел Ёё", "Ключ №1", Cp("Значение: ёж")},
        {true, "General", "[x]", "k=v;#", "@Variant(1) \"quoted\", 'x'; =y"},
        {true, "a", "b", "lines", "one\r\ntwo\tthree\\n"},
        {true, "demo", "main", "count", "5"},
        {true, "demo", "main", "zero", "0"},
        {true, "demo", "main", "count", "6"},
        {true, "demo", "other", "at", "@at start"},
        {true, "demo", "other", "atat", "@@two"},
        {true, "demo", "other", "lead", " lead"},
        {true, "demo", "other", "trail", "trail "},
        {true, "demo", "other", "marks", "a,b;c=d"},
        {true, "demo", "other", "ctl",
         std::string("\x01"
                     "F\x1f"
                     "a\x7f"
                     "b\x0b"
                     "c\a\b\f")},
        {true, "demo", "other", "nul",
         std::string("x\0"
                     "1a",
                     4)},
        {true, "demo", "other", "gone", "soon removed"},
        {true, "demo", "other", "bytes", "\xc0\xff\x98\x80 \x81\xb9"},
        {true, "demo", "other", "empty", ""},
        {true, "demo", "other", "quote", "say \"hi\" \\ back"},
        {true, "app", "section", "all", all},
        {false, "demo", "other", "gone", ""},
        {true, "drop", "me", "k", "v"},
        {true, "drop", "keep", "k", "v"},
        {false, "drop", "me", "", ""},
        {true, "Ёлка", "ветка", "%U0041", Cp("тире — и «ёлочки»")},
    };
}

fs::path QtFile(const char* name) {
    return fs::path(ORSEL_SETTINGS_FILES) / name;
}

TEST_F(Settings, ReadsWhatEarlierVersionsWrote) {
    Write(SettingsFile(), Read(QtFile("written-by-qt.ini")));
    Write(SettingsFile().parent_path() / "orsel.ini", Read(QtFile("orsel-written-by-qt.ini")));
    testing_support::TestHost host;
    const auto changes = ChangesOfTheQtFile();
    for (const auto& c : changes) {
        if (!c.save) continue;
        // The value after the last change of the setting (or of its whole section).
        std::optional<std::string> expected;
        for (const auto& later : changes)
            if (later.app == c.app && later.section == c.section &&
                (later.key == c.key || (!later.save && later.key.empty())))
                expected = later.save ? std::optional(later.value) : std::nullopt;
        EXPECT_EQ(host.GetSetting(Cp(c.app), Cp(c.section), Cp(c.key), "<none>"),
                  expected.value_or("<none>"))
            << c.app << " / " << c.section << " / " << c.key;
    }
    EXPECT_EQ(host.CipherDefaultKey(), "zuv");
}

TEST_F(Settings, WritesWhatEarlierVersionsWrote) {
    testing_support::TestHost host;
    for (const auto& c : ChangesOfTheQtFile()) {
        const bool done = c.save ? host.SaveSetting(Cp(c.app), Cp(c.section), Cp(c.key), c.value)
                                 : host.DeleteSetting(Cp(c.app), Cp(c.section), Cp(c.key));
        ASSERT_TRUE(done) << c.app << " / " << c.section << " / " << c.key;
    }
    EXPECT_EQ(FileText(), Read(QtFile("written-by-qt.ini")));
    EXPECT_EQ(host.CipherDefaultKey(), "zuv");
    EXPECT_EQ(Read(SettingsFile().parent_path() / "orsel.ini"),
              Read(QtFile("orsel-written-by-qt.ini")));
}

// Values as a person might write them; each reads as QSettings read it (the expected texts
// were taken from the version that used it). Written UTF-8, expected code page 1251.
TEST_F(Settings, HandWrittenValuesReadAsBefore) {
    struct Case {
        std::string written;
        std::optional<std::string> read;  // nothing: no value, GETREG gives the default
    };
    const std::vector<Case> cases = {
        {"plain", "plain"},
        {"  padded  ", "padded"},
        {"\"  quoted  \"", "  quoted  "},
        {"a, b ,c", "a, b, c"},  // a list
        {"\"a, b\"", "a, b"},
        {"\"a\" , \"b\"", "a, b"},
        {"a,", "a, "},
        {"x ; comment", "x"},
        {"a;b", "a"},
        {"\"x ; y\"", "x ; y"},
        {"a\"; b\"", "a; b"},
        {"=x=y", "=x=y"},
        {"  = v", "= v"},
        {"\"a\"b\"c\"", "abc"},
        {"\\x41B", Cp("Л")},  // hex escapes run on as long as there are digits
        {"\\x0041", "A"},
        {"\\x100", "?"},  // U+0100 is no character of the code page
        {"\\x4g", "\x04g"},
        {"\\x1\\x46",
         "\x01"
         "F"},
        {"\\101", "A"},
        {"\\0", std::string(1, '\0')},
        {"\\q", ""},  // an unknown escape is dropped
        {"\\\"", "\""},
        {"tab\\there", "tab\there"},
        {"\"a\\nb\"", "a\nb"},
        {"a \\t ", "a \t"},
        {"\"a \\t \"", "a \t "},
        {"ёж", Cp("ёж")},
        {"\xEF\xBB\xBF"
         "bom",
         "bom"},
        {"@@at", "@at"},
        {"@", "@"},
        {"@foo)", "@foo)"},
        {"@Invalid()", std::nullopt},
        {"@ByteArray(abc)", "abc"},
        {"@String(a\\0b)", std::string("a\0b", 3)},
        {"@Rect(1 2 3 4)", ""},
        {"@Point(1)", "@Point(1)"},
        {"a, @@b", "a, @b"},
        {"a, @Invalid()", ""},
    };
    std::string file = "[t]\n";
    for (std::size_t i = 0; i < cases.size(); ++i)
        file += "s\\k" + std::to_string(i) + "=" + cases[i].written + "\n";
    Write(SettingsFile(), file);
    // Once as written by hand, once after this version rewrote the file.
    for (const char* pass : {"hand-written", "rewritten"}) {
        testing_support::TestHost host;
        for (std::size_t i = 0; i < cases.size(); ++i)
            EXPECT_EQ(host.GetSetting("t", "s", "k" + std::to_string(i), "<none>"),
                      cases[i].read.value_or("<none>"))
                << pass << ": " << cases[i].written;
        ASSERT_TRUE(host.SaveSetting("t", "s", "new", "1"));
    }
}

TEST_F(Settings, HandWrittenFilesReadAsBefore) {
    struct Case {
        std::string app, section, key;
        std::optional<std::string> read;
    };
    Write(SettingsFile(),
          "\xEF\xBB\xBF; a comment line\r\n"
          "root\\in\\general=before any section\r\n"
          "[t]\r\n"
          "s\\%6Bx=escaped name\r\n"
          "s\\k%U0079=escaped name, long form\r\n"
          "S\\K=upper case\r\n"
          "no equals sign here\r\n"
          "s\\dup=first\r\n"
          "s\\cont=one\\\r\ntwo\r\n"
          "s\\ml=\"multi\r\nline\"\r\n"
          "[%general]\r\n"
          "s\\k=the application general\r\n"
          "[GENERAL]\r\n"
          "x\\y\\z=a key of [General] with slashes\r\n"
          "[ t2 ] anything\r\n"
          "s\\k=header trimmed\r\n"
          "[t]\r\n"
          "s\\dup=second\r\n");
    const std::vector<Case> cases = {
        {"root", "in", "general", "before any section"},
        {"t", "s", "kx", "escaped name"},
        {"t", "s", "ky", "escaped name, long form"},
        {"t", "S", "K", "upper case"},
        {"t", "s", "k", std::nullopt},
        {"t", "s", "dup", "second"},
        {"t", "s", "cont", "onetwo"},
        {"t", "s", "ml", "multi\r\nline"},
        {"general", "s", "k", "the application general"},
        {"x", "y", "z", "a key of [General] with slashes"},
        {"t2", "s", "k", "header trimmed"},
    };
    for (const char* pass : {"hand-written", "rewritten"}) {
        testing_support::TestHost host;
        for (const auto& c : cases)
            EXPECT_EQ(host.GetSetting(c.app, c.section, c.key, "<none>"), c.read.value_or("<none>"))
                << pass << ": " << c.app << " / " << c.section << " / " << c.key;
        ASSERT_TRUE(host.SaveSetting("t", "s", "new", "1"));
    }
    // The application "general" keeps its case (QSettings wrote it "[%General]").
    EXPECT_NE(FileText().find("[%general]\n"), std::string::npos);
}

// --- The file on disk ------------------------------------------------------------------------

TEST_F(Settings, ALinkedFileIsReplacedNotWrittenThrough) {
    const fs::path target = dir_ / "kept-elsewhere.ini";
    Write(target, "[demo]\nmain\\old=from the link\n");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::others_read);
    fs::create_directories(SettingsFile().parent_path());
    fs::create_symlink(target, SettingsFile());
    testing_support::TestHost host;
    EXPECT_EQ(host.GetSetting("demo", "main", "old", "-"), "from the link");
    ASSERT_TRUE(host.SaveSetting("demo", "main", "new", "written"));

    EXPECT_EQ(Read(target), "[demo]\nmain\\old=from the link\n");
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write |
                                                    fs::perms::group_read | fs::perms::others_read);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(SettingsFile())));
    EXPECT_EQ(fs::status(SettingsFile()).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(FileText(), "[demo]\nmain\\new=written\nmain\\old=from the link\n");
}

TEST_F(Settings, NoRegularFileIsAFailedStore) {
    fs::create_directories(SettingsFile().parent_path());
    ASSERT_EQ(mkfifo(SettingsFile().c_str(), 0600), 0);  // reading it must not block
    testing_support::Orsel o;
    EXPECT_EQ(o.Eval("GETREG,\"demo\",\"main\",\"count\",\"none\""), "");
    EXPECT_EQ(o.in.ResultText, "\"\"");
    EXPECT_EQ(o.Eval("=SAVEREG,\"demo\",\"main\",\"count\",5"), "0");
}

// A write that fails (here: the new file cannot be made) changes neither the file nor what the
// process reads, and the failed value does not come back with the next write.
TEST_F(Settings, AFailedWriteChangesNothing) {
    testing_support::Orsel o;
    ASSERT_EQ(o.Eval("=SAVEREG,\"demo\",\"main\",\"count\",1"), "1");
    const std::string before = FileText();
    const fs::path newFile = SettingsFile().string() + "." + std::to_string(getpid()) + ".tmp";
    fs::create_directory(newFile);
    EXPECT_EQ(o.Eval("=SAVEREG,\"demo\",\"main\",\"count\",2"), "0");
    EXPECT_EQ(o.Eval("=DELREG,\"demo\",\"main\""), "0");
    EXPECT_EQ(o.Eval("=GETREG,\"demo\",\"main\",\"count\""), "1");
    EXPECT_EQ(FileText(), before);
    fs::remove(newFile);
    EXPECT_EQ(o.Eval("=SAVEREG,\"demo\",\"main\",\"other\",3"), "1");
    EXPECT_EQ(o.Eval("=GETREG,\"demo\",\"main\",\"count\""), "1");
    EXPECT_EQ(FileText(), "[demo]\nmain\\count=1\nmain\\other=3\n");
}

TEST_F(Settings, NewFilesOfKilledWritersAreRemoved) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(0);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);  // a process number that no longer runs
    const fs::path leftover = SettingsFile().string() + "." + std::to_string(child) + ".tmp";
    const fs::path unrelated = SettingsFile().string() + ".backup";
    Write(leftover, "[demo]\nmain\\count=hal");
    Write(unrelated, "kept");
    testing_support::TestHost host;
    ASSERT_TRUE(host.SaveSetting("demo", "main", "count", "1"));
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_TRUE(fs::exists(unrelated));
}

TEST_F(Settings, SeesChangesMadeInPlace) {
    testing_support::TestHost host;
    ASSERT_TRUE(host.SaveSetting("demo", "main", "count", "1"));
    EXPECT_EQ(host.GetSetting("demo", "main", "count", ""), "1");
    {
        std::ofstream append(SettingsFile(), std::ios::app);  // same inode, an editor's way
        append << "main\\more=2\n";
    }
    EXPECT_EQ(host.GetSetting("demo", "main", "more", "-"), "2");
}

// --- The lock file ---------------------------------------------------------------------------

class SettingsLock : public Settings {
protected:
    fs::path LockPath() const { return SettingsFile().string() + ".lock"; }
    // Seconds one SAVEREG takes, and whether it stored the value.
    std::pair<double, bool> TimedSave(const std::string& value) {
        testing_support::TestHost host;
        const auto start = std::chrono::steady_clock::now();
        const bool saved = host.SaveSetting("demo", "main", "count", value);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        return {took.count(), saved};
    }
    static pid_t DeadProcess() {
        const pid_t child = fork();
        if (child == 0) _exit(0);
        waitpid(child, nullptr, 0);
        return child;
    }
    const double wait_ = std::chrono::duration<double>(platform::kLockWait).count();
};

// Lock files that nobody holds: the writer died (kill -9, power cut) or never filled it in.
// The bounds below are generous: they tell a lock taken over at once from one waited for.
TEST_F(SettingsLock, ALeftLockIsTakenOver) {
    struct Case {
        std::string what, content;
        bool old;         // last changed long ago
        bool waitsFully;  // taken over only when the wait has run out
    };
    const std::vector<Case> cases = {
        {"empty", "", true, false},
        {"just created, still empty", "", false, false},
        {"a writer that is gone", std::to_string(DeadProcess()) + "\norsel\n\n", false, false},
        {"this very process", std::to_string(getpid()) + "\norsel\n\n", false, false},
        {"a running process (its number reused)", std::to_string(getppid()) + "\nx\n\n", false,
         true},
    };
    int n = 0;
    for (const auto& c : cases) {
        Write(LockPath(), c.content);
        if (c.old) {
            const timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
            ASSERT_EQ(utimensat(AT_FDCWD, LockPath().c_str(), times, 0), 0);
        }
        const auto [seconds, saved] = TimedSave(std::to_string(++n));
        EXPECT_TRUE(saved) << c.what;
        if (c.waitsFully)
            EXPECT_GE(seconds, wait_ * 0.9) << c.what;
        else
            EXPECT_LT(seconds, wait_ / 2) << c.what;
        EXPECT_FALSE(fs::exists(LockPath())) << c.what;
    }
    EXPECT_EQ(testing_support::TestHost().GetSetting("demo", "main", "count", ""),
              std::to_string(n));
}

TEST_F(SettingsLock, AHeldLockIsWaitedForBriefly) {
    testing_support::TestHost host;
    ASSERT_TRUE(host.SaveSetting("demo", "main", "count", "1"));
    // A writer of the old kind holds the lock: the file made with O_EXCL, flock on it.
    const int fd = open(LockPath().c_str(), O_RDWR | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    const std::string content = std::to_string(getpid()) + "\nqt-writer\nhost\n";
    ASSERT_EQ(write(fd, content.data(), content.size()), static_cast<ssize_t>(content.size()));

    const auto [seconds, saved] = TimedSave("2");
    EXPECT_FALSE(saved);
    EXPECT_GE(seconds, wait_ * 0.9);
    EXPECT_LT(seconds, wait_ * 5);
    EXPECT_EQ(host.GetSetting("demo", "main", "count", ""), "1");
    EXPECT_TRUE(fs::exists(LockPath()));  // not taken from its holder

    unlink(LockPath().c_str());
    close(fd);
    EXPECT_TRUE(TimedSave("3").second);
    EXPECT_EQ(host.GetSetting("demo", "main", "count", ""), "3");
}

}  // namespace
