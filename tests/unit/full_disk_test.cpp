// SPDX-License-Identifier: Apache-2.0
// A full disk, for real: a 64 KiB tmpfs mounted for each case (which needs root; without it
// the cases are skipped). A WRITE that does not fit leaves no fragment, and the next one that
// fits is a whole line; a NAME or COPY that does not fit leaves no partial destination, and an
// existing destination as it was.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "Harness.h"
#include "unit/ScratchDirectory.h"

namespace {

using testing_support::kAbsent;
using testing_support::Orsel;

class FullDisk : public testing_support::ScratchDirectory {
protected:
    void SetUp() override {
        ScratchDirectory::SetUp();
        Make("full/");
        if (::mount("tmpfs", "full", "tmpfs", 0, "size=64k") != 0)
            GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(errno)
                         << "): the full-disk cases need root";
        mounted_ = true;
    }
    void TearDown() override {
        if (mounted_) ::umount2("full", MNT_DETACH);
        ScratchDirectory::TearDown();
    }
    // The names in the small file system (a temporary copy left behind would show here).
    static std::vector<std::string> Entries() {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator("full"))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    bool mounted_ = false;
};

TEST_F(FullDisk, AWriteThatDoesNotFitLeavesNoFragment) {
    Orsel o;
    ASSERT_EQ(o.Eval("=SAVE,\"full/data.txt\""), "1");
    o.Eval("line=(STR,\"x\",998)");  // 1000 bytes with the line end
    int written = 0;
    while (o.Eval("=WRITE,line") == "1") ASSERT_LT(++written, 100) << "the disk never filled";
    const std::size_t whole = static_cast<std::size_t>(written) * 1000;
    EXPECT_EQ(o.Eval("=LOF,"), std::to_string(whole));  // the failed line is cut off again
    EXPECT_EQ(o.Eval("=WRITE,\"short\""), "1");
    EXPECT_EQ(o.Eval("=CLOSE,"), "1");
    const std::string content = Content("full/data.txt").value_or("");
    ASSERT_EQ(content.size(), whole + 7);
    for (std::size_t at = 0; at < whole; at += 1000)
        ASSERT_EQ(content.substr(at, 1000), std::string(998, 'x') + "\r\n") << at;
    EXPECT_EQ(content.substr(whole), "short\r\n");
}

TEST_F(FullDisk, NameAndCopyThatDoNotFitLeaveNothingBehind) {
    Make("big.txt", std::string(100000, 'b'));  // on another file system than full/
    Make("small.txt", "small");
    Make("full/kept.txt", "old");
    Orsel o;
    EXPECT_EQ(o.Eval("=NAME,\"big.txt\",\"full/moved.txt\""), "0");
    EXPECT_EQ(o.Eval("=COPY,\"big.txt\",\"full/copy.txt\""), "0");
    EXPECT_EQ(o.Eval("=COPY,\"big.txt\",\"full/kept.txt\""), "0");
    ExpectAfterwards({{"big.txt", std::string(100000, 'b')},
                      {"full/moved.txt", kAbsent},
                      {"full/copy.txt", kAbsent},
                      {"full/kept.txt", "old"}});
    EXPECT_EQ(Entries(), std::vector<std::string>{"kept.txt"});
    // What fits still moves and copies, and a retry is not blocked by a leftover.
    EXPECT_EQ(o.Eval("=NAME,\"small.txt\",\"full/moved.txt\""), "1");
    EXPECT_EQ(o.Eval("=COPY,\"full/moved.txt\",\"full/kept.txt\""), "1");
    ExpectAfterwards(
        {{"small.txt", kAbsent}, {"full/moved.txt", "small"}, {"full/kept.txt", "small"}});
    EXPECT_EQ(Entries(), (std::vector<std::string>{"kept.txt", "moved.txt"}));
}

}  // namespace
