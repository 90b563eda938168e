// SPDX-License-Identifier: Apache-2.0
#include "console/WindowDestroyWatch.h"

#include <xcb/xproto.h>

#include <QCoreApplication>
#include <QMetaObject>

namespace console {

WindowDestroyWatch::WindowDestroyWatch(QWidget& window) : window_(window) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

WindowDestroyWatch::~WindowDestroyWatch() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
}

bool WindowDestroyWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    // Other window systems tell the window of its end themselves.
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY) return false;
    const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
    // Only a window still shown: Qt destroys its own windows when they close.
    if (window_.isVisible() && window_.internalWinId() == destroyed->window) {
        // Later, from the event loop: the close may have to wait for a run to stop first.
        QMetaObject::invokeMethod(&window_, &QWidget::close, Qt::QueuedConnection);
    }
    return false;
}

}  // namespace console
