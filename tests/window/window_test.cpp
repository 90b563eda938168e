// SPDX-License-Identifier: Apache-2.0
// The window under the offscreen platform: the controls and their layout, typed lines, the
// buttons, the variable lists, the history, script files, and stopping a run.
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>
#include <thread>

#include "WindowDriver.h"
#include "console/WindowDialogs.h"
#include "console/WindowLanguage.h"

using window_testing::Localized;
using window_testing::WindowDriver;
using window_testing::WriteScript;

class WindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup() { w_.reset(); }

    void layout_data();
    void layout();
    void windowAndControls();
    void typedLine_data();
    void typedLine();
    void listsRefreshed_data();
    void listsRefreshed();
    void variableLists();
    void clearButtons();
    void history_data();
    void history();
    void scriptFile();
    void scriptFileNotRun_data();
    void scriptFileNotRun();
    void manyLines();
    void outputLimit_data();
    void outputLimit();
    void selectAndCopy();
    void notices();
    void desktopNotice();
    void consoleState_data();
    void consoleState();
    void dialogLanguage_data();
    void dialogLanguage();
    void stopRun_data();
    void stopRun();
    void dialogDuringRun();
    void consoleOutput();
    void checkerWarnings_data();
    void checkerWarnings();
    void droppedLines();
    void escapeBackToTyping_data();
    void escapeBackToTyping();
    void historyAcrossSessions();
    void ownTextsInTheLocalesLanguage();
    void longValueInTheLists();

private:
    std::unique_ptr<WindowDriver> w_;
    QTemporaryDir dir_;
};

void WindowTest::initTestCase() {
    QApplication::setQuitOnLastWindowClosed(false);
    // The window's settings and history come from folders of the test's own, never the user's.
    window_testing::UsePrivateFolders(dir_.path());
}

void WindowTest::init() {
    // Each case starts with no typed lines kept from the cases before.
    QFile::remove(dir_.filePath(QStringLiteral("state/orsel/window-history")));
    w_ = std::make_unique<WindowDriver>();
    w_->Form().ShowCentered();
    QVERIFY(QTest::qWaitForWindowExposed(&w_->Form()));
    w_->Form().activateWindow();
}

void WindowTest::layout_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("twips");  // left, top, width, height
    QTest::newRow("Inter") << QString() << QRect(120, 120, 4335, 285);
    QTest::newRow("Done") << ">>" << QRect(4560, 120, 495, 375);
    QTest::newRow("Command3") << "Очистить" << QRect(5160, 120, 975, 375);
    QTest::newRow("Command1") << "Обновить" << QRect(6240, 120, 975, 375);
    QTest::newRow("Command4") << "Очистить var" << QRect(7320, 120, 1335, 375);
    QTest::newRow("Command2") << "File" << QRect(8880, 120, 495, 375);
    QTest::newRow("Exits") << QString() << QRect(120, 600, 6015, 4695);
    QTest::newRow("Combo1") << QString() << QRect(6240, 600, 3135, 4350);
    QTest::newRow("Combo2") << QString() << QRect(6240, 600, 3135, 4350);
    QTest::newRow("Check1") << "Сортировать по алфавиту" << QRect(6360, 5040, 3015, 375);
}

void WindowTest::layout() {
    QFETCH(QString, caption);
    QFETCH(QRect, twips);
    auto* control = w_->Control<QWidget>(QTest::currentDataTag());
    const QRect pixels(twips.x() / 15, twips.y() / 15, twips.width() / 15, twips.height() / 15);
    QCOMPARE(control->geometry(), pixels);
    if (auto* button = qobject_cast<QAbstractButton*>(control)) QCOMPARE(button->text(), caption);
}

