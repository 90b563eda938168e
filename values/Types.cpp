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

bool IsCanonicalDecimal(std::string_view v) {
    if (!v.empty() && v.front() == '-') v.remove_prefix(1);
    const std::size_t point = v.find('.');
    if (point == std::string_view::npos || point == 0 || point + 1 == v.size() || v.back() == '0')
        return false;
    const std::string_view whole = v.substr(0, point), places = v.substr(point + 1);
    if (whole.size() > 1 && whole.front() == '0') return false;
    for (const std::string_view part : {whole, places})
        for (const char c : part)
            if (c < '0' || c > '9') return false;
    // Significant digits, and below 1 no more than three zeros before the first of them.
    std::size_t significant = whole == "0" ? 0 : whole.size();
    if (significant == 0) {
        const std::size_t first = places.find_first_not_of('0');
        if (first > 3) return false;
        significant = places.size() - first;
    } else {
        significant += places.size();
    }
    return significant <= 15;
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
    if (IsFloatType(type) && IsCanonicalDecimal(value)) return;  // its point stays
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
