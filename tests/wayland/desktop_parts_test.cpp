// SPDX-License-Identifier: Apache-2.0
// The parts of the desktop backends that need no desktop, against xkbcommon itself: the
// keystrokes of the notation, the keymaps the virtual keyboard makes, where a user's layouts
// hold a keysym for KWin's fake input; and the notices of a desktop that can serve nothing.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "platform/Desktop.h"
#include "platform/desktop/wayland/WaylandKeys.h"
#include "platform/desktop/wayland/WaylandLayoutKeys.h"
#include "platform/posix/PosixSystem.h"

namespace {

using platform::GeneratedKeymap;
using platform::KeyAction;
using platform::Keystroke;

std::vector<Keystroke> Strokes(std::string_view notation) {
    const auto steps = platform::ParseKeyNotation(notation);
    EXPECT_TRUE(steps) << notation;
    const auto strokes = platform::KeystrokesOf(*steps);
    EXPECT_TRUE(strokes) << notation;
    return strokes.value_or(std::vector<Keystroke>{});
}

TEST(WaylandKeystrokes, ComeFromTheNotationWithTheModifiersHeldForEach) {
    using platform::kHeldAlt;
    using platform::kHeldCtrl;
    using platform::kHeldShift;
    struct Case {
        std::string_view notation;
        std::vector<Keystroke> strokes;
    };
    const std::vector<Case> cases = {
        {"aЖ\n", {{XKB_KEY_a}, {XKB_KEY_Cyrillic_ZHE}, {XKB_KEY_Return}}},
        {"^+a%{F4}", {{XKB_KEY_a, kHeldCtrl | kHeldShift}, {XKB_KEY_F4, kHeldAlt}}},
        {"+ж~", {{XKB_KEY_Cyrillic_zhe, kHeldShift}, {XKB_KEY_Return}}},  // not U0436
        {"{PGUP}{+}", {{XKB_KEY_Prior}, {XKB_KEY_plus}}},
        {"№", {{XKB_KEY_numerosign}}},
    };
    for (const Case& c : cases) EXPECT_EQ(Strokes(c.notation), c.strokes) << c.notation;
}

TEST(GeneratedKeymaps, GiveLettersBothCasesOnOneKey) {
    EXPECT_EQ(platform::KeyFor(XKB_KEY_A), (platform::KeyLevels{XKB_KEY_a, XKB_KEY_A}));
    EXPECT_EQ(platform::KeyFor(XKB_KEY_Cyrillic_zhe),
              (platform::KeyLevels{XKB_KEY_Cyrillic_zhe, XKB_KEY_Cyrillic_ZHE}));
    EXPECT_EQ(platform::KeyFor(XKB_KEY_1), (platform::KeyLevels{XKB_KEY_1, XKB_KEY_1}));

    // xkbcommon compiles the keymap, and Shift on a letter's key gives the capital.
    const GeneratedKeymap keymap({platform::KeyFor(XKB_KEY_a), platform::KeyFor(XKB_KEY_F5),
                                  platform::KeyFor(XKB_KEY_Cyrillic_io)});
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    xkb_keymap* compiled = xkb_keymap_new_from_string(
        context, keymap.Text().c_str(), XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    ASSERT_TRUE(compiled) << keymap.Text();
    xkb_state* state = xkb_state_new(compiled);
    auto symAt = [&](const platform::KeyLevels& key) {
        return xkb_state_key_get_one_sym(state, keymap.EvdevCodeOf(key) + 8);
    };
    EXPECT_EQ(symAt(platform::KeyFor(XKB_KEY_Cyrillic_io)), XKB_KEY_Cyrillic_io);
    xkb_state_update_key(state, GeneratedKeymap::EvdevCodeOfModifier(platform::kHeldShift) + 8,
                         XKB_KEY_DOWN);
    EXPECT_EQ(symAt(platform::KeyFor(XKB_KEY_a)), XKB_KEY_A);
    EXPECT_EQ(symAt(platform::KeyFor(XKB_KEY_Cyrillic_io)), XKB_KEY_Cyrillic_IO);
    EXPECT_EQ(symAt(platform::KeyFor(XKB_KEY_F5)), XKB_KEY_F5);
    xkb_state_unref(state);
    xkb_keymap_unref(compiled);
    xkb_context_unref(context);
}

// X11 programs under XWayland see key codes up to 255 only: a text with more distinct keys
// than that goes out in runs, each with a keymap of its own.
TEST(GeneratedKeymaps, HoldNoKeyCodeAbove255) {
    std::vector<Keystroke> strokes;
    for (xkb_keysym_t c = 0x4E00; c < 0x4E00 + 600; ++c)
        strokes.push_back({xkb_utf32_to_keysym(c)});
    strokes.push_back({XKB_KEY_a});
    strokes.push_back({XKB_KEY_A});  // the same key as a
    const auto runs = platform::SplitForKeymaps(strokes);
    ASSERT_EQ(runs.size(), 3u);
    std::size_t total = 0;
    GeneratedKeymap keymap;
    for (const auto& run : runs) {
        total += run.size();
        keymap = platform::KeymapFor(keymap, run);
        std::set<xkb_keysym_t> distinct;
        for (const Keystroke& s : run) {
            EXPECT_TRUE(keymap.Holds(platform::KeyFor(s.keysym)));
            EXPECT_LE(keymap.EvdevCodeOf(platform::KeyFor(s.keysym)) + 8, 255u);
            distinct.insert(platform::KeyFor(s.keysym).first);
        }
        EXPECT_LE(distinct.size(), GeneratedKeymap::kCapacity);
    }
    EXPECT_EQ(total, strokes.size());
    EXPECT_EQ(GeneratedKeymap::kCapacity + GeneratedKeymap::kModifierKeys, 247u);

    // A later run whose keys the keymap holds keeps it; new keys are added while they fit.
    const GeneratedKeymap small = platform::KeymapFor({}, {{XKB_KEY_a}, {XKB_KEY_b}});
    EXPECT_EQ(platform::KeymapFor(small, {{XKB_KEY_B}}).Keys(), small.Keys());
    EXPECT_EQ(platform::KeymapFor(small, {{XKB_KEY_c}}).Keys().size(), 3u);
}

// A user's keymap as KWin has it: us and ru.
class UsersLayouts : public testing::Test {
protected:
    void SetUp() override {
        xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
        const xkb_rule_names names = {"evdev", "pc105", "us,ru", "", "grp:caps_toggle"};
        xkb_keymap* keymap =
            xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
        ASSERT_TRUE(keymap);
        char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
        keys = platform::LayoutKeys::FromText(text);
        std::free(text);
        xkb_keymap_unref(keymap);
        xkb_context_unref(context);
        ASSERT_TRUE(keys);
    }
    std::unique_ptr<platform::LayoutKeys> keys;
};

constexpr std::uint32_t kKeyA = 30, kKeyQ = 16, kKey3 = 4, kKeyEnter = 28, kLeftShift = 42,
                        kLeftCtrl = 29;

TEST_F(UsersLayouts, HoldEachCharacterOnTheLayoutThatHasIt) {
    EXPECT_EQ(keys->Layouts(), 2u);
    EXPECT_EQ(keys->LayoutNames(), "English (US), Russian");
    using platform::KeyPlace;
    // A Latin letter on us, also when ru is active; a Cyrillic one on ru.
    EXPECT_EQ(keys->Find(XKB_KEY_a, 0, 1), (KeyPlace{kKeyA, 0, {}}));
    EXPECT_EQ(keys->Find(XKB_KEY_A, 0, 0), (KeyPlace{kKeyA, 0, {kLeftShift}}));
    EXPECT_EQ(keys->Find(XKB_KEY_Cyrillic_shorti, 0, 0), (KeyPlace{kKeyQ, 1, {}}));
    EXPECT_EQ(keys->Find(XKB_KEY_numerosign, 0, 0), (KeyPlace{kKey3, 1, {kLeftShift}}));
    // Held modifiers come on top of the level's own.
    EXPECT_EQ(keys->Find(XKB_KEY_a, platform::kHeldCtrl, 0), (KeyPlace{kKeyA, 0, {kLeftCtrl}}));
    // Enter is the same key on every layout; a letter is not.
    EXPECT_EQ(keys->FindOnAnyLayout(XKB_KEY_Return, 0), (KeyPlace{kKeyEnter, 0, {}}));
    EXPECT_FALSE(keys->FindOnAnyLayout(XKB_KEY_a, 0));
    // Neither layout has the Ukrainian ie.
    EXPECT_FALSE(keys->Find(XKB_KEY_Ukrainian_ie, 0, 0));
}

}  // namespace

namespace {

// A notice goes to standard error and to the sink the front end set, once however often the
// built-ins run into it. (ORSEL_DESKTOP names no desktop here, so the module's backend can
// serve nothing.)
TEST(DesktopNotices, ReachTheSinkOnce) {
    setenv("ORSEL_DESKTOP", "none-such", 1);
    platform::PosixSystem host;
    std::vector<std::string> notices;
    host.SetDesktopNoticeSink([&](std::string_view text) { notices.emplace_back(text); });
    testing::internal::CaptureStderr();
    EXPECT_FALSE(host.ActivateWindowByTitle("Editor", false));
    EXPECT_FALSE(host.SendKeys("abc", false));
    EXPECT_FALSE(host.ActivateWindowByProcess(1, false));
    const std::string errors = testing::internal::GetCapturedStderr();
    unsetenv("ORSEL_DESKTOP");
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("ORSEL_DESKTOP=none-such names no desktop"), std::string::npos);
    EXPECT_EQ(errors, "Orsel: " + notices[0] + "\n");
}

}  // namespace

namespace {

// The module gives a backend only to a program built with the same version of the boundary:
// a class laid out differently must never be called through.
TEST(DesktopModule, GivesABackendOnlyToItsOwnVersion) {
    void* module = ::dlopen(ORSEL_DESKTOP_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(module) << ::dlerror();
    const auto entry = reinterpret_cast<platform::DesktopModuleEntry>(
        ::dlsym(module, platform::kDesktopModuleEntry));
    ASSERT_TRUE(entry);
    setenv("ORSEL_DESKTOP", "none-such", 1);
    EXPECT_EQ(entry(platform::kDesktopInterfaceVersion + 1), nullptr);
    EXPECT_EQ(entry(platform::kDesktopInterfaceVersion - 1), nullptr);
    std::unique_ptr<platform::DesktopBackend> backend(entry(platform::kDesktopInterfaceVersion));
    unsetenv("ORSEL_DESKTOP");
    ASSERT_TRUE(backend);
    EXPECT_EQ(backend->SendKeys({}).kind, platform::DesktopOutcome::Kind::CannotServe);
}

}  // namespace
