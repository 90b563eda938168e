// SPDX-License-Identifier: Apache-2.0
// The language server's answers about a document: hover, completion, definition, symbols.
#include "check/Columns.h"
#include "check/Outline.h"
#include "lsp/Server.h"
#include "text/CodePage.h"

namespace lsp {
namespace {

// The protocol's kinds of completion items and symbols.
constexpr int kCompletionFunction = 3;
constexpr int kCompletionVariable = 6;
constexpr int kCompletionKeyword = 14;
constexpr int kCompletionReference = 18;
constexpr int kSymbolKey = 20;

Json Range(int line, int start, int end) {
    return {{"start", {{"line", line}, {"character", start}}},
            {"end", {{"line", line}, {"character", end}}}};
}

Json Markdown(const std::string& text) {
    return {{"kind", "markdown"}, {"value", text}};
}

int LineOf(const Json& params) {
    return params.at("position").at("line").get<int>();
}
int CharacterOf(const Json& params) {
    return params.at("position").at("character").get<int>();
}

}  // namespace

Json Server::Hover(const Json& params) {
    const Document* doc = Find(params);
    if (!doc) return nullptr;
    const Word word = doc->WordAt(LineOf(params), CharacterOf(params));
    if (word.text.empty()) return nullptr;
    const Keyword* keyword = keywords_.Find(word.text);
    int start = word.utf16Start;
    if (!keyword && word.text.size() > 1) {  // a prefix that belongs to the expression
        keyword = keywords_.Find(std::string_view(word.text).substr(1));
        ++start;
    }
    if (!keyword) return nullptr;
    return {{"contents", Markdown(keyword->Markdown())},
            {"range", Range(word.line, start, word.utf16End)}};
}

Json Server::Completion(const Json& params) {
    const Document* doc = Find(params);
    Json items = Json::array();
    for (const Keyword& k : keywords_.All()) {
        for (const bool russian : {false, true}) {
            const std::string& label = russian ? k.russian : k.english;
            Json item = {{"label", label},
                         {"kind", k.control ? kCompletionKeyword : kCompletionFunction},
                         {"detail", k.Signature(russian)},
                         {"documentation", Markdown(k.Markdown())}};
            if (!k.control) item["insertText"] = label + ",";
            items.push_back(std::move(item));
        }
    }
    if (doc) {
        const check::Outline outline = check::OutlineOf(doc->Lines());
        for (const check::Name& v : outline.Variables)
            items.push_back({{"label", v.Text},
                             {"kind", kCompletionVariable},
                             {"detail", "variable, line " + std::to_string(v.Line + 1)}});
        for (const check::Name& l : outline.Labels)
            items.push_back({{"label", l.Text},
                             {"kind", kCompletionReference},
                             {"detail", "label, line " + std::to_string(l.Line + 1)}});
    }
    return {{"isIncomplete", false}, {"items", std::move(items)}};
}

Json Server::Definition(const Json& params) {
    const Document* doc = Find(params);
    if (!doc) return nullptr;
    const Word word = doc->WordAt(LineOf(params), CharacterOf(params));
    if (word.text.empty()) return nullptr;
    const std::string name = text::Cp1251ToUtf8(word.text);
    const check::Outline outline = check::OutlineOf(doc->Lines());
    const std::string uri = params.at("textDocument").at("uri").get<std::string>();
    // A label first (the target of a GO), else the first assignment of a variable.
    for (const auto* names : {&outline.Labels, &outline.Variables}) {
        for (const check::Name& n : *names) {
            if (n.Text != name) continue;
            return {{"uri", uri}, {"range", Range(n.Line, n.Utf16Column, n.Utf16End)}};
        }
    }
    return nullptr;
}

Json Server::Symbols(const Json& params) {
    const Document* doc = Find(params);
    Json symbols = Json::array();
    if (!doc) return symbols;
    for (const check::Name& l : check::OutlineOf(doc->Lines()).Labels) {
        const int lineEnd = static_cast<int>(
            check::DecodeLine(doc->Lines()[static_cast<std::size_t>(l.Line)]).utf16Offsets.back());
        symbols.push_back({{"name", "#" + l.Text},
                           {"kind", kSymbolKey},
                           {"range", Range(l.Line, 0, lineEnd)},
                           {"selectionRange", Range(l.Line, l.Utf16Column, l.Utf16End)}});
    }
    return symbols;
}

Json Server::CodeActions(const Json& params) {
    Json actions = Json::array();
    const Document* doc = Find(params);
    if (!doc) return actions;
    const std::string uri = params.at("textDocument").at("uri").get<std::string>();
    const Json diagnostics = params.value("context", Json::object()).value("diagnostics", Json());
    if (!diagnostics.is_array()) return actions;
    // The fix a diagnostic carries is its line written anew: the action replaces the line.
    for (const Json& d : diagnostics) {
        if (!d.contains("data") || !d["data"].is_object() || !d["data"].contains("fix")) continue;
        const int line = d.at("range").at("start").at("line").get<int>();
        if (line < 0 || static_cast<std::size_t>(line) >= doc->Lines().size()) continue;
        const std::string fix = d["data"]["fix"].get<std::string>();
        const int end =
            check::DecodeLine(doc->Lines()[static_cast<std::size_t>(line)]).utf16Offsets.back();
        Json edit = {{"range", Range(line, 0, end)}, {"newText", fix}};
        actions.push_back({{"title", "Write the line as " + fix},
                           {"kind", "quickfix"},
                           {"diagnostics", Json::array({d})},
                           {"isPreferred", true},
                           {"edit", {{"changes", {{uri, Json::array({edit})}}}}}});
    }
    return actions;
}

}  // namespace lsp
