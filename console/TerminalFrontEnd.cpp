// SPDX-License-Identifier: Apache-2.0
#include "console/TerminalFrontEnd.h"

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "console/ButtonAnswer.h"
#include "console/ErrorReport.h"
#include "console/LineEditor.h"
#include "text/CodePage.h"
#include "text/Literals.h"

namespace console {
namespace {

// The signal that asked the run to stop; 0 while none did.
volatile std::sig_atomic_t stopSignal = 0;

void OnStopSignal(int signal) {
    if (stopSignal == 0) stopSignal = signal;
}

std::string ShownTitle(std::string_view title) {
    return title.empty() ? "Orsel" : text::Cp1251ToUtf8(title);
}

bool SameTerminal(int a, int b) {
    struct stat first {
    }, second{};
    return ::isatty(a) && ::isatty(b) && ::fstat(a, &first) == 0 && ::fstat(b, &second) == 0 &&
           first.st_rdev == second.st_rdev;
}

void ToStandardError(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

}  // namespace

TerminalFrontEnd::TerminalFrontEnd()
    : output_(STDOUT_FILENO),
      interactive_(::isatty(STDIN_FILENO) != 0),
      sameTerminal_(SameTerminal(STDOUT_FILENO, STDERR_FILENO)),
      foldReports_(::isatty(STDERR_FILENO) != 0) {}

void TerminalFrontEnd::CatchInterrupt() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocked read of standard input returns
    // Ctrl+C, kill or timeout, a closed terminal: each stops the run the same way, so that the
    // output is flushed and the data file closed before the program ends.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
    // Past a file size limit a write fails (and WRITE gives 0) instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
}

int TerminalFrontEnd::StopSignal() {
    return stopSignal;
}

bool TerminalFrontEnd::Interrupted() {
    return stopSignal != 0;
}

bool TerminalFrontEnd::ForgetInterrupt() {
    if (stopSignal == SIGINT) stopSignal = 0;
    return stopSignal == 0;
}

void TerminalFrontEnd::Print(std::string_view line) {
    // A dialog stopped by Ctrl+C answers as Enter would; what the line still makes of that
    // answer (the button's number) is no output of the user's. The stop line comes through.
    if (dialogStopped_) {
        if (Interrupted() && !text::IsErrorResult(line)) return;
        dialogStopped_ = Interrupted();
    }
    // Other output between two error reports makes them no repeat of each other.
    if (!lastReport_.empty() && !text::IsErrorResult(line)) {
        output_.Flush();
        EndRepeats();
    }
    std::string out = text::Cp1251ToUtf8(line);
    for (std::size_t p = out.find("\r\n"); p != std::string::npos; p = out.find("\r\n", p))
        out.erase(p, 1);
    out += '\n';
    output_.Write(out);
    SayWhenOutputFailed();
}

void TerminalFrontEnd::ReportError(const state::Origin& where, std::string_view message) {
    ReportErrorIn(where, message, {});
}

void TerminalFrontEnd::ReportErrorIn(const state::Origin& where, std::string_view message,
                                     const state::ErrorContext& context) {
    // A run stopped because nobody reads its output any more ends quietly.
    if (output_.Broken()) return;
    // The stop line of a run that Ctrl+C or the error limit stopped is no error of the
    // script's.
    if (!Interrupted() && !ErrorLimitReached()) {
        ++errors_;
        ++errorsTowardLimit_;
    }
    output_.Flush();
    ShowReport(message, FormatErrorReport(where, message, context, sameTerminal_));
}

void TerminalFrontEnd::ShowReport(std::string_view message, const std::string& report) {
    // The report may leave out the message (shown on standard output already): two reports
    // are the same when their messages are too.
    std::string key = std::string(message) + '\n' + report;
    if (foldReports_ && key == lastReport_) {
        ++repeats_;
        return;
    }
    EndRepeats();
    ToStandardError(report);
    lastReport_ = std::move(key);
}

void TerminalFrontEnd::EndRepeats() {
    if (repeats_ > 0)
        ToStandardError("    … the same error " + std::to_string(repeats_) + " more time" +
                        (repeats_ == 1 ? "" : "s") + "\n");
    repeats_ = 0;
    lastReport_.clear();
}

void TerminalFrontEnd::SayOnStandardError(const std::string& text) {
    FlushOutput();
    ToStandardError(text);
}

void TerminalFrontEnd::SayWhenOutputFailed() {
    if (output_.state() != StandardOutput::State::Failed || failureSaid_) return;
    failureSaid_ = true;
    ToStandardError(std::string("orsel-run: cannot write standard output: ") +
                    std::strerror(output_.error()) + "\n");
}

void TerminalFrontEnd::FlushOutput() {
    output_.Flush();
    SayWhenOutputFailed();
    EndRepeats();
}

bool TerminalFrontEnd::StopRequested() {
    return stopSignal != 0 || output_.Broken() || ErrorLimitReached();
}

std::optional<std::string> TerminalFrontEnd::AskTerminal(const std::string& prompt) {
    FlushOutput();
    if (editor_) {
        auto answer = editor_->ReadLine(prompt, false);
        // After Ctrl+D or Ctrl+C the cursor is still on the prompt: what follows goes below it.
        if (!answer) ToStandardError("\n");
        return answer;
    }
    ToStandardError(prompt);
    std::string answer;
    if (!std::getline(std::cin, answer)) return std::nullopt;
    if (!answer.empty() && answer.back() == '\r') answer.pop_back();
    return answer;
}

std::optional<int> TerminalFrontEnd::MessageBox(std::string_view prompt, std::string_view title,
                                                int style) {
    const std::string choices = ButtonChoices(style);
    while (!answers_.empty()) {
        const std::string answer = text::Cp1251ToUtf8(answers_.front());
        answers_.pop_front();
        if (const auto button = ParseButtonAnswer(answer, style)) return *button;
        ToStandardError("orsel-run: --answer '" + answer + "' is no button of this box (" +
                        choices + "); taking the next answer\n");
    }
    const int byDefault = DefaultButton(style);
    if (!interactive_) return byDefault;
    ToStandardError("[" + ShownTitle(title) + "] " + text::Cp1251ToUtf8(prompt) + "\n");
    const std::string ask =
        "(" + choices + "; Enter: " + std::string(ButtonName(byDefault)) + ") > ";
    for (;;) {
        const auto answer = AskTerminal(ask);
        if (Interrupted()) dialogStopped_ = true;
        if (!answer || Interrupted()) return byDefault;
        if (answer->find_first_not_of(" \t") == std::string::npos) return byDefault;
        if (const auto button = ParseButtonAnswer(*answer, style)) return *button;
        ToStandardError(
            "Answer with a button of this box: its number, its name or the first "
            "letter of its name.\n");
    }
}

std::optional<std::string> TerminalFrontEnd::InputBox(std::string_view prompt,
                                                      std::string_view title,
                                                      std::string_view defaultAnswer) {
    if (!answers_.empty()) {
        std::string answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    if (!interactive_) return std::string(defaultAnswer);
    const auto answer = AskTerminal("[" + ShownTitle(title) + "] " + text::Cp1251ToUtf8(prompt) +
                                    " [" + text::Cp1251ToUtf8(defaultAnswer) + "] > ");
    if (Interrupted()) {
        dialogStopped_ = true;
        return std::string();  // Cancel
    }
    if (!answer || answer->empty()) return std::string(defaultAnswer);
    return text::Utf8ToCp1251(*answer);
}

}  // namespace console
