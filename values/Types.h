// Type codes as the evaluator uses them: inferring a value's code and reshaping a value to one.
#pragma once

#include <string>
#include <string_view>

#include "state/VarTable.h"

namespace values {

using state::kFloat;
using state::kInteger;
using state::kString;

// The type code a value text shows: empty for an empty text, "300" when any character is not a
// digit or ".", otherwise "2" with a point and "1" without.
std::string_view InferType(std::string_view value);

// Reshapes a value to a type code: "1" floors, "2" adds ".0" to whole numbers, others keep it.
std::string CoerceToType(std::string_view value, std::string_view type);

// CoerceToType on a text in place (texts and untyped values are left untouched).
void CoerceInPlace(std::string& value, std::string_view type);

}  // namespace values
