// SPDX-License-Identifier: Apache-2.0
#include "console/WindowSession.h"

#include <QFileDialog>
#include <QStringList>

#include "console/QtText.h"
#include "console/WindowSettings.h"
#include "text/CodePage.h"

namespace console {

class WindowSession::RunScope {
public:
    explicit RunScope(WindowSession& session) : session_(session) {
        session_.form_.SetRunning(true);
        session_.ShowState(true);
        session_.host_.BeginRun();
    }
    ~RunScope() {
        session_.host_.EndRun();
        // The run has given every row its type code already.
        session_.ShowLists();
        session_.ShowState(false);
        session_.form_.SetRunning(false);
    }
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;

private:
    WindowSession& session_;
};

WindowSession::WindowSession() {
    host_.SetOutput([this](std::string_view line) { form_.QueueOutput(FromCp1251(line)); },
                    [this] { form_.FlushOutput(); });
    host_.SetNoticeOutput([this](const QString& notice) { form_.ShowNotice(notice); });
    host_.SetWindow(&form_);
    form_.SetOutputLimit(WindowSettings::Read().outputLines);
    // HOOK (desktop notices): the system's one-time desktop notice into the output box.
    system_.SetDesktopNoticeSink(Notices());
    ChooseScript = [this] {
        return QFileDialog::getOpenFileName(&form_, QString(), QString(),
                                            QString::fromUtf8(kScriptFilter));
    };

    ShowState(false);

    QObject::connect(&form_, &MainWindow::LineEntered, &form_,
                     [this](const QString& line) { RunTyped(line); });
    QObject::connect(&form_, &MainWindow::FileRequested, &form_, [this] { ChooseAndRunFile(); });
    QObject::connect(&form_, &MainWindow::ResetRequested, &form_, [this] { ResetVariables(); });
    QObject::connect(&form_, &MainWindow::RefreshRequested, &form_, [this] { RefreshLists(); });
    QObject::connect(&form_, &MainWindow::StopRequested, &form_, [this] { host_.RequestStop(); });
}

void WindowSession::RunTyped(const QString& line) {
    if (host_.Running()) return;
    RunScope run(*this);
    runner::RunTypedLine(in_, ToCp1251(line), {"typed line", ++typedLines_});
    // Only a long line (a module) gets as far as seeing Esc; it ends like a stopped script.
    if (host_.StopPending()) runner::AbandonRun(in_);
}

runner::ScriptOutcome WindowSession::RunFile(const QString& path) {
    if (host_.Running()) return runner::ScriptOutcome::Busy;
    const std::string utf8 = path.toStdString();
    RunScope run(*this);
    return runner::RunScriptFile(in_, text::Utf8ToCp1251(utf8), utf8);
}

void WindowSession::ChooseAndRunFile() {
    if (host_.Running() || !ChooseScript) return;
    const QString path = ChooseScript();
    if (!path.isEmpty()) RunFile(path);
}

void WindowSession::ResetVariables() {
    runner::ResetVariables(in_);
    RefreshLists();
}

void WindowSession::RefreshLists() {
    runner::FillMissingTypes(in_);
    ShowLists();
}

void WindowSession::ShowState(bool running) {
    if (running) {
        form_.ShowState(QStringLiteral("running"), QStringLiteral("Running: Esc stops the script"));
        return;
    }
    switch (runner::StateOf(in_)) {
        case runner::ConsoleState::Ready:
            form_.ShowState({}, QStringLiteral("Ready: a typed line runs at once"));
            break;
        case runner::ConsoleState::ProgramClosed:
            form_.ShowState(QStringLiteral("script finished"),
                            QStringLiteral("Script finished: typed lines are kept, not run, "
                                           "until the next script"));
            break;
        case runner::ConsoleState::Replaying:
            form_.ShowState(QStringLiteral("replay pending"),
                            QStringLiteral("Replay pending: each typed line runs the next stored "
                                           "line of the program instead"));
            break;
        case runner::ConsoleState::AwaitingLabel:
            form_.ShowState(QStringLiteral("waiting for #%1").arg(FromCp1251(in_.PendingLabel)),
                            QStringLiteral("A jump waits for the label #%1: typed lines are kept, "
                                           "not run, until it")
                                .arg(FromCp1251(in_.PendingLabel)));
            break;
        case runner::ConsoleState::Skipping:
            form_.ShowState(QStringLiteral("in a skipped block"),
                            QStringLiteral("In a block that skips its statements (a false IF or "
                                           "an ended loop): typed lines are kept until its \".\""));
            break;
    }
}

void WindowSession::ShowLists() {
    QStringList lines;
    for (const auto& line : runner::VariableListLines(in_)) lines.append(FromCp1251(line));
    form_.ShowVariables(lines);
}

}  // namespace console
