// SPDX-License-Identifier: Apache-2.0
// The interpreter's configuration as both programs take it from their environment, once, when
// they start: ORSEL_CACHE=off runs every line and text afresh each time, with nothing kept.
#pragma once

#include <cstdlib>
#include <string_view>

#include "state/Interpreter.h"

namespace console {

inline state::Configuration ConfigurationFromEnvironment() {
    state::Configuration config;
    const char* cache = std::getenv("ORSEL_CACHE");
    if (cache && std::string_view(cache) == "off") config.Caches = false;
    return config;
}

}  // namespace console