void WindowTest::windowAndControls() {
    auto& form = w_->Form();
    QCOMPARE(form.objectName(), QStringLiteral("Form1"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Orsel"));
    QCOMPARE(form.size(), QSize(9570 / 15, 5535 / 15));
    QCOMPARE(form.minimumSize(), form.maximumSize());
    QVERIFY(!(form.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(form.windowFlags() & Qt::WindowCloseButtonHint);
    const QRect available = form.screen()->availableGeometry();
    QVERIFY((form.geometry().center() - available.center()).manhattanLength() <= 2);

    for (const char* name : {"Inter", "Exits"}) {
        const QFont font = w_->Control<QWidget>(name)->font();
        QVERIFY2(QFontInfo(font).fixedPitch(), name);
        QCOMPARE(font.pointSizeF(), 9.75);
    }
    const QFont done = w_->Button("Done")->font();
    QVERIFY(done.bold());
    QCOMPARE(done.pointSizeF(), 8.25);

    console::OutputView* exits = w_->Exits();
    QCOMPARE(exits->LineLimit(), 100000);
    QCOMPARE(exits->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(exits->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(w_->List("Combo1")->isVisible());
    QVERIFY(!w_->List("Combo2")->isVisible());
    QVERIFY(!w_->Check1()->isChecked());
}

void WindowTest::typedLine_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("byButton");
    QTest::addColumn<QStringList>("output");
    QTest::newRow("Enter") << "=2+3" << false << QStringList{"5"};
    QTest::newRow("Done") << "=2+3" << true << QStringList{"5"};
    QTest::newRow("Cyrillic text") << "=\"привет\"+\"!\"" << false << QStringList{"привет!"};
    QTest::newRow("outside code page") << "=\"日本\"" << false << QStringList{"??"};
    QTest::newRow("error line") << "=1/0" << false << QStringList{"! Деление на ноль!"};
    QTest::newRow("empty") << "" << true << QStringList{};
}

void WindowTest::typedLine() {
    QFETCH(QString, line);
    QFETCH(bool, byButton);
    QFETCH(QStringList, output);
    w_->Keys(line);
    if (byButton)
        w_->Click("Done");
    else
        QTest::keyClick(w_->Inter(), Qt::Key_Return);
    QCOMPARE(w_->Output(), output);
    // The line stays in the box, wholly selected, with the focus.
    QLineEdit* inter = w_->Inter();
    QCOMPARE(inter->text(), line);
    QCOMPARE(inter->selectedText(), line);
    if (!line.isEmpty()) QCOMPARE(inter->selectionStart(), 0);
    QCOMPARE(w_->Form().focusWidget(), inter);
}

// A variable that appears behind the window's back shows up once the lists are refreshed.
void WindowTest::listsRefreshed_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("Done with an empty line") << "Done";
    QTest::newRow("Command1") << "Command1";
}

void WindowTest::listsRefreshed() {
    QFETCH(QString, button);
    runner::RunTypedLine(w_->session.Interpreter(), "z=7", {"-e", 1});
    QVERIFY(WindowDriver::Items(w_->List("Combo1")).isEmpty());
    w_->Click(button.toLatin1().constData());
    QCOMPARE(WindowDriver::Items(w_->List("Combo1")), QStringList{"z = 7 (Integer)"});
    QCOMPARE(WindowDriver::Items(w_->List("Combo2")), QStringList{"z = 7 (Integer)"});
    QVERIFY(w_->Output().isEmpty());
}

void WindowTest::variableLists() {
    for (const char* line :
         {"b=2", "A=\"x\"", "c=1.5", "жук=3", "ёж=1", "еда=\"суп\"", "Alpha=0", "m[1..2]"})
        w_->Type(QString::fromUtf8(line));
    const QStringList creationOrder = {
        "b = 2 (Integer)",     "A = x (String)",   "c = 1.5 (Float)",
        "жук = 3 (Integer)",   "ёж = 1 (Integer)", "еда = суп (String)",
        "Alpha = 0 (Integer)", "m[1] =  (Null)",   "m[2] =  (Null)",
    };
    const QStringList alphabetical = {
        "A = x (String)",     "Alpha = 0 (Integer)", "b = 2 (Integer)",
        "c = 1.5 (Float)",    "m[1] =  (Null)",      "m[2] =  (Null)",
        "еда = суп (String)", "ёж = 1 (Integer)",    "жук = 3 (Integer)",
    };
    QListWidget* combo1 = w_->List("Combo1");
    QListWidget* combo2 = w_->List("Combo2");
    QCOMPARE(WindowDriver::Items(combo1), creationOrder);
    QCOMPARE(WindowDriver::Items(combo2), alphabetical);

    // Check1 lays the sorted list over the other one and takes it away again.
    w_->ClickCheck1();
    QVERIFY(w_->Check1()->isChecked());
    QVERIFY(combo2->isVisible());
    QCOMPARE(combo2->geometry(), combo1->geometry());
    QCOMPARE(w_->Form().childAt(combo1->geometry().center())->parentWidget(), combo2);
    w_->ClickCheck1();
    QVERIFY(!w_->Check1()->isChecked());
    QVERIFY(!combo2->isVisible());
}

void WindowTest::clearButtons() {
    w_->Type("a=1");
    w_->Type("=a");
    const QStringList vars = {"a = 1 (Integer)"};
    QCOMPARE(w_->Output(), QStringList{"1"});
    QCOMPARE(WindowDriver::Items(w_->List("Combo1")), vars);

    w_->Click("Command3");  // the output only
    QCOMPARE(w_->Output(), QStringList{});
    QCOMPARE(WindowDriver::Items(w_->List("Combo1")), vars);

    w_->Type("=a+1");
    w_->Click("Command4");  // the variables only
    QCOMPARE(w_->Output(), QStringList{"2"});
    QVERIFY(WindowDriver::Items(w_->List("Combo1")).isEmpty());
    QVERIFY(WindowDriver::Items(w_->List("Combo2")).isEmpty());
    QCOMPARE(w_->session.Interpreter().VarTable.Count(), 0);
}

void WindowTest::history_data() {
    // After "=1", "=2", "=3" have been run: what is typed over the box (nothing: the box
    // still shows "=3"), the arrow keys pressed (U Up, D Down), and the box's text after.
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::newRow("up from the line just run") << ""
                                               << "U"
                                               << "=2";
    QTest::newRow("up to the oldest") << ""
                                      << "UU"
                                      << "=1";
    QTest::newRow("up stops at the oldest") << ""
                                            << "UUUU"
                                            << "=1";
    QTest::newRow("down again") << ""
                                << "UUD"
                                << "=2";
    QTest::newRow("down to the newest") << ""
                                        << "UD"
                                        << "=3";
    QTest::newRow("down past the newest") << ""
                                          << "DD"
                                          << "";
    QTest::newRow("up from an edited line") << "=9"
                                            << "U"
                                            << "=3";
    QTest::newRow("down brings the edit back") << "=9"
                                               << "UUDD"
                                               << "=9";
}

void WindowTest::history() {
    QFETCH(QString, edit);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    for (const char* line : {"=1", "=2", "=3", "=3"}) w_->Type(line);  // repeats count once
    if (!edit.isEmpty()) w_->Keys(edit);
    for (const QChar key : keys)
        QTest::keyClick(w_->Inter(), key == 'U' ? Qt::Key_Up : Qt::Key_Down);
    QCOMPARE(w_->Inter()->text(), shown);
    // What the walk brought back runs like a typed line.
    QTest::keyClick(w_->Inter(), Qt::Key_Return);
    if (!shown.isEmpty()) QCOMPARE(w_->Output().last(), shown.mid(1));
}

void WindowTest::scriptFile() {
    const QString path = dir_.filePath(QStringLiteral("скрипт.osl"));
    WriteScript(path, "x=1\n=x+1\n:DO,1,2\n=\"круг\"\n.\n");
    w_->Type("old=5");
    w_->session.ChooseScript = [path] { return QString(path); };
    w_->Click("Command2");
    QCOMPARE(w_->Output(), (QStringList{"2", "круг", "круг", "круг"}));
    // A script starts with no variables.
    QCOMPARE(WindowDriver::Items(w_->List("Combo1")), QStringList{"x = 1 (Integer)"});
    QCOMPARE(WindowDriver::Items(w_->List("Combo2")), QStringList{"x = 1 (Integer)"});
    QVERIFY(w_->Button("Command2")->isEnabled());
    QVERIFY(w_->Inter()->isEnabled());
    // The drain's "." closed the program block: typed statements are no longer evaluated.
    w_->Type("=7");
    QCOMPARE(w_->Output().size(), 4);
}

void WindowTest::scriptFileNotRun_data() {
    QTest::addColumn<QString>("chosen");
    QTest::newRow("dialog cancelled") << QString();
    QTest::newRow("file missing") << dir_.filePath("missing.osl");
    QTest::newRow("a directory") << dir_.path();
}

void WindowTest::scriptFileNotRun() {
    QFETCH(QString, chosen);
    w_->Type("keep=1");
    w_->Type("=keep");
    w_->session.ChooseScript = [chosen] { return chosen; };
    w_->Click("Command2");
    QCOMPARE(w_->Output(), QStringList{"1"});
    QCOMPARE(WindowDriver::Items(w_->List("Combo1")), QStringList{"keep = 1 (Integer)"});
    w_->Type("=keep+1");
    QCOMPARE(w_->Output(), (QStringList{"1", "2"}));
}

void WindowTest::manyLines() {
    const QString path = dir_.filePath("many.osl");
    WriteScript(path, "i=0\n:DO,i<100000\n=i\ni=i+1\n.\n");
    QCOMPARE(w_->session.RunFile(path), runner::ScriptOutcome::Completed);
    const console::OutputView* exits = w_->Exits();
    QCOMPARE(exits->LineCount(), 100000);
    QCOMPARE(exits->Line(0), QStringLiteral("0"));
    QCOMPARE(exits->Line(99999), QStringLiteral("99999"));
    const QScrollBar* bar = w_->Exits()->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), bar->maximum());
}

// The output box keeps the newest lines up to the limit set in orsel.ini; a value that is no
// whole number in range leaves the default.
void WindowTest::outputLimit_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<int>("kept");
    QTest::newRow("1000") << "1000" << 1000;
    QTest::newRow("zero") << "0" << 100000;
    QTest::newRow("not a number") << "many" << 100000;
    QTest::newRow("too many") << "20000000" << 100000;
}

void WindowTest::outputLimit() {
    QFETCH(QString, setting);
    QFETCH(int, kept);
    const QString config = dir_.filePath(QStringLiteral("config/orsel"));
    QVERIFY(QDir().mkpath(config));
    WriteScript(config + "/orsel.ini", "[window]\noutput-lines=" + setting + "\n");
    WindowDriver limited;
    QFile::remove(config + "/orsel.ini");
    QCOMPARE(limited.Exits()->LineLimit(), kept);
    if (kept != 1000) return;

    const QString path = dir_.filePath("print.osl");
    WriteScript(path, "i=0\n:DO,i<2500\n=i\ni=i+1\n.\n");
    QCOMPARE(limited.session.RunFile(path), runner::ScriptOutcome::Completed);
    const QStringList output = limited.Output();
    QCOMPARE(output.size(), 1000);
    QCOMPARE(output.first(), QStringLiteral("1500"));
    QCOMPARE(output.last(), QStringLiteral("2499"));
    WriteScript(path, "=\"more\"\n");
    QCOMPARE(limited.session.RunFile(path), runner::ScriptOutcome::Completed);
    QCOMPARE(limited.Output().size(), 1000);
    QCOMPARE(limited.Output().first(), QStringLiteral("1501"));
    QCOMPARE(limited.Output().last(), QStringLiteral("more"));
}

// Text in the output box is selected with the mouse or Ctrl+A and copied with Ctrl+C.
void WindowTest::selectAndCopy() {
    // Printed by a script, so that no typed line is echoed above them.
    const QString path = dir_.filePath("two.osl");
    WriteScript(path, "=\"первая\"\n=\"second line\"\n");
    QCOMPARE(w_->session.RunFile(path), runner::ScriptOutcome::Completed);
    console::OutputView* exits = w_->Exits();
    QWidget* viewport = exits->viewport();
    const int row = exits->fontMetrics().lineSpacing();
    const int column = exits->fontMetrics().horizontalAdvance(QLatin1Char('M'));
    // From the third character of the first line to the sixth of the second.
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(4 + 2 * column, row / 2 + 2));
    QTest::mouseMove(viewport, QPoint(4 + 6 * column, row + row / 2 + 2));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(4 + 6 * column, row + row / 2 + 2));
    QCOMPARE(exits->SelectedText(), QStringLiteral("рвая\nsecond"));
    exits->setFocus();
    QTest::keyClick(exits, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(exits, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("первая\nsecond line"));
}

