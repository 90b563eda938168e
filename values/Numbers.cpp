#include "values/Numbers.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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

double TextToNumber(std::string_view text) {
    // Fast path: a plain whole number of up to 15 digits, the commonest value text.
    if (!text.empty() && text.size() <= 15) {
        std::int64_t n = 0;
        std::size_t k = 0;
        for (; k < text.size() && IsDigit(text[k]); ++k) n = n * 10 + (text[k] - '0');
        if (k == text.size()) return static_cast<double>(n);
    }
    // Collect the recognised characters into a clean buffer for the conversion.
    char buf[64];
    std::size_t n = 0;
    bool digits = false, point = false;
    std::size_t i = 0;
    auto skip = [&] {
        while (i < text.size() && Ignored(text[i])) ++i;
    };
    std::string longBuf;
    auto put = [&](char c) {
        if (n < sizeof(buf) - 1)
            buf[n++] = c;
        else
            longBuf += c;
    };
    skip();
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        put(text[i++]);
        skip();
    }
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (Ignored(c)) continue;
        if (IsDigit(c)) {
            digits = true;
            put(c);
        } else if (c == '.' && !point) {
            point = true;
            put(c);
        } else {
            break;
        }
    }
    if (!digits) return 0.0;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        std::size_t j = i + 1;
        while (j < text.size() && Ignored(text[j])) ++j;
        std::string exponent = "E";
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
        bool expDigits = false;
        for (; j < text.size(); ++j) {
            if (Ignored(text[j])) continue;
            if (!IsDigit(text[j])) break;
            expDigits = true;
            if (exponent.size() < 12) exponent += text[j];
        }
        if (expDigits)
            for (char c : exponent) put(c);
    }
    buf[n] = '\0';
    const std::string whole = longBuf.empty() ? std::string(buf, n) : std::string(buf, n) + longBuf;
    const char* first = whole.data();
    if (*first == '+') ++first;
    double x = 0;
    const auto [end, ec] = std::from_chars(first, whole.data() + whole.size(), x);
    if (ec == std::errc::result_out_of_range) {
        // from_chars leaves x alone here: tell overflow from underflow by the exponent.
        x = std::strtod(whole.c_str(), nullptr);
    }
    (void)end;
    if (std::isinf(x)) x = std::copysign(DBL_MAX, x);
    return x;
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
