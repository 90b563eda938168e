// SPDX-License-Identifier: Apache-2.0
// orsel: the interpreter's window. "orsel FILE" opens the window and runs FILE as the "File"
// button does.

#include <QApplication>
#include <QStringList>
#include <QTimer>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "console/CacheSwitch.h"
#include "console/WindowDestroyWatch.h"
#include "console/WindowHelp.h"  // kUsage, generated from docs/man/orsel.1.md
#include "console/WindowLanguage.h"
#include "console/WindowSession.h"

#ifndef ORSEL_VERSION
#define ORSEL_VERSION "0.0"
#endif

namespace {

constexpr const char* kTerminalRunner = "orsel-run runs scripts in a terminal";

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// While the window system is being reached, Qt's messages are held back: when no display can
// be opened Qt ends the program with a fatal message (and a core dump), which becomes one line
// and exit status 1 instead; otherwise the held messages are passed on.
bool starting = false;
std::vector<std::pair<QtMsgType, std::string>> heldBack;
QtMessageHandler qtHandler = nullptr;

void DuringStart(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (!starting) {
        qtHandler(type, context, message);
        return;
    }
    if (type != QtFatalMsg) {
        heldBack.emplace_back(type, message.toStdString());
        return;
    }
    const char* display = std::getenv(IsSet("WAYLAND_DISPLAY") ? "WAYLAND_DISPLAY" : "DISPLAY");
    std::cerr << "orsel: cannot open the window on the display " << (display ? display : "") << "; "
              << kTerminalRunner << "\n";
    std::_Exit(1);
}

}  // namespace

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

    // A platform named outright (offscreen, vnc ...) needs no display of the desktop's.
    if (!IsSet("QT_QPA_PLATFORM") && !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY")) {
        std::cerr << "orsel: no display to open the window on (neither DISPLAY nor "
                     "WAYLAND_DISPLAY is set); "
                  << kTerminalRunner << "\n";
        return 1;
    }
    // Past a file size limit a write fails (and WRITE gives 0) instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    starting = true;
    qtHandler = qInstallMessageHandler(DuringStart);
    QApplication app(argc, argv);
    starting = false;
    for (const auto& [type, message] : heldBack)
        qtHandler(type, QMessageLogContext(), QString::fromStdString(message));
    heldBack.clear();
    QApplication::setApplicationName(QStringLiteral("Orsel"));
    // Desktops find the menu entry, and with it the icon, by this name (the Wayland app id).
    QGuiApplication::setDesktopFileName(QStringLiteral("orsel"));
    console::LoadQtTranslations(QLocale::system());
    // Qt has taken its own options (-platform, -style ...) out of these.
    const QStringList args = QApplication::arguments().mid(1);
    if (args.size() > 1 || (!args.isEmpty() && args.first().startsWith(QLatin1Char('-')))) {
        std::cerr << kUsage;
        return 2;
    }

    console::WindowSession session(console::ConfigurationFromEnvironment());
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
