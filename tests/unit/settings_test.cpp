// The settings store: the built-ins' argument rules, exact names and values in the INI file,
// file permissions, and settings that outlive the process that wrote them.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "Harness.h"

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
    std::string FileText() const {
        std::ifstream in(SettingsFile());
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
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

}  // namespace
