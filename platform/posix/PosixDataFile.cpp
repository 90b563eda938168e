// SPDX-License-Identifier: Apache-2.0
// The data file of OPEN, APPEND and SAVE on a POSIX file descriptor. Reading goes through a
// buffer of its own and takes CR LF, LF and a lone CR each as one line end; every line written
// goes to the system at once, whole or not at all.
#include "platform/posix/PosixDataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

constexpr std::size_t kReadChunk = 64 * 1024;

int OpenFlags(DataFileMode mode) {
    switch (mode) {
        case DataFileMode::Reading:
            return O_RDONLY;
        case DataFileMode::Appending:
            return O_WRONLY | O_CREAT | O_APPEND;
        case DataFileMode::Writing:
            return O_WRONLY | O_CREAT | O_TRUNC;
    }
    return O_RDONLY;
}

// The first CR or LF at or after from, npos when none: one pass, where a search for either of
// two characters would look for each at every position.
std::size_t LineEnd(const std::string& s, std::size_t from) {
    for (std::size_t i = from; i < s.size(); ++i)
        if (s[i] == '\n' || s[i] == '\r') return i;
    return std::string::npos;
}

}  // namespace

std::unique_ptr<DataFile> PosixDataFile::Open(const std::string& nativePath, DataFileMode mode) {
    // Opening never waits: a FIFO would wait for its other end.
    const int fd = ::open(nativePath.c_str(), OpenFlags(mode) | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    struct stat st {};
    // Only a regular file has an end to read up to (a device, a FIFO may never end).
    if (::fstat(fd, &st) != 0 || (mode == DataFileMode::Reading && !S_ISREG(st.st_mode)) ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<DataFile>(new PosixDataFile(fd, mode));
}

PosixDataFile::~PosixDataFile() {
    Close();
}

bool PosixDataFile::Fill() {
    if (failed_) return false;
    if (start_ > 0) buffer_.erase(0, start_), start_ = 0;
    const std::size_t old = buffer_.size();
    buffer_.resize(old + kReadChunk);
    ssize_t n;
    do n = ::read(fd_, buffer_.data() + old, kReadChunk);
    while (n < 0 && errno == EINTR);
    buffer_.resize(old + static_cast<std::size_t>(n > 0 ? n : 0));
    if (n < 0) failed_ = true;
    return n > 0;
}

std::optional<std::string> PosixDataFile::ReadLine() {
    if (fd_ < 0 || mode_ != DataFileMode::Reading) return std::nullopt;
    std::size_t scanned = 0;  // how much after start_ holds no line end
    bool more = true;         // whether the file may hold more than the buffer
    for (;;) {
        const std::size_t end = LineEnd(buffer_, start_ + scanned);
        // A CR last in the buffer may be the first half of a CR LF: look further first.
        const bool undecided =
            end != std::string::npos && buffer_[end] == '\r' && end + 1 == buffer_.size() && more;
        if (end != std::string::npos && !undecided) {
            std::string line = buffer_.substr(start_, end - start_);
            start_ = end + 1;
            if (buffer_[end] == '\r' && start_ < buffer_.size() && buffer_[start_] == '\n')
                ++start_;
            return line;
        }
        const std::size_t pending = (end != std::string::npos ? end : buffer_.size()) - start_;
        if (pending >= kTextLimit) {
            std::string piece = buffer_.substr(start_, kTextLimit);
            start_ += kTextLimit;
            return piece;
        }
        if (!more) break;
        scanned = pending;  // offsets move when Fill drops what was read
        more = Fill();
    }
    if (start_ == buffer_.size()) return std::nullopt;
    std::string line = buffer_.substr(start_);
    start_ = buffer_.size();
    return line;
}

std::optional<bool> PosixDataFile::AtEnd() {
    if (fd_ < 0) return std::nullopt;
    if (mode_ != DataFileMode::Reading) return true;
    if (start_ < buffer_.size()) return false;
    if (Fill()) return false;
    if (failed_) return std::nullopt;
    return true;
}

bool PosixDataFile::WriteLine(std::string_view line) {
    if (fd_ < 0 || mode_ == DataFileMode::Reading) return false;
    // A line that fails part-way (a full disk, a size limit) is cut off again, so that the next
    // line does not continue a fragment. Only then is the end looked up: the part written ends
    // there. A line written whole takes one system call.
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const off_t end = done > 0 ? ::lseek(fd_, 0, SEEK_END) : -1;
            if (end >= static_cast<off_t>(done)) {
                const off_t before = end - static_cast<off_t>(done);
                int cut;
                do cut = ::ftruncate(fd_, before);
                while (cut < 0 && errno == EINTR);
                ::lseek(fd_, before, SEEK_SET);  // the next line follows the last whole one
            }
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::optional<std::int64_t> PosixDataFile::Length() {
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) return std::nullopt;
    return static_cast<std::int64_t>(st.st_size);
}

bool PosixDataFile::Is(const struct stat& st) const {
    struct stat own {};
    return fd_ >= 0 && ::fstat(fd_, &own) == 0 && own.st_dev == st.st_dev &&
           own.st_ino == st.st_ino;
}

bool PosixDataFile::Close() {
    if (fd_ < 0) return true;
    const int fd = fd_;
    fd_ = -1;
    buffer_.clear();
    start_ = 0;
    return ::close(fd) == 0;
}

}  // namespace platform
