// SPDX-License-Identifier: Apache-2.0
#include "console/OutputView.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace console {
namespace {

constexpr int kMargin = 4;  // pixels between the frame and the text
constexpr int kTabStop = 8;

// Tabs as blanks up to the next tab stop, so that every character is one column wide.
QString WithoutTabs(const QString& line) {
    if (!line.contains(QLatin1Char('\t'))) return line;
    QString out;
    out.reserve(line.size() + 8);
    for (const QChar c : line) {
        if (c == QLatin1Char('\t'))
            out += QString(kTabStop - out.size() % kTabStop, QLatin1Char(' '));
        else
            out += c;
    }
    return out;
}

// The colour of a line of each kind; error and warning lines stand out in the colours editors
// use for them, lighter on a dark background.
QColor PenFor(OutputView::Kind kind, const QPalette& colours) {
    const bool dark = colours.base().color().lightness() < 128;
    switch (kind) {
        case OutputView::Kind::Error:
            return dark ? QColor(0xff, 0x6b, 0x6b) : QColor(0xb0, 0x00, 0x00);
        case OutputView::Kind::Warning:
            return dark ? QColor(0xff, 0xb8, 0x4d) : QColor(0x8a, 0x52, 0x00);
        case OutputView::Kind::Input:
            return dark ? QColor(0x7a, 0xb8, 0xff) : QColor(0x00, 0x3c, 0x9e);
        case OutputView::Kind::Notice:
        case OutputView::Kind::Dropped:
            return colours.placeholderText().color();
        case OutputView::Kind::Printed:
            break;
    }
    return colours.text().color();
}

QString DroppedInEnglish(qint64 lines) {
    return QStringLiteral("… %1 earlier lines not kept")
        .arg(QLocale(QLocale::English).toString(lines));
}

bool IsWordCharacter(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

}  // namespace

OutputView::OutputView(QWidget* parent) : QAbstractScrollArea(parent) {
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    viewport()->setCursor(Qt::IBeamCursor);
    setFocusPolicy(Qt::StrongFocus);
    UpdateScrollBars();
}

void OutputView::SetLineLimit(qsizetype limit) {
    limit_ = std::max<qsizetype>(1, limit);
    AppendLines({});
}

void OutputView::AppendLines(const QStringList& lines, Kind kind) {
    std::vector<Entry> entries;
    entries.reserve(static_cast<std::size_t>(lines.size()));
    for (const QString& line : lines) entries.push_back({line, kind, {}});
    AppendEntries(std::move(entries));
}

void OutputView::AppendEntries(std::vector<Entry> entries) {
    for (Entry& entry : entries) {
        entry.text = WithoutTabs(entry.text);
        widest_ = std::max(widest_,
                           entry.text.size() + (entry.note.isEmpty() ? 0 : entry.note.size() + 2));
        lines_.push_back(std::move(entry));
    }
    DropOverLimit();
    UpdateScrollBars();
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    viewport()->update();
}

// The oldest lines beyond the limit go; the first line kept then says how many went.
void OutputView::DropOverLimit() {
    const qint64 counted = static_cast<qint64>(lines_.size()) - (dropped_ > 0 ? 1 : 0);
    const qint64 excess = counted - limit_;
    if (excess <= 0) return;
    if (dropped_ == 0) {
        lines_.push_front({{}, Kind::Dropped, {}});
        --firstSerial_;
    }
    lines_.erase(lines_.begin() + 1, lines_.begin() + 1 + excess);
    firstSerial_ += excess;
    dropped_ += excess;
    lines_.front().text = droppedText_ ? droppedText_(dropped_) : DroppedInEnglish(dropped_);
    widest_ = std::max(widest_, lines_.front().text.size());
    anchor_ = Clamped(anchor_);
    cursor_ = Clamped(cursor_);
}

void OutputView::NoteNewest(const QString& note) {
    if (lines_.empty()) return;
    lines_.back().note = note;
    widest_ = std::max(widest_, lines_.back().text.size() + note.size() + 2);
    UpdateScrollBars();
    viewport()->update();
}

void OutputView::Clear() {
    firstSerial_ += static_cast<qint64>(lines_.size());
    lines_.clear();
    dropped_ = 0;
    widest_ = 0;
    anchor_ = cursor_ = {firstSerial_, 0};
    UpdateScrollBars();
    viewport()->update();
}

QStringList OutputView::Lines() const {
    QStringList out;
    out.reserve(LineCount());
    for (const Entry& line : lines_) out.append(line.text);
    return out;
}

int OutputView::LineHeight() const {
    return std::max(1, fontMetrics().lineSpacing());
}

int OutputView::CharWidth() const {
    return std::max(1, fontMetrics().horizontalAdvance(QLatin1Char('M')));
}

int OutputView::VisibleRows() const {
    return std::max(1, (viewport()->height() - kMargin) / LineHeight());
}

void OutputView::UpdateScrollBars() {
    const int rows = VisibleRows();
    QScrollBar* vertical = verticalScrollBar();
    vertical->setRange(0, static_cast<int>(std::max<qsizetype>(0, LineCount() - rows)));
    vertical->setPageStep(rows);
    vertical->setSingleStep(1);
    QScrollBar* horizontal = horizontalScrollBar();
    const qint64 width = static_cast<qint64>(widest_) * CharWidth() + 2 * kMargin;
    horizontal->setRange(0, static_cast<int>(std::max<qint64>(0, width - viewport()->width())));
    horizontal->setPageStep(viewport()->width());
    horizontal->setSingleStep(CharWidth());
}

const OutputView::Entry* OutputView::LineAt(qint64 serial) const {
    const qint64 index = serial - firstSerial_;
    if (index < 0 || index >= static_cast<qint64>(lines_.size())) return nullptr;
    return &lines_[static_cast<std::size_t>(index)];
}

OutputView::Place OutputView::Clamped(Place place) const {
    if (lines_.empty()) return {firstSerial_, 0};
    const qint64 last = firstSerial_ + static_cast<qint64>(lines_.size()) - 1;
    if (place.serial < firstSerial_) return {firstSerial_, 0};
    if (place.serial > last) return {last, lines_.back().text.size()};
    place.column = std::clamp<qsizetype>(place.column, 0, LineAt(place.serial)->text.size());
    return place;
}

OutputView::Place OutputView::PlaceAt(const QPoint& point) const {
    const qint64 row = (point.y() - kMargin / 2) / LineHeight();
    const qint64 serial = firstSerial_ + verticalScrollBar()->value() + std::max<qint64>(0, row);
    const int x = point.x() + horizontalScrollBar()->value() - kMargin;
    const qsizetype column = (x + CharWidth() / 2) / CharWidth();
    return Clamped({serial, column});
}

void OutputView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const QFontMetrics metrics = fontMetrics();
    const int height = LineHeight(), charWidth = CharWidth();
    const int left = kMargin - horizontalScrollBar()->value();
    const auto [from, to] = std::minmax(anchor_, cursor_);
    const QPalette& colours = palette();
    QFont noticeFont = font();
    noticeFont.setItalic(true);

