// SPDX-License-Identifier: Apache-2.0
// The lines typed into the input box, for walking back and forth with Up and Down, kept from
// one session to the next in a file of the user's (one line each, UTF-8, the newest last).
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace console {

class LineHistory {
public:
    static constexpr qsizetype kKeptLines = 1000;

    // Reads the lines kept in `file` (empty: none are kept).
    explicit LineHistory(QString file = {});

    // $XDG_STATE_HOME/orsel/window-history, by default ~/.local/state/orsel/window-history,
    // beside the terminal's history; empty when the user has no home.
    static QString DefaultFile();

    // A line was run: it becomes the newest entry (unless it repeats the newest or is empty)
    // and the walk stands on it, as the box still shows it. The file is written again.
    void Record(const QString& line);

    // The user edited the box: the walk starts again from the end, and the edited text is
    // kept as the draft that Down past the newest entry brings back.
    void Restart();

    // The entry before (Up) or after (Down) the one shown; `shown` is the box's text, kept as
    // the draft when the walk leaves the end. Nothing when there is nowhere to go.
    std::optional<QString> Older(const QString& shown);
    std::optional<QString> Newer();

private:
    void Save() const;

    QString file_;
    QStringList lines_;
    qsizetype position_ = 0;  // lines_.size(): at the draft, past the newest entry
    QString draft_;
};

}  // namespace console
