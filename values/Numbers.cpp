// SPDX-License-Identifier: Apache-2.0
#include "values/Numbers.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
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

// Whether a text is already in the clean form NumberReader would make of it: an optional "-",
// digits with one point, nothing else (what NumberToText writes for most fractions).
bool IsCleanDecimal(std::string_view text) {
    std::size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            digits = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digits;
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
double Convert(std::string_view clean) {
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
    if (IsCleanDecimal(text)) return Convert(text);
    const std::string clean = NumberReader(text).Read();
    return clean.empty() ? 0.0 : Convert(clean);
}

namespace {

// Digits and decimal exponent of a number rounded to a count of significant digits, no
// trailing zeros: x = 0.d1d2d3... * 10^(exponent + 1).
struct Rounded {
    char digits[24];
    int count = 0;
    int exponent = 0;
    bool negative = false;
    bool exact = false;  // the digits read back as x itself
};

// Reads "[-]d[.ddd]e[+-]XX", as std::to_chars writes in scientific notation.
void TakeScientific(const char* from, const char* end, Rounded& r) {
    r.negative = *from == '-';
    if (r.negative) ++from;
    for (; from < end && *from != 'e'; ++from)
        if (*from != '.') r.digits[r.count++] = *from;
    ++from;  // 'e'
    const bool below = *from == '-';
    ++from;  // the exponent's sign is always written
    int e = 0;
    for (; from < end; ++from) e = e * 10 + (*from - '0');
    r.exponent = below ? -e : e;
    while (r.count > 1 && r.digits[r.count - 1] == '0') --r.count;
}

// Powers of ten that doubles hold exactly.
constexpr double kTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                            1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

void TakeWhole(std::int64_t n, int places, Rounded& r) {
    const auto [end, ec] = std::to_chars(r.digits, r.digits + sizeof r.digits, n);
    (void)ec;
    r.count = static_cast<int>(end - r.digits);
    r.exponent = r.count - 1 - places;
    while (r.count > 1 && r.digits[r.count - 1] == '0') --r.count;
}

// The fewest decimal places, up to 22, whose digits (at most 15 of them) read back as a: n,
// with a = n / 10^places. The division of two exact doubles is rounded as the reading of the
// decimal text is, so the test is exact. 0 when there are none.
int FewPlaces(double a, std::int64_t& n) {
    for (int places = 1; places < 23; ++places) {
        // Rounded by a conversion, not a library call: a tie is never a text's digits.
        const double y = a * kTens[places];
        if (!(y < 1e15)) return 0;
        n = static_cast<std::int64_t>(y + 0.5);
        if (n >= 1'000'000'000'000'000) return 0;
        if (static_cast<double>(n) / kTens[places] == a) return places;
    }
    return 0;
}

// Whether FewPlaces finds the digits of a, which are then all there: a >= 1E-7 and below 1E15
// (every text of 15 digits at most has at most 22 places there, so none is missed).
bool InFewPlacesRange(double a) {
    return a >= 1e-7 && a < 1e15;
}

// x (finite, not zero) rounded to `digits` significant digits, correctly (as printf's "%.*e"
// does). A normal double with a text of no more digits than that which reads back as itself
// is rounded to exactly that text: it lies within half a unit of its last place of them (a
// double's own half unit is below 1.2E-16 of it, a 15th digit's half unit at least 5E-16). So
// a fraction of a few decimal places is found by multiplying, and other numbers by the
// shortest conversion, both much cheaper than the rounding one.
void Round(double x, int digits, Rounded& r) {
    char buf[48];
    const double a = std::fabs(x);
    if (digits == 15 && InFewPlacesRange(a)) {
        std::int64_t n;
        if (const int places = FewPlaces(a, n)) {
            r.negative = x < 0;
            TakeWhole(n, places, r);
            r.exact = true;
            return;
        }
    } else if (digits <= 15 && a >= DBL_MIN) {
        const auto [end, ec] =
            std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
        (void)ec;
        TakeScientific(buf, end, r);
        if (r.count <= digits) {
            r.exact = true;
            return;
        }
        r.count = 0;
    }
    const auto [end, ec] =
        std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, digits - 1);
    (void)ec;
    TakeScientific(buf, end, r);
}

char* Append(char* out, const char* from, int n) {
    std::memcpy(out, from, static_cast<std::size_t>(n));
    return out + n;
}

// The rounded number in plain notation (exponent from -4 to 14) or as mantissa, "E", sign and
// at least two exponent digits.
std::size_t Lay(const Rounded& r, char* const start) {
    char* out = start;
    if (r.negative) *out++ = '-';
    const int e = r.exponent;
    if (e >= -4 && e < 15) {
        if (e < 0) {
            *out++ = '0';
            *out++ = '.';
            std::memset(out, '0', static_cast<std::size_t>(-e - 1));
            out += -e - 1;
            out = Append(out, r.digits, r.count);
        } else if (r.count <= e + 1) {
            out = Append(out, r.digits, r.count);
            std::memset(out, '0', static_cast<std::size_t>(e + 1 - r.count));
            out += e + 1 - r.count;
        } else {
            out = Append(out, r.digits, e + 1);
            *out++ = '.';
            out = Append(out, r.digits + e + 1, r.count - e - 1);
        }
        return static_cast<std::size_t>(out - start);
    }
    *out++ = r.digits[0];
    if (r.count > 1) {
        *out++ = '.';
        out = Append(out, r.digits + 1, r.count - 1);
    }
    *out++ = 'E';
    *out++ = e < 0 ? '-' : '+';
    const int magnitude = e < 0 ? -e : e;
    if (magnitude < 10) *out++ = '0';
    const auto [end, ec] = std::to_chars(out, start + kNumberTextSize, magnitude);
    (void)ec;
    return static_cast<std::size_t>(end - start);
}

}  // namespace

std::size_t WriteWholeDigits(double x, char* out) {
    const auto [end, ec] = std::to_chars(out, out + kNumberTextSize, static_cast<std::int64_t>(x));
    (void)ec;
    return static_cast<std::size_t>(end - out);
}

std::size_t WriteNumberText(double x, int digits, char* out, double* readsBack) {
    if (!std::isfinite(x) || x == 0) {
        out[0] = '0';
        if (readsBack) *readsBack = 0;
        return 1;
    }
    // Whole numbers that fit the significant digits are written as integers.
    if (digits == 15 && IsWholeBelow1E15(x)) {
        if (readsBack) *readsBack = x;
        return WriteWholeDigits(x, out);
    }
    Rounded r;
    Round(x, std::clamp(digits, 1, 17), r);
    const std::size_t size = Lay(r, out);
    if (readsBack) *readsBack = r.exact ? x : TextToNumber(std::string_view(out, size));
    return size;
}

double NumberTextReadsBack(double x) {
    if (!std::isfinite(x) || x == 0) return 0;
    if (IsWholeBelow1E15(x)) return x;
    std::int64_t n;
    if (InFewPlacesRange(std::fabs(x)) && FewPlaces(std::fabs(x), n) != 0) return x;
    Rounded r;
    Round(x, 15, r);
    if (r.exact) return x;
    char out[kNumberTextSize];
    return TextToNumber(std::string_view(out, Lay(r, out)));
}

std::size_t WriteNumberText(double x, char* out, double* readsBack) {
    return WriteNumberText(x, 15, out, readsBack);
}

std::string NumberToText(double x, int digits) {
    char out[kNumberTextSize];
    return {out, WriteNumberText(x, digits, out)};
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