    const qint64 first = verticalScrollBar()->value();
    const qint64 rows = VisibleRows() + 1;
    for (qint64 row = 0; row < rows; ++row) {
        const qint64 index = first + row;
        if (index >= static_cast<qint64>(lines_.size())) break;
        const Entry& line = lines_[static_cast<std::size_t>(index)];
        const qint64 serial = firstSerial_ + index;
        const int top = kMargin / 2 + static_cast<int>(row) * height;
        // The selected part of this line, in columns; past the end of a line whose break is
        // selected, a blank column shows it.
        if (HasSelection() && serial >= from.serial && serial <= to.serial) {
            const qsizetype start = serial == from.serial ? from.column : 0;
            const qsizetype end = serial == to.serial ? to.column : line.text.size() + 1;
            if (end > start)
                painter.fillRect(left + static_cast<int>(start) * charWidth, top,
                                 static_cast<int>(end - start) * charWidth, height,
                                 colours.highlight());
        }
        const bool apart = line.kind == Kind::Notice || line.kind == Kind::Dropped;
        painter.setFont(apart ? noticeFont : font());
        painter.setPen(PenFor(line.kind, colours));
        painter.drawText(left, top + metrics.ascent(), line.text);
        if (!line.note.isEmpty()) {
            painter.setFont(noticeFont);
            painter.setPen(colours.placeholderText().color());
            painter.drawText(left + static_cast<int>(line.text.size() + 2) * charWidth,
                             top + metrics.ascent(), line.note);
        }
        if (HasSelection() && serial >= from.serial && serial <= to.serial) {
            // The selected characters again, in the highlighted text colour.
            const qsizetype start = serial == from.serial ? from.column : 0;
            const qsizetype end = serial == to.serial ? to.column : line.text.size();
            if (end > start) {
                painter.setPen(colours.highlightedText().color());
                painter.drawText(left + static_cast<int>(start) * charWidth, top + metrics.ascent(),
                                 line.text.mid(start, end - start));
            }
        }
    }
}

