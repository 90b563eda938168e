// SPDX-License-Identifier: Apache-2.0
#include "values/Types.h"

#include <cmath>

#include "values/Numbers.h"

namespace values {

std::string_view InferType(std::string_view value) {
    if (value.empty()) return {};
    bool point = false;
    for (char c : value) {
        if (c == '.')
            point = true;
        else if (c < '0' || c > '9')
            return kString;
    }
    return point ? kFloat : kInteger;
}

bool IsCanonicalInteger(std::string_view v) {
    if (v.size() == 2 && v[0] == '-' && v[1] == '0') return false;
    if (!v.empty() && v.front() == '-') v.remove_prefix(1);
    if (v.empty() || v.size() > 15 || (v.size() > 1 && v.front() == '0')) return false;
    for (char c : v)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string CoerceToType(std::string_view value, std::string_view type) {
    if (type == kInteger) return NumberToText(std::floor(TextToNumber(value)));
    if (type == kFloat) {
        std::string t = NumberToText(TextToNumber(value));
        if (t.find('.') == std::string::npos) return t + ".0";
        return std::string(value);
    }
    return std::string(value);
}

void CoerceInPlace(std::string& value, std::string_view type) {
    if (IsIntegerType(type) && IsCanonicalInteger(value)) return;
    if (IsIntegerType(type) || IsFloatType(type)) value = CoerceToType(value, type);
}

bool StaysData(bool data, std::string_view value, std::string_view type) {
    if (!data || IsStringType(type)) return data;
    if (!value.empty() && value.front() == '-') value.remove_prefix(1);
    bool point = false;
    for (const char c : value) {
        if (c == '.' && !point)
            point = true;
        else if (c < '0' || c > '9')
            return true;
    }
    return value.empty();
}

}  // namespace values
