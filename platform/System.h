// SPDX-License-Identifier: Apache-2.0
// What the operating system provides the interpreter: files and data files, programs, windows
// and keystrokes, the clock and settings. Every text that crosses it is code page 1251, as
// inside the interpreter; an implementation converts to UTF-8 where it talks to the system.
// Paths may use "\" as well as "/": implementations take "\" as "/".
//
// PosixSystem (platform/posix/PosixSystem.h) implements it for Linux. What the front end provides
// (output, dialogs, stop requests) is the other interface, state/FrontEnd.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The longest text the interpreter holds, 64 MiB: a whole-file read of a longer file fails, a
// data-file line is handed out in pieces of this length, and the built-ins that build texts
// refuse longer results.
inline constexpr std::size_t kTextLimit = std::size_t{64} << 20;

// Attribute bits of ATTR, +ATTR and *DIR.
enum Attribute {
    kReadOnly = 1,
    kHidden = 2,
    kSystem = 4,
    kVolume = 8,
    kDirectory = 16,
    kArchive = 32
};

// The open data file of OPEN, APPEND and SAVE. Bytes go through unchanged.
class DataFile {
public:
    virtual ~DataFile() = default;

    // The next line without its line end (CR LF, LF or a lone CR); nothing when the file is
    // not open for reading or no character is left. A line longer than kTextLimit comes in
    // pieces of that length.
    virtual std::optional<std::string> ReadLine() = 0;
    // True when no further character can be read: at the end of a file open for reading,
    // always for a file open for writing or appending; nothing on a read error.
    virtual std::optional<bool> AtEnd() = 0;
    // Writes one whole line, its line end included, and hands it to the system at once;
    // false when the file is not open for writing or the line could not be written.
    virtual bool WriteLine(std::string_view line) = 0;
    // The size of the file in bytes, with everything written so far.
    virtual std::optional<std::int64_t> Length() = 0;
    // Releases the file; false when its last data could not be written. Further calls do
    // nothing and give true.
    virtual bool Close() = 0;
};

enum class DataFileMode { Reading, Appending, Writing };

// What tells, without reading a file, that its content is what it was: the file (device and
// inode), its size and the times of its last change and of its last status change, in
// nanoseconds.
struct FileStamp {
    std::uint64_t Device = 0, Inode = 0, Size = 0;
    std::int64_t Modified = 0, Changed = 0;
    bool operator==(const FileStamp&) const = default;
};

class System {
public:
    virtual ~System() = default;

    // --- Programs, windows, keystrokes ----------------------------------------------------
    // Starts a program without waiting; returns its process id, nothing when it cannot start.
    virtual std::optional<std::int64_t> StartProgram(std::string_view commandLine,
                                                     int windowStyle) = 0;
    virtual bool ActivateWindowByTitle(std::string_view title, bool wait) = 0;
    virtual bool ActivateWindowByProcess(std::int64_t pid, bool wait) = 0;
    // Sends keystrokes in the language's keystroke notation to the focused window.
    virtual bool SendKeys(std::string_view keys, bool wait) = 0;

    // --- Files ---------------------------------------------------------------------------
    // The whole content of a regular file, byte for byte; nothing when it cannot be read, is
    // no regular file (a device, a FIFO, a folder) or is longer than kTextLimit.
    virtual std::optional<std::string> ReadWholeFile(std::string_view path) = 0;
    // Creates or empties the file and writes content; false on failure.
    virtual bool WriteWholeFile(std::string_view path, std::string_view content) = 0;
    // Opens the data file: for reading (it must exist and be a regular file), appending or
    // writing (created or emptied); nothing on failure. Opening never waits (a FIFO without a
    // reader fails).
    virtual std::unique_ptr<DataFile> OpenDataFile(std::string_view path, DataFileMode mode) = 0;
    virtual bool FileExists(std::string_view path) = 0;
    // The stamp of a regular file last changed long enough ago that any later change gives it
    // another stamp (a file system keeps times coarser than writes follow one another);
    // nothing for a file changed just now, one that is no regular file, or when the system
    // cannot tell.
    virtual std::optional<FileStamp> SettledStamp(std::string_view) { return std::nullopt; }
    // The folder that holds the program's executable, without a trailing "/".
    virtual std::string ProgramDirectory() = 0;
    // The current working directory, without a trailing "/".
    virtual std::string CurrentDirectory() = 0;
    // Folders of shared modules, searched by MODUL after the program's and the script's
    // folders: the user's own first, then the system's, each without a trailing "/".
    virtual std::vector<std::string> ModuleFolders() = 0;

    virtual bool MakeDirectory(std::string_view path) = 0;
    virtual bool RemoveDirectory(std::string_view path) = 0;
    // Entries matching a pattern whose last component may hold "*" and "?", filtered by the
    // attribute mask of *DIR; nothing when the folder cannot be searched.
    virtual std::optional<std::vector<std::string>> ListDirectory(std::string_view pattern,
                                                                  int attributes) = 0;
    // Renames; fails (and overwrites nothing) when the new path exists.
    virtual bool Rename(std::string_view from, std::string_view to) = 0;
    // Copies, overwriting an existing destination.
    virtual bool CopyFile(std::string_view from, std::string_view to) = 0;
    // Deletes every file matching the pattern; true when at least one was deleted. When the
    // open data file `open` matches, nothing is deleted and the result is false.
    virtual bool DeleteFiles(std::string_view pattern, const DataFile* open) = 0;
    virtual std::optional<int> GetAttributes(std::string_view path) = 0;
    virtual bool SetAttributes(std::string_view path, int attributes) = 0;
    // The last change of a file as "short date, blank, long time" of the locale.
    virtual std::optional<std::string> FileDateTime(std::string_view path) = 0;
    virtual std::optional<std::int64_t> FileLength(std::string_view path) = 0;

    // --- Clock and random numbers --------------------------------------------------------
    // The locale's short date and long time of now ("DD.MM.YYYY", "HH:MM:SS" in C/POSIX).
    virtual std::string CurrentDate() = 0;
    virtual std::string CurrentTime() = 0;
    // A uniform draw in [0, 1).
    virtual double Random() = 0;

    // --- Settings ------------------------------------------------------------------------
    virtual bool SaveSetting(std::string_view app, std::string_view section, std::string_view key,
                             std::string_view value) = 0;
    virtual std::optional<std::string> GetSetting(std::string_view app, std::string_view section,
                                                  std::string_view key,
                                                  std::string_view defaultValue) = 0;
    // An empty key deletes the whole section.
    virtual bool DeleteSetting(std::string_view app, std::string_view section,
                               std::string_view key) = 0;
    // The default key of the cipher built-ins, from the interpreter's own configuration.
    virtual std::string CipherDefaultKey() = 0;
};

}  // namespace platform
