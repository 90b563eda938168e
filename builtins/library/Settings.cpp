// SPDX-License-Identifier: Apache-2.0
// Persistent settings addressed by application, section and key. The built-ins pass their
// texts to the platform's per-user store unchanged (a data text as the characters it stands
// for) and report the outcome; a failing store
// ends the built-in with its preset result.
#include <array>

#include "builtins/core/Arguments.h"
#include "text/CodePage.h"
#include "text/Literals.h"

namespace builtins {
namespace {

using text::operator""_cp;

// Reads the next argument; a required one that is the last of the statement leaves "0" and
// ends the built-in.
std::string RequiredArgument(Call& call) {
    std::string value = OutgoingArgument(call);
    if (!MoreArguments(call)) {
        call.in.ResultText = "0";
        throw Failure{};
    }
    return value;
}

// "SAVEREG,application,section,key,value": "1" once stored.
void SaveReg(Call& call) {
    PrepareArguments(call);
    const std::string app = RequiredArgument(call);
    const std::string section = RequiredArgument(call);
    const std::string key = RequiredArgument(call);
    const std::string value = OutgoingArgument(call);
    call.in.ResultText = "0";
    if (!call.in.System.SaveSetting(app, section, key, value)) throw Failure{};
    call.in.ResultText = "1";
}

// "GETREG,application,section,key[,default]": the stored text, or the default, as data.
void GetReg(Call& call) {
    PrepareArguments(call);
    const std::string app = RequiredArgument(call);
    const std::string section = RequiredArgument(call);
    const std::string key = OutgoingArgument(call);
    const std::string defaultValue = MoreArguments(call) ? OutgoingArgument(call) : std::string();
    call.in.ResultText = text::kEmptyLiteral;
    const auto value = call.in.System.GetSetting(app, section, key, defaultValue);
    if (!value) throw Failure{};
    SetDataResult(call, *value);
}

// "DELREG,application,section[,key]": "1" once removed; without a key the whole section goes.
void DelReg(Call& call) {
    PrepareArguments(call);
    const std::string app = RequiredArgument(call);
    const std::string section = OutgoingArgument(call);
    const std::string key = MoreArguments(call) ? OutgoingArgument(call) : std::string();
    call.in.ResultText = "0";
    if (!call.in.System.DeleteSetting(app, section, key)) throw Failure{};
    call.in.ResultText = "1";
}

constexpr std::array kRows = {
    Builtin{"SAVEREG", "СОХРРЕГ"_cp, SaveReg},
    Builtin{"GETREG", "ВЗЯТРЕГ"_cp, GetReg},
    Builtin{"DELREG", "СТЕРРЕГ"_cp, DelReg},
};

}  // namespace

std::span<const Builtin> SettingsBuiltins() {
    return kRows;
}

}  // namespace builtins
