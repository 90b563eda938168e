#include "console/TerminalPlatform.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>

#include "text/CodePage.h"

namespace console {
namespace {

volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int) {
    interrupted = 1;
}

const char* ButtonChoices(int style) {
    switch (style & 7) {
        case 1:
            return "1 OK, 2 Cancel";
        case 2:
            return "3 Abort, 4 Retry, 5 Ignore";
        case 3:
            return "6 Yes, 7 No, 2 Cancel";
        case 4:
            return "6 Yes, 7 No";
        case 5:
            return "4 Retry, 2 Cancel";
        default:
            return "1 OK";
    }
}

std::string ShownTitle(std::string_view title) {
    return title.empty() ? "Orsel" : text::Cp1251ToUtf8(title);
}

}  // namespace

TerminalPlatform::TerminalPlatform() : interactive_(::isatty(STDIN_FILENO) != 0) {}

void TerminalPlatform::CatchInterrupt() {
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocked read of standard input returns
    sigaction(SIGINT, &action, nullptr);
}

void TerminalPlatform::Print(std::string_view line) {
    std::string out = text::Cp1251ToUtf8(line);
    for (std::size_t p = out.find("\r\n"); p != std::string::npos; p = out.find("\r\n", p))
        out.erase(p, 1);
    out += '\n';
    std::fwrite(out.data(), 1, out.size(), stdout);
}

void TerminalPlatform::ReportError(const platform::Origin& where, std::string_view message) {
    std::fflush(stdout);
    std::string place =
        where.File.empty() ? "orsel-run" : where.File + ":" + std::to_string(where.Line);
    std::string out = place + ": " + text::Cp1251ToUtf8(message) + "\n";
    std::fwrite(out.data(), 1, out.size(), stderr);
}

bool TerminalPlatform::StopRequested() {
    return interrupted != 0;
}

std::optional<int> TerminalPlatform::MessageBox(std::string_view prompt, std::string_view title,
                                                int style) {
    if (!answers_.empty()) {
        const std::string answer = answers_.front();
        answers_.pop_front();
        try {
            return std::stoi(answer);
        } catch (...) {
            return platform::FirstButton(style);
        }
    }
    if (!interactive_) return platform::FirstButton(style);
    std::fflush(stdout);
    std::cerr << "[" << ShownTitle(title) << "] " << text::Cp1251ToUtf8(prompt) << "\n("
              << ButtonChoices(style) << ") > " << std::flush;
    std::string answer;
    if (!std::getline(std::cin, answer)) return platform::FirstButton(style);
    try {
        return std::stoi(answer);
    } catch (...) {
        return platform::FirstButton(style);
    }
}

std::optional<std::string> TerminalPlatform::InputBox(std::string_view prompt,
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
