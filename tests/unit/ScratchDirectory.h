// SPDX-License-Identifier: Apache-2.0
// A fresh temporary directory as the current directory for the length of one test, with
// helpers to lay out files and look at them afterwards. Also pins the clock's locale to C so
// that date and time texts are predictable.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// Sets an environment variable (or removes it, with nothing) and restores it afterwards.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnvironment() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// What a path is expected to hold after a case: its bytes, or one of these marks.
inline constexpr const char* kAbsent = "<absent>";
inline constexpr const char* kDirectory = "<directory>";

class ScratchDirectory : public ::testing::Test {
protected:
    void SetUp() override {
        char cwd[PATH_MAX];
        ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
        previous_ = cwd;
        std::string pattern =
            (std::filesystem::temp_directory_path() / "orsel-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        scratch_ = pattern;
        ASSERT_EQ(::chdir(scratch_.c_str()), 0);
    }
    void TearDown() override {
        ASSERT_EQ(::chdir(previous_.c_str()), 0);
        std::error_code ignored;
        // Read-only folders a test left would stop the removal for an ordinary user.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(scratch_, ignored))
            if (entry.is_directory(ignored))
                std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(scratch_, ignored);
    }

    // Lays out a file with the given bytes; a path ending in "/" is a directory.
    static void Make(const std::string& path, const std::string& bytes = {}) {
        if (path.ends_with('/')) {
            std::filesystem::create_directories(path);
            return;
        }
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::optional<std::string> Content(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        if (!in) return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static bool Exists(const std::string& path) {
        struct stat st {};
        return ::lstat(path.c_str(), &st) == 0;
    }
    static void MakeReadOnly(const std::string& path) { ::chmod(path.c_str(), 0444); }
    static bool IsOwnerWritable(const std::string& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 && (st.st_mode & S_IWUSR);
    }

    // Lays out the files of a case and makes the named ones read-only.
    static void Lay(const std::vector<std::pair<std::string, std::string>>& files,
                    const std::vector<std::string>& readOnly) {
        for (const auto& [path, bytes] : files) Make(path, bytes);
        for (const auto& path : readOnly) MakeReadOnly(path);
    }
    static void ExpectAfterwards(const std::vector<std::pair<std::string, std::string>>& afterwards) {
        for (const auto& [path, expected] : afterwards) {
            if (expected == kAbsent)
                EXPECT_FALSE(Exists(path)) << path;
            else if (expected == kDirectory)
                EXPECT_TRUE(std::filesystem::is_directory(path)) << path;
            else
                EXPECT_EQ(Content(path), expected) << path;
        }
    }

private:
    std::string previous_;
    std::string scratch_;
    ScopedEnvironment locale_{"LC_ALL", "C"};
};

}  // namespace testing_support
