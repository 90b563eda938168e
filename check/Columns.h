// SPDX-License-Identifier: Apache-2.0
// A UTF-8 line as the checker reads it (code page 1251, one byte a character), with the place
// of each character in the two counts front ends use: bytes of the UTF-8 line and UTF-16 code
// units. The language server maps its positions through it both ways.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace check {

struct DecodedLine {
    std::string text;  // code page 1251; "?" for a character it cannot hold or a malformed byte
    // Where character i of text starts, 0-based; one more entry for the line's end.
    std::vector<int> byteOffsets;
    std::vector<int> utf16Offsets;
    bool lossy = false;  // a character became "?": text is no faithful copy of the line

    // The character at a UTF-16 offset (0-based; the end of the line past it).
    std::size_t CharacterAtUtf16(int utf16) const;
};

DecodedLine DecodeLine(std::string_view utf8);

}  // namespace check
