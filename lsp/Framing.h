// SPDX-License-Identifier: Apache-2.0
// The base protocol of the language server: each message is a header ("Content-Length: N",
// other fields ignored, each line ending in CR LF, an empty line last) and N bytes of JSON.
#pragma once

#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace lsp {

// The next message's content; nullopt at the end of the input or on a header without a
// length, after which nothing more can be read in step.
std::optional<std::string> ReadMessage(std::istream& in);

// Writes one message and flushes it, so that the client sees it at once.
void WriteMessage(std::ostream& out, std::string_view content);

}  // namespace lsp