// A notice of the system reaches the output box from any thread, set apart from the printed
// lines, and in its place when it comes during a run.
void WindowTest::notices() {
    auto sink = w_->session.Notices();
    w_->Type("=1");
    std::thread other([&] { sink("KEY needs a desktop: no X display"); });
    other.join();
    QTRY_COMPARE(w_->Output(), (QStringList{"1", "KEY needs a desktop: no X display"}));
    QCOMPARE(w_->OutputKind(1), console::OutputView::Kind::Notice);
    QCOMPARE(w_->OutputKind(0), console::OutputView::Kind::Printed);

    const QString path = dir_.filePath("print.osl");
    // Each pass also builds a text, so that the run lasts several paint intervals however fast
    // the interpreter gets.
    WriteScript(path, "i=0\n:DO,i<50000\n=i\nt=(STR,\"abcd\",2000)\ni=i+1\n.\n");
    // Once the run is under way (the timer only fires because the run lets events through).
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (w_->Exits()->LineCount() < 1000) return;
        poll.stop();
        sink("second notice");
    });
    poll.start(5);
    QCOMPARE(w_->session.RunFile(path), runner::ScriptOutcome::Completed);
    const QStringList output = w_->Output();
    const qsizetype at = output.indexOf("second notice");
    QVERIFY2(at > 2, qPrintable(QString::number(at) + " of " + QString::number(output.size())));
    QVERIFY(at < output.size() - 1);
    QCOMPARE(w_->OutputKind(at), console::OutputView::Kind::Notice);
    QCOMPARE(output.size(), 2 + 50000 + 1);
}

