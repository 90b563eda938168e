// SPDX-License-Identifier: Apache-2.0
// The checker's knowledge of the keywords: looked up in the built-in families' own tables and
// in the control statements' table, never copied, plus what each built-in leaves in the place
// of its group.
#include <algorithm>
#include <array>

#include "check/CheckModel.h"

namespace check {
namespace {

// Built-ins whose result is not a number, by their English keyword. The rest give number
// text, or 1 and 0 for actions.
struct ResultRule {
    std::string_view English;
    ResultForm form;
};
constexpr std::array<ResultRule, 28> kResults = {{
    {"IN", ResultForm::RawText},       {"EOF", ResultForm::RawText},
    {"CASE", ResultForm::Chosen},      {"SWITCH", ResultForm::Chosen},
    {"IF", ResultForm::Conditional},   {"READ", ResultForm::QuotedText},
    {"@OPEN", ResultForm::QuotedText}, {"*DIR", ResultForm::QuotedText},
    {"FDATE", ResultForm::QuotedText}, {"DATE", ResultForm::QuotedText},
    {"TIME", ResultForm::QuotedText},  {"GETREG", ResultForm::QuotedText},
    {"CRIPT", ResultForm::QuotedText}, {"UNCRIPT", ResultForm::QuotedText},
    {"LCASE", ResultForm::QuotedText}, {"UCASE", ResultForm::QuotedText},
    {"STR", ResultForm::QuotedText},   {"LEFT", ResultForm::QuotedText},
    {"RIGHT", ResultForm::QuotedText}, {"MID", ResultForm::QuotedText},
    {"TRIM", ResultForm::QuotedText},  {"LTRIM", ResultForm::QuotedText},
    {"RTRIM", ResultForm::QuotedText}, {"CHR", ResultForm::QuotedText},
    {"@ORS", ResultForm::QuotedText},  {"@STR", ResultForm::QuotedText},
    {"@KEY", ResultForm::QuotedText},  {"PATH", ResultForm::QuotedText},
}};

std::string_view Nearest(const std::vector<std::string_view>& words, std::string_view upper) {
    if (upper.empty()) return {};
    const int allowed = upper.size() <= 4 ? 1 : 2;
    std::string_view best;
    int bestDistance = allowed + 1;
    for (std::string_view w : words) {
        const int d = EditDistance(upper, w);
        if (d < bestDistance) {
            best = w;
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace

int EditDistance(std::string_view a, std::string_view b) {
    // Optimal string alignment: insertions, deletions, substitutions and swaps of neighbours.
    const std::size_t n = a.size(), m = b.size();
    std::vector<std::vector<int>> d(n + 1, std::vector<int>(m + 1));
    for (std::size_t i = 0; i <= n; ++i) d[i][0] = static_cast<int>(i);
    for (std::size_t j = 0; j <= m; ++j) d[0][j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= n; ++i) {
        for (std::size_t j = 1; j <= m; ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[n][m];
}

KeywordBook::KeywordBook() {
    for (builtins::Family family : builtins::Families()) {
        for (const builtins::Builtin& b : family()) {
            builtins_.push_back(&b);
            builtinWords_.push_back(b.English);
            builtinWords_.push_back(b.Russian);
        }
    }
    for (const runner::ControlKeyword& c : runner::ControlKeywords()) {
        controlWords_.push_back(c.English);
        controlWords_.push_back(c.Russian);
    }
}

const builtins::Builtin* KeywordBook::FindBuiltin(std::string_view upper) const {
    for (const builtins::Builtin* b : builtins_)
        if (b->English == upper || b->Russian == upper) return b;
    return nullptr;
}

const runner::ControlKeyword* KeywordBook::FindControl(std::string_view upper) const {
    for (const runner::ControlKeyword& c : runner::ControlKeywords())
        if (c.English == upper || c.Russian == upper) return &c;
    return nullptr;
}

std::string_view KeywordBook::NearestBuiltin(std::string_view upper) const {
    return Nearest(builtinWords_, upper);
}

std::string_view KeywordBook::NearestControl(std::string_view upper) const {
    return Nearest(controlWords_, upper);
}

ResultForm KeywordBook::ResultOf(const builtins::Builtin& builtin) {
    for (const ResultRule& r : kResults)
        if (r.English == builtin.English) return r.form;
    return ResultForm::Number;
}

std::vector<std::string_view> KeywordBook::RuleKeywords() {
    std::vector<std::string_view> words;
    for (const ResultRule& r : kResults) words.push_back(r.English);
    return words;
}

}  // namespace check
