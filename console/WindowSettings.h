// SPDX-License-Identifier: Apache-2.0
// The window's own settings, from the [window] group of the interpreter's configuration file
// (orsel.ini in $XDG_CONFIG_HOME/orsel, by default ~/.config/orsel):
//
//   [window]
//   output-lines=100000    the most lines the output box keeps, the newest
//   check=true             check each typed line and each script run with File for traps
//                          first, and show the warnings in the output (false: do not)
#pragma once

#include <QtGlobal>

namespace console {

struct WindowSettings {
    static constexpr qsizetype kDefaultOutputLines = 100000;
    static constexpr qsizetype kMaxOutputLines = 10000000;

    qsizetype outputLines = kDefaultOutputLines;
    bool checkLines = true;

    // The settings as the file gives them; a missing file, key or a value that is not a whole
    // number from 1 to kMaxOutputLines (for check: true, false, yes, no, on, off, 1 or 0)
    // leaves the default.
    static WindowSettings Read();
};

}  // namespace console
