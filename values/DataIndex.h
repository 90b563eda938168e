// SPDX-License-Identifier: Apache-2.0
// Data as an element's index: x[(l)] with a data line "5" names x[5], as the script writing it
// would. Internal to values/.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace values {

// The expression with each data literal that stands alone between an element name's brackets
// and whose data is one plain element name (digits and name letters only) written as that name;
// nullopt when there is none. Any other data stays a literal there, which the scanner refuses:
// data never brings a range, an operator, a list or a bracket of its own into a name.
std::optional<std::string> DataIndexesAsNames(std::string_view expression);

}  // namespace values
