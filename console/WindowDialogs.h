// SPDX-License-Identifier: Apache-2.0
// The message box and input box of the window, as modal Qt dialogs. Texts are code page 1251.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class QWidget;

namespace console {

// A modal message box with the buttons, icon and default button of the style code; returns the
// number of the button pressed (1 OK, 2 Cancel, 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No).
std::optional<int> ShowMessageBox(QWidget* parent, std::string_view prompt, std::string_view title,
                                  int style);

// A modal input box; returns the edited text, the empty text on Cancel.
std::optional<std::string> ShowInputBox(QWidget* parent, std::string_view prompt,
                                        std::string_view title, std::string_view defaultAnswer);

}  // namespace console
