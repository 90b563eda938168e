// SPDX-License-Identifier: Apache-2.0
// orsel-run: the headless runner. Runs script files and typed lines through the same
// interpreter as the window, printing what the window's output box would show.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "console/CacheSwitch.h"
#include "console/CheckFiles.h"
#include "console/RunHelp.h"  // kUsage, generated from docs/man/orsel-run.1.md
#include "console/TerminalFrontEnd.h"
#include "console/TerminalSession.h"
#include "lsp/Lsp.h"
#include "platform/posix/PosixSystem.h"
#include "runner/Session.h"
#include "runner/Source.h"
#include "text/CodePage.h"

#ifndef ORSEL_VERSION
#define ORSEL_VERSION "0.0"
#endif

namespace {

struct Step {
    bool isLine;  // -e LINE, else FILE
    std::string text;
};

struct Options {
    std::vector<Step> steps;
    std::vector<std::string> answers;
    bool vars = false;
    bool errorStatus = true;  // exit 1 when an error line was reported
    bool check = false;
    bool typed = false;  // standard input: each line a typed line, not a script
    int maxErrors = 0;   // 0: no limit
    bool lsp = false;
    runner::SourceEncoding encoding = runner::SourceEncoding::Auto;
};

int UsageError(const std::string& message) {
    std::cerr << "orsel-run: " << message << "\n" << kUsage;
    return 2;
}

// Parses the command line; returns an exit status when the program should end at once.
std::optional<int> Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (arg == "--version") {
            std::cout << "orsel-run " ORSEL_VERSION "\n";
            return 0;
        } else if (arg == "-e") {
            if (!value(v)) return UsageError("-e needs a line");
            options.steps.push_back({true, v});
        } else if (arg == "--answer") {
            if (!value(v)) return UsageError("--answer needs a text");
            options.answers.push_back(v);
        } else if (arg == "--vars") {
            options.vars = true;
        } else if (arg == "--no-error-status") {
            options.errorStatus = false;
        } else if (arg == "--check") {
            options.check = true;
        } else if (arg == "--typed") {
            options.typed = true;
        } else if (arg == "--max-errors" || arg.rfind("--max-errors=", 0) == 0) {
            if (arg == "--max-errors") {
                if (!value(v)) return UsageError("--max-errors needs a number");
            } else {
                v = arg.substr(std::strlen("--max-errors="));
            }
            char* end = nullptr;
            errno = 0;
            const long n = std::strtol(v.c_str(), &end, 10);
            if (v.empty() || *end != '\0' || errno != 0 || n < 1 || n > 1000000000)
                return UsageError("--max-errors needs a whole number of at least 1, not '" + v +
                                  "'");
            options.maxErrors = static_cast<int>(n);
        } else if (arg == "--lsp") {
            options.lsp = true;
        } else if (arg == "--encoding" || arg.rfind("--encoding=", 0) == 0) {
            if (arg == "--encoding") {
                if (!value(v)) return UsageError("--encoding needs auto, utf-8 or cp1251");
            } else {
                v = arg.substr(std::strlen("--encoding="));
            }
            if (v == "auto")
                options.encoding = runner::SourceEncoding::Auto;
            else if (v == "utf-8" || v == "utf8")
                options.encoding = runner::SourceEncoding::Utf8;
            else if (v == "cp1251")
                options.encoding = runner::SourceEncoding::Cp1251;
            else
                return UsageError("unknown encoding '" + v + "'");
        } else if (arg == "--") {
            for (++i; i < argc; ++i) options.steps.push_back({false, argv[i]});
        } else if (arg.size() > 1 && arg[0] == '-') {
            return UsageError("unknown option '" + arg + "'");
        } else {
            options.steps.push_back({false, arg});  // a FILE; "-" is standard input as one
        }
    }
    return std::nullopt;
}

// Command-line texts are UTF-8 (or, where they are not valid UTF-8, taken as they are).
std::string FromCommandLine(const std::string& s) {
    return text::FromUtf8OrCp1251(s);
}

