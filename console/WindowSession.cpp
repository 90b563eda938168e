// SPDX-License-Identifier: Apache-2.0
#include "console/WindowSession.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QStringList>
#include <QTreeView>
#include <algorithm>
#include <new>
#include <optional>

#include "console/QtText.h"
#include "runner/Runner.h"
#include "runner/Source.h"
#include "text/CodePage.h"
#include "text/DataText.h"
#include "text/Literals.h"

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

namespace {

// The origin of typed lines in error reports.
constexpr const char* kTypedLine = "typed line";

}  // namespace

QString WindowSession::AskForScript(QWidget* parent) {
    QFileDialog dialog(parent, QString(), QString(), QString::fromUtf8(kScriptFilter));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    for (QTreeView* details : dialog.findChildren<QTreeView*>()) {
        details->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        details->header()->setStretchLastSection(false);
        // Room for the four columns of a long name.
        dialog.resize(std::max(dialog.width(), 820), std::max(dialog.height(), 480));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

WindowSession::WindowSession(state::Configuration config)
    : settings_(WindowSettings::Read()),
      texts_(QLocale::system()),
      in_(host_, system_, config),
      form_(texts_, LineHistory::DefaultFile()) {
    host_.SetOutput(
        [this](std::string_view line) {
            form_.QueueOutput(FromCp1251(line), text::IsErrorResult(line)
                                                    ? OutputView::Kind::Error
                                                    : OutputView::Kind::Printed);
        },
        [this] { form_.FlushOutput(); });
    host_.SetNoticeOutput([this](const QString& notice) { form_.ShowNotice(notice); });
    host_.SetErrorOrigin(
        [this](const state::Origin& origin) { form_.NoteNewest(OriginText(origin)); });
    host_.SetWindow(&form_);
    form_.SetOutputLimit(settings_.outputLines);
    // HOOK (desktop notices): the system's one-time desktop notice into the output box.
    system_.SetDesktopNoticeSink(Notices());
    ChooseScript = [this] { return AskForScript(&form_); };

    ShowState(false);

    QObject::connect(&form_, &MainWindow::LineEntered, &form_,
                     [this](const QString& line) { RunTyped(line); });
    QObject::connect(&form_, &MainWindow::FileRequested, &form_, [this] { ChooseAndRunFile(); });
    QObject::connect(&form_, &MainWindow::ResetRequested, &form_, [this] { ResetVariables(); });
    QObject::connect(&form_, &MainWindow::RefreshRequested, &form_, [this] { RefreshLists(); });
    QObject::connect(&form_, &MainWindow::StopRequested, &form_, [this] { host_.RequestStop(); });
    QObject::connect(&form_, &MainWindow::LeaveRequested, &form_, [this] { ReturnToTyping(); });
}

QString WindowSession::OriginText(const state::Origin& origin) const {
    if (origin.File.empty()) return {};
    if (origin.File == kTypedLine) return texts_(WindowText::TypedLine).arg(origin.Line);
    return QFileInfo(QString::fromStdString(origin.File)).fileName() + QLatin1Char(':') +
           QString::number(origin.Line);
}

void WindowSession::ShowWarnings(const std::vector<check::Warning>& warnings,
                                 const std::function<QString(int line)>& where) {
    for (const check::Warning& w : warnings) {
        // Columns as the window counts characters.
        const QString place = where(w.Line) + QLatin1Char(':') + QString::number(w.Utf16Column + 1);
        form_.QueueOutput(texts_(WindowText::Warning).arg(place, QString::fromStdString(w.Message)),
                          OutputView::Kind::Warning);
        if (!w.Fix.empty())
            form_.QueueOutput(QStringLiteral("    ") + QString::fromStdString(w.Fix),
                              OutputView::Kind::Warning);
    }
}

void WindowSession::RunTyped(const QString& line) {
    if (host_.Running()) return;
    // The typed line echoed, as a terminal shows it above what it prints.
    form_.QueueOutput(QStringLiteral("> ") + line, OutputView::Kind::Input);
    const int number = ++typedLines_;
    if (settings_.checkLines)
        ShowWarnings(typedChecker_.Check(line.toStdString()),
                     [this, number](int) { return texts_(WindowText::TypedLine).arg(number); });
    RunScope run(*this);
    runner::RunTypedLine(in_, ToCp1251(line), {kTypedLine, number});
    // Only a long line (a module) gets as far as seeing Esc; it ends like a stopped script.
    if (host_.StopPending()) runner::AbandonRun(in_);
}

runner::ScriptOutcome WindowSession::RunFile(const QString& path) {
    if (host_.Running()) return runner::ScriptOutcome::Busy;
    const std::string utf8 = path.toStdString();
    const std::string cp1251Path = text::Utf8ToCp1251(utf8);
    std::optional<std::string> bytes;
    try {
        bytes = system_.ReadWholeFile(cp1251Path);
    } catch (const std::bad_alloc&) {
        runner::EndOutOfMemory(in_);  // no room for the script: the window goes on
        return runner::ScriptOutcome::Completed;
    }
    if (!bytes) return runner::ScriptOutcome::Unreadable;
    if (settings_.checkLines) {
        // The script's traps first; the run goes on whatever they are, also when there is no
        // memory to look for them (a script of millions of lines under a memory limit).
        try {
            std::vector<std::string> lines;
            for (const std::string& line :
                 runner::SplitLines(runner::DecodeSource(in_.Encoding, *bytes)))
                lines.push_back(text::Cp1251ToUtf8(line));
            const QString name = QFileInfo(path).fileName();
            ShowWarnings(check::CheckFile(lines), [&name](int line) {
                return name + QLatin1Char(':') + QString::number(line);
            });
        } catch (const std::bad_alloc&) {
        }
    }
    RunScope run(*this);
    return runner::RunScriptText(in_, *bytes, cp1251Path, utf8);
}

void WindowSession::ReturnToTyping() {
    if (host_.Running() || runner::StateOf(in_) == runner::ConsoleState::Ready) return;
    runner::ReturnToTyping(in_);
    form_.ShowNotice(texts_(WindowText::BackToTyping));
    ShowState(false);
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
        form_.ShowState(texts_(WindowText::Running), texts_(WindowText::RunningHint));
        return;
    }
    const QString label = FromCp1251(in_.PendingLabel);
    switch (runner::StateOf(in_)) {
        case runner::ConsoleState::Ready:
            form_.ShowState({}, texts_(WindowText::ReadyHint));
            break;
        case runner::ConsoleState::ProgramClosed:
            form_.ShowState(texts_(WindowText::Finished), texts_(WindowText::FinishedHint));
            break;
        case runner::ConsoleState::Replaying:
            form_.ShowState(texts_(WindowText::Replaying), texts_(WindowText::ReplayingHint));
            break;
        case runner::ConsoleState::AwaitingLabel:
            form_.ShowState(texts_(WindowText::AwaitingLabel).arg(label),
                            texts_(WindowText::AwaitingLabelHint).arg(label));
            break;
        case runner::ConsoleState::Skipping:
            form_.ShowState(texts_(WindowText::Skipping), texts_(WindowText::SkippingHint));
            break;
    }
}

void WindowSession::ShowLists() {
    // A value is converted only as far as a list can show it: a variable of 64 MiB costs no
    // more than a short one.
    constexpr std::size_t kShownValue = 1024;
    std::vector<MainWindow::VariableLine> lines;
    for (const runner::VariableListRow& row : runner::VariableListRows(in_)) {
        // A data text shows as the characters it stands for.
        const std::string_view cut = row.Value.substr(0, kShownValue);
        const std::string restored = row.Data ? text::RestoreData(cut) : std::string();
        lines.push_back(
            {FromCp1251(row.Name), FromCp1251(row.Data ? std::string_view(restored) : cut),
             static_cast<qint64>(row.Value.size()),
             QString::fromLatin1(row.Suffix.data(), static_cast<qsizetype>(row.Suffix.size()))});
    }
    form_.ShowVariables(lines);
}

}  // namespace console
