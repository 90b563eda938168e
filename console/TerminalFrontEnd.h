// SPDX-License-Identifier: Apache-2.0
// The front end of the headless runner: output to standard output in UTF-8, error reports to
// standard error, dialogs answered from a queue, the terminal or their defaults, and Ctrl+C,
// SIGTERM and SIGHUP as the stop request. Output that cannot be written stops the run too.
#pragma once

#include <deque>
#include <string>

#include "console/TerminalOutput.h"
#include "state/FrontEnd.h"

namespace console {

class LineEditor;

class TerminalFrontEnd : public state::FrontEnd {
public:
    TerminalFrontEnd();

    // Answers for MSG (a button, see ButtonAnswer.h) and IN (the text typed; empty is
    // Cancel), in order.
    void QueueAnswer(std::string answerCp1251) { answers_.push_back(std::move(answerCp1251)); }
    // Whether dialogs may ask at the terminal: standard input is a terminal (the default) and
    // no script is read from it.
    void SetInteractive(bool interactive) { interactive_ = interactive; }
    // Dialogs read their answers through the line editor of the interactive session.
    void UseLineEditor(LineEditor* editor) { editor_ = editor; }
    // After `limit` error lines the run is asked to stop (0: no limit); see ErrorLimitReached.
    void SetErrorLimit(int limit) { errorLimit_ = limit; }
    // Whether the error lines reported since the last ResetErrorLimit reached the limit.
    bool ErrorLimitReached() const { return errorLimit_ > 0 && errorsTowardLimit_ >= errorLimit_; }
    // Counts toward the limit from zero again (the next typed line at a terminal).
    void ResetErrorLimit() { errorsTowardLimit_ = 0; }
    int ErrorLimit() const { return errorLimit_; }

    void Print(std::string_view line) override;
    void ReportError(const state::Origin& where, std::string_view message) override;
    void ReportErrorIn(const state::Origin& where, std::string_view message,
                       const state::ErrorContext& context) override;
    bool StopRequested() override;
    std::optional<int> MessageBox(std::string_view prompt, std::string_view title,
                                  int style) override;
    std::optional<std::string> InputBox(std::string_view prompt, std::string_view title,
                                        std::string_view defaultAnswer) override;

    // Error lines reported so far, the stop line of an interrupted run not counted.
    int ErrorsReported() const { return errors_; }
    // Hands the output to the system; says once on standard error when it cannot be written.
    // Ends a run of folded error reports (below) with its count.
    void FlushOutput();
    // Writes UTF-8 text to standard error, after what standard output holds.
    void SayOnStandardError(const std::string& text);
    StandardOutput::State OutputState() const { return output_.state(); }

    // Installs the handler of Ctrl+C (SIGINT), SIGTERM and SIGHUP that StopRequested reports,
    // and ignores SIGXFSZ, so that a write past the file size limit merely fails.
    static void CatchInterrupt();
    // Whether one of those signals came (and was not forgotten since).
    static bool Interrupted();
    // The signal that asked for the stop; 0 when none did.
    static int StopSignal();
    // Forgets a Ctrl+C that has been dealt with, so that an interactive session goes on.
    // SIGTERM and SIGHUP are kept: false when such a signal still asks the session to end.
    static bool ForgetInterrupt();

private:
    // Says once that standard output cannot be written, when it cannot.
    void SayWhenOutputFailed();
    // One line typed at the terminal for a dialog; nothing at the end of input.
    std::optional<std::string> AskTerminal(const std::string& prompt);
    // On a terminal, a report the same as the one before is not shown again but counted; the
    // count is shown when another report comes or the output is flushed.
    void ShowReport(std::string_view message, const std::string& report);
    void EndRepeats();

    std::deque<std::string> answers_;
    StandardOutput output_;
    LineEditor* editor_ = nullptr;
    bool interactive_;
    bool sameTerminal_;  // standard output and standard error are the same terminal
    bool failureSaid_ = false;
    bool foldReports_;            // standard error is a terminal
    bool dialogStopped_ = false;  // Ctrl+C came at a dialog of the line that runs
    int errors_ = 0;
    int errorLimit_ = 0;
    int errorsTowardLimit_ = 0;
    std::string lastReport_;  // message and report
    long repeats_ = 0;        // reports the same as lastReport_ not shown
};

}  // namespace console
