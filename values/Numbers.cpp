// SPDX-License-Identifier: Apache-2.0
#include "values/Numbers.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace values {
namespace {

bool Ignored(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

namespace {

// A plain whole number of up to 15 digits, the commonest value text.
std::optional<double> PlainWholeNumber(std::string_view text) {
    if (text.empty() || text.size() > 15) return std::nullopt;
    std::int64_t n = 0;
    for (char c : text) {
        if (!IsDigit(c)) return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return static_cast<double>(n);
}

// Reads the number at the start of a text, blanks ignored anywhere, into a clean form for the
// conversion: sign, digits with at most one point, and an exponent ("E", "e", "D" or "d") when
// it has digits. Empty when there are no digits.
class NumberReader {
public:
    explicit NumberReader(std::string_view text) : text_(text) {}

    std::string Read() {
        SkipIgnored();
        if (i_ < text_.size() && (text_[i_] == '+' || text_[i_] == '-')) {
            if (text_[i_] == '-') clean_ += '-';
            ++i_;
            SkipIgnored();
        }
        if (!ReadMantissa()) return {};
        ReadExponent();
        return std::move(clean_);
    }

private:
    void SkipIgnored() {
        while (i_ < text_.size() && Ignored(text_[i_])) ++i_;
    }

    bool ReadMantissa() {
        bool digits = false, point = false;
        for (; i_ < text_.size(); ++i_) {
            const char c = text_[i_];
            if (Ignored(c)) continue;
            if (IsDigit(c)) {
                digits = true;
            } else if (c == '.' && !point) {
                point = true;
            } else {
                break;
            }
            clean_ += c;
        }
        return digits;
    }

    void ReadExponent() {
        if (i_ >= text_.size()) return;
        const char e = text_[i_];
        if (e != 'E' && e != 'e' && e != 'D' && e != 'd') return;
        std::size_t j = i_ + 1;
        while (j < text_.size() && Ignored(text_[j])) ++j;
        std::string exponent = "E";
        if (j < text_.size() && (text_[j] == '+' || text_[j] == '-')) exponent += text_[j++];
        bool digits = false;
        for (; j < text_.size(); ++j) {
            if (Ignored(text_[j])) continue;
            if (!IsDigit(text_[j])) break;
            digits = true;
            if (exponent.size() < 12) exponent += text_[j];
        }
        if (digits) clean_ += exponent;
    }

    std::string_view text_;
    std::size_t i_ = 0;
    std::string clean_;
};

// Whether a clean number text beyond the range of doubles lies beyond its large end rather
// than its small one: its first significant digit stands above the units place, once the
// exponent is counted in. Decided on the text alone, as no conversion of the C library is
// independent of the process locale.
bool BeyondTheLargeEnd(std::string_view clean) {
    const std::size_t e = clean.find('E');
    std::int64_t exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view digits = clean.substr(e + 1);
        if (digits.starts_with('+')) digits.remove_prefix(1);
        std::from_chars(digits.data(), digits.data() + digits.size(), exponent);
    }
    std::string_view mantissa = clean.substr(0, e);
    if (mantissa.starts_with('-')) mantissa.remove_prefix(1);
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos) return false;
    const auto place = first < point ? static_cast<std::int64_t>(point - first) - 1
                                     : -static_cast<std::int64_t>(first - point);
    return place + exponent > 0;
}

// The double of a clean number text; beyond the range of doubles, the largest double of its
// sign, and below it, zero.
double Convert(const std::string& clean) {
    double x = 0;
    const auto [end, ec] = std::from_chars(clean.data(), clean.data() + clean.size(), x);
    (void)end;
    if (ec == std::errc::result_out_of_range)  // from_chars leaves x alone here
        x = BeyondTheLargeEnd(clean) ? DBL_MAX : 0.0;
    if (std::isinf(x)) x = DBL_MAX;
    return clean.starts_with('-') ? -std::fabs(x) : x;
}

// The clean form of a text that is one number from its first character to its last: a sign,
// digits with at most one point, and an exponent (E, e, D or d, a sign, digits); nothing when
// the text is anything else.
std::optional<std::string> WholeNumberText(std::string_view text) {
    std::string clean;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') clean += '-';
        ++i;
    }
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        if (IsDigit(text[i])) {
            digits = true;
        } else if (text[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
        clean += text[i];
    }
    if (!digits) return std::nullopt;
    if (i < text.size() && std::string_view("EeDd").find(text[i]) != std::string_view::npos) {
        clean += 'E';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) clean += text[i++];
        const std::size_t exponentStart = i;
        while (i < text.size() && IsDigit(text[i])) ++i;
        if (i == exponentStart) return std::nullopt;
        // Leading zeros say nothing; more digits than these saturate either way.
        std::string_view exponent = text.substr(exponentStart, i - exponentStart);
        while (exponent.size() > 1 && exponent.front() == '0') exponent.remove_prefix(1);
        clean += exponent.substr(0, 11);
    }
    if (i != text.size()) return std::nullopt;
    return clean;
}

}  // namespace

