// SPDX-License-Identifier: Apache-2.0
#include "platform/desktop/wayland/WaylandLayoutKeys.h"

#include <bit>

#include "platform/desktop/wayland/WaylandKeys.h"

namespace platform {
namespace {

constexpr std::uint32_t kEvdevOffset = 8;  // xkb key codes are evdev codes plus 8

}  // namespace

std::unique_ptr<LayoutKeys> LayoutKeys::FromText(const std::string& keymap) {
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (!context) return nullptr;
    xkb_keymap* compiled = xkb_keymap_new_from_string(
        context, keymap.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!compiled) {
        xkb_context_unref(context);
        return nullptr;
    }
    return std::unique_ptr<LayoutKeys>(new LayoutKeys(context, compiled));
}

std::unique_ptr<LayoutKeys> LayoutKeys::FromNames(const std::string& layouts,
                                                  const std::string& variants) {
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (!context) return nullptr;
    const xkb_rule_names names = {.rules = nullptr,
                                  .model = nullptr,
                                  .layout = layouts.c_str(),
                                  .variant = variants.c_str(),
                                  .options = nullptr};
    xkb_keymap* compiled = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!compiled) {
        xkb_context_unref(context);
        return nullptr;
    }
    return std::unique_ptr<LayoutKeys>(new LayoutKeys(context, compiled));
}

// Finds a key for every modifier by pressing each key on a fresh state of the keymap and
// looking at what it holds down; among several keys the lowest code wins (the left ones).
LayoutKeys::LayoutKeys(xkb_context* context, xkb_keymap* keymap)
    : context_(context), keymap_(keymap), modifierKeys_(xkb_keymap_num_mods(keymap)) {
    for (xkb_keycode_t code = xkb_keymap_min_keycode(keymap_);
         code <= xkb_keymap_max_keycode(keymap_); ++code) {
        xkb_state* state = xkb_state_new(keymap_);
        xkb_state_update_key(state, code, XKB_KEY_DOWN);
        const xkb_mod_mask_t held = xkb_state_serialize_mods(state, XKB_STATE_MODS_DEPRESSED);
        xkb_state_unref(state);
        if (std::popcount(held) != 1) continue;
        auto& key = modifierKeys_[std::countr_zero(held)];
        if (!key && code >= kEvdevOffset) key = code - kEvdevOffset;
    }
}

LayoutKeys::~LayoutKeys() {
    xkb_keymap_unref(keymap_);
    xkb_context_unref(context_);
}

std::uint32_t LayoutKeys::Layouts() const {
    return xkb_keymap_num_layouts(keymap_);
}

std::string LayoutKeys::LayoutNames() const {
    std::string names;
    for (xkb_layout_index_t i = 0; i < Layouts(); ++i) {
        const char* name = xkb_keymap_layout_get_name(keymap_, i);
        if (!names.empty()) names += ", ";
        names += name ? name : "?";
    }
    return names;
}

std::optional<std::vector<std::uint32_t>> LayoutKeys::KeysHolding(xkb_mod_mask_t mask) const {
    std::vector<std::uint32_t> keys;
    for (std::size_t i = 0; i < modifierKeys_.size(); ++i) {
        if (!(mask & (1u << i))) continue;
        if (!modifierKeys_[i]) return std::nullopt;
        keys.push_back(*modifierKeys_[i]);
    }
    return keys;
}

std::optional<KeyPlace> LayoutKeys::FindWhenActive(xkb_keysym_t keysym, unsigned held,
                                                   std::uint32_t layout) const {
    auto maskOf = [&](const char* name) {
        const xkb_mod_index_t index = xkb_keymap_mod_get_index(keymap_, name);
        return index == XKB_MOD_INVALID ? 0u : 1u << index;
    };
    const xkb_mod_mask_t heldMask = (held & kHeldShift ? maskOf(XKB_MOD_NAME_SHIFT) : 0) |
                                    (held & kHeldCtrl ? maskOf(XKB_MOD_NAME_CTRL) : 0) |
                                    (held & kHeldAlt ? maskOf(XKB_MOD_NAME_ALT) : 0);
    std::optional<KeyPlace> best;
    xkb_level_index_t bestLevel = 0;
    for (xkb_keycode_t code = xkb_keymap_min_keycode(keymap_);
         code <= xkb_keymap_max_keycode(keymap_) && code >= kEvdevOffset; ++code) {
        const xkb_layout_index_t layouts = xkb_keymap_num_layouts_for_key(keymap_, code);
        if (layouts == 0) continue;
        // A key with fewer layouts than the keymap wraps the active one round, as xkb does.
        const xkb_layout_index_t effective = layout < layouts ? layout : layout % layouts;
        const xkb_level_index_t levels = xkb_keymap_num_levels_for_key(keymap_, code, effective);
        for (xkb_level_index_t level = 0; level < levels && (!best || level < bestLevel); ++level) {
            const xkb_keysym_t* syms = nullptr;
            if (xkb_keymap_key_get_syms_by_level(keymap_, code, effective, level, &syms) != 1 ||
                syms[0] != keysym)
                continue;
            xkb_mod_mask_t masks[16];
            const std::size_t count =
                xkb_keymap_key_get_mods_for_level(keymap_, code, effective, level, masks, 16);
            for (std::size_t i = 0; i < count; ++i) {
                const auto modifiers = KeysHolding(masks[i] | heldMask);
                if (!modifiers) continue;
                if (!best || modifiers->size() < best->modifiers.size() || level < bestLevel) {
                    best = KeyPlace{code - kEvdevOffset, layout, *modifiers};
                    bestLevel = level;
                }
            }
        }
    }
    return best;
}

std::optional<KeyPlace> LayoutKeys::Find(xkb_keysym_t keysym, unsigned held,
                                         std::uint32_t activeLayout) const {
    if (auto place = FindWhenActive(keysym, held, activeLayout)) return place;
    for (std::uint32_t layout = 0; layout < Layouts(); ++layout)
        if (layout != activeLayout)
            if (auto place = FindWhenActive(keysym, held, layout)) return place;
    return std::nullopt;
}

std::optional<KeyPlace> LayoutKeys::FindOnAnyLayout(xkb_keysym_t keysym, unsigned held) const {
    std::optional<KeyPlace> first = FindWhenActive(keysym, held, 0);
    for (std::uint32_t layout = 1; first && layout < Layouts(); ++layout) {
        const auto place = FindWhenActive(keysym, held, layout);
        if (!place || place->evdevCode != first->evdevCode || place->modifiers != first->modifiers)
            return std::nullopt;
    }
    return first;
}

}  // namespace platform
