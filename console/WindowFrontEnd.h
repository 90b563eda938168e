// The front end of the window: printed lines go to the output box, message and input boxes are
// Qt dialogs, and a running script keeps the window painted and can be stopped with Esc or by
// closing the window.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "state/FrontEnd.h"

class QWidget;

namespace console {

class WindowFrontEnd : public state::FrontEnd {
public:
    // Receives each printed line (code page 1251; it may hold CR LF of its own).
    using LineSink = std::function<void(std::string_view)>;
    // Brings queued output onto the screen.
    using Flush = std::function<void()>;

    WindowFrontEnd();
    ~WindowFrontEnd() override;

    void SetOutput(LineSink print, Flush flush);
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
    void ReportError(const state::Origin&, std::string_view) override {}
    bool StopRequested() override;
    std::optional<int> MessageBox(std::string_view prompt, std::string_view title,
                                  int style) override;
    std::optional<std::string> InputBox(std::string_view prompt, std::string_view title,
                                        std::string_view defaultAnswer) override;

private:
    class InputGuard;

    // Lets the window repaint (and timers run) at most every few dozen milliseconds, so
    // that calling it for every line costs next to nothing.
    void KeepPainted();

    LineSink print_;
    Flush flush_;
    QPointer<QWidget> window_;
    std::unique_ptr<InputGuard> guard_;
    QElapsedTimer sincePaint_;
    bool running_ = false;
    bool stop_ = false;
};

}  // namespace console
