// SPDX-License-Identifier: Apache-2.0
// Names for the cases of parameterised tests, so that ctest and gtest list them readably
// ("Valid/KeyNotation.TurnsIntoActions/5_c") instead of as bytes of the case object.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace testing_support {

// The case's index (names stay unique), then its text with each run of characters a test name
// cannot hold (Cyrillic letters too) made one '_'.
inline std::string CaseName(std::size_t index, std::string_view text) {
    std::string name = std::to_string(index) + "_";
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 0x80)
            name += c;
        else if (name.back() != '_')
            name += '_';
    }
    while (name.back() == '_') name.pop_back();
    return name;
}

// A name generator for INSTANTIATE_TEST_SUITE_P from the text that `describe` gives a case.
template <typename Describe>
auto NamedBy(Describe describe) {
    return [describe](const auto& info) { return CaseName(info.index, describe(info.param)); };
}

}  // namespace testing_support
