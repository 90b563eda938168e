// SPDX-License-Identifier: Apache-2.0
// Keystrokes for the Wayland keyboards: the steps of the keystroke notation as keysyms with
// the modifiers held for each, and the keymaps that a virtual keyboard generates for them.
#pragma once

#include <xkbcommon/xkbcommon.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/KeyNotation.h"

namespace platform {

enum HeldModifier : unsigned { kHeldShift = 1, kHeldCtrl = 2, kHeldAlt = 4 };

struct Keystroke {
    xkb_keysym_t keysym;
    unsigned held = 0;  // HeldModifier bits, as the notation asked for them

    bool operator==(const Keystroke&) const = default;
};

// The keystrokes of parsed steps, in order: every character of a text (Enter for a line end,
// Tab for a tab), every key combination; nothing when a key name is unknown.
std::optional<std::vector<Keystroke>> KeystrokesOf(const std::vector<KeyAction>& steps);

// The key that types a keysym in a generated keymap: letters that have a case share one key,
// the small letter on the first level and the capital on the second (so that Shift turns one
// into the other, as on a real keyboard); every other keysym has a key of its own.
struct KeyLevels {
    xkb_keysym_t first;
    xkb_keysym_t second;  // the same as first for a key of one level

    bool operator==(const KeyLevels&) const = default;
};
KeyLevels KeyFor(xkb_keysym_t keysym);

// A keymap of xkb text with one key code per key it holds, and Shift, Ctrl and Alt first.
// Key codes go up to 255 only: X11 programs under XWayland see no higher ones.
class GeneratedKeymap {
public:
    static constexpr std::uint32_t kFirstCode = 9;  // the xkb code of evdev code 1
    static constexpr std::uint32_t kLastCode = 255;
    static constexpr std::size_t kModifierKeys = 3;
    // Keys for keysyms, besides the modifiers.
    static constexpr std::size_t kCapacity = kLastCode - kFirstCode + 1 - kModifierKeys;

    GeneratedKeymap() = default;
    explicit GeneratedKeymap(std::vector<KeyLevels> keys);

    const std::vector<KeyLevels>& Keys() const { return keys_; }
    bool Holds(const KeyLevels& key) const;
    // The evdev code (the xkb code less 8) of a key; of the modifier keys by HeldModifier.
    std::uint32_t EvdevCodeOf(const KeyLevels& key) const;
    static std::uint32_t EvdevCodeOfModifier(HeldModifier modifier);
    std::string Text() const;

private:
    std::vector<KeyLevels> keys_;
};

// Runs of keystrokes, in order, each of which needs at most GeneratedKeymap::kCapacity keys.
std::vector<std::vector<Keystroke>> SplitForKeymaps(const std::vector<Keystroke>& strokes);

// The keymap for the next run: the current keys with the run's new ones added while they fit,
// else the run's keys alone. The same keymap when it already holds them all.
GeneratedKeymap KeymapFor(const GeneratedKeymap& current, const std::vector<Keystroke>& run);

}  // namespace platform
