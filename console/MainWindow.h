// SPDX-License-Identifier: Apache-2.0
// Form1, the interpreter's window: the input box and its buttons, the output box, the two
// variable lists and the check box that chooses between them. It shows text and passes on
// what the user asks for; WindowSession runs it.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

#include "console/OutputView.h"
#include "console/WindowHistory.h"
#include "console/WindowTexts.h"

class QCheckBox;
class QListWidget;
class QLineEdit;
class QPushButton;

namespace console {

class MainWindow : public QWidget {
    Q_OBJECT

public:
    // `texts`: the window's own texts, in the user's language; `historyFile`: where the typed
    // lines are kept from one session to the next (empty: nowhere).
    explicit MainWindow(const WindowTexts& texts = WindowTexts(QLocale::system()),
                        const QString& historyFile = {});

    // Places the window in the middle of its screen's free area and shows it.
    void ShowCentered();

    // Queues a line for the output box; a CR LF inside it breaks the line.
    void QueueOutput(const QString& line, OutputView::Kind kind = OutputView::Kind::Printed);
    // Gives the newest line (an error line) the note of where it came from.
    void NoteNewest(const QString& note);
    // Appends the queued lines to the output box in one go and scrolls to its end.
    void FlushOutput();
    // Shows a notice of the window's own in the output box, set apart from printed lines.
    void ShowNotice(const QString& notice);
    // The most lines the output box keeps (the newest).
    void SetOutputLimit(qsizetype lines);

    // One line of the variable lists: name = value (Type). `value` may be only the start of
    // a longer value, of `length` characters in all.
    struct VariableLine {
        QString name;
        QString value;
        qint64 length = 0;
        QString suffix;  // " (Integer)" ...
    };
    // Fills both variable lists: Combo1 in the order given, Combo2 sorted alphabetically. A
    // line too wide for the list shows as much of its value as fits, and the value's length.
    void ShowVariables(const std::vector<VariableLine>& lines);

    // Says what the console is doing: the title gets `brief` after "Orsel" (nothing added when
    // brief is empty), the input box shows `explanation` as its placeholder and tooltip.
    void ShowState(const QString& brief, const QString& explanation);

    // While a script runs, input and the buttons are disabled; a close of the window waits
    // for the run to stop and happens when running is switched off.
    void SetRunning(bool running);

signals:
    void LineEntered(const QString& line);  // Enter in Inter or a click on Done
    void RefreshRequested();                // Command1
    void FileRequested();                   // Command2
    void ResetRequested();                  // Command4
    void LeaveRequested();                  // Esc in Inter while no run is going on
    void StopRequested();                   // the window was closed during a run

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    void RunInput();
    void ShowHistoryLine(const std::optional<QString>& line);

    QLineEdit* inter_;
    QPushButton* done_;
    QPushButton* command3_;
    QPushButton* command1_;
    QPushButton* command4_;
    QPushButton* command2_;
    OutputView* exits_;
    QListWidget* combo1_;
    QListWidget* combo2_;
    QCheckBox* check1_;
    WindowTexts texts_;

    LineHistory history_;
    std::vector<OutputView::Entry> pending_;  // queued output lines
    bool running_ = false;
    bool closePending_ = false;
};

}  // namespace console
