// SPDX-License-Identifier: Apache-2.0
// The argument readers every built-in uses. Arguments are read from S one after another with
// ScanPos as the cursor; each is evaluated on its own as an expression.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "builtins/core/Dispatch.h"

namespace builtins {

// Which extra protection steps a built-in asks for.
struct Protection {
    bool colons = false;   // CASE, SWITCH: "':'" becomes "';'"
    bool dollars = false;  // WRITE, *WRITE, @SAVE: "$" becomes CR LF
};

// Protects S ("','" to "'|'", the extra steps, ",," to ", ,") and sets ScanPos to 1.
void PrepareArguments(Call& call, Protection protection = {});

// The raw text of the next argument. Afterwards ScanPos is the comma that ends it, or 0 when it
// ran to the end of S; read past the last argument it gives the empty text.
std::string NextArgument(Call& call);

// True while a further argument follows.
inline bool MoreArguments(const Call& call) {
    return call.in.ScanPos != 0;
}

// Evaluates an argument text; an error result ends the built-in (Failure) with the error left
// in ResultText.
std::string Evaluate(Call& call, std::string_view raw);

// The next argument evaluated, protected commas restored.
std::string TextArgument(Call& call);

// The next argument evaluated and rounded (halves to even) to 32 or 16 bits; out of range is a
// Failure. Protected commas are not restored.
std::int32_t NumberArgument(Call& call);
std::int16_t Number16Argument(Call& call);

// Every "'|'" back into ",".
std::string RestoreCommas(std::string_view text);

// A text result in quoted-literal form.
std::string Quoted(std::string_view text);

// A text that a built-in read from outside (a file, a setting, a folder listing, a path) as a
// result: quoted, its special characters in their protected forms, so that it enters the
// statement as data and never as groups to evaluate. Beyond the text limit, a Failure.
std::string DataResult(std::string_view text);

// The next argument as a path: evaluated, protected commas and the other protected forms
// turned back into the characters they stand for, so that a name that came from outside as
// data (DataResult) names the same file again.
std::string PathArgument(Call& call);

}  // namespace builtins
