// SPDX-License-Identifier: Apache-2.0
#include "check/Columns.h"

#include <algorithm>

#include "text/CodePage.h"

namespace check {

DecodedLine DecodeLine(std::string_view utf8) {
    DecodedLine line;
    int utf16 = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        line.byteOffsets.push_back(static_cast<int>(i));
        line.utf16Offsets.push_back(utf16);
        const long cp = text::DecodeUtf8(utf8, i);
        const int b = cp < 0 ? -1 : text::ByteForCodePoint(static_cast<char32_t>(cp));
        line.text += b < 0 ? '?' : static_cast<char>(b);
        if (b < 0) line.lossy = true;
        utf16 += cp > 0xFFFF ? 2 : 1;
    }
    line.byteOffsets.push_back(static_cast<int>(utf8.size()));
    line.utf16Offsets.push_back(utf16);
    return line;
}

std::size_t DecodedLine::CharacterAtUtf16(int utf16) const {
    // The last character that starts at or before the offset.
    const auto after = std::upper_bound(utf16Offsets.begin(), utf16Offsets.end(), utf16);
    if (after == utf16Offsets.begin()) return 0;
    return static_cast<std::size_t>(after - utf16Offsets.begin()) - 1;
}

}  // namespace check
