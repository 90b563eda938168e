// SPDX-License-Identifier: Apache-2.0
// What each character of the code page is to the expression scanner: its class, and for an
// operator its code and priority. One row per character code, read by the scanner's dispatch
// and by the operator table alike.
#pragma once

#include <array>
#include <cstdint>

namespace values {

// Operator codes: + - * / ^ > < # ~ ? & | are 1 to 12.
enum OpCode : std::int16_t {
    kNone = 0,
    kAdd,
    kSub,
    kMul,
    kDiv,
    kPow,
    kGreater,
    kLess,
    kEqual,
    kLike,
    kDiffer,
    kAnd,
    kOr
};

enum class CharClass : std::uint8_t {
    Other,
    Digit,
    Operator,  // the twelve operators and the blank that ends an expression
    Point,
    Quote,
    Reserved,  // , ( ) \ { } : and "№": only inside strings (":" forces an assignment)
    Prefix,    // @ $ %: type prefixes
    Bang,
    Bracket,
    Semicolon,
    Equals,
    Apostrophe,
};

struct CharInfo {
    CharClass charClass = CharClass::Other;
    std::int16_t op = kNone;
    std::int16_t priority = 0;
};

namespace detail {

constexpr unsigned char kNumero = 0xB9;  // "№" in the code page

constexpr std::array<CharInfo, 256> MakeCharTable() {
    std::array<CharInfo, 256> t{};
    for (int c = '0'; c <= '9'; ++c) t[c] = {CharClass::Digit};
    struct OperatorRow {
        char c;
        OpCode op;
        std::int16_t priority;
    };
    constexpr OperatorRow operators[] = {
        {'+', kAdd, 0},  {'-', kSub, 0},   {'*', kMul, 1},  {'/', kDiv, 1},
        {'^', kPow, 2},  {'&', kAnd, 3},   {'|', kOr, 3},   {'>', kGreater, 4},
        {'<', kLess, 4}, {'#', kEqual, 4}, {'~', kLike, 4}, {'?', kDiffer, 4},
    };
    for (const auto& row : operators)
        t[static_cast<unsigned char>(row.c)] = {CharClass::Operator, row.op, row.priority};
    t[' '] = {CharClass::Operator};
    for (unsigned char c : {',', '(', ')', '\\', '{', '}', ':'}) t[c] = {CharClass::Reserved};
    t[kNumero] = {CharClass::Reserved};
    for (unsigned char c : {'@', '$', '%'}) t[c] = {CharClass::Prefix};
    t['.'] = {CharClass::Point};
    t['"'] = {CharClass::Quote};
    t['!'] = {CharClass::Bang};
    t['['] = t[']'] = {CharClass::Bracket};
    t[';'] = {CharClass::Semicolon};
    t['='] = {CharClass::Equals};
    t['\''] = {CharClass::Apostrophe};
    return t;
}

}  // namespace detail

inline constexpr std::array<CharInfo, 256> kCharTable = detail::MakeCharTable();

constexpr const CharInfo& CharInfoOf(char c) {
    return kCharTable[static_cast<unsigned char>(c)];
}

}  // namespace values
