// SPDX-License-Identifier: Apache-2.0
// orsel-run --check: reads script files, runs the checker over each and prints its warnings.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "runner/Source.h"

namespace console {

// Exit statuses of --check.
constexpr int kCheckClean = 0;
constexpr int kCheckWarnings = 1;
constexpr int kCheckUnreadable = 2;

// Checks each file (decoded as the runner decodes scripts) and prints
// "FILE:LINE:COLUMN: warning: MESSAGE" lines in UTF-8 to `out` (COLUMN counts
// the bytes of the line as UTF-8); a file that cannot be read is
// reported on `err`. Returns the worst status: unreadable over warnings over clean.
int CheckFiles(const std::vector<std::string>& files, runner::SourceEncoding encoding,
               std::ostream& out, std::ostream& err);

}  // namespace console
