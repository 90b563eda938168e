// SPDX-License-Identifier: Apache-2.0
// The Linux system: POSIX files and directories, the C library's clock and locale, a per-user
// settings file, desktop windows and keystrokes (Desktop.h).
#pragma once

#include <random>
#include <string>

#include "platform/Desktop.h"
#include "platform/System.h"
#include "platform/posix/PosixReplacement.h"

namespace platform {

// A path as the script wrote it (code page 1251, "\" or "/") as the system takes it (UTF-8,
// "/").
std::string NativePath(std::string_view path);

// A NUL inside a path would make the system act on a shorter name: such a path names nothing.
inline bool IsUsablePath(std::string_view path) {
    return path.find('\0') == std::string_view::npos;
}

// The interpreter's own configuration file (orsel.ini in the user's configuration folder),
// UTF-8; empty when the user has no home folder to keep it in. It may not exist yet.
std::string ConfigurationFilePath();

class PosixSystem : public System {
public:
    PosixSystem();

    std::optional<std::int64_t> StartProgram(std::string_view commandLine,
                                             int windowStyle) override;
    bool ActivateWindowByTitle(std::string_view title, bool wait) override;
    bool ActivateWindowByProcess(std::int64_t pid, bool wait) override;
    bool SendKeys(std::string_view keys, bool wait) override;

    std::optional<std::string> ReadWholeFile(std::string_view path) override;
    bool WriteWholeFile(std::string_view path, std::string_view content) override;
    std::unique_ptr<DataFile> OpenDataFile(std::string_view path, DataFileMode mode) override;
    bool FileExists(std::string_view path) override;
    std::optional<FileStamp> SettledStamp(std::string_view path) override;
    std::string ProgramDirectory() override;
    std::string CurrentDirectory() override;
    std::vector<std::string> ModuleFolders() override;

    bool MakeDirectory(std::string_view path) override;
    bool RemoveDirectory(std::string_view path) override;
    std::optional<std::vector<std::string>> ListDirectory(std::string_view pattern,
                                                          int attributes) override;
    bool Rename(std::string_view from, std::string_view to) override;
    bool CopyFile(std::string_view from, std::string_view to) override;
    bool DeleteFiles(std::string_view pattern, const DataFile* open) override;
    std::optional<int> GetAttributes(std::string_view path) override;
    bool SetAttributes(std::string_view path, int attributes) override;
    std::optional<std::string> FileDateTime(std::string_view path) override;
    std::optional<std::int64_t> FileLength(std::string_view path) override;

    std::string CurrentDate() override;
    std::string CurrentTime() override;
    double Random() override;

    bool SaveSetting(std::string_view app, std::string_view section, std::string_view key,
                     std::string_view value) override;
    std::optional<std::string> GetSetting(std::string_view app, std::string_view section,
                                          std::string_view key,
                                          std::string_view defaultValue) override;
    bool DeleteSetting(std::string_view app, std::string_view section,
                       std::string_view key) override;
    std::string CipherDefaultKey() override;

    // Where the desktop's one-time notices (what ACTIVE and KEY miss) go besides standard error.
    void SetDesktopNoticeSink(DesktopNoticeSink sink) { desktop_.SetNoticeSink(std::move(sink)); }

private:
    std::mt19937_64 random_;
    Desktop desktop_;
    CleanedFolders cleanedFolders_;  // where stale temporaries were looked for (PosixReplacement.h)
};

}  // namespace platform
