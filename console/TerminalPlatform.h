// The platform of the headless runner: output to standard output in UTF-8, error places to
// standard error, dialogs answered from a queue, the terminal or their defaults, and Ctrl+C as
// the stop request.
#pragma once

#include <deque>
#include <string>

#include "platform/PosixPlatform.h"

namespace console {

class TerminalPlatform : public platform::PosixPlatform {
public:
    TerminalPlatform();

    // Answers for MSG (a button number) and IN (the text typed; empty is Cancel), in order.
    void QueueAnswer(std::string answerCp1251) { answers_.push_back(std::move(answerCp1251)); }

    void Print(std::string_view line) override;
    void ReportError(const platform::Origin& where, std::string_view message) override;
    bool StopRequested() override;
    std::optional<int> MessageBox(std::string_view prompt, std::string_view title,
                                  int style) override;
    std::optional<std::string> InputBox(std::string_view prompt, std::string_view title,
                                        std::string_view defaultAnswer) override;

    // Installs the Ctrl+C handler that StopRequested reports.
    static void CatchInterrupt();

private:
    std::deque<std::string> answers_;
    bool interactive_;
};

}  // namespace console
