// SPDX-License-Identifier: Apache-2.0
// The window on a real X server with a window manager, driven through the server as a user
// drives it: clicks and keys arrive as X events.
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QListWidget>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include "ServerInput.h"
#include "WindowDriver.h"

#ifndef ORSEL_SCREENSHOT_DIR
#define ORSEL_SCREENSHOT_DIR "screenshots"
#endif

using window_testing::ClickOnServer;
using window_testing::PressKeyOnServer;
using window_testing::TypeOnServer;
using window_testing::WindowDriver;
using window_testing::WriteScript;

namespace {

const QString kStopped = QStringLiteral("! Выполнение прервано");

}  // namespace

class UserTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup() { w_.reset(); }

    void escapeEndsTheStoppedRun();
    void typedLinesAfterEscapeStartClean();
    void shortPromptShowsItsTitle();
    void typingGoesOnAfterFile();
    void longValueKeepsTheWindowResponsive();
    void fileDialogColumnsFitTheirContent();

private:
    // Runs `script` with a click on File and stops it with Esc once it has printed a while.
    void RunAndStopWithEscape(const QString& script);
    // Clicks File for `script` and waits until the output is `expected` (a run that never
    // ends is stopped after a while, so that the test fails instead of hanging).
    void RunFromFile(const QString& script, const QStringList& expected);
    // Clicks Inter and types a line, then Enter.
    void TypeLine(const QString& line);

    // Saves a picture of the window with its frame.
    void Screenshot(const char* name);

    std::unique_ptr<WindowDriver> w_;
    QTemporaryDir dir_;
    QString chosen_;
};

void UserTest::initTestCase() {
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    window_testing::UsePrivateFolders(dir_.path());
    WriteScript(dir_.filePath("endless.osl"), ":DO,1\ni+ \n=i\n.\n");
    WriteScript(dir_.filePath("small.osl"), "=\"small\"\n");
    WriteScript(dir_.filePath("loop.osl"), "j=0\n:DO,j<3\nj+ \n=\"j\"+j\n.\n");
}

void UserTest::init() {
    w_ = std::make_unique<WindowDriver>();
    w_->session.ChooseScript = [this] { return chosen_; };
    w_->Form().ShowCentered();
    QVERIFY(QTest::qWaitForWindowExposed(&w_->Form()));
    w_->Form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w_->Form()));
}

void UserTest::RunAndStopWithEscape(const QString& script) {
    chosen_ = dir_.filePath(script);
    QTimer poll;
    bool pressed = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (pressed || w_->Exits()->LineCount() < 200) return;
        pressed = true;
        PressKeyOnServer("Escape");
    });
    poll.start(10);
    ClickOnServer(w_->Button("Command2"));
    QTRY_VERIFY_WITH_TIMEOUT(w_->Output().contains(kStopped), 20000);
    QTRY_VERIFY(w_->Button("Command2")->isEnabled());
}

void UserTest::RunFromFile(const QString& script, const QStringList& expected) {
    chosen_ = dir_.filePath(script);
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [] { PressKeyOnServer("Escape"); });
    giveUp.start(10000);
    ClickOnServer(w_->Button("Command2"));
    QTRY_VERIFY_WITH_TIMEOUT(
        w_->Output().size() >= expected.size() && w_->Button("Command2")->isEnabled(), 15000);
    QCOMPARE(w_->Output(), expected);
}

void UserTest::TypeLine(const QString& line) {
    if (!w_->Inter()->hasFocus()) ClickOnServer(w_->Inter());
    QTRY_VERIFY(w_->Inter()->hasFocus());
    PressKeyOnServer("Control_L+a");  // typing replaces what the box holds
    TypeOnServer(line);
    QTRY_COMPARE(w_->Inter()->text(), line);
    PressKeyOnServer("Return");
    QTRY_VERIFY(w_->Inter()->selectedText() == line);
}

