// SPDX-License-Identifier: Apache-2.0
#include "console/LineEditor.h"

#include <fcntl.h>
#include <histedit.h>
#include <langinfo.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "console/Completion.h"
#include "console/StopAwareRead.h"

namespace console {
namespace {

constexpr int kHistoryLines = 1000;

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return {};
}

// Creates the missing folders of an absolute path, each private to the user.
bool MakeFolders(const std::string& path) {
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string prefix = path.substr(0, slash);
        if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
    }
    return true;
}

// Line editing decodes the terminal's bytes by the locale's character type: UTF-8, as the
// runner writes, even where the environment names no locale.
void UseUtf8CharacterType() {
    if (std::setlocale(LC_CTYPE, "") && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return;
    if (!std::setlocale(LC_CTYPE, "C.UTF-8")) std::setlocale(LC_CTYPE, "C");
}

}  // namespace

std::string LineEditor::HistoryFile() {
    std::string folder;
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && state[0] == '/')
        folder = std::string(state) + "/orsel";
    else if (const std::string home = HomeFolder(); !home.empty())
        folder = home + "/.local/state/orsel";
    return folder.empty() ? folder : folder + "/history";
}

LineEditor::LineEditor(std::function<bool()> interrupted, std::string historyFile)
    : interrupted_(std::move(interrupted)), historyFile_(std::move(historyFile)) {
    UseUtf8CharacterType();
    if (termios mode{}; ::tcgetattr(STDIN_FILENO, &mode) == 0) before_ = mode;
    el_ = el_init("orsel-run", stdin, stderr, stderr);
    history_ = ::history_init();
    HistEvent event;
    ::history(history_, &event, H_SETSIZE, kHistoryLines);
    ::history(history_, &event, H_SETUNIQUE, 1);
    if (!historyFile_.empty()) ::history(history_, &event, H_LOAD, historyFile_.c_str());
    el_set(el_, EL_EDITOR, "emacs");
    // The terminal is put back as it was when a signal comes (Ctrl+C, Ctrl+Z, a resize).
    el_set(el_, EL_SIGNAL, 1);
    el_set(el_, EL_CLIENTDATA, this);
    el_set(el_, EL_PROMPT, &LineEditor::Prompt);
    el_set(el_, EL_GETCFN, &LineEditor::ReadCharacter);
    el_set(el_, EL_HIST, ::history, history_);
    // Ctrl+R searches back through the lines typed before, as in a shell.
    el_set(el_, EL_BIND, "^R", "em-inc-search-prev", nullptr);
    // The wide form: the narrow one copies the name and help into strings el_end never frees.
    el_wset(el_, EL_ADDFN, L"orsel-complete", L"complete a keyword, variable or label",
            &LineEditor::Complete);
    el_set(el_, EL_BIND, "^I", "orsel-complete", nullptr);
    el_source(el_, nullptr);  // the user's ~/.editrc (or $EDITRC), which may bind otherwise
}

LineEditor::~LineEditor() {
    ::history_end(history_);
    el_end(el_);
    if (before_) ::tcsetattr(STDIN_FILENO, TCSANOW, &*before_);
}

char* LineEditor::Prompt(editline* el) {
    LineEditor* self = nullptr;
    el_get(el, EL_CLIENTDATA, &self);
    return self->prompt_.data();
}

// One character from the terminal. A Ctrl+C ends the reading (-1), also one pressed while the
// last key was still being shown; any other interrupted read is taken up again.
int LineEditor::ReadCharacter(editline* el, wchar_t* out) {
    LineEditor* self = nullptr;
    el_get(el, EL_CLIENTDATA, &self);
    if (!self->editing_) {
        if (termios mode{}; ::tcgetattr(STDIN_FILENO, &mode) == 0) self->editing_ = mode;
    }
    std::mbstate_t state{};
    for (;;) {
        char byte = 0;
        const ssize_t n = ReadUnlessStopped(STDIN_FILENO, &byte, 1, self->interrupted_);
        if (n == 0) return 0;
        if (n < 0) {
            if (errno == EINTR && !self->interrupted_()) continue;
            return -1;
        }
        wchar_t character = 0;
        const std::size_t used = std::mbrtowc(&character, &byte, 1, &state);
        if (used == static_cast<std::size_t>(-2)) continue;  // more bytes to come
        if (used == static_cast<std::size_t>(-1)) {
            state = {};
            character = L'?';
        }
        *out = character;
        return 1;
    }
}

// Tab: one candidate replaces the word; several replace it with what they all begin with, and
// when that adds nothing they are listed below the line.
unsigned char LineEditor::Complete(editline* el, int) {
    LineEditor* self = nullptr;
    el_get(el, EL_CLIENTDATA, &self);
    if (!self->completer_) return CC_NORM;
    const LineInfo* line = el_line(el);
    const std::string_view before(line->buffer,
                                  static_cast<std::size_t>(line->cursor - line->buffer));
    const Words words = self->completer_(before);
    if (words.candidates.empty() || words.start > before.size()) return CC_REFRESH_BEEP;
    const std::string_view word = before.substr(words.start);
    const std::string replacement =
        words.candidates.size() == 1 ? words.candidates.front() : CommonPrefix(words.candidates);
    if (replacement.size() >= word.size() && replacement != word) {
        int characters = 0;
        for (const unsigned char c : word)
            if ((c & 0xC0) != 0x80) ++characters;
        if (characters > 0) el_deletestr(el, characters);
        el_insertstr(el, replacement.c_str());
        return CC_REFRESH;
    }
    if (words.candidates.size() == 1) return CC_REFRESH_BEEP;
    std::string list = "\n";
    for (const std::string& candidate : words.candidates) list += candidate + "  ";
    list += "\n";
    std::fputs(list.c_str(), stderr);
    return CC_REDISPLAY;
}

std::optional<std::string> LineEditor::ReadLine(const std::string& prompt, bool remember) {
    prompt_ = prompt;
    int count = 0;
    const char* line = el_gets(el_, &count);
    // libedit puts the terminal back into line mode when it returns; there, keys typed ahead
    // while the line runs would be echoed by the terminal and a Ctrl+D among them would reach
    // the next prompt as a NUL. So the terminal stays in the editing mode (Ctrl+C still stops
    // the line) until the end.
    if (editing_) ::tcsetattr(STDIN_FILENO, TCSANOW, &*editing_);
    if (!line || count <= 0) return std::nullopt;
    std::string read(line, static_cast<std::size_t>(count));
    while (!read.empty() && (read.back() == '\n' || read.back() == '\r')) read.pop_back();
    if (remember && !read.empty()) {
        HistEvent event;
        ::history(history_, &event, H_ENTER, read.c_str());
        if (!historyFile_.empty()) {
            const auto slash = historyFile_.rfind('/');
            // The file is the user's alone: it holds what was typed.
            if (MakeFolders(historyFile_.substr(0, slash))) {
                const int fd = ::open(historyFile_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
                if (fd >= 0) ::close(fd);
                ::history(history_, &event, H_SAVE, historyFile_.c_str());
            }
        }
    }
    return read;
}

}  // namespace console