// The desktop's one-time notice (KEY without any desktop) comes into the output box before
// the result of the line that needed the desktop.
void WindowTest::desktopNotice() {
    const QByteArray display = qgetenv("DISPLAY"), wayland = qgetenv("WAYLAND_DISPLAY");
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    w_->Type("=KEY,\"a\"");
    w_->Type("=KEY,\"b\"");
    if (!display.isEmpty()) qputenv("DISPLAY", display);
    if (!wayland.isEmpty()) qputenv("WAYLAND_DISPLAY", wayland);
    const QStringList output = w_->Output();
    QCOMPARE(output.size(), 3);  // the notice once
    QVERIFY2(output[0].startsWith("ACTIVE and KEY cannot work"), qPrintable(output[0]));
    QCOMPARE(w_->OutputKind(0), console::OutputView::Kind::Notice);
    QCOMPARE(output.mid(1), (QStringList{"0", "0"}));
}

// The title and the input box's placeholder say what a typed line will do next.
void WindowTest::consoleState_data() {
    QTest::addColumn<QString>("script");  // run first as a file, when not empty
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("explanation");  // how the placeholder begins
    QTest::newRow("fresh") << QString() << QStringList{} << "Orsel" << Localized("Ready", "Готово");
    QTest::newRow("typed lines") << QString() << QStringList{"x=1", "=x"} << "Orsel"
                                 << Localized("Ready", "Готово");
    QTest::newRow("after a script")
        << "=1\n"
        << QStringList{} << Localized("Orsel — script finished", "Orsel — сценарий завершён")
        << Localized("Script finished: typed lines are kept", "Сценарий завершён: введённые");
    QTest::newRow("false IF") << QString() << QStringList{":IF,0"}
                              << Localized("Orsel — in a skipped block",
                                           "Orsel — в пропускаемом блоке")
                              << Localized("In a block that skips", "В блоке, который пропускает");
    QTest::newRow("forward jump") << QString() << QStringList{":GO,\"x\""}
                                  << Localized("Orsel — waiting for #x",
                                               "Orsel — ожидание метки #x")
                                  << Localized("A jump waits for the label #x",
                                               "Переход ждёт метку #x");
    QTest::newRow("typed loop") << QString() << QStringList{":DO,1", "=1", "."}
                                << Localized("Orsel — replay pending", "Orsel — ожидается повтор")
                                << Localized("Replay pending", "Ожидается повтор");
}

