// SPDX-License-Identifier: Apache-2.0
// The shift of the keyed text cipher, shared by CRIPT (which subtracts it from a text code)
// and UNCRIPT (which adds it back).
//
// At an odd key position i the shift is floor(k / kOddDivisor) - round(sqrt(i)), at an even one
// round(k / kEvenDivisor), for the key character's code k. The divisors are chosen so that no
// shift leaves the code range 0..255:
//   - with the default key "zuv" the shifts are 8, 8 and 7, so codes 9, 10, 13 and 32..255
//     (tabs, line ends and all printable text) always encipher;
//   - with any key of up to 16 Latin or Cyrillic letters (codes 65..255) every shift lies in
//     1..18, so codes 32..255 always encipher. The lower end needs floor(65 / odd) to exceed
//     round(sqrt(15)) = 4 (odd <= 16.25); the upper end needs floor(255 / odd) - 1 and
//     round(255 / even) to stay within 32; "zuv" needs floor(122 / odd) <= 10 (odd > 11.09)
//     and round(117 / even) <= 9 (even > 12.32).
#pragma once

#include <optional>

namespace builtins {

inline constexpr double kOddDivisor = 13.0;
inline constexpr double kEvenDivisor = 14.0;

// The amount a text code is lowered by when enciphered with key code `keyCode` (0..255) at the
// 1-based key position `position`.
int CipherShift(int keyCode, int position);

// A text code enciphered or deciphered; nothing when the result leaves 0..255.
std::optional<unsigned char> EncipherCode(unsigned char textCode, int keyCode, int position);
std::optional<unsigned char> DecipherCode(unsigned char textCode, int keyCode, int position);

}  // namespace builtins
