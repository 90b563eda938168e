// The one data file of the line-by-line file built-ins, open from OPEN, APPEND or SAVE until
// CLOSE. Lines are written with CR LF and each write is flushed at once; closing (also by the
// destructor, when the interpreter ends) releases the file, so written data is never lost.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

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
    bool IsWritable() const { return mode_ == Mode::Appending || mode_ == Mode::Writing; }

    // Takes ownership of an open stream.
    void Attach(std::FILE* stream, Mode mode) {
        Close();
        stream_ = stream;
        mode_ = mode;
    }

    // Closes the file when one is open; false when its last data could not be written.
    bool Close() {
        const bool closed = !stream_ || std::fclose(stream_) == 0;
        stream_ = nullptr;
        mode_ = Mode::Closed;
        return closed;
    }

    // The next line without its line end (LF, or CR LF); nothing when the file is not open
    // for reading or no character is left.
    std::optional<std::string> ReadLine();

    // True when no further character can be read: at the end of a file open for reading,
    // always for a file open for writing or appending.
    std::optional<bool> AtEnd();

    // Writes the bytes and flushes them; false when the file is not open for writing.
    bool Write(std::string_view bytes);

    // The size of the file in bytes, with everything written so far.
    std::optional<std::int64_t> Length();

private:
    std::FILE* stream_ = nullptr;
    Mode mode_ = Mode::Closed;
};

}  // namespace builtins
