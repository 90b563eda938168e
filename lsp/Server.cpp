// SPDX-License-Identifier: Apache-2.0
// The lifecycle, the documents and the diagnostics of the language server; the answers about
// a position are in Features.cpp.
#include "lsp/Server.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "check/Checker.h"
#include "check/Columns.h"
#include "lsp/Framing.h"
#include "lsp/Lsp.h"
#include "runner/Source.h"
#include "text/CodePage.h"

namespace lsp {
namespace {

// JSON-RPC error codes.
constexpr int kParseError = -32700;
constexpr int kInvalidRequest = -32600;
constexpr int kMethodNotFound = -32601;
constexpr int kInternalError = -32603;

constexpr int kSeverityWarning = 2;

Json Response(const Json& id, Json result) {
    return {{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}};
}

Json Error(const Json& id, int code, const std::string& message) {
    return {{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}};
}

Json Position(int line, int character) {
    return {{"line", line}, {"character", character}};
}

}  // namespace

const Server::Method Server::kRequests[] = {
    {"initialize", &Server::Initialize},
    {"shutdown", &Server::Shutdown},
    {"textDocument/hover", &Server::Hover},
    {"textDocument/completion", &Server::Completion},
    {"textDocument/definition", &Server::Definition},
    {"textDocument/documentSymbol", &Server::Symbols},
    {"textDocument/codeAction", &Server::CodeActions},
};

std::vector<Json> Server::Handle(const Json& message) {
    if (!message.is_object() || !message.contains("method")) {
        if (message.is_object() && !message.contains("id")) return {};
        return {Error(message.is_object() ? message.value("id", Json()) : Json(), kInvalidRequest,
                      "not a request")};
    }
    const std::string method =
        message["method"].is_string() ? message["method"].get<std::string>() : std::string();
    const Json params = message.value("params", Json::object());
    if (!message.contains("id")) {  // a notification: no answer, perhaps diagnostics
        if (method == "exit") exited_ = true;
        try {
            if (method == "textDocument/didOpen") return Opened(params);
            if (method == "textDocument/didChange") return Changed(params);
            if (method == "textDocument/didClose") return Closed(params);
        } catch (const Json::exception&) {
            // A notification has no answer, not even an error.
        }
        return {};
    }
    const Json& id = message["id"];
    for (const Method& m : kRequests) {
        if (method != m.name) continue;
        try {
            return {Response(id, (this->*m.run)(params))};
        } catch (const Json::exception& e) {
            return {Error(id, kInternalError, std::string("malformed parameters: ") + e.what())};
        }
    }
    return {Error(id, kMethodNotFound, "no such method: " + method)};
}

Json Server::Initialize(const Json&) {
    return {
        {"capabilities",
         {
             {"positionEncoding", "utf-16"},
             {"textDocumentSync", {{"openClose", true}, {"change", 1}}},  // the whole text
             {"hoverProvider", true},
             {"completionProvider", {{"triggerCharacters", Json::array({":", "\""})}}},
             {"definitionProvider", true},
             {"documentSymbolProvider", true},
             {"codeActionProvider", true},
         }},
        {"serverInfo", {{"name", "orsel-run"}}},
    };
}

Json Server::Shutdown(const Json&) {
    shutdown_ = true;
    return nullptr;
}

const Document* Server::Find(const Json& params) const {
    const auto found = documents_.find(params.at("textDocument").at("uri").get<std::string>());
    return found == documents_.end() ? nullptr : &found->second;
}

std::vector<Json> Server::Opened(const Json& params) {
    const Json& doc = params.at("textDocument");
    const std::string uri = doc.at("uri").get<std::string>();
    documents_[uri] = Document(doc.at("text").get<std::string>());
    return {Diagnostics(uri, doc.value("version", Json()))};
}

std::vector<Json> Server::Changed(const Json& params) {
    const Json& doc = params.at("textDocument");
    const std::string uri = doc.at("uri").get<std::string>();
    const Json& changes = params.at("contentChanges");
    if (!changes.is_array() || changes.empty()) return {};
    // The server asked for whole texts: the last change is the document.
    documents_[uri] = Document(changes.back().at("text").get<std::string>());
    return {Diagnostics(uri, doc.value("version", Json()))};
}

std::vector<Json> Server::Closed(const Json& params) {
    const std::string uri = params.at("textDocument").at("uri").get<std::string>();
    documents_.erase(uri);
    return {{{"jsonrpc", "2.0"},
             {"method", "textDocument/publishDiagnostics"},
             {"params", {{"uri", uri}, {"diagnostics", Json::array()}}}}};
}

Json Server::Diagnostics(const std::string& uri, const Json& version) const {
    const Document& doc = documents_.at(uri);
    Json list = Json::array();
    for (const check::Warning& w : check::CheckFile(doc.Lines(), ModulesBeside(uri))) {
        // The range covers the character the warning points at.
        const check::DecodedLine line =
            check::DecodeLine(doc.Lines()[static_cast<std::size_t>(w.Line - 1)]);
        const std::size_t at = line.CharacterAtUtf16(w.Utf16Column);
        const int end = line.utf16Offsets[std::min(at + 1, line.text.size())];
        Json d = {{"range",
                   {{"start", Position(w.Line - 1, w.Utf16Column)},
                    {"end", Position(w.Line - 1, std::max(end, w.Utf16Column))}}},
                  {"severity", kSeverityWarning},
                  {"source", "orsel"},
                  {"message", w.Message}};
        if (!w.Fix.empty()) d["data"] = {{"fix", w.Fix}};
        list.push_back(std::move(d));
    }
    Json params = {{"uri", uri}, {"diagnostics", std::move(list)}};
    if (version.is_number_integer()) params["version"] = version;
    return {{"jsonrpc", "2.0"}, {"method", "textDocument/publishDiagnostics"}, {"params", params}};
}

namespace {

// The path of a file: URI ("file:///home/a%20b/x.osl"), empty for any other.
std::string PathOf(std::string_view uri) {
    constexpr std::string_view kScheme = "file://";
    if (uri.substr(0, kScheme.size()) != kScheme) return {};
    std::string path;
    for (std::size_t i = kScheme.size(); i < uri.size(); ++i) {
        const auto hex = [](char c) {
            return c >= '0' && c <= '9'   ? c - '0'
                   : c >= 'a' && c <= 'f' ? c - 'a' + 10
                   : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                          : -1;
        };
        if (uri[i] == '%' && i + 2 < uri.size() && hex(uri[i + 1]) >= 0 && hex(uri[i + 2]) >= 0) {
            path += static_cast<char>(hex(uri[i + 1]) * 16 + hex(uri[i + 2]));
            i += 2;
        } else {
            path += uri[i];
        }
    }
    return path;
}

}  // namespace

check::ModuleReader Server::ModulesBeside(const std::string& uri) const {
    const std::string path = PathOf(uri);
    if (path.empty()) return {};
    return [this, folder = std::filesystem::path(path).parent_path()](
               const std::string& name) -> std::optional<std::vector<std::string>> {
        std::string file = name;
        if (file.size() < 4 || file.compare(file.size() - 4, 4, ".osl") != 0) file += ".osl";
        const std::filesystem::path place = folder / file;
        // A module open in the editor is read as the editor holds it.
        for (const auto& [openUri, document] : documents_)
            if (PathOf(openUri) == place.string()) return document.Lines();
        std::error_code error;
        if (!std::filesystem::is_regular_file(place, error)) return std::nullopt;
        std::ifstream in(place, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        if (!in && !in.eof()) return std::nullopt;
        std::vector<std::string> lines =
            runner::SplitLines(runner::DecodeSource(runner::SourceEncoding::Auto, bytes));
        for (std::string& line : lines) line = text::Cp1251ToUtf8(line);
        return lines;
    };
}

int Serve(std::istream& in, std::ostream& out) {
    Server server;
    while (!server.Exited()) {
        const auto content = ReadMessage(in);
        if (!content) break;
        std::vector<Json> replies;
        Json message = Json::parse(*content, nullptr, false);
        if (message.is_discarded())
            replies.push_back(Error(nullptr, kParseError, "the message is no JSON"));
        else
            replies = server.Handle(message);
        for (const Json& reply : replies)
            WriteMessage(out, reply.dump(-1, ' ', false, Json::error_handler_t::replace));
    }
    return server.ExitStatus();
}

}  // namespace lsp