double TextToNumber(std::string_view text) {
    if (const auto whole = PlainWholeNumber(text)) return *whole;
    const std::string clean = NumberReader(text).Read();
    return clean.empty() ? 0.0 : Convert(clean);
}

std::string NumberToText(double x, int digits) {
    if (!std::isfinite(x)) return "0";
    if (x == 0) return "0";
    char buf[64];
    // Fast path: whole numbers that fit the significant digits are written as integers.
    if (digits == 15 && x == std::trunc(x) && std::fabs(x) < 1e15) {
        const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<std::int64_t>(x));
        return std::string(buf, end);
    }
    {
        const auto [end, ec] =
            std::to_chars(buf, buf + sizeof buf - 1, x, std::chars_format::scientific, digits - 1);
        *end = '\0';
    }
    // buf: [-]d.ddddde[+-]XX
    std::string s(buf);
    const auto e = s.find('e');
    std::string mantissa = s.substr(0, e);
    const int exponent = std::atoi(s.c_str() + e + 1);
    const bool negative = mantissa[0] == '-';
    if (negative) mantissa.erase(0, 1);
    std::string digitsOnly;
    for (char c : mantissa)
        if (c != '.') digitsOnly += c;
    while (digitsOnly.size() > 1 && digitsOnly.back() == '0') digitsOnly.pop_back();
    std::string out = negative ? "-" : "";
    if (exponent >= -4 && exponent < 15) {
        if (exponent < 0) {
            out += "0.";
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out += digitsOnly;
        } else {
            const auto whole = static_cast<std::size_t>(exponent) + 1;
            if (digitsOnly.size() <= whole) {
                out += digitsOnly;
                out.append(whole - digitsOnly.size(), '0');
            } else {
                out += digitsOnly.substr(0, whole);
                out += '.';
                out += digitsOnly.substr(whole);
            }
        }
        return out;
    }
    out += digitsOnly.substr(0, 1);
    if (digitsOnly.size() > 1) {
        out += '.';
        out += digitsOnly.substr(1);
    }
    std::snprintf(buf, sizeof buf, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return out + buf;
}

std::string NumberToText(double x) {
    return NumberToText(x, 15);
}

double RoundHalfEven(double x) {
    return std::nearbyint(x);
}

std::optional<std::int32_t> RoundToInt32(double x) {
    const double r = RoundHalfEven(x);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) return std::nullopt;
    return static_cast<std::int32_t>(r);
}

std::optional<std::int16_t> RoundToInt16(double x) {
    const double r = RoundHalfEven(x);
    if (!(r >= -32768.0 && r <= 32767.0)) return std::nullopt;
    return static_cast<std::int16_t>(r);
}

std::optional<double> WholeTextAsNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    const auto clean = WholeNumberText(text);
    if (!clean) return std::nullopt;
    return Convert(*clean);
}

}  // namespace values
