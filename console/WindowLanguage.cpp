// SPDX-License-Identifier: Apache-2.0
#include "console/WindowLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace console {
namespace {

const char* const kTranslatorName = "orsel-qt-translations";

}  // namespace

bool LoadQtTranslations(const QLocale& locale) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return false;
    // One translator at a time: a second call (another locale) replaces the first.
    if (auto* old = app->findChild<QTranslator*>(QString::fromLatin1(kTranslatorName))) {
        QCoreApplication::removeTranslator(old);
        delete old;
    }
    auto* translator = new QTranslator(app);
    translator->setObjectName(QString::fromLatin1(kTranslatorName));
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

}  // namespace console
