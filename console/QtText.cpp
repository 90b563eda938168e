// SPDX-License-Identifier: Apache-2.0
#include "console/QtText.h"

#include "text/CodePage.h"

namespace console {

std::string ToCp1251(const QString& text) {
    return text::Utf8ToCp1251(text.toStdString());
}

QString FromCp1251(std::string_view text) {
    const std::string utf8 = text::Cp1251ToUtf8(text);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace console
