// SPDX-License-Identifier: Apache-2.0
// KEY on KDE Plasma through KWin's fake input: evdev key codes that KWin types through its own
// keymap, with real presses of its modifier keys. The keymap comes from wl_keyboard.keymap;
// a keysym on another of the user's layouts is typed after switching to that layout over
// D-Bus, and the layout the user had is restored afterwards. Every keystroke is looked up
// before the first is sent, so a character that no layout holds types nothing.
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <chrono>

#include "fake-input-client-protocol.h"
#include "platform/desktop/kde/KdeLayouts.h"
#include "platform/desktop/wayland/WaylandConnection.h"
#include "platform/desktop/wayland/WaylandKeyboards.h"
#include "platform/desktop/wayland/WaylandLayoutKeys.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

constexpr auto kIgnore = [](auto...) {};
constexpr auto kKeymapLimit = 2000ms;

std::string CharacterOf(xkb_keysym_t keysym) {
    char utf8[16];
    if (xkb_keysym_to_utf8(keysym, utf8, sizeof utf8) > 1) return utf8;
    if (xkb_keysym_get_name(keysym, utf8, sizeof utf8) > 0) return utf8;
    return "?";
}

class FakeKeyboard : public WaylandKeyboard {
public:
    FakeKeyboard(WaylandConnection& connection, org_kde_kwin_fake_input* input, wl_seat* seat)
        : connection_(connection), input_(input), seat_(seat) {
        org_kde_kwin_fake_input_authenticate(input_, "Orsel", "Keystrokes sent by a script");
        static const wl_seat_listener seatListener = {
            .capabilities =
                [](void* self, wl_seat*, std::uint32_t capabilities) {
                    static_cast<FakeKeyboard*>(self)->capabilities_ = capabilities;
                },
            .name = kIgnore,
        };
        wl_seat_add_listener(seat_, &seatListener, this);
    }
    ~FakeKeyboard() override {
        if (keyboard_) wl_keyboard_destroy(keyboard_);
        wl_seat_destroy(seat_);
        org_kde_kwin_fake_input_destroy(input_);
    }

    DesktopOutcome Type(const std::vector<Keystroke>& strokes) override {
        if (!ReadKeymap())
            return DesktopOutcome::Failed("KEY cannot read KDE Plasma's keyboard layouts.");
        if (!layouts_ && keys_->Layouts() > 1) layouts_ = KdeLayouts::Connect();
        const std::optional<std::uint32_t> original = keys_->Layouts() == 1
                                                          ? std::optional<std::uint32_t>(0)
                                                      : layouts_ ? layouts_->Active()
                                                                 : std::nullopt;

        const std::uint32_t start = original.value_or(0);
        std::vector<KeyPlace> places;
        std::uint32_t active = start;
        for (const Keystroke& stroke : strokes) {
            const auto place = original ? keys_->Find(stroke.keysym, stroke.held, active)
                                        : keys_->FindOnAnyLayout(stroke.keysym, stroke.held);
            if (!place) return Untypable(stroke.keysym, original.has_value());
            places.push_back(*place);
            active = place->layout;
        }

        active = start;
        for (const KeyPlace& place : places) {
            if (original && place.layout != active) {
                // KWin must have typed every key before it switches the layout.
                if (!connection_.Roundtrip() || !layouts_->Activate(place.layout))
                    return DesktopOutcome::Failed(
                        "KEY cannot switch KDE Plasma's keyboard layout.");
                active = place.layout;
            }
            Press(place);
        }
        if (!connection_.Roundtrip())
            return DesktopOutcome::Failed("KEY lost its connection to the Wayland compositor.");
        if (active != start && !layouts_->Activate(start))
            return DesktopOutcome::Failed("KEY cannot switch KDE Plasma's keyboard layout back.");
        return DesktopOutcome::Done();
    }

private:
    DesktopOutcome Untypable(xkb_keysym_t keysym, bool layoutKnown) const {
        if (!layoutKnown && keys_->Find(keysym, 0, 0))
            return DesktopOutcome::Failed(
                "KEY cannot tell which keyboard layout KDE Plasma has active: its D-Bus "
                "service org.kde.keyboard does not answer, so only keys that are the same on "
                "every layout (" +
                keys_->LayoutNames() + ") can be typed.");
        return DesktopOutcome::Failed(
            "KEY cannot type \"" + CharacterOf(keysym) +
            "\" on this KDE Plasma desktop: none of its keyboard layouts (" + keys_->LayoutNames() +
            ") has it. Add a layout that has it in System Settings (Input Devices, Keyboard, "
            "Layouts).");
    }

