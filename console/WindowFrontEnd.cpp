#include "console/WindowFrontEnd.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>
#include <array>
#include <string>

#include "console/WindowDialogs.h"
#include "text/CodePage.h"

namespace console {
namespace {

// How long a run may hold the thread before the window is repainted.
constexpr qint64 kPaintIntervalMs = 40;

// What the user does to a window; all of it is dropped while a script runs.
constexpr std::array kUserInput = {
    QEvent::KeyPress,
    QEvent::KeyRelease,
    QEvent::ShortcutOverride,
    QEvent::Shortcut,
    QEvent::MouseButtonPress,
    QEvent::MouseButtonRelease,
    QEvent::MouseButtonDblClick,
    QEvent::Wheel,
    QEvent::ContextMenu,
    QEvent::InputMethod,
    QEvent::TouchBegin,
    QEvent::TouchUpdate,
    QEvent::TouchEnd,
    QEvent::TabletPress,
    QEvent::TabletRelease,
    QEvent::DragEnter,
    QEvent::Drop,
};

bool IsUserInput(QEvent::Type type) {
    for (const auto t : kUserInput)
        if (t == type) return true;
    return false;
}

}  // namespace

// Drops the user's input to the window during a run; Esc requests the stop instead. Dialogs
// that a script opens are windows of their own and are not held back.
class WindowFrontEnd::InputGuard : public QObject {
public:
    explicit InputGuard(WindowFrontEnd& host) : host_(host) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!IsUserInput(event->type()) || !OnGuardedWindow(watched)) return false;
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            host_.RequestStop();
        return true;
    }

private:
    bool OnGuardedWindow(QObject* watched) const {
        QWidget* window = host_.window_;
        if (!window) return false;
        if (auto* widget = qobject_cast<QWidget*>(watched)) return widget->window() == window;
        if (auto* handle = qobject_cast<QWindow*>(watched)) return handle == window->windowHandle();
        return false;
    }

    WindowFrontEnd& host_;
};

WindowFrontEnd::WindowFrontEnd() : guard_(std::make_unique<InputGuard>(*this)) {}

WindowFrontEnd::~WindowFrontEnd() {
    if (running_) EndRun();
}

void WindowFrontEnd::SetOutput(LineSink print, Flush flush) {
    print_ = std::move(print);
    flush_ = std::move(flush);
}

void WindowFrontEnd::SetWindow(QWidget* window) {
    window_ = window;
}

void WindowFrontEnd::BeginRun() {
    running_ = true;
    stop_ = false;
    sincePaint_.start();
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(guard_.get());
}

void WindowFrontEnd::EndRun() {
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(guard_.get());
    running_ = false;
    if (flush_) flush_();
}

void WindowFrontEnd::KeepPainted() {
    if (!running_ || sincePaint_.elapsed() < kPaintIntervalMs) return;
    if (flush_) flush_();
    // User input is let through to the guard, which keeps only Esc; everything else (paint,
    // timers, closing the window) is handled as usual.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    sincePaint_.restart();
}

void WindowFrontEnd::Print(std::string_view line) {
    if (print_) print_(line);
    if (running_)
        KeepPainted();
    else if (flush_)
        flush_();
}

bool WindowFrontEnd::StopRequested() {
    KeepPainted();
    return stop_;
}

std::optional<int> WindowFrontEnd::MessageBox(std::string_view prompt, std::string_view title,
                                              int style) {
    if (flush_) flush_();
    const auto button = ShowMessageBox(window_, prompt, title, style);
    sincePaint_.restart();
    return button;
}

std::optional<std::string> WindowFrontEnd::InputBox(std::string_view prompt, std::string_view title,
                                                    std::string_view defaultAnswer) {
    if (flush_) flush_();
    auto answer = ShowInputBox(window_, prompt, title, defaultAnswer);
    sincePaint_.restart();
    return answer;
}

}  // namespace console
