// SPDX-License-Identifier: Apache-2.0
// The front end of the window: printed lines go to the output box, message and input boxes are
// Qt dialogs, and a running script keeps the window painted and can be stopped with Esc or by
// closing the window.
#pragma once

#include <QPointer>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "state/FrontEnd.h"

class QWidget;

namespace console {

class WindowFrontEnd : public state::FrontEnd {
public:
    // Receives each printed line (code page 1251; it may hold CR LF of its own).
    using LineSink = std::function<void(std::string_view)>;
    // Brings queued output onto the screen.
    using Flush = std::function<void()>;
    // Shows a notice of the window's own (UTF-8), set apart from printed lines.
    using NoticeOutput = std::function<void(const QString&)>;

    WindowFrontEnd();
    ~WindowFrontEnd() override;

    void SetOutput(LineSink print, Flush flush);
    void SetNoticeOutput(NoticeOutput show) { showNotice_ = std::move(show); }
    // Told where each error line just printed came from.
    using ErrorOrigin = std::function<void(const state::Origin&)>;
    void SetErrorOrigin(ErrorOrigin note) { noteOrigin_ = std::move(note); }
    // Where the system hands a one-time notice for the user (UTF-8), such as why ACTIVE or KEY
    // cannot reach the desktop. It may be called from any thread; the notice is shown in the
    // output box, in its place among the printed lines, but is no printed line of the language.
    std::function<void(std::string_view)> NoticeSink();
    // The window that parents the dialogs and whose input is held back during a run.
    void SetWindow(QWidget* window);

    // Between BeginRun and EndRun the interpreter owns the thread. The window is repainted now
    // and then, input to it is dropped, and Esc requests a stop.
    void BeginRun();
    void EndRun();
    bool Running() const { return running_; }
    void RequestStop() { stop_ = true; }
    // Whether a stop was requested during the current (or last) run.
    bool StopPending() const { return stop_; }

    void Print(std::string_view line) override;
    void ReportError(const state::Origin& where, std::string_view) override {
        if (noteOrigin_) noteOrigin_(where);
    }
    bool StopRequested() override;
    std::optional<int> MessageBox(std::string_view prompt, std::string_view title,
                                  int style) override;
    std::optional<std::string> InputBox(std::string_view prompt, std::string_view title,
                                        std::string_view defaultAnswer) override;

private:
    class InputGuard;
    struct Notices;

    // Lets the window repaint (and timers run) when a paint is due, every few dozen
    // milliseconds; between those, a call costs one flag read, so it can be made for every line.
    void KeepPainted();
    void ShowWaitingNotices();

    LineSink print_;
    Flush flush_;
    NoticeOutput showNotice_;
    ErrorOrigin noteOrigin_;
    QPointer<QWidget> window_;
    std::unique_ptr<InputGuard> guard_;
    std::shared_ptr<Notices> notices_;
    // Set by the ticker thread while a script runs: the window is due to be painted.
    std::atomic<bool> paintDue_ = false;
    std::jthread ticker_;
    bool running_ = false;
    bool stop_ = false;
};

}  // namespace console
