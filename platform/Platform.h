// The operating-system facilities the interpreter uses, behind one interface. Every text that
// crosses it is code page 1251, as inside the interpreter; an implementation converts to UTF-8
// where it talks to the system (file names, dialogs, the terminal). Paths may use "\" as well
// as "/": implementations take "\" as "/".
//
// PosixPlatform (platform/PosixPlatform.h) implements everything for Linux; front ends derive
// from it to replace output and dialogs (the window, the headless runner, the test double).
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Where a line came from, for error reports: a file name (UTF-8, as the user gave it) or "-e",
// and a 1-based line number; an empty file means "unknown".
struct Origin {
    std::string File;
    int Line = 0;
};

// The message-box style codes and button numbers scripts rely on.
enum class Buttons {
    Ok = 0,
    OkCancel = 1,
    AbortRetryIgnore = 2,
    YesNoCancel = 3,
    YesNo = 4,
    RetryCancel = 5
};
enum Button { kOk = 1, kCancel = 2, kAbort = 3, kRetry = 4, kIgnore = 5, kYes = 6, kNo = 7 };

// The first button of the button set a message-box style names: what a box answered without a
// user gives.
constexpr int FirstButton(int style) {
    switch (style & 7) {
        case 2:
            return kAbort;
        case 3:
        case 4:
            return kYes;
        case 5:
            return kRetry;
        default:
            return kOk;
    }
}

// A file-system entry as *DIR and ATTR see it.
struct DirEntry {
    std::string Name;  // without its directory
    int Attributes = 0;
};

// Attribute bits of ATTR, +ATTR and *DIR.
enum Attribute {
    kReadOnly = 1,
    kHidden = 2,
    kSystem = 4,
    kVolume = 8,
    kDirectory = 16,
    kArchive = 32
};

class Platform {
public:
    virtual ~Platform() = default;

    // --- Output --------------------------------------------------------------------------
    // Appends one rendered line to the output (the window's output box, standard output).
    virtual void Print(std::string_view line) = 0;
    // An error line that was printed, with the place it arose; a terminal front end shows it
    // on standard error. The default does nothing.
    virtual void ReportError(const Origin& where, std::string_view message);
    // True once the user asked to stop a running script (Ctrl+C, Esc, closing the window).
    virtual bool StopRequested() { return false; }

    // --- Dialogs -------------------------------------------------------------------------
    // A modal message box; returns the number of the button pressed (1 OK ... 7 No), or
    // nothing when the box could not be shown.
    virtual std::optional<int> MessageBox(std::string_view prompt, std::string_view title,
                                          int style) = 0;
    // A modal input box; returns the edited text, the empty text on Cancel, nothing on failure.
    virtual std::optional<std::string> InputBox(std::string_view prompt, std::string_view title,
                                                std::string_view defaultAnswer) = 0;

    // --- Programs, windows, keystrokes ----------------------------------------------------
    // Starts a program without waiting; returns its process id, nothing when it cannot start.
    virtual std::optional<std::int64_t> StartProgram(std::string_view commandLine,
                                                     int windowStyle) = 0;
    virtual bool ActivateWindowByTitle(std::string_view title, bool wait) = 0;
    virtual bool ActivateWindowByProcess(std::int64_t pid, bool wait) = 0;
    // Sends keystrokes in the language's keystroke notation to the focused window.
    virtual bool SendKeys(std::string_view keys, bool wait) = 0;

    // --- Files ---------------------------------------------------------------------------
    // The whole content of a file, byte for byte; nothing when it cannot be read.
    virtual std::optional<std::string> ReadWholeFile(std::string_view path) = 0;
    // Creates or empties the file and writes content; false on failure.
    virtual bool WriteWholeFile(std::string_view path, std::string_view content) = 0;
    // Opens a file with an fopen mode ("rb", "ab", "wb"); nullptr on failure. The caller owns
    // and closes the stream.
    virtual std::FILE* OpenFile(std::string_view path, const char* mode) = 0;
    virtual bool FileExists(std::string_view path) = 0;
    // The folder that holds the program's executable, without a trailing "/".
    virtual std::string ProgramDirectory() = 0;
    // The current working directory, without a trailing "/".
    virtual std::string CurrentDirectory() = 0;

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
    // Deletes every file matching the pattern; true when at least one was deleted.
    virtual bool DeleteFiles(std::string_view pattern) = 0;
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

inline void Platform::ReportError(const Origin&, std::string_view) {}

}  // namespace platform
