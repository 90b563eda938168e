// SPDX-License-Identifier: Apache-2.0
// orsel-keywords: fills the editors' syntax templates (data/syntax/*.in) with the keywords of
// the interpreter's own tables, so that highlighting knows exactly the keywords that run.
//
//   orsel-keywords TEMPLATE OUTPUT   writes TEMPLATE to OUTPUT with the placeholders filled in
//   orsel-keywords --list            prints "control|builtin ENGLISH RUSSIAN" lines
//
// Placeholders, each an alternation of every keyword in both languages, longest first:
//   @CONTROLS_PCRE@ @BUILTINS_PCRE@  for a Perl-style regular expression inside XML
//   @CONTROLS_VIM@  @BUILTINS_VIM@   for a Vim pattern in magic mode inside "..."
// The keywords are code page 1251 inside the interpreter; every output is UTF-8.
#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "builtins/core/Dispatch.h"
#include "runner/Runner.h"
#include "text/CodePage.h"

namespace {

struct Keyword {
    std::string_view kind;  // "control" or "builtin"
    std::string english;    // UTF-8
    std::string russian;    // UTF-8
};

std::vector<Keyword> AllKeywords() {
    std::vector<Keyword> all;
    for (const auto& control : runner::ControlKeywords())
        all.push_back(
            {"control", std::string(control.English), text::Cp1251ToUtf8(control.Russian)});
    for (builtins::Family family : builtins::Families())
        for (const builtins::Builtin& b : family())
            all.push_back({"builtin", std::string(b.English), text::Cp1251ToUtf8(b.Russian)});
    return all;
}

// Characters with a meaning of their own, escaped with a backslash.
std::string Escape(std::string_view word, std::string_view special) {
    std::string out;
    for (char c : word) {
        if (special.find(c) != std::string_view::npos) out += '\\';
        out += c;
    }
    return out;
}

// XML's own characters, after the pattern's escapes.
std::string XmlEscape(std::string_view s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

enum class Flavour { Pcre, Vim };

std::string Alternation(const std::vector<Keyword>& all, std::string_view kind, Flavour flavour) {
    std::vector<std::string> words;
    for (const auto& k : all) {
        if (k.kind != kind) continue;
        words.push_back(k.english);
        words.push_back(k.russian);
    }
    // Longest first, so that no keyword is taken for the beginning of a longer one.
    std::stable_sort(words.begin(), words.end(),
                     [](const auto& a, const auto& b) { return a.size() > b.size(); });
    std::string out;
    for (const auto& w : words) {
        if (flavour == Flavour::Pcre) {
            if (!out.empty()) out += '|';
            out += XmlEscape(Escape(w, "\\^$.|?*+()[]{}/"));
        } else {
            if (!out.empty()) out += "\\|";
            out += Escape(w, "\\^$.*[]~/\"");
        }
    }
    return out;
}

void ReplaceAll(std::string& s, std::string_view what, const std::string& with) {
    for (auto at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
        s.replace(at, what.size(), with);
}

int Fill(const char* templatePath, const char* outputPath) {
    std::ifstream in(templatePath, std::ios::binary);
    if (!in) {
        std::cerr << "orsel-keywords: cannot read " << templatePath << "\n";
        return 1;
    }
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto all = AllKeywords();
    ReplaceAll(content, "@CONTROLS_PCRE@", Alternation(all, "control", Flavour::Pcre));
    ReplaceAll(content, "@BUILTINS_PCRE@", Alternation(all, "builtin", Flavour::Pcre));
    ReplaceAll(content, "@CONTROLS_VIM@", Alternation(all, "control", Flavour::Vim));
    ReplaceAll(content, "@BUILTINS_VIM@", Alternation(all, "builtin", Flavour::Vim));
    std::ofstream out(outputPath, std::ios::binary);
    out << content;
    if (!out.flush()) {
        std::cerr << "orsel-keywords: cannot write " << outputPath << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--list") {
        for (const auto& k : AllKeywords())
            std::cout << k.kind << ' ' << k.english << ' ' << k.russian << '\n';
        return 0;
    }
    if (argc == 3) return Fill(argv[1], argv[2]);
    std::cerr << "Usage: orsel-keywords TEMPLATE OUTPUT | --list\n";
    return 2;
}
