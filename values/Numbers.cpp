#include "values/Numbers.h"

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

// The double of a clean number text; beyond the range of doubles, the largest double of its
// sign.
double Convert(const std::string& clean) {
    double x = 0;
    const auto [end, ec] = std::from_chars(clean.data(), clean.data() + clean.size(), x);
    (void)end;
    if (ec == std::errc::result_out_of_range) {
        // from_chars leaves x alone here: tell overflow from underflow by the exponent.
        x = std::strtod(clean.c_str(), nullptr);
    }
    if (std::isinf(x)) x = std::copysign(DBL_MAX, x);
    return x;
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
    if (text.empty()) return std::nullopt;
    const std::string s(text);
    char* end = nullptr;
    const double x = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size()) return std::nullopt;
    // strtod also takes "inf", "nan" and hexadecimal forms, which are no numbers here.
    for (char c : s)
        if (!(IsDigit(c) || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E'))
            return std::nullopt;
    if (!std::isfinite(x)) return std::nullopt;
    return x;
}

}  // namespace values
