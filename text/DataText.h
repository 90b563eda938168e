// SPDX-License-Identifier: Apache-2.0
// Texts that a built-in read from outside (a file, a setting, a folder listing, a path): data.
// Inside the interpreter a data text is held in the protected form of text/Literals.h, so that
// it prints, compares and measures as the same characters written as a literal do; unlike a
// literal's, its form can always be turned back into exactly the characters that came in.
// When a group's result is data, the statement receives it as a data literal: a string literal
// that holds none of the characters the later stages read as syntax, and that the expression
// scanner reads back as the same data text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace text {

// The form a text from outside is held in: each ( ) { } " = $ becomes its protected form, and
// an apostrophe that would begin one of those forms (or the forms "'|'" and "';'" that stand
// for "," and ":") is held as kDataApostrophe, which is itself doubled where it could be
// misread. The length grows only by the protected forms.
std::string ProtectData(std::string_view outside);

// The exact characters a data text stands for: RestoreData(ProtectData(t)) == t for every t.
// Protected forms coming from a literal inside the text turn into their characters too, "'|'"
// into ",".
std::string RestoreData(std::string_view data);

// A data text as it is shown: what RenderOutput shows for the same text taken in without the
// apostrophe guard, so that data prints as it always has.
std::string RenderData(std::string_view data);

// A data text in the plain protected form (its guards undone): what a statement held for it
// before data was marked. RenderData is RenderOutput of it.
std::string DataAsProtected(std::string_view data);

// The data literal a group's data result is put into the statement as; the scanner reads it
// back with ReadDataLiteral.
std::string DataLiteral(std::string_view data);

// The first `what` at or after `from` that is not inside a data literal; npos when none.
std::size_t FindOutsideDataLiterals(std::string_view s, std::string_view what,
                                    std::size_t from = 0);

// Whether a text may hold a data literal (a quick test for the paths every text takes).
inline bool MayHoldDataLiteral(std::string_view s) {
    return s.find('\x98') != std::string_view::npos;
}

// Raw statement text that leaves as a value or is printed (the then-text of IF), with each data
// literal in it written as a string literal of its data's protected form: the text as it was
// shown before data was marked. Never to be run again: the data would read as code there.
std::string DataLiteralsAsProtected(std::string_view statement);

// A statement for an error report: each data literal in it as a quoted text of the characters
// its data stands for. `position` (1-based in statement) moves to the same character.
std::string DataLiteralsShown(std::string_view statement, int& position);

// The most bytes one character from outside can take in a data literal: a "{" becomes the
// six of its protected form "'<<'" with both apostrophes escaped.
constexpr std::size_t MostDataLiteralBytes(char c) {
    switch (c) {
        case '(':
        case ')':
        case '=':
        case '$':
            return 5;
        case '{':
        case '}':
        case '"':
            return 6;
        case '\x98':
            return 4;
        case '\'':
        case ',':
        case ':':
        case '\r':
        case '\n':
            return 2;
        default:
            return 1;
    }
}

// The data text of a string literal's inner text when it is a data literal.
bool IsDataLiteral(std::string_view inner);
std::string ReadDataLiteral(std::string_view inner);

// The held form of an apostrophe that begins a protected form inside a data text: a byte that
// the code page leaves undefined.
inline constexpr char kDataApostrophe = '\x98';

}  // namespace text
