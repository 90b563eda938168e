// SPDX-License-Identifier: Apache-2.0
// Reading lines from a terminal with editing and history (libedit): the cursor keys, Ctrl+A,
// Ctrl+E, Ctrl+R and the rest of a shell's line editing, and the lines typed before, kept from
// one session to the next in the history file.
#pragma once

#include <termios.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct editline;
struct history;

namespace console {

class LineEditor {
public:
    // Edits on the terminal of standard input; `interrupted` tells a Ctrl+C (whose handler
    // has run) from other breaks of reading. History is kept in `historyFile` (UTF-8 path;
    // empty: none).
    LineEditor(std::function<bool()> interrupted, std::string historyFile);
    ~LineEditor();
    LineEditor(const LineEditor&) = delete;
    LineEditor& operator=(const LineEditor&) = delete;

    // Shows the prompt and reads one line (UTF-8, without its line end); nothing at the end of
    // input or when Ctrl+C was pressed (`interrupted` then says so). A line read with
    // `remember` goes into the history.
    std::optional<std::string> ReadLine(const std::string& prompt, bool remember);

    // What Tab completes: for the line up to the cursor (UTF-8), where the word to complete
    // begins (bytes) and the whole words it may become. Without one, Tab does nothing.
    struct Words {
        std::size_t start = 0;
        std::vector<std::string> candidates;
    };
    using Completer = std::function<Words(std::string_view beforeCursor)>;
    void SetCompleter(Completer completer) { completer_ = std::move(completer); }

    // The history file: $XDG_STATE_HOME/orsel/history, by default ~/.local/state/orsel/history;
    // empty when the user has no home. Its folder is created (private to the user) when needed.
    static std::string HistoryFile();

private:
    static char* Prompt(editline* el);
    static int ReadCharacter(editline* el, wchar_t* out);
    static unsigned char Complete(editline* el, int key);

    // The terminal's mode while editing (taken at the first character read), kept while a line
    // runs, and the mode it had before, put back at the end.
    std::optional<termios> editing_;
    std::optional<termios> before_;
    std::function<bool()> interrupted_;
    Completer completer_;
    std::string historyFile_;
    std::string prompt_;
    editline* el_;
    history* history_;
};

}  // namespace console
