// SPDX-License-Identifier: Apache-2.0
#include "console/MainWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCollator>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <vector>

#include "console/OutputView.h"

namespace console {
namespace {

// The layout is drawn in twips; at 96 dots per inch a pixel is 15 twips. Qt scales these
// device-independent pixels with the screen's device pixel ratio.
constexpr int Pixels(int twips) {
    return (twips + 7) / 15;
}

constexpr int kClientWidth = 9570;
constexpr int kClientHeight = 5535;

// "Courier" where the system has it (or a fixed-pitch face the font system substitutes for
// it), otherwise the system's monospace face.
QFont CourierFont() {
    QFont font(QStringLiteral("Courier"));
    font.setStyleHint(QFont::TypeWriter);
    if (!QFontInfo(font).fixedPitch()) font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(9.75);
    return font;
}

// "MS Sans Serif" where the system has it, otherwise the generic sans face.
QFont SansFont(bool bold) {
    const QString family = QStringLiteral("MS Sans Serif");
    QFont font(QFontDatabase::hasFamily(family) ? family : QStringLiteral("sans-serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8.25);
    font.setBold(bold);
    return font;
}

// Alphabetical as a reader expects it, the same on every system: letters before case, Ё next
// to Е, Latin before Cyrillic; equal lines keep their order.
QStringList SortedAlphabetically(const QStringList& lines) {
    QCollator collator(QLocale(QLocale::English, QLocale::UnitedStates));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<std::pair<QCollatorSortKey, qsizetype>> keys;
    keys.reserve(static_cast<std::size_t>(lines.size()));
    for (qsizetype i = 0; i < lines.size(); ++i) keys.emplace_back(collator.sortKey(lines[i]), i);
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
    QStringList sorted;
    sorted.reserve(lines.size());
    for (const auto& key : keys) sorted.append(lines[key.second]);
    return sorted;
}

}  // namespace

MainWindow::MainWindow(const WindowTexts& texts, const QString& historyFile)
    : texts_(texts), history_(historyFile) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Orsel"));
    // A fixed single border: a title with the close button only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(Pixels(kClientWidth), Pixels(kClientHeight));
    setFont(SansFont(false));
    CreateControls();
    const std::pair<QWidget*, WindowText> tips[] = {
        {done_, WindowText::DoneTip},        {command3_, WindowText::ClearOutputTip},
        {command1_, WindowText::RefreshTip}, {command4_, WindowText::ClearVariablesTip},
        {command2_, WindowText::FileTip},    {check1_, WindowText::SortTip},
    };
    for (const auto& [control, tip] : tips) control->setToolTip(texts(tip));
    exits_->SetDroppedText(
        [texts](qint64 lines) { return texts(WindowText::DroppedLines).arg(texts.Count(lines)); });
}

void MainWindow::CreateControls() {
    inter_ = new QLineEdit(this);
    done_ = new QPushButton(QStringLiteral(">>"), this);
    command3_ = new QPushButton(QStringLiteral("Очистить"), this);
    command1_ = new QPushButton(QStringLiteral("Обновить"), this);
    command4_ = new QPushButton(QStringLiteral("Очистить var"), this);
    command2_ = new QPushButton(QStringLiteral("File"), this);
    exits_ = new OutputView(this);
    combo1_ = new QListWidget(this);
    combo2_ = new QListWidget(this);
    check1_ = new QCheckBox(QStringLiteral("Сортировать по алфавиту"), this);

    struct Placement {
        QWidget* control;
        const char* name;
        int left, top, width, height;  // twips
    };
    // clang-format off
    const Placement placements[] = {
        {inter_,    "Inter",    120,  120,  4335, 285},
        {done_,     "Done",     4560, 120,  495,  375},
        {command3_, "Command3", 5160, 120,  975,  375},
        {command1_, "Command1", 6240, 120,  975,  375},
        {command4_, "Command4", 7320, 120,  1335, 375},
        {command2_, "Command2", 8880, 120,  495,  375},
        {exits_,    "Exits",    120,  600,  6015, 4695},
        {combo1_,   "Combo1",   6240, 600,  3135, 4350},
        {combo2_,   "Combo2",   6240, 600,  3135, 4350},  // over Combo1 when shown
        {check1_,   "Check1",   6360, 5040, 3015, 375},
    };
    // clang-format on
    for (const auto& p : placements) {
        p.control->setObjectName(QString::fromLatin1(p.name));
        p.control->setGeometry(Pixels(p.left), Pixels(p.top), Pixels(p.width), Pixels(p.height));
    }

    inter_->setFont(CourierFont());
    inter_->installEventFilter(this);
    done_->setFont(SansFont(true));

    exits_->setFont(CourierFont());
    exits_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    exits_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    combo2_->hide();
    combo2_->raise();

    connect(inter_, &QLineEdit::returnPressed, this, &MainWindow::RunInput);
    connect(inter_, &QLineEdit::textEdited, this, [this] { history_.Restart(); });
    connect(done_, &QPushButton::clicked, this, &MainWindow::RunInput);
    connect(command3_, &QPushButton::clicked, this, [this] {
        pending_.clear();
        exits_->Clear();
    });
    connect(command1_, &QPushButton::clicked, this, &MainWindow::RefreshRequested);
    connect(command4_, &QPushButton::clicked, this, &MainWindow::ResetRequested);
    connect(command2_, &QPushButton::clicked, this, &MainWindow::FileRequested);
    connect(check1_, &QCheckBox::toggled, combo2_, &QWidget::setVisible);

    inter_->setFocus();
}

void MainWindow::ShowCentered() {
    const QScreen* shown = screen();
    if (shown)
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
                                        shown->availableGeometry()));
    show();
}

