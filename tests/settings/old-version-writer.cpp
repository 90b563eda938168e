// SPDX-License-Identifier: Apache-2.0
// Writes settings the way versions before this store did: a QSettings on settings.ini for
// each write, synced at once (QLockFile for the lock, QSaveFile for the new file).
//   old-version-writer FILE PREFIX COUNT   stores app/sec/PREFIX<i> = <i> for i < COUNT
#include <QSettings>
#include <QString>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s FILE PREFIX COUNT\n", argv[0]);
        return 2;
    }
    const QString file = QString::fromLocal8Bit(argv[1]);
    const QString prefix = QString::fromLocal8Bit(argv[2]);
    const int count = std::atoi(argv[3]);
    for (int i = 0; i < count; ++i) {
        QSettings store(file, QSettings::IniFormat);
        store.setValue(QStringLiteral("app/sec/") + prefix + QString::number(i), i);
        store.sync();
        if (store.status() != QSettings::NoError) {
            std::fprintf(stderr, "write %d failed\n", i);
            return 1;
        }
    }
    return 0;
}
