// SPDX-License-Identifier: Apache-2.0
// Ends the window program when another X client destroys its window (XDestroyWindow): the
// window is closed as by its close button, instead of the program running on with no window.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QWidget>

namespace console {

class WindowDestroyWatch : public QAbstractNativeEventFilter {
public:
    // Watches `window` from now on (installs itself on the application) until destroyed.
    explicit WindowDestroyWatch(QWidget& window);
    ~WindowDestroyWatch() override;
    WindowDestroyWatch(const WindowDestroyWatch&) = delete;
    WindowDestroyWatch& operator=(const WindowDestroyWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    QWidget& window_;
};

}  // namespace console