void WindowTest::consoleState() {
    QFETCH(QString, script);
    QFETCH(QStringList, typed);
    QFETCH(QString, title);
    QFETCH(QString, explanation);
    if (!script.isEmpty()) {
        const QString path = dir_.filePath("state.osl");
        WriteScript(path, script);
        QCOMPARE(w_->session.RunFile(path), runner::ScriptOutcome::Completed);
    }
    for (const QString& line : typed) w_->Type(line);
    QCOMPARE(w_->Form().windowTitle(), title);
    QVERIFY2(w_->Inter()->placeholderText().startsWith(explanation),
             qPrintable(w_->Inter()->placeholderText()));
    QCOMPARE(w_->Inter()->toolTip(), w_->Inter()->placeholderText());
}

// The dialogs speak the language of the locale: Qt's own translations are loaded for it.
void WindowTest::dialogLanguage_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("yesNoCancel");
    QTest::addColumn<QString>("inputCancel");
    QTest::addColumn<QString>("fileTitle");
    QTest::newRow("Russian") << "ru_RU" << QStringList{"&Да", "&Нет", "Отмена"} << "Отмена"
                             << "Открыть";
    QTest::newRow("English") << "en_US" << QStringList{"&Yes", "&No", "Cancel"} << "Cancel"
                             << "Open";
}

void WindowTest::dialogLanguage() {
    QFETCH(QString, locale);
    QFETCH(QStringList, yesNoCancel);
    QFETCH(QString, inputCancel);
    QFETCH(QString, fileTitle);
    console::LoadQtTranslations(QLocale(locale));
    QStringList buttons;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        for (auto button : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
            buttons.append(box->button(button)->text());
        box->button(QMessageBox::Cancel)->click();
    });
    QCOMPARE(console::ShowMessageBox(&w_->Form(), "Сохранить?", "Orsel", 3), 2);
    QCOMPARE(buttons, yesNoCancel);

    QString cancel;
    QTimer::singleShot(0, [&] {
        auto* input = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        QVERIFY(input);
        for (auto* button : input->findChildren<QPushButton*>())
            if (button->text() != QStringLiteral("OK")) cancel = button->text();
        input->reject();
    });
    console::ShowInputBox(&w_->Form(), "Имя?", "", "");
    QCOMPARE(cancel, inputCancel);

    QFileDialog files(&w_->Form());
    files.setOption(QFileDialog::DontUseNativeDialog);
    QCOMPARE(files.windowTitle(), fileTitle);
    console::LoadQtTranslations(QLocale(QLocale::C));
}

