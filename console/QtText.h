// SPDX-License-Identifier: Apache-2.0
// The window's Unicode texts and the interpreter's code page 1251.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace console {

// A Qt text as code page 1251; characters the code page cannot hold become "?".
std::string ToCp1251(const QString& text);

// A code page 1251 text for Qt.
QString FromCp1251(std::string_view text);

}  // namespace console