// A runaway loop stopped with Esc leaves nothing behind: the next script runs, and a script
// with a loop of its own runs its loop, not the old one.
void UserTest::escapeEndsTheStoppedRun() {
    RunAndStopWithEscape("endless.osl");
    QCOMPARE(w_->Form().windowTitle(), QStringLiteral("Orsel"));
    ClickOnServer(w_->Button("Command3"));
    QTRY_VERIFY(w_->Output().isEmpty());
    RunFromFile("small.osl", {"small"});
    RunFromFile("loop.osl", {"small", "j1", "j2", "j3"});
    // The loop ended in its replay: the rest of its body waits for the next lines.
    QCOMPARE(w_->Form().windowTitle(),
             window_testing::Localized("Orsel — replay pending", "Orsel — ожидается повтор"));

    QTest::qWait(300);  // the window manager's frame, for the picture
    const QRect frame = w_->Form().frameGeometry();
    const QPixmap shot =
        w_->Form().screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    QVERIFY(QDir().mkpath(QStringLiteral(ORSEL_SCREENSHOT_DIR)));
    QVERIFY(shot.save(QDir(QStringLiteral(ORSEL_SCREENSHOT_DIR)).filePath("after-escape.png")));
}

// Typed lines after Esc run as in a fresh program: none is used up replaying the old loop.
void UserTest::typedLinesAfterEscapeStartClean() {
    RunAndStopWithEscape("endless.osl");
    ClickOnServer(w_->Button("Command3"));
    QTRY_VERIFY(w_->Output().isEmpty());
    // The second "." closes the program block; with the old loop still open it would have
    // jumped back into the loop, and the last lines would replay it.
    for (const char* line : {"=5", ":IF,1", "=6", ".", ".", "=7", "=8", "=9"})
        TypeLine(QString::fromLatin1(line));
    QCOMPARE(w_->Output(), (QStringList{"5", "6"}));
    QCOMPARE(w_->Form().windowTitle(),
             window_testing::Localized("Orsel — script finished", "Orsel — сценарий завершён"));
}

// A message box with a short prompt is still wide enough for its title in the frame.
void UserTest::shortPromptShowsItsTitle() {
    const QString title = QStringLiteral("Сохранение документа перед выходом");
    WriteScript(dir_.filePath("ask.osl"), "=MSG,\"Да?\",\"" + title + "\",4\n");
    int width = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        poll.stop();
        QTest::qWait(300);  // the frame drawn
        width = box->width();
        const QRect frame = box->frameGeometry();
        box->screen()
            ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
            .save(QDir(QStringLiteral(ORSEL_SCREENSHOT_DIR)).filePath("short-prompt.png"));
        PressKeyOnServer("Return");
    });
    poll.start(20);
    RunFromFile("ask.osl", {"6"});
    QFont bold = QApplication::font("QMdiSubWindowTitleBar");
    bold.setBold(true);
    // Room for the title and the frame's buttons beside it.
    const int needed = QFontMetrics(bold).horizontalAdvance(title) + 100;
    QVERIFY2(width >= needed, qPrintable(QStringLiteral("%1 < %2").arg(width).arg(needed)));
}

void UserTest::Screenshot(const char* name) {
    QTest::qWait(300);  // the window manager's frame, for the picture
    const QRect frame = w_->Form().frameGeometry();
    const QPixmap shot =
        w_->Form().screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    QVERIFY(QDir().mkpath(QStringLiteral(ORSEL_SCREENSHOT_DIR)));
    QVERIFY(shot.save(QDir(QStringLiteral(ORSEL_SCREENSHOT_DIR)).filePath(name)));
}

