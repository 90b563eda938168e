// SPDX-License-Identifier: Apache-2.0
#include "console/ErrorReport.h"

#include "text/CodePage.h"

namespace console {
namespace {

constexpr std::string_view kIndent = "    ";
constexpr std::string_view kEvaluated = "as evaluated: ";

// A code page 1251 line for the terminal: line breaks inside it become blanks.
std::string Shown(std::string_view cp1251) {
    std::string out = text::Cp1251ToUtf8(cp1251);
    for (char& c : out)
        if (c == '\r' || c == '\n') c = ' ';
    return out;
}

// Blanks up to the column of `position` (1-based) in a line shown after `prefix` blanks; a code
// page 1251 character is one column.
std::string Caret(std::size_t prefix, int position) {
    return std::string(prefix + static_cast<std::size_t>(position - 1), ' ') + "^\n";
}

// Blanks and tabs off both ends: the line as written, where it begins.
std::string_view Trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// The characters of a UTF-8 text, for the caret's column after it.
std::size_t Columns(std::string_view utf8) {
    std::size_t n = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

std::string FormatErrorReport(const state::Origin& where, std::string_view message,
                              const state::ErrorContext& context, bool messageShown) {
    const std::string place =
        where.File.empty() ? "orsel-run:" : where.File + ":" + std::to_string(where.Line) + ":";
    const std::string_view written = Trimmed(context.Written);
    const std::string_view evaluated = Trimmed(context.Evaluated);
    const bool pointed =
        context.Position > 0 && static_cast<std::size_t>(context.Position) <= evaluated.size() + 1;
    // When the statement is the line itself, the caret goes under the written line.
    const bool same = pointed && written == evaluated;

    std::string out = place;
    std::size_t writtenColumn = kIndent.size();
    if (messageShown) {
        if (!written.empty()) {
            out += ' ';
            writtenColumn = Columns(out);
            out += Shown(written);
        }
        out += '\n';
    } else {
        out += ' ' + Shown(message) + '\n';
        if (!written.empty()) out += std::string(kIndent) + Shown(written) + '\n';
    }
    if (same) {
        out += Caret(writtenColumn, context.Position);
    } else if (pointed) {
        out += std::string(kIndent) + std::string(kEvaluated) + Shown(evaluated) + '\n';
        out += Caret(kIndent.size() + kEvaluated.size(), context.Position);
    }
    return out;
}

}  // namespace console
