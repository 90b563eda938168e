// SPDX-License-Identifier: Apache-2.0
// The keystroke notation of KEY, turned into steps that the X11 keystroke library can send.
//
// Plain characters type themselves (any script, Cyrillic included). "+" holds Shift, "^" Ctrl
// and "%" Alt for the next key; parentheses after them hold the modifiers for a whole run
// ("+(abc)"). "~" is Enter. Braces name a key ("{TAB}", "{F5}") or give a character that is
// otherwise special ("{+}", "{(}", "{}}"); a count after a blank repeats it ("{LEFT 3}").
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct KeyAction {
    enum class Kind {
        Text,  // typed as it is; UTF-8
        Keys,  // one key combination in X key names: "ctrl+shift+a", "Return", "alt+F4"
    };
    Kind kind;
    std::string value;

    bool operator==(const KeyAction&) const = default;
};

// The steps of a keystroke text given in UTF-8, in order; nothing when it is malformed (an
// unknown or unclosed brace, an unbalanced parenthesis, a lone "}", a modifier with no key).
std::optional<std::vector<KeyAction>> ParseKeyNotation(std::string_view keys);

}  // namespace platform