void OutputView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    const bool atEnd = verticalScrollBar()->value() == verticalScrollBar()->maximum();
    UpdateScrollBars();
    if (atEnd) verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void OutputView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) UpdateScrollBars();
}

QString OutputView::SelectedText() const {
    if (!HasSelection()) return {};
    const auto [from, to] = std::minmax(anchor_, cursor_);
    QString out;
    for (qint64 serial = from.serial; serial <= to.serial; ++serial) {
        const Entry* line = LineAt(serial);
        if (!line) continue;
        const qsizetype start = serial == from.serial ? from.column : 0;
        const qsizetype end = serial == to.serial ? to.column : line->text.size();
        out += line->text.mid(start, end - start);
        if (serial != to.serial) out += QLatin1Char('\n');
    }
    return out;
}

void OutputView::SelectAll() {
    anchor_ = Clamped({firstSerial_, 0});
    cursor_ = Clamped({firstSerial_ + static_cast<qint64>(lines_.size()), 0});
    viewport()->update();
}

void OutputView::Copy() const {
    if (HasSelection()) QApplication::clipboard()->setText(SelectedText());
}

void OutputView::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        Copy();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        SelectAll();
        return;
    }
    QScrollBar* vertical = verticalScrollBar();
    switch (event->key()) {
        case Qt::Key_Home:
            if (event->modifiers() & Qt::ControlModifier) vertical->setValue(0);
            horizontalScrollBar()->setValue(0);
            return;
        case Qt::Key_End:
            if (event->modifiers() & Qt::ControlModifier) vertical->setValue(vertical->maximum());
            return;
        default:
            // Up, Down, Page Up, Page Down, Left and Right scroll as in any scroll area.
            QAbstractScrollArea::keyPressEvent(event);
    }
}

void OutputView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const Place place = PlaceAt(event->position().toPoint());
    if (!(event->modifiers() & Qt::ShiftModifier)) anchor_ = place;
    cursor_ = place;
    selecting_ = true;
    viewport()->update();
}

void OutputView::mouseMoveEvent(QMouseEvent* event) {
    if (!selecting_) return;
    const QPoint point = event->position().toPoint();
    // Dragging past the top or the bottom scrolls on.
    if (point.y() < 0) verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    if (point.y() > viewport()->height())
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    cursor_ = PlaceAt(point);
    viewport()->update();
}

void OutputView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !selecting_) return;
    selecting_ = false;
    if (HasSelection() && QApplication::clipboard()->supportsSelection())
        QApplication::clipboard()->setText(SelectedText(), QClipboard::Selection);
}

void OutputView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const Place place = PlaceAt(event->position().toPoint());
    const Entry* line = LineAt(place.serial);
    if (!line) return;
    qsizetype start = place.column, end = place.column;
    while (start > 0 && IsWordCharacter(line->text[start - 1])) --start;
    while (end < line->text.size() && IsWordCharacter(line->text[end])) ++end;
    anchor_ = {place.serial, start};
    cursor_ = {place.serial, end};
    viewport()->update();
}

void OutputView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    // Qt's own words for its text boxes, so that its translations apply.
    QAction* copy = menu.addAction(QCoreApplication::translate("QWidgetTextControl", "&Copy"), this,
                                   &OutputView::Copy);
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(HasSelection());
    QAction* all = menu.addAction(QCoreApplication::translate("QWidgetTextControl", "Select All"),
                                  this, &OutputView::SelectAll);
    all->setShortcut(QKeySequence::SelectAll);
    all->setEnabled(!lines_.empty());
    menu.exec(event->globalPos());
}

}  // namespace console
