// SPDX-License-Identifier: Apache-2.0
// The test double: the real Linux system with the random draw under the test's control, and a
// front end that captures output, records errors and answers dialogs from queues.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/posix/PosixSystem.h"
#include "state/FrontEnd.h"

namespace testing_support {

class TestHost : public state::FrontEnd, public platform::PosixSystem {
public:
    std::vector<std::string> Output;      // printed lines, rendered, code page 1251
    std::vector<std::string> Errors;      // "FILE:LINE: message"
    std::deque<int> ButtonAnswers;        // MSG answers; empty: the first button
    std::deque<std::string> TextAnswers;  // IN answers; empty: the default answer
    std::vector<std::string> Prompts;     // prompts shown by MSG and IN
    std::deque<double> Draws;             // Random() results; empty: real draws
    bool Stop = false;

    void Print(std::string_view line) override { Output.emplace_back(line); }
    void ReportError(const state::Origin& where, std::string_view message) override {
        Errors.push_back(where.File + ":" + std::to_string(where.Line) + ": " +
                         std::string(message));
    }
    bool StopRequested() override { return Stop; }
    std::optional<int> MessageBox(std::string_view prompt, std::string_view, int style) override {
        Prompts.emplace_back(prompt);
        if (ButtonAnswers.empty()) return state::FirstButton(style);
        const int answer = ButtonAnswers.front();
        ButtonAnswers.pop_front();
        return answer;
    }
    std::optional<std::string> InputBox(std::string_view prompt, std::string_view,
                                        std::string_view defaultAnswer) override {
        Prompts.emplace_back(prompt);
        if (TextAnswers.empty()) return std::string(defaultAnswer);
        std::string answer = TextAnswers.front();
        TextAnswers.pop_front();
        return answer;
    }
    double Random() override {
        if (Draws.empty()) return PosixSystem::Random();
        const double r = Draws.front();
        Draws.pop_front();
        return r;
    }
};

}  // namespace testing_support
