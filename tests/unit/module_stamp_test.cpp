// SPDX-License-Identifier: Apache-2.0
// MODUL reads its file again on every run unless the system vouches, by the file's settled
// stamp, that the file holds what was read before; the Linux system gives no stamp for a file
// changed within the last seconds, whose times a later change could leave as they are.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "TestHost.h"
#include "runner/Session.h"
#include "state/Interpreter.h"
#include "text/CodePage.h"
#include "unit/ScratchDirectory.h"

namespace {

using testing_support::ScratchDirectory;

// The real files with stamps the test decides, and the whole-file reads counted.
struct StampingHost : testing_support::TestHost {
    std::optional<platform::FileStamp> stamp;
    int reads = 0;
    std::optional<platform::FileStamp> SettledStamp(std::string_view) override { return stamp; }
    std::optional<std::string> ReadWholeFile(std::string_view path) override {
        ++reads;
        return TestHost::ReadWholeFile(path);
    }
};

class ModuleStamp : public ScratchDirectory {
protected:
    void SetUp() override {
        ScratchDirectory::SetUp();
        Make("twice.osl", "=\"one\"\n=\"two\"\n");
    }
    // Runs the script (UTF-8) on the one interpreter of the case; the module file is read
    // beside it. Returns everything printed so far.
    std::vector<std::string> Run(const std::string& script) {
        runner::RunScriptText(in, text::Utf8ToCp1251(script), "case.osl", "case.osl");
        return host.Output;
    }
    StampingHost host;
    state::Interpreter in{host, host};
};

constexpr const char* kThreeRuns = ":MODUL,\"twice\"\n:MODUL,\"twice\"\n:MODUL,\"twice\"\n";

TEST_F(ModuleStamp, AFileWithoutAStampIsReadOnEveryRun) {
    EXPECT_EQ(Run(kThreeRuns),
              (std::vector<std::string>{"one", "two", "one", "two", "one", "two"}));
    EXPECT_EQ(host.reads, 3);
}

TEST_F(ModuleStamp, AFileWhoseStampStaysIsReadOnce) {
    host.stamp = platform::FileStamp{1, 2, 14, 3, 4};
    EXPECT_EQ(Run(kThreeRuns),
              (std::vector<std::string>{"one", "two", "one", "two", "one", "two"}));
    EXPECT_EQ(host.reads, 1);
}

TEST_F(ModuleStamp, ANewStampReadsTheFileAgain) {
    host.stamp = platform::FileStamp{1, 2, 14, 3, 4};
    Run(":MODUL,\"twice\"\n");
    Make("twice.osl", "=\"new\"\n=\"two\"\n");
    host.stamp->Changed = 5;
    Run(":MODUL,\"twice\"\n");
    host.stamp.reset();
    Make("twice.osl", "=\"old\"\n=\"two\"\n");
    Run(":MODUL,\"twice\"\n");
    EXPECT_EQ(host.Output, (std::vector<std::string>{"one", "two", "new", "two", "old", "two"}));
    EXPECT_EQ(host.reads, 3);
}

TEST_F(ModuleStamp, AStampThatDoesNotMatchTheSizeReadIsNotTrusted) {
    host.stamp = platform::FileStamp{1, 2, 0, 3, 4};  // as /proc files give: no size
    Run(kThreeRuns);
    EXPECT_EQ(host.reads, 3);
}

TEST_F(ModuleStamp, WithoutTheCachesTheFileIsReadOnEveryRun) {
    host.stamp = platform::FileStamp{1, 2, 14, 3, 4};
    state::Interpreter uncached(host, host, state::Configuration{false});
    runner::RunScriptText(uncached, kThreeRuns, "case.osl", "case.osl");
    EXPECT_EQ(host.reads, 3);
}

// The Linux system's stamps: none for a file changed just now, even with its modification
// time set far back (the status change time tells), none for a folder or a missing file.
TEST_F(ModuleStamp, TheSystemGivesNoStampForAFileChangedJustNow) {
    platform::PosixSystem system;
    EXPECT_FALSE(system.SettledStamp("twice.osl"));
    const timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, "twice.osl", times, 0), 0);
    EXPECT_FALSE(system.SettledStamp("twice.osl"));
    ASSERT_EQ(::mkdir("folder", 0755), 0);
    EXPECT_FALSE(system.SettledStamp("folder"));
    EXPECT_FALSE(system.SettledStamp("missing.osl"));
}

}  // namespace
