// SPDX-License-Identifier: Apache-2.0
// Standard output of the terminal runner: buffered, written with write(2), and honest about
// failure. A reader that quits early (`orsel-run x.osl | head -1`) and output that cannot be
// written (a full disk) are told apart, so that the first can end the run quietly, as the
// standard tools do, and the second be reported.
#pragma once

#include <string>
#include <string_view>

namespace console {

class StandardOutput {
public:
    enum class State { Writing, ReaderGone, Failed };

    explicit StandardOutput(int fd);

    // Appends bytes. A terminal gets every line at once; anything else in blocks.
    void Write(std::string_view bytes);
    // Hands everything buffered to the system; false when the output is broken.
    bool Flush();

    State state() const { return state_; }
    bool Broken() const { return state_ != State::Writing; }
    // The error of a failed output (errno).
    int error() const { return error_; }
    bool IsTerminal() const { return terminal_; }

    // SIGPIPE no longer ends the program: a write to a pipe without reader fails with EPIPE
    // instead, so that the run can stop and close its data file first. A caught signal is
    // reset to its default in programs started later, which an ignored one would not be.
    static void CatchBrokenPipe();
    // Ends the program by SIGPIPE, as a shell expects of a writer whose reader has gone.
    [[noreturn]] static void EndByBrokenPipe();

private:
    int fd_;
    bool terminal_;
    State state_ = State::Writing;
    int error_ = 0;
    std::string buffer_;
};

}  // namespace console
