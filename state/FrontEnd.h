// SPDX-License-Identifier: Apache-2.0
// What a front end provides the interpreter: output, error reports, stop requests and the two
// dialogs. The window and the terminal runner each implement these five operations and are
// handed the system they run on (platform/System.h). Every text is code page 1251.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace state {

// Where a line came from, for error reports: a file name (UTF-8, as the user gave it), or a
// description such as "-e" or "typed line", and a 1-based line number; an empty file means
// "unknown".
struct Origin {
    std::string File;
    int Line = 0;
};

// What an error line arose from, for a report that points at it. The texts are code page 1251
// and live only as long as the call.
struct ErrorContext {
    std::string_view Written;    // the line as it was written; empty when not known
    std::string_view Evaluated;  // for an error that names a position: the statement it counts in
    int Position = 0;            // 1-based, in Evaluated; 0 when the error names none
};

// The button numbers of message boxes that scripts rely on.
enum Button { kOk = 1, kCancel = 2, kAbort = 3, kRetry = 4, kIgnore = 5, kYes = 6, kNo = 7 };

namespace detail {
inline constexpr std::array<Button, 1> kOkSet = {kOk};
inline constexpr std::array<Button, 2> kOkCancelSet = {kOk, kCancel};
inline constexpr std::array<Button, 3> kAbortRetryIgnoreSet = {kAbort, kRetry, kIgnore};
inline constexpr std::array<Button, 3> kYesNoCancelSet = {kYes, kNo, kCancel};
inline constexpr std::array<Button, 2> kYesNoSet = {kYes, kNo};
inline constexpr std::array<Button, 2> kRetryCancelSet = {kRetry, kCancel};
}  // namespace detail

// The buttons of the set a message-box style names (style & 7), in the order the
// default-button code (style & 0x300) counts them. A style with no such set shows OK alone.
constexpr std::span<const Button> ButtonSet(int style) {
    switch (style & 7) {
        case 1:
            return detail::kOkCancelSet;
        case 2:
            return detail::kAbortRetryIgnoreSet;
        case 3:
            return detail::kYesNoCancelSet;
        case 4:
            return detail::kYesNoSet;
        case 5:
            return detail::kRetryCancelSet;
        default:
            return detail::kOkSet;
    }
}

// The first button of the style's set: what a box answered without a user gives.
constexpr int FirstButton(int style) {
    return ButtonSet(style).front();
}

class FrontEnd {
public:
    virtual ~FrontEnd() = default;

    // Appends one rendered line to the output (the window's output box, standard output).
    virtual void Print(std::string_view line) = 0;
    // An error line that was printed, with the place it arose; a terminal front end shows it
    // on standard error.
    virtual void ReportError(const Origin& where, std::string_view message) = 0;
    // ReportError with what the error arose from; a front end that shows only the place keeps
    // this default.
    virtual void ReportErrorIn(const Origin& where, std::string_view message, const ErrorContext&) {
        ReportError(where, message);
    }
    // True once the user asked to stop a running script (Ctrl+C, Esc, closing the window).
    virtual bool StopRequested() = 0;
    // A modal message box; returns the number of the button pressed (1 OK ... 7 No), or
    // nothing when the box could not be shown.
    virtual std::optional<int> MessageBox(std::string_view prompt, std::string_view title,
                                          int style) = 0;
    // A modal input box; returns the edited text, the empty text on Cancel, nothing on failure.
    virtual std::optional<std::string> InputBox(std::string_view prompt, std::string_view title,
                                                std::string_view defaultAnswer) = 0;
};

}  // namespace state
