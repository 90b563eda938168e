#include "builtins/core/DataFile.h"

namespace builtins {

std::optional<std::string> DataFile::ReadLine() {
    if (mode_ != Mode::Reading) return std::nullopt;
    std::string line;
    int c = std::getc(stream_);
    if (c == EOF) return std::nullopt;
    for (; c != EOF && c != '\n'; c = std::getc(stream_)) line += static_cast<char>(c);
    if (c == '\n' && !line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

std::optional<bool> DataFile::AtEnd() {
    if (!stream_) return std::nullopt;
    if (mode_ != Mode::Reading) return true;
    const int c = std::getc(stream_);
    if (c == EOF) return !std::ferror(stream_) ? std::optional<bool>(true) : std::nullopt;
    std::ungetc(c, stream_);
    return false;
}

bool DataFile::Write(std::string_view bytes) {
    if (!IsWritable()) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stream_) == bytes.size();
    return std::fflush(stream_) == 0 && written;
}

std::optional<std::int64_t> DataFile::Length() {
    if (!stream_) return std::nullopt;
    const long position = std::ftell(stream_);
    if (position < 0 || std::fseek(stream_, 0, SEEK_END) != 0) return std::nullopt;
    const long size = std::ftell(stream_);
    if (std::fseek(stream_, position, SEEK_SET) != 0 || size < 0) return std::nullopt;
    return size;
}

}  // namespace builtins
