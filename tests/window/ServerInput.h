// SPDX-License-Identifier: Apache-2.0
// Input made on the X server, as the mouse and the keyboard make it: the events reach the
// window through the window system, like a user's.
#pragma once

#include <QString>

class QWidget;

namespace window_testing {

// Moves the pointer to the middle of the widget and clicks the left button.
void ClickOnServer(const QWidget* widget);
// Presses and releases a key, named as X names its key symbols ("Escape", "Return"), with
// the modifiers before it held down ("Control_L+a").
void PressKeyOnServer(const char* keys);
// Types printable ASCII text, with Shift where the US layout needs it.
void TypeOnServer(const QString& text);

}  // namespace window_testing
