// SPDX-License-Identifier: Apache-2.0
#include "platform/desktop/wayland/WaylandKeys.h"

#include <algorithm>
#include <array>
#include <optional>

#include "text/CodePage.h"

namespace platform {
namespace {

// Keys that sit where a US keyboard has them, in every keymap made here: GTK 3 programs
// match their shortcuts (Ctrl+S) against the key codes they saw before the keymap changed, so a
// letter that moved to another code between two keymaps missed its shortcut.
struct ModifierKey {
    HeldModifier held;
    std::string_view keysym;
    std::string_view realModifier;  // as modifier_map names it
    std::uint32_t evdevCode;
};
constexpr std::array kModifierKeyTable = {
    ModifierKey{kHeldShift, "Shift_L", "Shift", 42},
    ModifierKey{kHeldCtrl, "Control_L", "Control", 29},
    // Meta_L beside Alt_L: X11 programs such as xterm take their Meta key from it.
    ModifierKey{kHeldAlt, "Alt_L, Meta_L", "Mod1", 56},
};

struct FixedKey {
    xkb_keysym_t first;  // the key's keysym on the first level
    std::uint32_t evdevCode;
};
constexpr std::array kFixedKeys = {
    FixedKey{XKB_KEY_1, 2},  FixedKey{XKB_KEY_2, 3},  FixedKey{XKB_KEY_3, 4},
    FixedKey{XKB_KEY_4, 5},  FixedKey{XKB_KEY_5, 6},  FixedKey{XKB_KEY_6, 7},
    FixedKey{XKB_KEY_7, 8},  FixedKey{XKB_KEY_8, 9},  FixedKey{XKB_KEY_9, 10},
    FixedKey{XKB_KEY_0, 11}, FixedKey{XKB_KEY_q, 16}, FixedKey{XKB_KEY_w, 17},
    FixedKey{XKB_KEY_e, 18}, FixedKey{XKB_KEY_r, 19}, FixedKey{XKB_KEY_t, 20},
    FixedKey{XKB_KEY_y, 21}, FixedKey{XKB_KEY_u, 22}, FixedKey{XKB_KEY_i, 23},
    FixedKey{XKB_KEY_o, 24}, FixedKey{XKB_KEY_p, 25}, FixedKey{XKB_KEY_a, 30},
    FixedKey{XKB_KEY_s, 31}, FixedKey{XKB_KEY_d, 32}, FixedKey{XKB_KEY_f, 33},
    FixedKey{XKB_KEY_g, 34}, FixedKey{XKB_KEY_h, 35}, FixedKey{XKB_KEY_j, 36},
    FixedKey{XKB_KEY_k, 37}, FixedKey{XKB_KEY_l, 38}, FixedKey{XKB_KEY_z, 44},
    FixedKey{XKB_KEY_x, 45}, FixedKey{XKB_KEY_c, 46}, FixedKey{XKB_KEY_v, 47},
    FixedKey{XKB_KEY_b, 48}, FixedKey{XKB_KEY_n, 49}, FixedKey{XKB_KEY_m, 50},
};
constexpr std::uint32_t kEvdevOffset = 8;

std::optional<std::uint32_t> FixedCodeOf(const KeyLevels& key) {
    for (const FixedKey& fixed : kFixedKeys)
        if (fixed.first == key.first) return fixed.evdevCode + kEvdevOffset;
    return std::nullopt;
}

bool IsModifierCode(std::uint32_t code) {
    return std::any_of(kModifierKeyTable.begin(), kModifierKeyTable.end(),
                       [&](const ModifierKey& m) { return m.evdevCode + kEvdevOffset == code; });
}
static_assert(kModifierKeyTable.size() == GeneratedKeymap::kModifierKeys);

struct ModifierName {
    std::string_view name;
    HeldModifier held;
};
constexpr std::array kModifierNames = {
    ModifierName{"shift", kHeldShift},
    ModifierName{"ctrl", kHeldCtrl},
    ModifierName{"alt", kHeldAlt},
};

xkb_keysym_t KeysymOfCharacter(char32_t c) {
    if (c == '\n' || c == '\r') return XKB_KEY_Return;
    if (c == '\t') return XKB_KEY_Tab;
    return xkb_utf32_to_keysym(c);
}

// "ctrl+shift+a", "alt+F4", "Return": the X key name after the modifier names.
std::optional<Keystroke> KeystrokeOfCombination(std::string_view combination) {
    Keystroke stroke{XKB_KEY_NoSymbol, 0};
    for (;;) {
        const auto plus = combination.find('+');
        if (plus == std::string_view::npos || plus == 0) break;
        const auto it =
            std::find_if(kModifierNames.begin(), kModifierNames.end(),
                         [&](const auto& m) { return m.name == combination.substr(0, plus); });
        if (it == kModifierNames.end()) break;
        stroke.held |= it->held;
        combination.remove_prefix(plus + 1);
    }
    stroke.keysym = xkb_keysym_from_name(std::string(combination).c_str(), XKB_KEYSYM_NO_FLAGS);
    if (stroke.keysym == XKB_KEY_NoSymbol) return std::nullopt;
    // "U0436" names the character's Unicode keysym; keymaps hold the older Cyrillic_zhe.
    if (const std::uint32_t c = xkb_keysym_to_utf32(stroke.keysym); c >= 0x100)
        stroke.keysym = xkb_utf32_to_keysym(c);
    return stroke;
}

std::string KeyName(std::uint32_t code) {
    return "<I" + std::to_string(code) + ">";
}

std::string KeysymName(xkb_keysym_t keysym) {
    char name[64];
    if (xkb_keysym_get_name(keysym, name, sizeof name) < 0) return "NoSymbol";
    return name;
}

}  // namespace

std::optional<std::vector<Keystroke>> KeystrokesOf(const std::vector<KeyAction>& steps) {
    std::vector<Keystroke> strokes;
    for (const KeyAction& step : steps) {
        if (step.kind == KeyAction::Kind::Keys) {
            const auto stroke = KeystrokeOfCombination(step.value);
            if (!stroke) return std::nullopt;
            strokes.push_back(*stroke);
            continue;
        }
        for (std::size_t i = 0; i < step.value.size();) {
            const long c = text::DecodeUtf8(step.value, i);
            if (c < 0) return std::nullopt;
            const xkb_keysym_t keysym = KeysymOfCharacter(static_cast<char32_t>(c));
            if (keysym == XKB_KEY_NoSymbol) return std::nullopt;
            strokes.push_back({keysym, 0});
        }
    }
    return strokes;
}

KeyLevels KeyFor(xkb_keysym_t keysym) {
    const xkb_keysym_t lower = xkb_keysym_to_lower(keysym);
    const xkb_keysym_t upper = xkb_keysym_to_upper(lower);
    if (lower != upper && (keysym == lower || keysym == upper)) return {lower, upper};
    return {keysym, keysym};
}

GeneratedKeymap::GeneratedKeymap(std::vector<KeyLevels> keys) : keys_(std::move(keys)) {}

bool GeneratedKeymap::Holds(const KeyLevels& key) const {
    return std::find(keys_.begin(), keys_.end(), key) != keys_.end();
}

// A fixed key at its place; every other key, in order, on the lowest code that neither a
// modifier nor a fixed key of this keymap takes.
std::uint32_t GeneratedKeymap::EvdevCodeOf(const KeyLevels& key) const {
    if (const auto fixed = FixedCodeOf(key)) return *fixed - kEvdevOffset;
    std::vector<bool> taken(kLastCode + 1, false);
    for (const KeyLevels& k : keys_)
        if (const auto fixed = FixedCodeOf(k)) taken[*fixed] = true;
    std::uint32_t code = kFirstCode;
    auto nextFree = [&] {
        while (code <= kLastCode && (taken[code] || IsModifierCode(code))) ++code;
        return code++;
    };
    for (const KeyLevels& k : keys_) {
        if (FixedCodeOf(k)) continue;
        const std::uint32_t assigned = nextFree();
        if (k == key) return assigned - kEvdevOffset;
    }
    return nextFree() - kEvdevOffset;
}

std::uint32_t GeneratedKeymap::EvdevCodeOfModifier(HeldModifier modifier) {
    const auto it = std::find_if(kModifierKeyTable.begin(), kModifierKeyTable.end(),
                                 [&](const ModifierKey& m) { return m.held == modifier; });
    return it->evdevCode;
}

// Types and compatibility rules come from the system's xkb data, as the compositor and
// XWayland both have it.
std::string GeneratedKeymap::Text() const {
    std::string codes, symbols;
    for (const ModifierKey& m : kModifierKeyTable) {
        const std::uint32_t code = m.evdevCode + kEvdevOffset;
        codes += "    " + KeyName(code) + " = " + std::to_string(code) + ";\n";
        symbols += "    key " + KeyName(code) + " { [ " + std::string(m.keysym) + " ] };\n";
        symbols +=
            "    modifier_map " + std::string(m.realModifier) + " { " + KeyName(code) + " };\n";
    }
    for (const KeyLevels& key : keys_) {
        const std::uint32_t code = EvdevCodeOf(key) + kEvdevOffset;
        codes += "    " + KeyName(code) + " = " + std::to_string(code) + ";\n";
        symbols += "    key " + KeyName(code) + " { [ " + KeysymName(key.first);
        if (key.second != key.first) symbols += ", " + KeysymName(key.second);
        symbols += " ] };\n";
    }
    return "xkb_keymap {\n"
           "  xkb_keycodes \"orsel\" {\n    minimum = 8;\n    maximum = 255;\n" +
           codes +
           "  };\n"
           "  xkb_types \"orsel\" { include \"complete\" };\n"
           "  xkb_compat \"orsel\" { include \"complete\" };\n"
           "  xkb_symbols \"orsel\" {\n" +
           symbols +
           "  };\n"
           "};\n";
}

std::vector<std::vector<Keystroke>> SplitForKeymaps(const std::vector<Keystroke>& strokes) {
    std::vector<std::vector<Keystroke>> runs;
    std::vector<KeyLevels> keys;
    for (const Keystroke& stroke : strokes) {
        const KeyLevels key = KeyFor(stroke.keysym);
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
            if (keys.size() == GeneratedKeymap::kCapacity || runs.empty()) {
                runs.emplace_back();
                keys.clear();
            }
            keys.push_back(key);
        }
        runs.back().push_back(stroke);
    }
    return runs;
}

GeneratedKeymap KeymapFor(const GeneratedKeymap& current, const std::vector<Keystroke>& run) {
    std::vector<KeyLevels> added;
    for (const Keystroke& stroke : run) {
        const KeyLevels key = KeyFor(stroke.keysym);
        if (!current.Holds(key) && std::find(added.begin(), added.end(), key) == added.end())
            added.push_back(key);
    }
    if (added.empty()) return current;
    if (current.Keys().size() + added.size() <= GeneratedKeymap::kCapacity) {
        std::vector<KeyLevels> keys = current.Keys();
        keys.insert(keys.end(), added.begin(), added.end());
        return GeneratedKeymap(std::move(keys));
    }
    std::vector<KeyLevels> keys;
    for (const Keystroke& stroke : run)
        if (std::find(keys.begin(), keys.end(), KeyFor(stroke.keysym)) == keys.end())
            keys.push_back(KeyFor(stroke.keysym));
    return GeneratedKeymap(std::move(keys));
}

}  // namespace platform
