// SPDX-License-Identifier: Apache-2.0
#include "console/WindowHistory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace console {

LineHistory::LineHistory(QString file) : file_(std::move(file)) {
    QFile kept(file_);
    if (file_.isEmpty() || !kept.open(QIODevice::ReadOnly)) return;
    for (const QByteArray& line : kept.readAll().split('\n'))
        if (!line.isEmpty()) lines_.append(QString::fromUtf8(line));
    if (lines_.size() > kKeptLines) lines_ = lines_.mid(lines_.size() - kKeptLines);
    position_ = lines_.size();
}

QString LineHistory::DefaultFile() {
    QString folder = qEnvironmentVariable("XDG_STATE_HOME");
    if (!folder.startsWith(QLatin1Char('/'))) {
        const QString home = QDir::homePath();
        if (home.isEmpty() || home == QDir::rootPath()) return {};
        folder = home + QStringLiteral("/.local/state");
    }
    return folder + QStringLiteral("/orsel/window-history");
}

// The file holds what was typed: it and its folder are the user's alone.
void LineHistory::Save() const {
    if (file_.isEmpty()) return;
    const QString folder = QFileInfo(file_).absolutePath();
    if (!QDir().mkpath(folder)) return;
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QSaveFile out(file_);
    if (!out.open(QIODevice::WriteOnly)) return;
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    for (const QString& line : lines_) out.write(line.toUtf8() + '\n');
    out.commit();
}

void LineHistory::Record(const QString& line) {
    if (!line.isEmpty() && (lines_.isEmpty() || lines_.last() != line)) {
        lines_.append(line);
        if (lines_.size() > kKeptLines) lines_.removeFirst();
        Save();
    }
    draft_.clear();
    position_ = line.isEmpty() ? lines_.size() : lines_.size() - 1;
}

void LineHistory::Restart() {
    position_ = lines_.size();
}

std::optional<QString> LineHistory::Older(const QString& shown) {
    if (position_ == 0) return std::nullopt;
    if (position_ == lines_.size()) draft_ = shown;
    return lines_[--position_];
}

std::optional<QString> LineHistory::Newer() {
    if (position_ >= lines_.size()) return std::nullopt;
    ++position_;
    return position_ == lines_.size() ? draft_ : lines_[position_];
}

}  // namespace console
