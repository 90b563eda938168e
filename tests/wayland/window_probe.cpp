// SPDX-License-Identifier: Apache-2.0
// The Orsel window as a user runs it, for the tests that type into it through the compositor:
// writes "ready PID" once it is shown, then every line the output box (Exits) shows, as it
// appears, to standard output.
#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <cstdio>

#include "console/OutputView.h"
#include "console/WindowSession.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    console::WindowSession session;
    session.Window().ShowCentered();
    auto* exits = session.Window().findChild<console::OutputView*>(QStringLiteral("Exits"));
    if (!exits) return 1;
    qsizetype shown = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (; shown < exits->LineCount(); ++shown)
            std::printf("%s\n", exits->Line(shown).toUtf8().constData());
        std::fflush(stdout);
    });
    poll.start(20);
    QTimer::singleShot(0, [] {
        std::printf("ready %d\n", static_cast<int>(getpid()));
        std::fflush(stdout);
    });
    return QApplication::exec();
}
