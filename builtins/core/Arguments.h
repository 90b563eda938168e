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

// Protects S ("','" to "'|'", the extra steps, ",," to ", ,") and sets ScanPos to 1. With a
// kept argument list S is left alone: the list holds the protected text (ArgumentsText).
void PrepareArguments(Call& call, Protection protection = {});

// The protected statement text the arguments are cut from.
std::string_view ArgumentsText(const Call& call);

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

// The next argument as TextArgument gives it, read in place where it can be: a plain variable
// name's text as it stands in the table, a plain literal's text, without a copy. The view
// stays valid until the built-in ends (an evaluation that could change a variable copies the
// texts read in place first). Unlike the other readers it leaves ResultText alone, so a body
// writes its result (or reads a further argument) before it may end. At most three a call.
const std::string_view& InPlaceTextArgument(Call& call);

// The next argument evaluated and rounded (halves to even) to 32 or 16 bits; out of range is a
// Failure. Protected commas are not restored.
std::int32_t NumberArgument(Call& call);
std::int16_t Number16Argument(Call& call);

// Every "'|'" back into ",".
std::string RestoreCommas(std::string_view text);

// A text result in quoted-literal form.
std::string Quoted(std::string_view text);

// A text that a built-in read from outside (a file, a setting, a folder listing, a path) as the
// result: quoted, held as data (text::ProtectData) and marked as data, so that a group puts it
// into its statement as data and never as code. Beyond the text limit, a Failure.
void SetDataResult(Call& call, std::string_view text);

// The next argument as a text that leaves the interpreter to be written (a file line, a
// setting): a data text as the exact characters it stands for, a script's own text as the
// language writes it (its apostrophe forms as they are).
std::string OutgoingArgument(Call& call);

// The next argument as a text handed to the system (a path, a dialog's text, a command line,
// keystrokes): the characters it stands for, data or not, so that a name that came from outside
// names the same file again.
std::string PlainArgument(Call& call);
inline std::string PathArgument(Call& call) {
    return PlainArgument(call);
}

}  // namespace builtins
