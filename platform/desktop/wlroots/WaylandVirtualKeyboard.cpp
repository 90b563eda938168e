// SPDX-License-Identifier: Apache-2.0
// KEY on wlroots compositors through a virtual keyboard. Each run of keystrokes gets a keymap
// with one key per keysym it needs (letters with both cases on two levels), Cyrillic and every
// other script included; runs that need more keys than a keymap holds get keymaps of their own.
//
// wlroots takes the modifier state of a virtual keyboard from its modifiers request, not from
// the modifier keys it presses: both are sent around a modified key. After a new keymap the
// compositor and its clients (XWayland above all) need a moment before keys typed on it arrive.
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <chrono>
#include <thread>

#include "platform/desktop/wayland/WaylandConnection.h"
#include "platform/desktop/wayland/WaylandKeyboards.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

constexpr auto kSettleAfterKeymap = 30ms;
constexpr auto kSettleAfterNewKeyboard = 150ms;  // clients first bind the seat's new keyboard
constexpr auto kBetweenKeystrokes = 2ms;         // so that slow clients keep pace
constexpr std::uint32_t kKeymapFormatXkb = WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1;

std::uint32_t Milliseconds() {
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

// The real-modifier masks of a generated keymap, as the modifiers request wants them.
struct ModifierMasks {
    std::uint32_t shift = 0, ctrl = 0, alt = 0;

    std::uint32_t Of(unsigned held) const {
        return (held & kHeldShift ? shift : 0) | (held & kHeldCtrl ? ctrl : 0) |
               (held & kHeldAlt ? alt : 0);
    }
};

// Compiles the keymap as the compositor will, and reads its modifier masks; nothing when
// xkbcommon rejects it.
std::optional<ModifierMasks> CheckKeymap(const std::string& text) {
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (!context) return std::nullopt;
    xkb_keymap* keymap = xkb_keymap_new_from_string(
        context, text.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    std::optional<ModifierMasks> masks;
    if (keymap) {
        auto mask = [&](const char* name) {
            const xkb_mod_index_t index = xkb_keymap_mod_get_index(keymap, name);
            return index == XKB_MOD_INVALID ? 0u : 1u << index;
        };
        masks = ModifierMasks{mask(XKB_MOD_NAME_SHIFT), mask(XKB_MOD_NAME_CTRL),
                              mask(XKB_MOD_NAME_ALT)};
        xkb_keymap_unref(keymap);
    }
    xkb_context_unref(context);
    return masks;
}

class VirtualKeyboard : public WaylandKeyboard {
public:
    VirtualKeyboard(WaylandConnection& connection, zwp_virtual_keyboard_manager_v1* manager,
                    wl_seat* seat)
        : connection_(connection), manager_(manager), seat_(seat) {
        keyboard_ = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(manager_, seat_);
    }
    ~VirtualKeyboard() override {
        zwp_virtual_keyboard_v1_destroy(keyboard_);
        zwp_virtual_keyboard_manager_v1_destroy(manager_);
        wl_seat_destroy(seat_);
        connection_.Roundtrip();
    }

    DesktopOutcome Type(const std::vector<Keystroke>& strokes) override {
        if (connection_.Broken())
            return DesktopOutcome::Failed("KEY lost its connection to the Wayland compositor.");
        for (const std::vector<Keystroke>& run : SplitForKeymaps(strokes)) {
            const GeneratedKeymap next = KeymapFor(keymap_, run);
            if ((!masks_ || next.Keys() != keymap_.Keys()) && !Upload(next))
                return DesktopOutcome::Failed("KEY could not give the compositor a keymap.");
            for (const Keystroke& stroke : run) Press(stroke);
        }
        if (!connection_.Roundtrip())
            return DesktopOutcome::Failed("KEY lost its connection to the Wayland compositor.");
        return DesktopOutcome::Done();
    }

private:
    bool Upload(const GeneratedKeymap& keymap) {
        const std::string text = keymap.Text();
        const auto masks = CheckKeymap(text);
        if (!masks) return false;
        const int fd = memfd_create("orsel-keymap", MFD_CLOEXEC);
        if (fd < 0) return false;
        const bool written =
            write(fd, text.c_str(), text.size() + 1) == static_cast<ssize_t>(text.size() + 1);
        if (written)
            zwp_virtual_keyboard_v1_keymap(keyboard_, kKeymapFormatXkb, fd,
                                           static_cast<std::uint32_t>(text.size() + 1));
        close(fd);
        if (!written || !connection_.Roundtrip()) return false;
        std::this_thread::sleep_for(masks_ ? kSettleAfterKeymap : kSettleAfterNewKeyboard);
        keymap_ = keymap;
        masks_ = masks;
        return true;
    }

    void Key(std::uint32_t evdevCode, bool down) {
        zwp_virtual_keyboard_v1_key(
            keyboard_, Milliseconds(), evdevCode,
            down ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
    }

    void Modifiers(unsigned held) {
        zwp_virtual_keyboard_v1_modifiers(keyboard_, masks_->Of(held), 0, 0, 0);
    }

    void Press(const Keystroke& stroke) {
        const KeyLevels key = KeyFor(stroke.keysym);
        const bool secondLevel = key.second != key.first && stroke.keysym == key.second;
        const unsigned held = stroke.held | (secondLevel ? kHeldShift : 0u);
        for (HeldModifier m : {kHeldShift, kHeldCtrl, kHeldAlt})
            if (held & m) Key(GeneratedKeymap::EvdevCodeOfModifier(m), true);
        if (held) Modifiers(held);
        const std::uint32_t code = keymap_.EvdevCodeOf(key);
        Key(code, true);
        Key(code, false);
        if (held) Modifiers(0);
        for (HeldModifier m : {kHeldAlt, kHeldCtrl, kHeldShift})
            if (held & m) Key(GeneratedKeymap::EvdevCodeOfModifier(m), false);
        connection_.Flush();
        std::this_thread::sleep_for(kBetweenKeystrokes);
    }

    WaylandConnection& connection_;
    zwp_virtual_keyboard_manager_v1* manager_;
    wl_seat* seat_;
    zwp_virtual_keyboard_v1* keyboard_;
    GeneratedKeymap keymap_;
    std::optional<ModifierMasks> masks_;  // set once the first keymap is in place
};

}  // namespace

std::unique_ptr<WaylandKeyboard> OpenVirtualKeyboard(WaylandConnection& connection) {
    auto* manager = connection.Bind<zwp_virtual_keyboard_manager_v1>(
        zwp_virtual_keyboard_manager_v1_interface, 1);
    if (!manager) return nullptr;
    auto* seat = connection.Bind<wl_seat>(wl_seat_interface, 1);
    if (!seat) {
        zwp_virtual_keyboard_manager_v1_destroy(manager);
        return nullptr;
    }
    return std::make_unique<VirtualKeyboard>(connection, manager, seat);
}

}  // namespace platform
