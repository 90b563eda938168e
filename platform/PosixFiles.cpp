// Whole files, streams and the program's own folders.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <climits>

#include "platform/PosixDataFile.h"
#include "platform/PosixSystem.h"
#include "text/CodePage.h"

namespace platform {

// The swap to "/" runs on the CP1251 bytes, where one byte is one character, and the result is
// then turned into UTF-8: "data\a.txt" becomes "data/a.txt".
std::string NativePath(std::string_view path) {
    std::string p(path);
    for (char& c : p)
        if (c == '\\') c = '/';
    return text::Cp1251ToUtf8(p);
}

PosixSystem::PosixSystem() : random_(std::random_device{}()) {}

std::optional<std::string> PosixSystem::ReadWholeFile(std::string_view path) {
    if (!IsUsablePath(path)) return std::nullopt;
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

bool PosixSystem::WriteWholeFile(std::string_view path, std::string_view content) {
    if (!IsUsablePath(path)) return false;
    std::FILE* f = std::fopen(NativePath(path).c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(content.data(), 1, content.size(), f) == content.size();
    return std::fclose(f) == 0 && written;
}

std::unique_ptr<DataFile> PosixSystem::OpenDataFile(std::string_view path, DataFileMode mode) {
    if (!IsUsablePath(path)) return nullptr;
    return PosixDataFile::Open(NativePath(path), mode);
}

bool PosixSystem::FileExists(std::string_view path) {
    if (!IsUsablePath(path)) return false;
    struct stat st {};
    // stat follows symbolic links, so a dangling link counts as missing. Devices and FIFOs count
    // as existing, although ReadWholeFile refuses them.
    return ::stat(NativePath(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::string PosixSystem::ProgramDirectory() {
    char buf[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return CurrentDirectory();
    std::string exe(buf, static_cast<std::size_t>(n));
    const auto slash = exe.rfind('/');
    // The root folder is given as "", as in CurrentDirectory, so that appending "/name" yields a
    // single leading slash.
    exe = slash == 0 ? std::string() : exe.substr(0, slash);
    return text::FromUtf8OrCp1251(exe);
}

// $XDG_DATA_HOME/orsel/modules (~/.local/share by default), each of $XDG_DATA_DIRS
// (/usr/local/share:/usr/share by default), and the share folder beside the installed program.
std::vector<std::string> PosixSystem::ModuleFolders() {
    std::vector<std::string> folders;
    auto add = [&](const std::string& dataDir) {
        if (dataDir.empty() || dataDir[0] != '/') return;  // relative entries are ignored
        const std::string folder = text::FromUtf8OrCp1251(dataDir + "/orsel/modules");
        // The first mention wins, so the result keeps the order of the calls below: the user's
        // folder, the system's, then the program's.
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    };
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (dataHome && *dataHome)
        add(dataHome);
    else if (home && *home)
        add(std::string(home) + "/.local/share");
    const char* dataDirs = std::getenv("XDG_DATA_DIRS");
    std::string dirs = dataDirs && *dataDirs ? dataDirs : "/usr/local/share:/usr/share";
    // The last entry has no colon after it, so its end is the text's size and the next start lies
    // one beyond, which ends the loop: "/a:/b" gives the starts 0, 3 and 6.
    for (std::size_t start = 0; start <= dirs.size();) {
        const std::size_t colon = std::min(dirs.find(':', start), dirs.size());
        add(dirs.substr(start, colon - start));
        start = colon + 1;
    }
    // Back to UTF-8, the form `add` expects. The share folder is a sibling of the program's:
    // "/opt/orsel/bin" leads to "/opt/orsel/share".
    const std::string program = text::Cp1251ToUtf8(ProgramDirectory());
    const auto slash = program.rfind('/');
    if (slash != std::string::npos) add(program.substr(0, slash) + "/share");
    return folders;
}

std::string PosixSystem::CurrentDirectory() {
    char buf[PATH_MAX];
    if (!::getcwd(buf, sizeof buf)) return ".";
    std::string dir(buf);
    if (dir == "/") return {};
    return text::FromUtf8OrCp1251(dir);
}

double PosixSystem::Random() {
    return std::uniform_real_distribution<double>(0.0, 1.0)(random_);
}

}  // namespace platform
