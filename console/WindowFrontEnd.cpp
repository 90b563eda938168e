// SPDX-License-Identifier: Apache-2.0
#include "console/WindowFrontEnd.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>
#include <array>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "console/WindowDialogs.h"
#include "text/CodePage.h"

namespace console {
namespace {

// How long a run may hold the thread before the window is repainted.
constexpr std::chrono::milliseconds kPaintInterval(40);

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

// Notices handed in from any thread, waiting to be shown on the window's thread. The sink
// holds this box, not the front end, so that a late notice finds an empty owner instead of a
// destroyed one.
struct WindowFrontEnd::Notices {
    std::mutex lock;
    std::vector<QString> waiting;
    std::atomic<bool> any = false;
    WindowFrontEnd* owner = nullptr;  // under lock; cleared when the front end goes

    static void ShowWaiting(const std::shared_ptr<Notices>& box) {
        std::vector<QString> shown;
        WindowFrontEnd* owner = nullptr;
        {
            std::lock_guard hold(box->lock);
            shown.swap(box->waiting);
            box->any = false;
            owner = box->owner;
        }
        if (!owner || !owner->showNotice_) return;
        if (owner->flush_) owner->flush_();
        for (const QString& notice : shown) owner->showNotice_(notice);
    }
};

WindowFrontEnd::WindowFrontEnd()
    : guard_(std::make_unique<InputGuard>(*this)), notices_(std::make_shared<Notices>()) {
    notices_->owner = this;
}

WindowFrontEnd::~WindowFrontEnd() {
    if (running_) EndRun();
    std::lock_guard hold(notices_->lock);
    notices_->owner = nullptr;
}

std::function<void(std::string_view)> WindowFrontEnd::NoticeSink() {
    return [box = notices_](std::string_view utf8) {
        {
            std::lock_guard hold(box->lock);
            box->waiting.push_back(
                QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
            box->any = true;
        }
        // Shown by the window's thread: at once when it is idle, at the next line printed
        // while a script runs.
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app, [box] { Notices::ShowWaiting(box); }, Qt::QueuedConnection);
    };
}

void WindowFrontEnd::ShowWaitingNotices() {
    if (notices_->any.load(std::memory_order_relaxed)) Notices::ShowWaiting(notices_);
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
    paintDue_ = false;
    // The clock is read here, once per interval, instead of on every line the run prints.
    ticker_ = std::jthread([this](std::stop_token stop) {
        std::mutex idle;
        std::condition_variable_any wake;
        std::unique_lock hold(idle);
        while (!wake.wait_for(hold, stop, kPaintInterval, [] { return false; }) &&
               !stop.stop_requested())
            paintDue_.store(true, std::memory_order_relaxed);
    });
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(guard_.get());
}

void WindowFrontEnd::EndRun() {
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(guard_.get());
    ticker_ = {};  // stops and joins the ticker
    running_ = false;
    if (flush_) flush_();
}

void WindowFrontEnd::KeepPainted() {
    if (!running_ || !paintDue_.load(std::memory_order_relaxed)) return;
    paintDue_.store(false, std::memory_order_relaxed);
    if (flush_) flush_();
    // User input is let through to the guard, which keeps only Esc; everything else (paint,
    // timers, closing the window) is handled as usual.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void WindowFrontEnd::Print(std::string_view line) {
    ShowWaitingNotices();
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
    paintDue_ = false;
    return button;
}

std::optional<std::string> WindowFrontEnd::InputBox(std::string_view prompt, std::string_view title,
                                                    std::string_view defaultAnswer) {
    if (flush_) flush_();
    auto answer = ShowInputBox(window_, prompt, title, defaultAnswer);
    paintDue_ = false;
    return answer;
}

}  // namespace console
