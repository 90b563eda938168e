// SPDX-License-Identifier: Apache-2.0
#include "console/TerminalSession.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>

#include "check/Checker.h"
#include "console/Completion.h"
#include "console/LineEditor.h"
#include "console/StopAwareRead.h"
#include "runner/Session.h"
#include "runner/Source.h"
#include "text/CodePage.h"

#ifndef ORSEL_VERSION
#define ORSEL_VERSION "0.0"
#endif

namespace console {
namespace {

// One line of an 80-column terminal.
constexpr const char* kBanner =
    "Orsel " ORSEL_VERSION ": Ctrl+D ends, Ctrl+C stops a running line. Help: orsel-run --help\n";

// The prompt says what the next typed line will do, as the window's title does; the hint is
// shown once when the session comes into that state.
struct StateText {
    runner::ConsoleState state;
    const char* prompt;
    const char* hint;
};
constexpr StateText kStateTexts[] = {
    {runner::ConsoleState::Ready, "> ", ""},
    {runner::ConsoleState::Replaying, "...> ",
     "Replay pending: each typed line runs the next stored line of the program instead. "
     "Ctrl+C leaves it."},
    {runner::ConsoleState::ProgramClosed, "(finished) > ",
     "The program block is closed: typed lines are kept, not run. Ctrl+C leaves this."},
    {runner::ConsoleState::AwaitingLabel, "(to #%) > ",
     "A jump waits for its label: typed lines are kept, not run, until it. Ctrl+C leaves this."},
    {runner::ConsoleState::Skipping, "(skipped) > ",
     "In a block that skips its statements (a false IF or an ended loop): typed lines are "
     "kept until its \".\". Ctrl+C leaves it."},
};

const StateText& TextOf(runner::ConsoleState state) {
    for (const StateText& t : kStateTexts)
        if (t.state == state) return t;
    return kStateTexts[0];
}

std::string PromptOf(const state::Interpreter& in, const StateText& t) {
    std::string prompt = t.prompt;
    if (const auto mark = prompt.find('%'); mark != std::string::npos)
        prompt.replace(mark, 1, text::Cp1251ToUtf8(in.PendingLabel));
    return prompt;
}

// A checker warning of typed line `number`, as --check shows a file's, and the line as it
// should be written below it.
std::string WarningReport(int number, const check::Warning& w) {
    std::string report = "-:" + std::to_string(number) + ":" + std::to_string(w.Column) +
                         ": warning: " + w.Message + "\n";
    if (!w.Fix.empty()) report += "    " + w.Fix + "\n";
    return report;
}

}  // namespace

bool IsStatementKeptUnrun(const state::Interpreter& in, std::string_view line) {
    if (runner::StateOf(in) != runner::ConsoleState::ProgramClosed) return false;
    std::string_view s = line;
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    if (s.empty() || s.substr(0, 2) == "! " || s.front() == ':' || s.front() == '#') return false;
    return !(s.front() == '.' && (s.size() == 1 || s[1] == ' ' || s[1] == '\t'));
}

void RunTypedSession(state::Interpreter& in, TerminalFrontEnd& host) {
    // Editing shows what is typed on standard error; where that is no terminal, lines are read
    // as they come.
    std::unique_ptr<LineEditor> editor;
    if (::isatty(STDERR_FILENO))
        editor =
            std::make_unique<LineEditor>(&TerminalFrontEnd::Interrupted, LineEditor::HistoryFile());
    host.UseLineEditor(editor.get());
    if (editor)
        editor->SetCompleter([&in](std::string_view before) {
            Completion words = CompleteWord(in, before);
            return LineEditor::Words{words.wordStart, std::move(words.candidates)};
        });
    std::fputs(kBanner, stderr);
    runner::ConsoleState shown = runner::ConsoleState::Ready;
    auto readLine = [&]() -> std::optional<std::string> {
        const runner::ConsoleState now = runner::StateOf(in);
        const StateText& text = TextOf(now);
        if (now != shown && *text.hint) std::fprintf(stderr, "%s\n", text.hint);
        shown = now;
        const std::string prompt = PromptOf(in, text);
        if (editor) return editor->ReadLine(prompt, true);
        std::fputs(prompt.c_str(), stderr);
        std::string line;
        if (!std::getline(std::cin, line)) {
            // Read on after a Ctrl+C; the end of input stays the end.
            std::cin.clear();
            if (!std::feof(stdin)) std::clearerr(stdin);
            return std::nullopt;
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return line;
    };
    check::TypedLineChecker checker;
    int number = 0;
    for (;;) {
        const auto line = readLine();
        if (!line) {
            if (!TerminalFrontEnd::Interrupted()) {  // Ctrl+D: the shell's prompt on a line of its
                                                     // own
                std::fputs("\n", stderr);
                break;
            }
            // Ctrl+C while typing: the line is dropped and a fresh prompt shown; a pending
            // replay, closed program or awaited label is left, as Esc leaves it in the window.
            std::fputs("\n", stderr);
            if (!TerminalFrontEnd::ForgetInterrupt()) break;
            if (runner::StateOf(in) != runner::ConsoleState::Ready) {
                runner::ReturnToTyping(in);
                std::fputs("Back to typing: lines run at once.\n", stderr);
                shown = runner::ConsoleState::Ready;
            }
            continue;
        }
        host.ResetErrorLimit();
        const std::string typed = runner::DecodeSource(in.Encoding, *line);
        ++number;
        // The traps of the line, before what it prints.
        for (const check::Warning& w : checker.Check(text::Cp1251ToUtf8(typed)))
            host.SayOnStandardError(WarningReport(number, w));
        runner::RunTypedLine(in, typed, {"-", number});
        if (host.OutputState() != StandardOutput::State::Writing) break;
        if (TerminalFrontEnd::Interrupted()) {
            runner::AbandonRun(in);
            if (!TerminalFrontEnd::ForgetInterrupt()) break;
        } else if (host.ErrorLimitReached()) {
            runner::AbandonRun(in);
            host.SayOnStandardError("orsel-run: the line stopped after " +
                                    std::to_string(host.ErrorLimit()) +
                                    " error lines (--max-errors)\n");
        }
        host.FlushOutput();
    }
    host.UseLineEditor(nullptr);
}

std::optional<std::string> ReadStandardInput() {
    std::string bytes;
    char block[65536];
    for (;;) {
        const ssize_t n =
            ReadUnlessStopped(STDIN_FILENO, block, sizeof block, &TerminalFrontEnd::Interrupted);
        if (n > 0) {
            bytes.append(block, static_cast<std::size_t>(n));
        } else if (n == 0) {
            return bytes;
        } else if (errno != EINTR || TerminalFrontEnd::Interrupted()) {
            return std::nullopt;
        }
    }
}

std::string WhyUnreadable(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::strerror(errno);
    if (S_ISDIR(st.st_mode)) return "it is a folder";
    if (!S_ISREG(st.st_mode)) return "it is not a regular file";
    if (static_cast<std::uint64_t>(st.st_size) > state::kTextLimit)
        return "it is too long: a script holds at most 64 MiB (" +
               std::to_string(state::kTextLimit) + " bytes)";
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::strerror(errno);
    ::close(fd);
    return "it cannot be read";
}

}  // namespace console
