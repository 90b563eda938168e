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
        session_.host_.BeginRun();
    }
    ~RunScope() {
        session_.host_.EndRun();
        // The run has given every row its type code already.
        session_.ShowLists();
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
    // system_.SetDesktopNoticeSink(Notices());
    ChooseScript = [this] {
        return QFileDialog::getOpenFileName(&form_, QString(), QString(),
                                            QString::fromUtf8(kScriptFilter));
    };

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

void WindowSession::ShowLists() {
    QStringList lines;
    for (const auto& line : runner::VariableListLines(in_)) lines.append(FromCp1251(line));
    form_.ShowVariables(lines);
}

}  // namespace console