// One line of standard input: CR LF, LF and a lone CR each end it. The LF of a CR LF is
// dropped when it arrives, so that a line ended by CR runs without waiting for more input. A
// line longer than the text limit comes in pieces of that length.
bool ReadInputLine(std::string& line, bool& afterCr) {
    line.clear();
    std::streambuf& input = *std::cin.rdbuf();
    while (line.size() < state::kTextLimit) {
        const int c = input.sbumpc();
        if (c == std::char_traits<char>::eof()) return !line.empty();
        const bool droppedLf = afterCr && c == '\n';
        afterCr = c == '\r';
        if (droppedLf) continue;
        if (c == '\n' || c == '\r') return true;
        line += static_cast<char>(c);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const state::Configuration config = console::ConfigurationFromEnvironment();
    Options options;
    if (auto status = Parse(argc, argv, options)) return *status;
    if (options.lsp) {
        if (!options.steps.empty()) return UsageError("--lsp takes no FILE and no -e");
        return lsp::Serve(std::cin, std::cout);
    }
    if (options.check) {
        std::vector<std::string> files;
        for (const auto& step : options.steps) {
            if (step.isLine) return UsageError("--check takes files, not -e lines");
            files.push_back(step.text);
        }
        if (files.empty()) return UsageError("--check needs a FILE");
        return console::CheckFiles(files, options.encoding, std::cout, std::cerr);
    }

    const bool inputIsTerminal = ::isatty(STDIN_FILENO) != 0;
    if (options.typed && !options.steps.empty())
        return UsageError("--typed reads standard input: it takes no FILE and no -e");
    // Without FILE and -e, standard input is a script as in every other interpreter, unless it
    // is a terminal (the interactive session) or --typed asks for its lines as typed lines.
    if (options.steps.empty() && !inputIsTerminal && !options.typed)
        options.steps.push_back({false, "-"});

    platform::PosixSystem system;
    console::TerminalFrontEnd host;
    host.SetErrorLimit(options.maxErrors);
    for (const auto& answer : options.answers) host.QueueAnswer(FromCommandLine(answer));

    // Every file is checked before anything runs: an unreadable one runs nothing at all.
    bool scriptOnInput = false;
    for (const auto& step : options.steps) {
        if (step.isLine) continue;
        if (step.text == "-") {
            scriptOnInput = true;
            continue;
        }
        if (!system.ReadWholeFile(FromCommandLine(step.text))) {
            std::cerr << "orsel-run: cannot read '" << step.text
                      << "': " << console::WhyUnreadable(step.text) << "\n";
            return 1;
        }
    }
    // Standard input holds the script: dialogs cannot ask there.
    if (scriptOnInput) host.SetInteractive(false);

    console::TerminalFrontEnd::CatchInterrupt();
    console::StandardOutput::CatchBrokenPipe();
    int status = 0;
    {
        state::Interpreter in(host, system, config);
        in.Encoding = options.encoding;
        int typed = 0;
        for (const auto& step : options.steps) {
            if (host.StopRequested()) break;
            if (step.isLine) {
                const std::string line = FromCommandLine(step.text);
                ++typed;
                if (console::IsStatementKeptUnrun(in, line))
                    host.SayOnStandardError("orsel-run: -e:" + std::to_string(typed) + ": " +
                                            console::kKeptUnrunNote + "\n");
                runner::RunTypedLine(in, line, {"-e", typed});
                if (host.ErrorLimitReached()) runner::AbandonRun(in);
            } else if (step.text == "-") {
                const auto script = console::ReadStandardInput();
                if (script) {
                    runner::RunScriptText(in, *script, "", "-");
                } else if (!host.StopRequested()) {
                    std::cerr << "orsel-run: cannot read standard input\n";
                    status = 1;
                }
            } else if (runner::RunScriptFile(in, FromCommandLine(step.text), step.text) ==
                       runner::ScriptOutcome::Unreadable) {
                std::cerr << "orsel-run: cannot read '" << step.text << "'\n";
                status = 1;
            }
        }
        if (options.steps.empty() && inputIsTerminal) {
            console::RunTypedSession(in, host);
        } else if (options.steps.empty()) {
            std::string line;
            int number = 0;
            bool afterCr = false;
            while (!host.StopRequested() && ReadInputLine(line, afterCr)) {
                runner::RunTypedLine(in, runner::DecodeSource(options.encoding, line),
                                     {"-", ++number});
            }
            if (host.ErrorLimitReached()) runner::AbandonRun(in);
        }
        if (host.ErrorLimitReached()) {
            host.SayOnStandardError("orsel-run: stopped after " +
                                    std::to_string(host.ErrorLimit()) +
                                    " error lines (--max-errors)\n");
            status = 1;
        }
        if (console::TerminalFrontEnd::Interrupted()) {
            host.FlushOutput();
            // 128 + the signal, as a shell reports it; leaving the scope closes the data file
            // and puts back what the run changed in the desktop.
            return 128 + console::TerminalFrontEnd::StopSignal();
        }
        if (options.vars && !host.StopRequested()) {
            runner::FillMissingTypes(in);
            for (const auto& line : runner::VariableListLines(in)) host.Print(line);
        }
    }
    // The interpreter is gone, and with it the data file: closed as after Ctrl+C.
    host.FlushOutput();
    switch (host.OutputState()) {
        case console::StandardOutput::State::ReaderGone:
            console::StandardOutput::EndByBrokenPipe();
        case console::StandardOutput::State::Failed:
            return 1;
        case console::StandardOutput::State::Writing:
            break;
    }
    if (options.errorStatus && host.ErrorsReported() > 0 && status == 0) status = 1;
    return status;
}
