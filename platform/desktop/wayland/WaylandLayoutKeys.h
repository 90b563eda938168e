// SPDX-License-Identifier: Apache-2.0
// Where a compositor's keymap holds each keysym: which key, on which of the user's layouts, with
// which modifiers for its level. KWin types the key codes it gets through its own keymap, so
// a character can be typed there only where a configured layout has it.
#pragma once

#include <xkbcommon/xkbcommon.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct KeyPlace {
    std::uint32_t evdevCode;
    std::uint32_t layout;                  // the layout that must be active
    std::vector<std::uint32_t> modifiers;  // evdev codes of the modifier keys to hold

    bool operator==(const KeyPlace&) const = default;
};

class LayoutKeys {
public:
    // The keymap in xkb text; nullptr when xkbcommon rejects it.
    static std::unique_ptr<LayoutKeys> FromText(const std::string& keymap);
    // The keymap of xkb layouts by name, comma-separated as in "us,ru" with the variants
    // likewise (",phonetic"); nullptr when xkbcommon knows none of them.
    static std::unique_ptr<LayoutKeys> FromNames(const std::string& layouts,
                                                 const std::string& variants);
    ~LayoutKeys();
    LayoutKeys(const LayoutKeys&) = delete;
    LayoutKeys& operator=(const LayoutKeys&) = delete;

    std::uint32_t Layouts() const;
    // The layouts' names, for messages: "English (US), Russian".
    std::string LayoutNames() const;

    // The key typing the keysym with `held` (HeldModifier bits) also held: on the active
    // layout if it has the keysym, else on the first other layout that has it (which must be
    // made active first). Nothing when no layout has it.
    std::optional<KeyPlace> Find(xkb_keysym_t keysym, unsigned held,
                                 std::uint32_t activeLayout) const;
    // The key typing the keysym whatever layout is active; nothing when that differs.
    std::optional<KeyPlace> FindOnAnyLayout(xkb_keysym_t keysym, unsigned held) const;

private:
    LayoutKeys(xkb_context* context, xkb_keymap* keymap);
    // The key that types the keysym when `layout` is the active layout.
    std::optional<KeyPlace> FindWhenActive(xkb_keysym_t keysym, unsigned held,
                                           std::uint32_t layout) const;
    std::optional<std::vector<std::uint32_t>> KeysHolding(xkb_mod_mask_t mask) const;

    xkb_context* context_;
    xkb_keymap* keymap_;
    std::vector<std::optional<std::uint32_t>> modifierKeys_;  // by modifier index: evdev code
};

}  // namespace platform