// A script that would never end is stopped from inside the run: the timer only fires because
// the run lets the window handle its events.
void WindowTest::stopRun_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("byClosing");
    const QString silent = "x=0\n:DO,1\nx=x+1\n.\n";
    const QString printing = "x=0\n:DO,1\n=x\nx=x+1\n.\n";
    QTest::newRow("Esc, silent loop") << silent << false;
    QTest::newRow("Esc, printing loop") << printing << false;
    QTest::newRow("closing the window") << printing << true;
}

void WindowTest::stopRun() {
    QFETCH(QString, script);
    QFETCH(bool, byClosing);
    const QString path = dir_.filePath("endless.osl");
    WriteScript(path, script);
    w_->Keys("=\"second\"");

    QStringList enabledDuringRun;
    QString titleDuringRun;
    QTimer::singleShot(200, &w_->Form(), [&] {
        titleDuringRun = w_->Form().windowTitle();
        for (const char* name :
             {"Inter", "Done", "Command1", "Command2", "Command3", "Command4", "Check1"})
            if (w_->Control<QWidget>(name)->isEnabled()) enabledDuringRun.append(name);
        // No second run starts inside the first.
        QTest::mouseClick(w_->Button("Done"), Qt::LeftButton);
        QTest::keyClick(w_->Inter(), Qt::Key_Return);
        if (byClosing)
            w_->Form().close();
        else
            QTest::keyClick(&w_->Form(), Qt::Key_Escape);
    });
    QCOMPARE(w_->session.RunFile(path), runner::ScriptOutcome::Stopped);

    QCOMPARE(enabledDuringRun, QStringList{});
    QCOMPARE(titleDuringRun, Localized("Orsel — running", "Orsel — выполняется"));
    // A stopped run leaves a program that runs typed lines.
    QCOMPARE(w_->Form().windowTitle(), QStringLiteral("Orsel"));
    const QStringList output = w_->Output();
    QCOMPARE(output.last(), QStringLiteral("! Выполнение прервано"));
    QVERIFY(!output.contains("second"));
    QVERIFY(w_->Button("Done")->isEnabled());
    QCOMPARE(w_->Form().isVisible(), !byClosing);
    QVERIFY(WindowDriver::Items(w_->List("Combo1")).first().startsWith("x = "));
}

// A message box that a script opens takes the user's input while the window's is held back.
void WindowTest::dialogDuringRun() {
    const QString path = dir_.filePath("ask.osl");
    WriteScript(path, "=MSG,\"Дальше?\",\"Orsel\",4\n");
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        poll.stop();
        QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
    });
    poll.start(20);
    QCOMPARE(w_->session.RunFile(path), runner::ScriptOutcome::Completed);
    QCOMPARE(w_->Output(), QStringList{"7"});
}

// The output reads like a console: each typed line echoed and marked as input, error lines
// marked and noted with the line they come from, printed lines as they are.
void WindowTest::consoleOutput() {
    using Kind = console::OutputView::Kind;
    w_->Type("x=2");
    w_->Type("=x*3");
    w_->Type("=1/0");
    const QString path = dir_.filePath("fails.osl");
    WriteScript(path, "=\"before\"\n=(2)+*3\n");
    QCOMPARE(w_->session.RunFile(path), runner::ScriptOutcome::Completed);
    const console::OutputView* exits = w_->Exits();
    QCOMPARE(w_->Shown(), (QStringList{"> x=2", "> =x*3", "6", "> =1/0", "! Деление на ноль!",
                                       "before", "! Ошибка в строке выражения! Позиция: 4"}));
    const QList<Kind> kinds = {Kind::Input, Kind::Input,   Kind::Printed, Kind::Input,
                               Kind::Error, Kind::Printed, Kind::Error};
    for (qsizetype i = 0; i < kinds.size(); ++i) QCOMPARE(exits->LineKind(i), kinds[i]);
    QCOMPARE(exits->LineNote(4), Localized("typed line 3", "введённая строка 3"));
    QCOMPARE(exits->LineNote(6), QStringLiteral("fails.osl:2"));
    QCOMPARE(exits->LineNote(2), QString());
    // The echo is shown, not run again: Output() is what the language printed.
    QCOMPARE(w_->Output(), (QStringList{"6", "! Деление на ноль!", "before",
                                        "! Ошибка в строке выражения! Позиция: 4"}));
}

