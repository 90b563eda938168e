// The one data file of the line-by-line file built-ins, open from OPEN, APPEND or SAVE until
// CLOSE. Closing flushes, so written data reaches the file also when the interpreter ends.
#pragma once

#include <cstdio>

namespace builtins {

class DataFile {
public:
    enum class Mode { Closed, Reading, Appending, Writing };

    DataFile() = default;
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;
    ~DataFile() { Close(); }

    bool IsOpen() const { return stream_ != nullptr; }
    Mode CurrentMode() const { return mode_; }
    std::FILE* Stream() const { return stream_; }

    // Takes ownership of an open stream.
    void Attach(std::FILE* stream, Mode mode) {
        Close();
        stream_ = stream;
        mode_ = mode;
    }

    void Close() {
        if (stream_) std::fclose(stream_);
        stream_ = nullptr;
        mode_ = Mode::Closed;
    }

private:
    std::FILE* stream_ = nullptr;
    Mode mode_ = Mode::Closed;
};

}  // namespace builtins
