// SPDX-License-Identifier: Apache-2.0
// The data-file built-ins against a data file that the system hands out: the core reads and
// writes only through the object, so an in-memory file stands in for a real one.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Harness.h"

namespace {

// Lines in memory; `full` makes every write fail, as on a full disk.
struct MemoryFile {
    std::vector<std::string> lines;  // to read
    std::string written;
    bool full = false;
    bool closed = false;
};

class MemoryDataFile : public platform::DataFile {
public:
    explicit MemoryDataFile(MemoryFile& file) : file_(file) {}
    std::optional<std::string> ReadLine() override {
        if (next_ == file_.lines.size()) return std::nullopt;
        return file_.lines[next_++];
    }
    std::optional<bool> AtEnd() override { return next_ == file_.lines.size(); }
    bool WriteLine(std::string_view line) override {
        if (file_.full) return false;
        file_.written += line;
        return true;
    }
    std::optional<std::int64_t> Length() override {
        return static_cast<std::int64_t>(file_.written.size());
    }
    bool Close() override { return file_.closed = true; }

private:
    MemoryFile& file_;
    std::size_t next_ = 0;
};

struct MemoryOrsel {
    MemoryFile file;
    struct Host : testing_support::TestHost {
        MemoryFile* file = nullptr;
        bool FileExists(std::string_view) override { return true; }
        std::optional<int> GetAttributes(std::string_view) override { return 0; }
        std::unique_ptr<platform::DataFile> OpenDataFile(std::string_view,
                                                         platform::DataFileMode) override {
            return std::make_unique<MemoryDataFile>(*file);
        }
    } memoryHost;
    state::Interpreter memoryIn{memoryHost, memoryHost};

    MemoryOrsel() { memoryHost.file = &file; }
    std::string Eval(std::string_view line) {
        const std::size_t before = memoryHost.Output.size();
        runner::RunTypedLine(memoryIn, text::Utf8ToCp1251(line), {"-e", 1});
        return memoryHost.Output.size() > before ? text::Cp1251ToUtf8(memoryHost.Output.back())
                                                 : std::string("<nothing>");
    }
};

TEST(DataFileObject, WritesGoThroughTheObjectWithTheirLineEnds) {
    MemoryOrsel o;
    EXPECT_EQ(o.Eval("=SAVE,\"any\""), "1");
    EXPECT_EQ(o.Eval("=WRITE,\"один\""), "1");
    EXPECT_EQ(o.Eval("=*WRITE,\"two\""), "1");
    EXPECT_EQ(o.Eval("=LOF,"), std::to_string(o.file.written.size()));
    EXPECT_EQ(o.Eval("=CLOSE,"), "1");
    EXPECT_TRUE(o.file.closed);
    EXPECT_EQ(o.file.written, text::Utf8ToCp1251("один\r\n\"two\"\r\n"));
}

TEST(DataFileObject, ReadsAndEndComeFromTheObject) {
    MemoryOrsel o;
    o.file.lines = {"first", "second"};
    EXPECT_EQ(o.Eval("=OPEN,\"any\""), "1");
    EXPECT_EQ(o.Eval("=EOF,"), "False");
    EXPECT_EQ(o.Eval("=READ,"), "first");
    EXPECT_EQ(o.Eval("=READ,"), "second");
    EXPECT_EQ(o.Eval("=EOF,"), "True");
    EXPECT_EQ(o.Eval("=READ,"), "");  // nothing left: the empty text
}

TEST(DataFileObject, AFailedWriteIsReportedAsZero) {
    MemoryOrsel o;
    EXPECT_EQ(o.Eval("=APPEND,\"any\""), "1");
    o.file.full = true;
    EXPECT_EQ(o.Eval("=WRITE,\"lost\""), "0");
    o.file.full = false;
    EXPECT_EQ(o.Eval("=WRITE,\"kept\""), "1");
    EXPECT_EQ(o.file.written, "kept\r\n");
}

}  // namespace
