// SPDX-License-Identifier: Apache-2.0
// The language server's state and its answer to each message, apart from the framing: one
// JSON message in, the messages to send back out (a response, diagnostics).
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "check/Checker.h"
#include "lsp/Document.h"
#include "lsp/Keywords.h"

namespace lsp {

using Json = nlohmann::json;

class Server {
public:
    std::vector<Json> Handle(const Json& message);
    bool Exited() const { return exited_; }
    int ExitStatus() const { return shutdown_ ? 0 : 1; }

private:
    using Handler = Json (Server::*)(const Json& params);
    struct Method {
        const char* name;
        Handler run;
    };
    static const Method kRequests[];

    Json Initialize(const Json& params);
    Json Shutdown(const Json& params);
    Json Hover(const Json& params);
    Json Completion(const Json& params);
    Json Definition(const Json& params);
    Json Symbols(const Json& params);
    Json CodeActions(const Json& params);

    // Notifications about documents; each gives the diagnostics to publish, if any.
    std::vector<Json> Opened(const Json& params);
    std::vector<Json> Changed(const Json& params);
    std::vector<Json> Closed(const Json& params);
    Json Diagnostics(const std::string& uri, const Json& version) const;

    const Document* Find(const Json& params) const;
    // Modules beside a file: URI's file, from the open documents or the disk.
    check::ModuleReader ModulesBeside(const std::string& uri) const;

    KeywordList keywords_;
    std::map<std::string, Document> documents_;  // by URI
    bool shutdown_ = false;
    bool exited_ = false;
};

}  // namespace lsp