// After a click on File the keys go to the input box again, and Esc there leaves the
// finished script's state, as the hint says: the next line typed runs.
void UserTest::typingGoesOnAfterFile() {
    RunFromFile("small.osl", {"small"});
    QTRY_VERIFY(w_->Inter()->hasFocus());
    QCOMPARE(w_->Form().windowTitle(),
             window_testing::Localized("Orsel — script finished", "Orsel — сценарий завершён"));
    PressKeyOnServer("Escape");
    QTRY_COMPARE(w_->Form().windowTitle(), QStringLiteral("Orsel"));
    for (const char* line : {"=6*7", "=1/0", "x = 5"}) {
        TypeOnServer(QString::fromLatin1(line));  // no click: the box has the keys
        QTRY_COMPARE(w_->Inter()->text(), QString::fromLatin1(line));
        PressKeyOnServer("Return");
        QTRY_VERIFY(w_->Inter()->selectedText() == QString::fromLatin1(line));
    }
    QCOMPARE(w_->Output().mid(2, 2), (QStringList{"42", "! Деление на ноль!"}));
    QCOMPARE(w_->ShownOfKind(console::OutputView::Kind::Input),
             (QStringList{"> =6*7", "> =1/0", "> x = 5"}));
    // The warning of "x = 5", and the line written as its fix.
    const QStringList warnings = w_->ShownOfKind(console::OutputView::Kind::Warning);
    QCOMPARE(warnings.size(), 2);
    QCOMPARE(warnings[1], QStringLiteral("    x=5"));
    Screenshot("console-output.png");
}

// A variable of 64 MiB is listed cut to what fits, with its length, and the window goes on
// taking keys.
void UserTest::longValueKeepsTheWindowResponsive() {
    WriteScript(dir_.filePath("big.osl"), "big=\"ab\"\ni=0\n:DO,i<25\nbig=big+big\ni=i+1\n.\n");
    RunFromFile("big.osl", {});
    QTRY_COMPARE(w_->List("Combo1")->count(), 2);
    const QString item = w_->List("Combo1")->item(0)->text();
    QVERIFY2(item.startsWith("big = abab") && item.contains(QStringLiteral("67")),
             qPrintable(item));
    QVERIFY(item.size() < 100);
    PressKeyOnServer("Escape");  // out of the finished script's state
    TypeLine("=LEN,big");
    QTRY_COMPARE(w_->Output().last(), QStringLiteral("67108864"));
    Screenshot("long-value.png");
}

// The file dialog's columns are as wide as the names and dates they show.
void UserTest::fileDialogColumnsFitTheirContent() {
    const QString folder = dir_.filePath(QStringLiteral("dialog"));
    QVERIFY(QDir().mkpath(folder));
    WriteScript(folder + "/a script with a rather long name for the dialog.osl", "=1\n");
    WriteScript(folder + "/short.osl", "=2\n");
    const QString before = QDir::currentPath();
    QDir::setCurrent(folder);
    w_->session.ChooseScript = [this] { return console::WindowSession::AskForScript(&w_->Form()); };
    bool checked = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        auto* details = dialog->findChild<QTreeView*>();
        if (!details || details->model()->rowCount(details->rootIndex()) < 2) return;
        poll.stop();
        details->setFocus();
        QTest::qWait(500);  // the rows laid out and the frame drawn
        for (int column = 0; column < details->header()->count(); ++column) {
            if (details->header()->isSectionHidden(column)) continue;
            const int needed =
                std::max(static_cast<QAbstractItemView*>(details)->sizeHintForColumn(column),
                         details->header()->sectionSizeHint(column));
            QVERIFY2(details->header()->sectionSize(column) >= needed,
                     qPrintable(QStringLiteral("column %1: %2 < %3")
                                    .arg(column)
                                    .arg(details->header()->sectionSize(column))
                                    .arg(needed)));
        }
        const QRect frame = dialog->frameGeometry();
        dialog->screen()
            ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
            .save(QDir(QStringLiteral(ORSEL_SCREENSHOT_DIR)).filePath("file-dialog.png"));
        checked = true;
        dialog->reject();
    });
    poll.start(50);
    ClickOnServer(w_->Button("Command2"));
    QTRY_VERIFY_WITH_TIMEOUT(checked, 15000);
    QDir::setCurrent(before);
    QVERIFY(w_->Output().isEmpty());  // cancelled: nothing ran
}

QTEST_MAIN(UserTest)
#include "user_test.moc"
