// The front end of the headless runner: output to standard output in UTF-8, error places to
// standard error, dialogs answered from a queue, the terminal or their defaults, and Ctrl+C,
// SIGTERM and SIGHUP as the stop request.
#pragma once

#include <deque>
#include <string>

#include "state/FrontEnd.h"

namespace console {

class TerminalFrontEnd : public state::FrontEnd {
public:
    TerminalFrontEnd();

    // Answers for MSG (a button number) and IN (the text typed; empty is Cancel), in order.
    void QueueAnswer(std::string answerCp1251) { answers_.push_back(std::move(answerCp1251)); }

    void Print(std::string_view line) override;
    void ReportError(const state::Origin& where, std::string_view message) override;
    bool StopRequested() override;
    std::optional<int> MessageBox(std::string_view prompt, std::string_view title,
                                  int style) override;
    std::optional<std::string> InputBox(std::string_view prompt, std::string_view title,
                                        std::string_view defaultAnswer) override;

    // Installs the handler of Ctrl+C (SIGINT), SIGTERM and SIGHUP that StopRequested reports,
    // and ignores SIGXFSZ, so that a write past the file size limit merely fails.
    static void CatchInterrupt();
    // The signal that asked for the stop; 0 when none did.
    static int StopSignal();

private:
    std::deque<std::string> answers_;
    bool interactive_;
};

}  // namespace console
