// SPDX-License-Identifier: Apache-2.0
// Qt's own texts in the user's language: the buttons of the message and input boxes, the file
// dialog, the output box's menu. Debian's qt6-translations-l10n ships them as qtbase_*.qm.
#pragma once

#include <QLocale>

namespace console {

// Loads Qt's translations for `locale` (the system's, QLocale::system(), in the program),
// replacing any loaded before. A language Qt has no translation for keeps Qt's English.
// Returns whether a translation was loaded.
bool LoadQtTranslations(const QLocale& locale);

}  // namespace console
