// Whole files, streams and the program's own folders.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "platform/PosixPlatform.h"
#include "text/CodePage.h"

namespace platform {

std::string NativePath(std::string_view path) {
    std::string p(path);
    for (char& c : p)
        if (c == '\\') c = '/';
    return text::Cp1251ToUtf8(p);
}

namespace {

std::string FromNative(const std::string& utf8) {
    // Folders the system reports may hold any bytes; take valid UTF-8 as UTF-8.
    return text::IsValidUtf8(utf8) ? text::Utf8ToCp1251(utf8) : utf8;
}

}  // namespace

PosixPlatform::PosixPlatform() : random_(std::random_device{}()) {}

namespace {

// A NUL inside a path would make the system act on a shorter name: such a path names nothing.
bool Usable(std::string_view path) {
    return path.find('\0') == std::string_view::npos;
}

}  // namespace

std::optional<std::string> PosixPlatform::ReadWholeFile(std::string_view path) {
    if (!Usable(path)) return std::nullopt;
    std::FILE* f = std::fopen(NativePath(path).c_str(), "rb");
    if (!f) return std::nullopt;
    struct stat st {};
    if (fstat(fileno(f), &st) != 0 || S_ISDIR(st.st_mode)) {
        std::fclose(f);
        return std::nullopt;
    }
    std::string content;
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) content.append(buf, n);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return std::nullopt;
    return content;
}

bool PosixPlatform::WriteWholeFile(std::string_view path, std::string_view content) {
    if (!Usable(path)) return false;
    std::FILE* f = std::fopen(NativePath(path).c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(content.data(), 1, content.size(), f) == content.size();
    return std::fclose(f) == 0 && written;
}

std::FILE* PosixPlatform::OpenFile(std::string_view path, const char* mode) {
    if (!Usable(path)) return nullptr;
    return std::fopen(NativePath(path).c_str(), mode);
}

bool PosixPlatform::FileExists(std::string_view path) {
    if (!Usable(path)) return false;
    struct stat st {};
    return ::stat(NativePath(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::string PosixPlatform::ProgramDirectory() {
    char buf[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return CurrentDirectory();
    std::string exe(buf, static_cast<std::size_t>(n));
    const auto slash = exe.rfind('/');
    exe = slash == 0 ? std::string() : exe.substr(0, slash);
    return FromNative(exe);
}

std::string PosixPlatform::CurrentDirectory() {
    char buf[PATH_MAX];
    if (!::getcwd(buf, sizeof buf)) return ".";
    std::string dir(buf);
    if (dir == "/") return {};
    return FromNative(dir);
}

double PosixPlatform::Random() {
    return std::uniform_real_distribution<double>(0.0, 1.0)(random_);
}

}  // namespace platform
