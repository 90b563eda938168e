// SPDX-License-Identifier: Apache-2.0
// The Linux data file and whole-file reads on real files: line ends, lines beyond the text
// limit, and files that are no regular files (devices, FIFOs), which must fail at once.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/posix/PosixDataFile.h"
#include "platform/posix/PosixSystem.h"
#include "unit/ScratchDirectory.h"

namespace {

using platform::DataFileMode;
using platform::kTextLimit;

class PosixDataFileTest : public testing_support::ScratchDirectory {
protected:
    // Every line a data file opened for reading hands out.
    static std::vector<std::string> LinesOf(const std::string& bytes) {
        Make("lines.txt", bytes);
        auto file = platform::PosixDataFile::Open("lines.txt", DataFileMode::Reading);
        std::vector<std::string> lines;
        if (!file) return {"<not opened>"};
        while (auto line = file->ReadLine()) lines.push_back(*line);
        return lines;
    }
};

TEST_F(PosixDataFileTest, CrLfLfAndALoneCrEachEndOneLine) {
    const std::vector<std::string> abc = {"a", "b", "c"};
    const struct {
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\nb\nc\n", abc},
        {"a\r\nb\r\nc\r\n", abc},
        {"a\rb\rc\r", abc},
        {"a\rb\r\nc\n", abc},
        {"a\rb\nc", abc},
        {"a\r\r\nb\r\r\nc\r\r\n", {"a", "", "b", "", "c", ""}},
        {"a\n\rb", {"a", "", "b"}},
        {"\r", {""}},
        {"", {}},
        // The two halves of a CR LF on both sides of a read of the buffer.
        {std::string(65535, 'x') + "\r\nc", {std::string(65535, 'x'), "c"}},
        {std::string(65535, 'x') + "\rc", {std::string(65535, 'x'), "c"}},
        {std::string(65536, 'x') + "\r", {std::string(65536, 'x')}},
    };
    for (const auto& c : cases) EXPECT_EQ(LinesOf(c.bytes), c.lines) << c.bytes.substr(0, 12);
}

TEST_F(PosixDataFileTest, ALineBeyondTheTextLimitComesInPieces) {
    const std::vector<std::string> lines = LinesOf(std::string(kTextLimit + 3, 'x') + "\nend\n");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].size(), kTextLimit);
    EXPECT_EQ(lines[1], "xxx");
    EXPECT_EQ(lines[2], "end");
}

TEST_F(PosixDataFileTest, NoRegularFileIsReadAndNothingWaits) {
    ASSERT_EQ(::mkfifo("fifo", 0600), 0);
    platform::PosixSystem system;
    for (const char* path : {"fifo", "/dev/zero", "/dev/urandom", "."}) {
        EXPECT_FALSE(system.ReadWholeFile(path)) << path;
        EXPECT_FALSE(system.OpenDataFile(path, DataFileMode::Reading)) << path;
    }
    // Writing into a FIFO that nobody reads fails instead of waiting for a reader.
    EXPECT_FALSE(system.OpenDataFile("fifo", DataFileMode::Writing));
    EXPECT_FALSE(system.WriteWholeFile("fifo", "x"));
    // Devices that take what is written stay usable.
    auto sink = system.OpenDataFile("/dev/null", DataFileMode::Appending);
    ASSERT_TRUE(sink);
    EXPECT_TRUE(sink->WriteLine("x\r\n"));
}

TEST_F(PosixDataFileTest, AWholeFileBeyondTheTextLimitIsNotRead) {
    platform::PosixSystem system;
    Make("limit.txt", std::string(kTextLimit, 'x'));
    EXPECT_EQ(system.ReadWholeFile("limit.txt").value_or("").size(), kTextLimit);
    Make("beyond.txt", std::string(kTextLimit + 1, 'x'));
    EXPECT_FALSE(system.ReadWholeFile("beyond.txt"));
}

}  // namespace
