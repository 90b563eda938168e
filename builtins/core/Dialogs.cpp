// SPDX-License-Identifier: Apache-2.0
// Dialog and process built-ins: message and input boxes, program start, window
// activation and keystrokes.
#include <array>
#include <utility>

#include "builtins/core/Arguments.h"
#include "text/CodePage.h"
#include "text/Literals.h"
#include "text/Primitives.h"
#include "values/Numbers.h"
#include "values/Types.h"

namespace builtins {
namespace {

using text::operator""_cp;

// A text handed to the desktop (a dialog's texts, a command line, a window title, keystrokes)
// as the script meant it: the protected forms become plain characters again, as in printed
// output. Without this a script could not pass a bracket or a double quote to another program
// at all, since plain ones are syntax in a line.
std::string DesktopText(Call& call) {
    return PlainArgument(call);
}

// "MSG,prompt[,title[,style]]": the number of the button pressed.
void Msg(Call& call) {
    PrepareArguments(call);
    const std::string prompt = DesktopText(call);
    std::string title;
    int style = 0;
    if (MoreArguments(call)) {
        title = DesktopText(call);
        if (MoreArguments(call)) style = NumberArgument(call);
    }
    const auto button = call.in.Front.MessageBox(prompt, title, style);
    if (!button) throw Failure{};
    call.in.ResultText = values::NumberToText(*button);
}

// "IN,prompt[,title[,default]]": the text typed, taken over as it is (not quoted), so that
// in a group it reads back as source text.
void In(Call& call) {
    PrepareArguments(call);
    const std::string prompt = DesktopText(call);
    std::string title, defaultAnswer;
    if (MoreArguments(call)) {
        title = DesktopText(call);
        if (MoreArguments(call)) defaultAnswer = DesktopText(call);
    }
    auto answer = call.in.Front.InputBox(prompt, title, defaultAnswer);
    if (!answer) throw Failure{};
    call.in.ResultText = std::move(*answer);
    call.DecidesData = true;  // what the user typed is the user's own line
}

// "SHELL,command line[,window style]": the process id of the started program.
void Shell(Call& call) {
    PrepareArguments(call);
    const std::string commandLine = DesktopText(call);
    const int windowStyle = MoreArguments(call) ? NumberArgument(call) : 0;
    const auto pid = call.in.System.StartProgram(commandLine, windowStyle);
    if (!pid) throw Failure{};
    call.in.ResultText = values::NumberToText(static_cast<double>(*pid));
}

// "ACTIVE,title or process id[,wait]": a target of digits only is a process id.
void Active(Call& call) {
    PrepareArguments(call);
    const std::string target = DesktopText(call);
    const bool wait = MoreArguments(call) && NumberArgument(call) != 0;
    call.in.ResultText = "0";
    bool done = false;
    if (values::InferType(target) == values::kInteger) {
        const double pid = values::TextToNumber(target);
        if (pid > 2147483647.0) throw Failure{};  // no process has such an id
        done = call.in.System.ActivateWindowByProcess(static_cast<std::int64_t>(pid), wait);
    } else {
        done = call.in.System.ActivateWindowByTitle(target, wait);
    }
    if (!done) throw Failure{};
    call.in.ResultText = "1";
}

// "KEY,keystrokes[,wait]": the keystrokes go to the focused window. The braces and
// parentheses of the notation are written between apostrophes in a line: '{'ENTER'}'.
void Key(Call& call) {
    PrepareArguments(call);
    const std::string keys = DesktopText(call);
    const bool wait = MoreArguments(call) && NumberArgument(call) != 0;
    call.in.ResultText = "0";
    if (!call.in.System.SendKeys(keys, wait)) throw Failure{};
    call.in.ResultText = "1";
}

constexpr std::array kRows = {
    Builtin{"MSG", "ИНФО"_cp, Msg},     Builtin{"IN", "ВВОД"_cp, In},
    Builtin{"SHELL", "ПУСК"_cp, Shell}, Builtin{"ACTIVE", "АКТИВ"_cp, Active},
    Builtin{"KEY", "КЛАВ"_cp, Key},
};

}  // namespace

std::span<const Builtin> DialogBuiltins() {
    return kRows;
}

}  // namespace builtins