void MainWindow::RunInput() {
    const QString line = inter_->text();
    history_.Record(line);
    emit LineEntered(line);
    // The line stays in the box, selected, so that typing replaces it.
    inter_->setFocus();
    inter_->selectAll();
}

void MainWindow::ShowHistoryLine(const std::optional<QString>& line) {
    if (!line) return;
    inter_->setText(*line);
    inter_->end(false);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == inter_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up) {
            ShowHistoryLine(history_.Older(inter_->text()));
            return true;
        }
        if (key == Qt::Key_Down) {
            ShowHistoryLine(history_.Newer());
            return true;
        }
        if (key == Qt::Key_Escape) {
            emit LeaveRequested();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::QueueOutput(const QString& line, OutputView::Kind kind) {
    if (!line.contains(QLatin1Char('\r')) && !line.contains(QLatin1Char('\n'))) {
        pending_.push_back({line, kind, {}});
        return;
    }
    QString shown = line;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString& piece : shown.split(QLatin1Char('\n')))
        pending_.push_back({piece, kind, {}});
}

void MainWindow::NoteNewest(const QString& note) {
    if (!pending_.empty())
        pending_.back().note = note;
    else
        exits_->NoteNewest(note);
}

void MainWindow::FlushOutput() {
    if (pending_.empty()) return;
    exits_->AppendEntries(std::move(pending_));
    pending_.clear();
}

void MainWindow::ShowNotice(const QString& notice) {
    FlushOutput();
    exits_->AppendLines(notice.split(QLatin1Char('\n')), OutputView::Kind::Notice);
}

void MainWindow::SetOutputLimit(qsizetype lines) {
    exits_->SetLineLimit(lines);
}

void MainWindow::ShowState(const QString& brief, const QString& explanation) {
    setWindowTitle(brief.isEmpty() ? QStringLiteral("Orsel") : QStringLiteral("Orsel — ") + brief);
    inter_->setPlaceholderText(explanation);
    inter_->setToolTip(explanation);
}

void MainWindow::ShowVariables(const std::vector<VariableLine>& variables) {
    const QFontMetrics metrics(combo1_->font());
    // The list's inside, less the frame of an item.
    const int width = combo1_->viewport()->width() - 2 * combo1_->frameWidth() - 6;
    QStringList lines, tips;
    lines.reserve(static_cast<qsizetype>(variables.size()));
    for (const VariableLine& v : variables) {
        const QString start = v.name + QStringLiteral(" = ");
        QString line = start + v.value + v.suffix;
        QString tip;
        if (v.length > v.value.size() || metrics.horizontalAdvance(line) > width) {
            // name = the start of the value… (Type, N); the tooltip says what N is.
            const QString tail = v.suffix.chopped(1) + QStringLiteral(", ") +
                                 texts_.Count(v.length) + QLatin1Char(')');
            const int room = std::max(width - metrics.horizontalAdvance(start + tail),
                                      metrics.horizontalAdvance(QStringLiteral("MMM…")));
            QString shown =
                metrics.elidedText(v.value.left(512) + QStringLiteral("…"), Qt::ElideRight, room);
            if (!shown.endsWith(QStringLiteral("…"))) shown += QStringLiteral("…");
            line = start + shown + tail;
            tip = texts_(WindowText::ValueLength).arg(v.name, texts_.Count(v.length));
        }
        lines.append(line);
        tips.append(tip);
    }
    combo1_->clear();
    combo1_->addItems(lines);
    combo2_->clear();
    combo2_->addItems(SortedAlphabetically(lines));
    // The tooltips of the cut lines, in both lists.
    for (qsizetype i = 0; i < tips.size(); ++i) {
        if (tips[i].isEmpty()) continue;
        combo1_->item(static_cast<int>(i))->setToolTip(tips[i]);
        for (QListWidgetItem* item : combo2_->findItems(lines[i], Qt::MatchExactly))
            item->setToolTip(tips[i]);
    }
}

void MainWindow::SetRunning(bool running) {
    if (running == running_) return;
    running_ = running;
    const std::initializer_list<QWidget*> inputs = {inter_,    done_,     command3_, command1_,
                                                    command4_, command2_, check1_};
    for (QWidget* control : inputs) control->setEnabled(!running);
    if (running) return;
    // Typing goes on where it is done, also after a click on File.
    inter_->setFocus();
    if (closePending_) {
        closePending_ = false;
        close();
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (running_) {
        // The run is deep in the call stack: ask it to stop, and close when it has.
        closePending_ = true;
        emit StopRequested();
        event->ignore();
        return;
    }
    event->accept();
}

}  // namespace console
