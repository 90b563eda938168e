// The longest text the interpreter builds. A result that would be longer is refused rather
// than an attempt to exhaust memory: built-ins fail, operators and updates end their statement.
#pragma once

#include <cstddef>

namespace text {

inline constexpr std::size_t kMaxTextLength = std::size_t{64} << 20;  // 64 MiB

}  // namespace text
