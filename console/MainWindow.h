// SPDX-License-Identifier: Apache-2.0
// Form1, the interpreter's window: the input box and its buttons, the output box, the two
// variable lists and the check box that chooses between them. It shows text and passes on
// what the user asks for; WindowSession runs it.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "console/WindowHistory.h"

class QCheckBox;
class QListWidget;
class QLineEdit;
class QPushButton;

namespace console {

class OutputView;

class MainWindow : public QWidget {
    Q_OBJECT

public:
    MainWindow();

    // Places the window in the middle of its screen's free area and shows it.
    void ShowCentered();

    // Queues a printed line for the output box; a CR LF inside it breaks the line.
    void QueueOutput(const QString& line);
    // Appends the queued lines to the output box in one go and scrolls to its end.
    void FlushOutput();
    // Shows a notice of the window's own in the output box, set apart from printed lines.
    void ShowNotice(const QString& notice);
    // The most lines the output box keeps (the newest).
    void SetOutputLimit(qsizetype lines);

    // Fills both variable lists: Combo1 in the order given, Combo2 sorted alphabetically.
    void ShowVariables(const QStringList& lines);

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

    LineHistory history_;
    QStringList pending_;  // queued output lines
    bool running_ = false;
    bool closePending_ = false;
    QPointer<QWidget> focusBefore_;  // given back when a run ends
};

}  // namespace console
