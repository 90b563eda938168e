// SPDX-License-Identifier: Apache-2.0
// orsel-run --lsp: a language server on standard input and output. It keeps the documents the
// editor opens and answers from the checker and the keyword tables: diagnostics as the user
// types, hover over a keyword, completion, a label's definition and the labels as symbols.
// Positions are in UTF-16 code units, as the protocol counts them by default.
#pragma once

#include <istream>
#include <ostream>

namespace lsp {

// Serves until the client sends "exit" or the input ends. Returns the exit status the
// protocol asks for: 0 after a "shutdown" request, 1 otherwise.
int Serve(std::istream& in, std::ostream& out);

}  // namespace lsp