    // The compositor's keymap, asked for once and then taken again whenever KWin sends a new
    // one (after the user changes the layouts).
    bool ReadKeymap() {
        if (!keyboard_) {
            // KWin gives the seat a keyboard once the fake input device exists.
            if (!connection_.DispatchUntil(
                    [&] { return (capabilities_ & WL_SEAT_CAPABILITY_KEYBOARD) != 0; },
                    kKeymapLimit))
                return false;
            static const wl_keyboard_listener listener = {
                .keymap =
                    [](void* self, wl_keyboard*, std::uint32_t format, int fd, std::uint32_t size) {
                        static_cast<FakeKeyboard*>(self)->TakeKeymap(format, fd, size);
                    },
                .enter = kIgnore,
                .leave = kIgnore,
                .key = kIgnore,
                .modifiers = kIgnore,
                .repeat_info = kIgnore,
            };
            keyboard_ = wl_seat_get_keyboard(seat_);
            wl_keyboard_add_listener(keyboard_, &listener, this);
        }
        return connection_.DispatchUntil([&] { return keys_ != nullptr; }, kKeymapLimit) &&
               connection_.Roundtrip() && keys_;
    }

    void TakeKeymap(std::uint32_t format, int fd, std::uint32_t size) {
        if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
            void* data = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
            if (data != MAP_FAILED) {
                std::string text(static_cast<const char*>(data), size);
                munmap(data, size);
                if (const auto nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
                if (auto keys = LayoutKeys::FromText(text)) keys_ = std::move(keys);
            }
        }
        close(fd);
    }

    void Key(std::uint32_t evdevCode, bool down) {
        org_kde_kwin_fake_input_keyboard_key(
            input_, evdevCode,
            down ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
    }

    void Press(const KeyPlace& place) {
        for (std::uint32_t modifier : place.modifiers) Key(modifier, true);
        Key(place.evdevCode, true);
        Key(place.evdevCode, false);
        for (auto it = place.modifiers.rbegin(); it != place.modifiers.rend(); ++it)
            Key(*it, false);
        connection_.Flush();
    }

    WaylandConnection& connection_;
    org_kde_kwin_fake_input* input_;
    wl_seat* seat_;
    wl_keyboard* keyboard_ = nullptr;
    std::uint32_t capabilities_ = 0;
    std::unique_ptr<LayoutKeys> keys_;
    std::unique_ptr<KdeLayouts> layouts_;
};

}  // namespace

std::unique_ptr<WaylandKeyboard> OpenKwinFakeKeyboard(WaylandConnection& connection) {
    auto* input = connection.Bind<org_kde_kwin_fake_input>(org_kde_kwin_fake_input_interface, 4);
    if (!input) return nullptr;
    if (org_kde_kwin_fake_input_get_version(input) <
        ORG_KDE_KWIN_FAKE_INPUT_KEYBOARD_KEY_SINCE_VERSION) {
        org_kde_kwin_fake_input_destroy(input);
        return nullptr;
    }
    auto* seat = connection.Bind<wl_seat>(wl_seat_interface, 5);
    if (!seat) {
        org_kde_kwin_fake_input_destroy(input);
        return nullptr;
    }
    return std::make_unique<FakeKeyboard>(connection, input, seat);
}

}  // namespace platform
