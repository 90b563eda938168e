// SPDX-License-Identifier: Apache-2.0
// The window on a real X server: it opens in the middle of the screen, runs a typed line and a
// small script, and leaves a picture of itself (with the window manager's frame) in
// screenshots/window.png of the build directory.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "WindowDriver.h"

#ifndef ORSEL_SCREENSHOT_DIR
#define ORSEL_SCREENSHOT_DIR "screenshots"
#endif

using window_testing::WindowDriver;

class ScreenshotTest : public QObject {
    Q_OBJECT

private slots:
    void windowOnScreen();
    void paintedWhileRunning();
};

namespace {

// Presses and releases Esc on the X server, as the keyboard does (defined at the end, away
// from the X headers' macros).
void PressEscapeOnServer();

// What the screen shows of a widget.
QImage OnScreen(const QWidget* widget) {
    const QPoint at = widget->mapToGlobal(QPoint(0, 0));
    return widget->screen()
        ->grabWindow(0, at.x(), at.y(), widget->width(), widget->height())
        .toImage();
}

}  // namespace

void ScreenshotTest::windowOnScreen() {
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QTemporaryDir dir;
    window_testing::UsePrivateFolders(dir.path());
    const QString script = dir.filePath(QStringLiteral("пример.osl"));
    window_testing::WriteScript(script, "имя=\"Мир\"\nn=3\n=\"Привет\"\n=имя\n:DO,1,2\n=n*2\n.\n");

    WindowDriver w;
    w.Form().ShowCentered();
    QVERIFY(QTest::qWaitForWindowExposed(&w.Form()));
    w.Form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.Form()));

    w.Type("=2+3");
    w.session.ChooseScript = [script] { return QString(script); };
    w.Click("Command2");
    QCOMPARE(w.Output(), (QStringList{"5", "Привет", "Мир", "6", "6", "6"}));
    QCOMPARE(WindowDriver::Items(w.List("Combo1")),
             (QStringList{"имя = Мир (String)", "n = 3 (Integer)"}));

    const QRect available = w.Form().screen()->availableGeometry();
    QVERIFY((w.Form().geometry().center() - available.center()).manhattanLength() <= 2);
    QCOMPARE(w.Form().size(), QSize(638, 369));

    // Let the window manager draw its frame and the window finish painting.
    QTest::qWait(500);
    const QRect frame = w.Form().frameGeometry();
    const QPixmap shot =
        w.Form().screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    QVERIFY(!shot.isNull());
    QVERIFY(QDir().mkpath(QStringLiteral(ORSEL_SCREENSHOT_DIR)));
    const QString file = QDir(QStringLiteral(ORSEL_SCREENSHOT_DIR)).filePath("window.png");
    QVERIFY(shot.save(file, "PNG"));
    qInfo("screenshot: %s", qPrintable(file));

    // Something was painted there: text, buttons and frames, not one flat colour.
    const QImage image = shot.toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) colours.insert(image.pixel(x, y));
    QVERIFY2(colours.size() > 8, qPrintable(QString::number(colours.size())));
}

// A script that never ends still lets the window paint its output, and Esc pressed on the
// keyboard stops it.
void ScreenshotTest::paintedWhileRunning() {
    QTemporaryDir dir;
    window_testing::UsePrivateFolders(dir.path());
    const QString script = dir.filePath(QStringLiteral("endless.osl"));
    window_testing::WriteScript(script, "x=0\n:DO,1\n=x\nx=x+1\n.\n");

    WindowDriver w;
    w.Form().ShowCentered();
    QVERIFY(QTest::qWaitForWindowExposed(&w.Form()));
    w.Form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.Form()));
    QTest::qWait(300);
    const QWidget* output = w.Exits()->viewport();
    const QImage before = OnScreen(output);

    QImage during;
    QTimer::singleShot(400, &w.Form(), [&] {
        during = OnScreen(output);
        PressEscapeOnServer();
    });
    QCOMPARE(w.session.RunFile(script), runner::ScriptOutcome::Stopped);
    QVERIFY(!during.isNull());
    QVERIFY(during != before);
    QVERIFY(during.save(QDir(QStringLiteral(ORSEL_SCREENSHOT_DIR)).filePath("running.png"), "PNG"));
    QCOMPARE(w.Output().last(), QStringLiteral("! Выполнение прервано"));
}

QTEST_MAIN(ScreenshotTest)
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "screenshot_test.moc"

namespace {

void PressEscapeOnServer() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) qFatal("no X display");
    const KeyCode escape = XKeysymToKeycode(display, XK_Escape);
    XTestFakeKeyEvent(display, escape, True, 0);
    XTestFakeKeyEvent(display, escape, False, 0);
    XCloseDisplay(display);
}

}  // namespace
