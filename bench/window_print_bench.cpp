// SPDX-License-Identifier: Apache-2.0
// The cost of printing into the window against the headless runner: the same printing script
// runs through console::WindowSession (Qt's offscreen platform, the window shown) and through
// orsel-run with its output going to /dev/null. The window should cost at most twice as much.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "console/WindowSession.h"

#ifndef ORSEL_RUN
#define ORSEL_RUN "orsel-run"
#endif

extern char** environ;

namespace {

QTemporaryDir& Folder() {
    static QTemporaryDir folder;
    return folder;
}

// A script that prints its counter `lines` times.
std::string PrintingScript(std::int64_t lines) {
    const std::string path =
        Folder().filePath(QStringLiteral("print-%1.osl").arg(lines)).toStdString();
    std::ofstream(path) << "i=0\n:DO,i<" << lines << "\n=i\ni=i+1\n.\n";
    return path;
}

void WindowPrint(benchmark::State& state) {
    const std::string script = PrintingScript(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto session = std::make_unique<console::WindowSession>();
        session->Window().ShowCentered();
        if (!QTest::qWaitForWindowExposed(&session->Window())) state.SkipWithError("not shown");
        state.ResumeTiming();
        session->RunFile(QString::fromStdString(script));
        QApplication::processEvents();  // the last batch painted
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(WindowPrint)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

void HeadlessPrint(benchmark::State& state) {
    const std::string script = PrintingScript(state.range(0));
    for (auto _ : state) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        char* argv[] = {const_cast<char*>(ORSEL_RUN), const_cast<char*>(script.c_str()), nullptr};
        pid_t pid = 0;
        if (posix_spawn(&pid, ORSEL_RUN, &actions, nullptr, argv, environ) != 0)
            state.SkipWithError("cannot start orsel-run");
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        waitpid(pid, &status, 0);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(HeadlessPrint)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
