// orsel: the interpreter's window. "orsel FILE" opens the window and runs FILE as the "File"
// button does.
#include <QApplication>
#include <QStringList>
#include <QTimer>
#include <csignal>
#include <iostream>
#include <string_view>

#include "console/WindowDestroyWatch.h"
#include "console/WindowHelp.h"  // kUsage, generated from docs/man/orsel.1.md
#include "console/WindowSession.h"

#ifndef ORSEL_VERSION
#define ORSEL_VERSION "0.0"
#endif

int main(int argc, char** argv) {
    // Answered before the window system is asked for a display.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (arg == "--version") {
            std::cout << "orsel " ORSEL_VERSION "\n";
            return 0;
        }
    }

    // Past a file size limit a write fails (and WRITE gives 0) instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orsel"));
    // Desktops find the menu entry, and with it the icon, by this name (the Wayland app id).
    QGuiApplication::setDesktopFileName(QStringLiteral("orsel"));
    // Qt has taken its own options (-platform, -style ...) out of these.
    const QStringList args = QApplication::arguments().mid(1);
    if (args.size() > 1 || (!args.isEmpty() && args.first().startsWith(QLatin1Char('-')))) {
        std::cerr << kUsage;
        return 2;
    }

    console::WindowSession session;
    const console::WindowDestroyWatch destroyWatch(session.Window());
    session.Window().ShowCentered();
    if (!args.isEmpty()) {
        // Once the window is on the screen, so that the run can be watched and stopped.
        QTimer::singleShot(0, &session.Window(), [&session, path = args.first()] {
            if (session.RunFile(path) == runner::ScriptOutcome::Unreadable)
                std::cerr << "orsel: cannot read '" << path.toStdString() << "'\n";
        });
    }
    return QApplication::exec();
}
