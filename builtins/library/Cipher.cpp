// The keyed text cipher.
#include <array>

#include "builtins/core/Arguments.h"
#include "text/CodePage.h"

namespace builtins {
namespace {

using text::operator""_cp;

void Cript(Call&) {}  // not built yet
void Uncript(Call&) {}  // not built yet

constexpr std::array kRows = {
    Builtin{"CRIPT", "ШИФР"_cp, Cript},
    Builtin{"UNCRIPT", "РАСШИФР"_cp, Uncript},
};

}  // namespace

std::span<const Builtin> CipherBuiltins() { return kRows; }

}  // namespace builtins
