// SPDX-License-Identifier: Apache-2.0
// The Orsel window as a user runs it, for the tests that type into it through the compositor:
// writes "ready PID" once it is shown, then every line the language prints into the output box
// (Exits), as it appears, to standard output: not the echo of typed lines, nor the checker's
// warnings. Typed lines are kept in a history folder of its own.
#include <unistd.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "console/OutputView.h"
#include "console/WindowSession.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QTemporaryDir state;
    qputenv("XDG_STATE_HOME", state.path().toUtf8());
    console::WindowSession session;
    session.Window().ShowCentered();
    auto* exits = session.Window().findChild<console::OutputView*>(QStringLiteral("Exits"));
    if (!exits) return 1;
    qsizetype shown = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        using Kind = console::OutputView::Kind;
        for (; shown < exits->LineCount(); ++shown) {
            const Kind kind = exits->LineKind(shown);
            if (kind == Kind::Input || kind == Kind::Warning || kind == Kind::Dropped) continue;
            std::printf("%s\n", exits->Line(shown).toUtf8().constData());
        }
        std::fflush(stdout);
    });
    poll.start(20);
    QTimer::singleShot(0, [] {
        std::printf("ready %d\n", static_cast<int>(getpid()));
        std::fflush(stdout);
    });
    return QApplication::exec();
}
