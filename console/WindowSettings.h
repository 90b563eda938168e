// SPDX-License-Identifier: Apache-2.0
// The window's own settings, from the [window] group of the interpreter's configuration file
// (orsel.ini in $XDG_CONFIG_HOME/orsel, by default ~/.config/orsel):
//
//   [window]
//   output-lines=100000    the most lines the output box keeps, the newest
#pragma once

#include <QtGlobal>

namespace console {

struct WindowSettings {
    static constexpr qsizetype kDefaultOutputLines = 100000;
    static constexpr qsizetype kMaxOutputLines = 10000000;

    qsizetype outputLines = kDefaultOutputLines;

    // The settings as the file gives them; a missing file, key or a value that is not a whole
    // number from 1 to kMaxOutputLines leaves the default.
    static WindowSettings Read();
};

}  // namespace console
