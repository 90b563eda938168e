// The Orsel window as a user runs it, for the tests that type into it through the compositor:
// writes "ready PID" once it is shown, then every line the output box (Exits) shows, as it
// appears, to standard output.
#include <unistd.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTimer>
#include <cstdio>

#include "console/WindowSession.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    console::WindowSession session;
    session.Window().ShowCentered();
    auto* exits = session.Window().findChild<QPlainTextEdit*>(QStringLiteral("Exits"));
    if (!exits) return 1;
    int shown = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const QTextDocument* document = exits->document();
        if (document->isEmpty()) return;
        int i = 0;
        for (QTextBlock b = document->begin(); b.isValid(); b = b.next(), ++i)
            if (i >= shown) std::printf("%s\n", b.text().toUtf8().constData());
        shown = i;
        std::fflush(stdout);
    });
    poll.start(20);
    QTimer::singleShot(0, [] {
        std::printf("ready %d\n", static_cast<int>(getpid()));
        std::fflush(stdout);
    });
    return QApplication::exec();
}
