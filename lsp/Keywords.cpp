// SPDX-License-Identifier: Apache-2.0
#include "lsp/Keywords.h"

#include "builtins/core/Dispatch.h"
#include "lsp/KeywordHelp.h"
#include "runner/Runner.h"
#include "text/CodePage.h"

namespace lsp {
namespace {

const KeywordHelp* HelpFor(std::string_view english, KeywordHelp::Kind kind) {
    for (const KeywordHelp& help : kKeywordHelp)
        if (help.English == english && help.kind == kind) return &help;
    return nullptr;
}

Keyword Make(bool control, std::string_view english, std::string_view russian) {
    Keyword k;
    k.control = control;
    k.english = std::string(english);
    k.russian = text::Cp1251ToUtf8(russian);
    if (const KeywordHelp* help =
            HelpFor(english, control ? KeywordHelp::Control : KeywordHelp::Builtin)) {
        k.arguments = std::string(help->Arguments);
        k.text = std::string(help->Text);
        k.page = std::string(help->Page);
    }
    return k;
}

}  // namespace

std::string Keyword::Signature(bool inRussian) const {
    const std::string& word = inRussian ? russian : english;
    std::string s = (control ? ":" : "") + word;
    if (!arguments.empty() && arguments != "none")
        s += "," + arguments;
    else if (!control)
        s += ",";
    return s;
}

std::string Keyword::Markdown() const {
    std::string s = "**" + english + "** · **" + russian + "** — ";
    s += control ? "control statement" : "built-in";
    s += "\n\n`" + Signature(false) + "`";
    if (!text.empty()) {
        s += "\n\n";
        for (const char c : text) s += c == '\n' ? std::string("  \n") : std::string(1, c);
    }
    if (!page.empty()) s += "\n\nSee docs/" + page + ".";
    return s;
}

KeywordList::KeywordList() {
    for (const runner::ControlKeyword& c : runner::ControlKeywords())
        keywords_.push_back(Make(true, c.English, c.Russian));
    for (builtins::Family family : builtins::Families())
        for (const builtins::Builtin& b : family())
            keywords_.push_back(Make(false, b.English, b.Russian));
    for (const Keyword& k : keywords_) {
        upperEnglish_.push_back(text::UpperCase(k.english));
        upperRussian_.push_back(text::UpperCase(text::Utf8ToCp1251(k.russian)));
    }
}

const Keyword* KeywordList::Find(std::string_view cp1251Word) const {
    const std::string upper = text::UpperCase(cp1251Word);
    for (std::size_t i = 0; i < keywords_.size(); ++i)
        if (upperEnglish_[i] == upper || upperRussian_[i] == upper) return &keywords_[i];
    return nullptr;
}

}  // namespace lsp