// Each typed line, and each script run with File, is checked before it runs: the warnings
// come into the output, marked, with where they point and the fix, and the line runs all the
// same. The setting check=false in orsel.ini turns this off.
void WindowTest::checkerWarnings_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<bool>("checked");
    QTest::newRow("by default") << QString() << true;
    QTest::newRow("check=false") << "check=false" << false;
    QTest::newRow("check=yes") << "check=yes" << true;
}

void WindowTest::checkerWarnings() {
    QFETCH(QString, setting);
    QFETCH(bool, checked);
    const QString config = dir_.filePath(QStringLiteral("config/orsel"));
    QVERIFY(QDir().mkpath(config));
    WriteScript(config + "/orsel.ini", "[window]\n" + setting + "\n");
    WindowDriver w;
    QFile::remove(config + "/orsel.ini");
    w.Type("x = 5");
    w.Type("=x");
    const QString path = dir_.filePath("traps.osl");
    WriteScript(path, "=\"ok\"\ny = 7\n=\"done\"\n");
    QCOMPARE(w.session.RunFile(path), runner::ScriptOutcome::Completed);
    QCOMPARE(w.Output(), (QStringList{"0", "ok", "done"}));  // they ran
    const QStringList warnings = w.ShownOfKind(console::OutputView::Kind::Warning);
    if (!checked) {
        QCOMPARE(warnings, QStringList{});
        return;
    }
    // Each warning, then the line written as its fix.
    QCOMPARE(warnings.size(), 4);
    QVERIFY2(warnings[0].startsWith(Localized("typed line 1:2: warning: \"x = 5\" only reads x",
                                              "введённая строка 1:2: предупреждение: \"x = 5\"")),
             qPrintable(warnings[0]));
    QCOMPARE(warnings[1], QStringLiteral("    x=5"));
    QVERIFY2(warnings[2].startsWith(
                 Localized("traps.osl:2:2: warning: ", "traps.osl:2:2: предупреждение: ")),
             qPrintable(warnings[2]));
    QCOMPARE(warnings[3], QStringLiteral("    y=7"));
    // Before the output of its line or script.
    const QStringList shown = w.Shown();
    QVERIFY(shown.indexOf(warnings[0]) < shown.indexOf("0"));
    QVERIFY(shown.indexOf(warnings[2]) < shown.indexOf("ok"));
}

// When the output box drops its oldest lines, its first line says how many went.
void WindowTest::droppedLines() {
    const QString config = dir_.filePath(QStringLiteral("config/orsel"));
    QVERIFY(QDir().mkpath(config));
    WriteScript(config + "/orsel.ini", "[window]\noutput-lines=1000\n");
    WindowDriver limited;
    QFile::remove(config + "/orsel.ini");
    const QString path = dir_.filePath("print.osl");
    WriteScript(path, "i=0\n:DO,i<2500\n=i\ni=i+1\n.\n");
    QCOMPARE(limited.session.RunFile(path), runner::ScriptOutcome::Completed);
    const console::OutputView* exits = limited.Exits();
    QCOMPARE(exits->LineCount(), 1001);
    QCOMPARE(exits->LineKind(0), console::OutputView::Kind::Dropped);
    QCOMPARE(exits->Line(0), Localized("… 1,500 earlier lines not kept",
                                       "… не сохранено более ранних строк: 1\u00a0500"));
    QCOMPARE(exits->Line(1), QStringLiteral("1500"));
    QCOMPARE(limited.Output().size(), 1000);
    QCOMPARE(exits->DroppedLines(), 1500);
    limited.Click("Command3");
    QCOMPARE(exits->LineCount(), 0);
    QCOMPARE(exits->DroppedLines(), 0);
}

// Where typed lines are kept instead of run, Esc in the input box goes back to typing, and
// the hint says so.
void WindowTest::escapeBackToTyping_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("typed");
    QTest::newRow("after a script") << "=1\n" << QStringList{};
    QTest::newRow("typed loop") << QString() << QStringList{":DO,1", "=1", "."};
    QTest::newRow("forward jump") << QString() << QStringList{":GO,\"x\""};
}

