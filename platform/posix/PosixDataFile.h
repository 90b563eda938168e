// SPDX-License-Identifier: Apache-2.0
// The data file of the line-by-line file built-ins on Linux.
#pragma once

#include <sys/stat.h>

#include <memory>
#include <string>

#include "platform/System.h"

namespace platform {

class PosixDataFile final : public DataFile {
public:
    // Opens a file by its system path; nothing on failure.
    static std::unique_ptr<DataFile> Open(const std::string& nativePath, DataFileMode mode);
    ~PosixDataFile() override;

    std::optional<std::string> ReadLine() override;
    std::optional<bool> AtEnd() override;
    bool WriteLine(std::string_view line) override;
    std::optional<std::int64_t> Length() override;
    bool Close() override;

    // Whether the file is open and is the file st describes.
    bool Is(const struct stat& st) const;

private:
    PosixDataFile(int fd, DataFileMode mode) : fd_(fd), mode_(mode) {}
    // Reads more of the file into the buffer; false at the end or on an error.
    bool Fill();

    int fd_;
    DataFileMode mode_;
    std::string buffer_;  // read ahead; what lies before start_ was handed out
    std::size_t start_ = 0;
    bool failed_ = false;
};

}  // namespace platform
