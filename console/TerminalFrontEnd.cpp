#include "console/TerminalFrontEnd.h"

#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>

#include "text/CodePage.h"

namespace console {
namespace {

// The signal that asked the run to stop; 0 while none did.
volatile std::sig_atomic_t stopSignal = 0;

void OnStopSignal(int signal) {
    if (stopSignal == 0) stopSignal = signal;
}

constexpr std::array<const char*, 8> kButtonNames = {"",      "OK",     "Cancel", "Abort",
                                                     "Retry", "Ignore", "Yes",    "No"};

// "1 OK, 2 Cancel": the buttons of the style's set with their numbers.
std::string ButtonChoices(int style) {
    std::string choices;
    for (state::Button b : state::ButtonSet(style)) {
        if (!choices.empty()) choices += ", ";
        choices += std::to_string(b) + " " + kButtonNames[b];
    }
    return choices;
}

std::string ShownTitle(std::string_view title) {
    return title.empty() ? "Orsel" : text::Cp1251ToUtf8(title);
}

}  // namespace

TerminalFrontEnd::TerminalFrontEnd() : interactive_(::isatty(STDIN_FILENO) != 0) {}

void TerminalFrontEnd::CatchInterrupt() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocked read of standard input returns
    // Ctrl+C, kill or timeout, a closed terminal: each stops the run the same way, so that the
    // output is flushed and the data file closed before the program ends.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
    // Past a file size limit a write fails (and WRITE gives 0) instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
}

int TerminalFrontEnd::StopSignal() {
    return stopSignal;
}

void TerminalFrontEnd::Print(std::string_view line) {
    std::string out = text::Cp1251ToUtf8(line);
    for (std::size_t p = out.find("\r\n"); p != std::string::npos; p = out.find("\r\n", p))
        out.erase(p, 1);
    out += '\n';
    std::fwrite(out.data(), 1, out.size(), stdout);
}

void TerminalFrontEnd::ReportError(const state::Origin& where, std::string_view message) {
    std::fflush(stdout);
    std::string place =
        where.File.empty() ? "orsel-run" : where.File + ":" + std::to_string(where.Line);
    std::string out = place + ": " + text::Cp1251ToUtf8(message) + "\n";
    std::fwrite(out.data(), 1, out.size(), stderr);
}

bool TerminalFrontEnd::StopRequested() {
    return stopSignal != 0;
}

std::optional<int> TerminalFrontEnd::MessageBox(std::string_view prompt, std::string_view title,
                                                int style) {
    if (!answers_.empty()) {
        const std::string answer = answers_.front();
        answers_.pop_front();
        try {
            return std::stoi(answer);
        } catch (...) {
            return state::FirstButton(style);
        }
    }
    if (!interactive_) return state::FirstButton(style);
    std::fflush(stdout);
    std::cerr << "[" << ShownTitle(title) << "] " << text::Cp1251ToUtf8(prompt) << "\n("
              << ButtonChoices(style) << ") > " << std::flush;
    std::string answer;
    if (!std::getline(std::cin, answer)) return state::FirstButton(style);
    try {
        return std::stoi(answer);
    } catch (...) {
        return state::FirstButton(style);
    }
}

std::optional<std::string> TerminalFrontEnd::InputBox(std::string_view prompt,
                                                      std::string_view title,
                                                      std::string_view defaultAnswer) {
    if (!answers_.empty()) {
        std::string answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    if (!interactive_) return std::string(defaultAnswer);
    std::fflush(stdout);
    std::cerr << "[" << ShownTitle(title) << "] " << text::Cp1251ToUtf8(prompt) << " ["
              << text::Cp1251ToUtf8(defaultAnswer) << "] > " << std::flush;
    std::string answer;
    if (!std::getline(std::cin, answer)) return std::string();
    return answer.empty() ? std::string(defaultAnswer) : text::Utf8ToCp1251(answer);
}

}  // namespace console
