// SPDX-License-Identifier: Apache-2.0
// The window and the interpreter behind it: typed lines, script files and the variable lists
// go from Form1's events to the same runner as orsel-run.
#pragma once

#include <QString>
#include <functional>

#include "check/Checker.h"
#include "console/MainWindow.h"
#include "console/WindowFrontEnd.h"
#include "console/WindowSettings.h"
#include "console/WindowTexts.h"
#include "platform/posix/PosixSystem.h"
#include "runner/Session.h"
#include "state/Interpreter.h"

namespace console {

// The filter of the file dialog: the language's script files and plain text files.
inline constexpr const char* kScriptFilter = "Файлы языка Orsel (*.osl);;Текстовые файлы (*.txt)";

class WindowSession {
public:
    explicit WindowSession(state::Configuration config = {});

    MainWindow& Window() { return form_; }
    state::Interpreter& Interpreter() { return in_; }

    // Asks for the script that "File" runs; an empty path is a cancelled dialog. The file
    // dialog by default.
    std::function<QString()> ChooseScript;
    // The file dialog: the language's files and text files, its columns (name, size, type,
    // date) as wide as what they show. The desktop's own dialog, where there is one, lays
    // itself out. Empty when cancelled.
    static QString AskForScript(QWidget* parent);

    // Runs a script file (a UTF-8 path) as "File" does, final drain included, and refreshes
    // the lists. An unreadable file runs nothing.
    runner::ScriptOutcome RunFile(const QString& path);

    // Where one-time notices of the system go (UTF-8, any thread): into the output box.
    std::function<void(std::string_view)> Notices() { return host_.NoticeSink(); }

private:
    // Holds the thread for the interpreter: the window's input is off, the window still
    // painted, and a stop request honoured.
    class RunScope;

    void RunTyped(const QString& line);
    void ChooseAndRunFile();
    // Esc in the input box: leaves what keeps typed lines from running.
    void ReturnToTyping();
    // The checker's warnings into the output, each with where it points (`where` gives the
    // text for a line number).
    void ShowWarnings(const std::vector<check::Warning>& warnings,
                      const std::function<QString(int line)>& where);
    // Where an error line came from, as the output box notes it.
    QString OriginText(const state::Origin& origin) const;
    void ResetVariables();
    // Fills the missing type codes, then shows the lists.
    void RefreshLists();
    void ShowLists();
    // Tells the user what the next typed line will do (or that a run is going on).
    void ShowState(bool running);

    WindowSettings settings_;
    WindowTexts texts_;
    platform::PosixSystem system_;
    WindowFrontEnd host_;
    state::Interpreter in_;
    MainWindow form_;
    check::TypedLineChecker typedChecker_;
    int typedLines_ = 0;
};

}  // namespace console