void WindowTest::escapeBackToTyping() {
    QFETCH(QString, script);
    QFETCH(QStringList, typed);
    if (!script.isEmpty()) {
        const QString path = dir_.filePath("state.osl");
        WriteScript(path, script);
        QCOMPARE(w_->session.RunFile(path), runner::ScriptOutcome::Completed);
    }
    for (const QString& line : typed) w_->Type(line);
    QVERIFY(w_->Form().windowTitle() != QStringLiteral("Orsel"));
    QVERIFY2(w_->Inter()->placeholderText().endsWith(
                 Localized("Esc returns to typing.", "Esc — вернуться к вводу.")),
             qPrintable(w_->Inter()->placeholderText()));
    QTest::keyClick(w_->Inter(), Qt::Key_Escape);
    QCOMPARE(w_->Form().windowTitle(), QStringLiteral("Orsel"));
    QCOMPARE(w_->Output().last(), Localized("Back to typing: typed lines run at once",
                                            "Возврат к вводу: введённые строки выполняются сразу"));
    QCOMPARE(w_->OutputKind(w_->Output().size() - 1), console::OutputView::Kind::Notice);
    w_->Type("=40+2");
    QCOMPARE(w_->Output().last(), QStringLiteral("42"));
}

// The typed lines come back with Up in the next session, as at the terminal.
void WindowTest::historyAcrossSessions() {
    w_->Type("=\"первый\"");
    w_->Type("=2*21");
    w_.reset();
    const QString kept = dir_.filePath(QStringLiteral("state/orsel/window-history"));
    QVERIFY(QFile::exists(kept));
    QCOMPARE(QFile::permissions(kept) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
             QFileDevice::Permissions());
    WindowDriver again;
    QTest::keyClick(again.Inter(), Qt::Key_Up);
    QCOMPARE(again.Inter()->text(), QStringLiteral("=2*21"));
    QTest::keyClick(again.Inter(), Qt::Key_Up);
    QCOMPARE(again.Inter()->text(), QStringLiteral("=\"первый\""));
    QTest::keyClick(again.Inter(), Qt::Key_Return);
    QCOMPARE(again.Output(), QStringList{"первый"});
}

// Under a Russian locale the window's own texts are Russian; the captions stay as they are.
void WindowTest::ownTextsInTheLocalesLanguage() {
    QCOMPARE(w_->Button("Done")->toolTip(),
             Localized("Run the line (Enter)", "Выполнить строку (Enter)"));
    QCOMPARE(w_->Button("Command2")->toolTip(),
             Localized("Run a script file", "Выполнить файл сценария"));
    QCOMPARE(w_->Inter()->placeholderText(),
             Localized("Ready: a typed line runs at once",
                       "Готово: введённая строка выполняется сразу"));
    QCOMPARE(w_->Button("Command2")->text(), QStringLiteral("File"));
    QCOMPARE(w_->Button("Command4")->text(), QStringLiteral("Очистить var"));
}

// A value too long for the list shows as much of it as fits and its length; a 64 MiB value
// is listed at once.
void WindowTest::longValueInTheLists() {
    const QString path = dir_.filePath("big.osl");
    WriteScript(path, "s=\"short\"\nbig=\"ab\"\ni=0\n:DO,i<25\nbig=big+big\ni=i+1\n.\n");
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(w_->session.RunFile(path), runner::ScriptOutcome::Completed);
    const qint64 elapsed = timer.elapsed();
    const QStringList items = WindowDriver::Items(w_->List("Combo1"));
    QCOMPARE(items.size(), 3);
    QCOMPARE(items[0], QStringLiteral("s = short (String)"));
    QCOMPARE(items[2], QStringLiteral("i = 25 (Integer)"));
    QVERIFY2(items[1].startsWith("big = abab"), qPrintable(items[1]));
    QVERIFY2(
        items[1].endsWith(Localized("… (String, 67,108,864)", "… (String, 67\u00a0108\u00a0864)")),
        qPrintable(items[1]));
    QVERIFY(w_->List("Combo1")->item(1)->toolTip().startsWith("big: "));
    QVERIFY2(items[1].size() < 200, qPrintable(QString::number(items[1].size())));
    const QFontMetrics metrics(w_->List("Combo1")->font());
    QVERIFY(metrics.horizontalAdvance(items[1]) <= w_->List("Combo1")->viewport()->width());
    qInfo("64 MiB script and lists: %lld ms", elapsed);
    timer.restart();
    w_->Click("Command1");  // the lists again
    qInfo("refreshing the lists: %lld ms", timer.elapsed());
    QCOMPARE(WindowDriver::Items(w_->List("Combo2")).size(), 3);
}

QTEST_MAIN(WindowTest)
#include "window_test.moc"
