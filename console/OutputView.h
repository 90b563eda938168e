// SPDX-License-Identifier: Apache-2.0
// The output box, Exits: the newest printed lines up to a limit, in a monospace face with both
// scroll bars, read-only, selectable and copyable. It keeps plain lines and paints only those on
// the screen, so that appending costs next to nothing however long the output grows (a text
// document spends more on every line than the interpreter spends printing it).
#pragma once

#include <QAbstractScrollArea>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

namespace console {

class OutputView : public QAbstractScrollArea {
    Q_OBJECT

public:
    // What a line is: printed by the language (an error line among them is shown in red), a
    // notice of the window's own (shown apart), a typed line echoed, a warning of the checker,
    // or the line that says how many older lines were dropped.
    enum class Kind : unsigned char { Printed, Notice, Input, Error, Warning, Dropped };

    // A line and, for an error line, where it came from (shown after it, dimmed; not part of
    // the line's text).
    struct Entry {
        QString text;
        Kind kind = Kind::Printed;
        QString note;
    };

    explicit OutputView(QWidget* parent = nullptr);

    // Keeps at most `limit` lines, the newest; older ones are dropped as new ones come.
    void SetLineLimit(qsizetype limit);
    qsizetype LineLimit() const { return limit_; }

    // Appends lines (none holds a line break) and shows the end of the output.
    void AppendLines(const QStringList& lines, Kind kind = Kind::Printed);
    void AppendEntries(std::vector<Entry> entries);
    // Gives the newest line its note; nothing when there is no line.
    void NoteNewest(const QString& note);
    void Clear();
    // The text of the line that stands for the dropped lines, from their number.
    void SetDroppedText(std::function<QString(qint64)> text) { droppedText_ = std::move(text); }

    qsizetype LineCount() const { return static_cast<qsizetype>(lines_.size()); }
    QString Line(qsizetype index) const { return lines_[static_cast<std::size_t>(index)].text; }
    Kind LineKind(qsizetype index) const { return lines_[static_cast<std::size_t>(index)].kind; }
    QString LineNote(qsizetype index) const { return lines_[static_cast<std::size_t>(index)].note; }
    // Lines dropped for the limit since the output was last cleared.
    qint64 DroppedLines() const { return dropped_; }
    QStringList Lines() const;

    // The selected text, lines joined by "\n"; empty when nothing is selected.
    QString SelectedText() const;
    void SelectAll();
    void Copy() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // A place in the output: a line by its serial number (counted from the first line ever
    // appended, so that dropping old lines moves nothing) and a column.
    struct Place {
        qint64 serial = 0;
        qsizetype column = 0;
        auto operator<=>(const Place&) const = default;
    };

    void DropOverLimit();
    void UpdateScrollBars();
    int LineHeight() const;
    int CharWidth() const;
    int VisibleRows() const;
    Place PlaceAt(const QPoint& point) const;
    Place Clamped(Place place) const;
    const Entry* LineAt(qint64 serial) const;
    bool HasSelection() const { return anchor_ != cursor_; }

    std::deque<Entry> lines_;
    qint64 firstSerial_ = 0;  // serial of lines_.front()
    qsizetype limit_ = 100000;
    qsizetype widest_ = 0;  // characters in the longest line kept (not lowered when it goes)
    qint64 dropped_ = 0;    // while not 0, lines_.front() is the line that says so
    std::function<QString(qint64)> droppedText_;
    Place anchor_, cursor_;
    bool selecting_ = false;
};

}  // namespace console
