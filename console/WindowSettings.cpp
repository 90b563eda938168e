// SPDX-License-Identifier: Apache-2.0
#include "console/WindowSettings.h"

#include <QSettings>
#include <QString>

#include "platform/posix/PosixSystem.h"

namespace console {

WindowSettings WindowSettings::Read() {
    WindowSettings settings;
    const std::string file = platform::ConfigurationFilePath();
    if (file.empty()) return settings;
    const QSettings store(QString::fromStdString(file), QSettings::IniFormat);
    bool ok = false;
    const qlonglong lines = store.value(QStringLiteral("window/output-lines")).toLongLong(&ok);
    if (ok && lines >= 1 && lines <= kMaxOutputLines) settings.outputLines = lines;
    const QString check =
        store.value(QStringLiteral("window/check")).toString().trimmed().toLower();
    for (const auto& [word, on] : {std::pair{"false", false},
                                   {"no", false},
                                   {"off", false},
                                   {"0", false},
                                   {"true", true},
                                   {"yes", true},
                                   {"on", true},
                                   {"1", true}})
        if (check == QLatin1String(word)) settings.checkLines = on;
    return settings;
}

}  // namespace console
