// SPDX-License-Identifier: Apache-2.0
// ACTIVE and KEY on headless sway (wlroots), started here, against Qt windows that report the
// keys they receive: native Wayland ones, and X11 ones on sway's XWayland when the test runs
// in a private mount and network namespace (in-private-namespace.sh), where XWayland's display
// cannot meet another test's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "Compositors.h"
#include "Harness.h"
#include "platform/desktop/wayland/WaylandDesktop.h"

namespace {

using namespace compositor_testing;

HeadlessSway sway;

class SwayServer : public testing::Environment {
public:
    void SetUp() override {
        sway.Start(std::getenv("ORSEL_PRIVATE_NAMESPACE") != nullptr);
        if (sway.problem.empty()) UseEnvironment(sway.ClientEnvironment());
    }
    void TearDown() override { sway.Stop(); }
};

class Sway : public CompositorTest<HeadlessSway> {
protected:
    Sway() : CompositorTest(sway, true) {}  // sway focuses a new window
};

TEST_F(Sway, KeyTypesTextIncludingCyrillic) {
    auto r = Window("Orsel keys");
    Focus(*r);
    KeyTypesTextIncludingCyrillic(*r);
}

TEST_F(Sway, KeyPressesCombinationsAndNamedKeys) {
    auto r = Window("Orsel combinations");
    Focus(*r);
    testing_support::ExpectCommonCombinations(o, *r);
    testing_support::ExpectCombinations(o, *r,
                                        {{"%{F10}", {"alt+F10"}}, {"+ж", {"shift+Cyrillic_ZHE"}}});
}

// A GTK 3 program takes Ctrl shortcuts from KEY, also when the keys come with a new keymap
// (each KEY that types new characters gives the virtual keyboard one).
TEST_F(Sway, CtrlShortcutsReachGtk3Programs) {
    if (std::system(
            "/usr/bin/python3 -c 'import gi; gi.require_version(\"Gtk\", \"3.0\")' 2>/dev/null") !=
        0)
        GTEST_SKIP() << "GTK 3 for Python is not installed (the project's setup installs "
                        "python3-gi and gir1.2-gtk-3.0)";
    auto env = sway.ClientEnvironment();
    env["GDK_BACKEND"] = "wayland";
    Recorder r(ORSEL_GTK3_KEY_RECORDER, "Orsel GTK 3", env);
    ASSERT_TRUE(r.Ready());
    // GTK 3 reports the focus only once the seat has a keyboard, which KEY brings.
    ASSERT_TRUE(WaitFor([&] { return o.Eval("=ACTIVE,\"Orsel GTK 3\"") == "1"; }));
    const std::vector<std::pair<std::string, std::string>> cases = {{"^s", "action save"},
                                                                    {"^a", "action select-all"},
                                                                    {"жx^s", "action save"},
                                                                    {"Ё^a", "action select-all"}};
    for (const auto& [keys, action] : cases) {
        const auto combos = Combos(Send(r, keys));
        EXPECT_NE(std::find(combos.begin(), combos.end(), action), combos.end()) << keys;
    }
}

// More distinct characters than one keymap has keys for (no text of the language holds that
// many: its code page has fewer), so the backend itself is asked.
TEST_F(Sway, TextWithMoreDistinctCharactersThanAKeymapHolds) {
    auto r = Window("Orsel many keys");
    Focus(*r);
    std::string text;
    for (char32_t c = 0x4E00; c < 0x4E00 + 300; ++c) {  // CJK ideographs: one key each
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
    text += "abc";
    std::string whyNot;
    const auto backend = platform::WaylandDesktop::Open(whyNot);
    ASSERT_TRUE(backend) << whyNot;
    using Kind = platform::KeyAction::Kind;
    EXPECT_EQ(backend->SendKeys({{Kind::Text, text}, {Kind::Keys, "F12"}}).kind,
              platform::DesktopOutcome::Kind::Done);
    EXPECT_EQ(Typed(r->PressesUntil("F12")), text);
}

TEST_F(Sway, MalformedKeysSendNothing) {
    auto r = Window("Orsel malformed");
    Focus(*r);
    EXPECT_EQ(o.Eval("=KEY,\"ab'{'NOPE'}'\""), "0");
    EXPECT_EQ(o.Eval("=KEY,\"ab+\""), "0");
    EXPECT_EQ(o.Eval("=KEY,\"z\""), "1");
    ASSERT_TRUE(o.host.SendKeys("{F12}", false));
    EXPECT_EQ(Typed(r->PressesUntil("F12")), "z");
}

TEST_F(Sway, ActiveTakesAnExactTitleBeforeABeginningTheOldestFirst) {
    ActiveTakesAnExactTitleBeforeABeginningTheOldestFirst();
}

TEST_F(Sway, ActiveFindsTheWindowOfAProcess) {
    ActiveFindsTheWindowOfAProcess();
}

TEST_F(Sway, KeyWithNoWindowGivesZero) {
    KeyWithNoWindowGivesZero();
}

TEST_F(Sway, TheOrselWindowRunsTypedLines) {
    TheOrselWindowRunsTypedLines();
}

// X11 programs on sway's XWayland, reached through the compositor's protocols all the same.
class SwayXWayland : public Sway {
protected:
    void SetUp() override {
        Sway::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        if (!std::getenv("ORSEL_PRIVATE_NAMESPACE"))
            GTEST_SKIP() << "XWayland needs a private mount and network namespace "
                            "(unshare -mn), which this machine does not give";
        if (sway.x11Display.empty()) GTEST_SKIP() << sway.xwaylandProblem;
    }

    // XWayland admits its own user only: the X11 clients run as nobody.
    NobodysPrograms programs{
        {ORSEL_QT_KEY_RECORDER, ORSEL_RUN}, ORSEL_DESKTOP_MODULE, ORSEL_DESKTOP_MODULE_DIR};
    std::unique_ptr<Recorder> X11Window(const std::string& title) {
        auto r =
            std::make_unique<Recorder>(ORSEL_QT_KEY_RECORDER, title, sway.X11Environment(), true);
        EXPECT_TRUE(r->Ready()) << title;
        EXPECT_TRUE(r->WaitForFocus()) << title;
        return r;
    }
};

TEST_F(SwayXWayland, X11WindowsAreActivatedAndTypedInto) {
    auto x11 = X11Window("Окно X11");
    auto native = Window("Native");
    EXPECT_EQ(o.Eval("=ACTIVE,\"Окно X11\""), "1");
    EXPECT_TRUE(x11->WaitForFocus());
    EXPECT_EQ(Typed(Send(*x11, "Hello, Привет №")), "Hello, Привет №");
    EXPECT_EQ(Combos(Send(*x11, "^a+b{LEFT}")),
              (std::vector<std::string>{"ctrl+a", "shift+B", "Left"}));
    EXPECT_EQ(o.Eval("=ACTIVE,\"Native\""), "1");
    EXPECT_TRUE(native->WaitForFocus());
    EXPECT_EQ(o.Eval("=ACTIVE," + std::to_string(x11->Pid())), "1");
    EXPECT_TRUE(x11->WaitForFocus());
}

// Alt+x into xterm on XWayland arrives as Meta+x, not as a plain x: xterm's Meta key is the one
// that carries Meta_L.
TEST_F(SwayXWayland, AltReachesXtermAsMeta) {
    if (!Installed("xterm"))
        GTEST_SKIP() << "xterm is not installed (the project's setup installs it)";
    const fs::path bytes = sway.nobodyRuntime / "xterm-bytes";
    Process xterm(AsNobody({"xterm", "-T", "Orsel xterm", "-e", "sh", "-c",
                            "stty raw -echo; exec dd bs=1 of=" + bytes.string() + " status=none"}),
                  sway.X11Environment(), true);
    ASSERT_TRUE(WaitFor([&] { return o.Eval("=ACTIVE,\"Orsel xterm\"") == "1"; }, 20s));
    ASSERT_TRUE(WaitFor([&] { return fs::exists(bytes); }, 10s));
    EXPECT_EQ(o.Eval("=KEY,\"%x\""), "1");
    EXPECT_EQ(o.Eval("=KEY,\"y\""), "1");
    EXPECT_TRUE(WaitFor([&] { return Slurp(bytes).size() >= 3; }, 5s));
    EXPECT_EQ(Slurp(bytes), "øy");  // Meta sets the eighth bit: x (0x78) becomes ø (0xF8)
}

// Forced onto X11 under XWayland, ACTIVE and KEY give 1 only for what they achieved: sway
// refuses X11 activation requests (it marks the window urgent), and keys sent through X11
// cannot reach the native window that has the focus.
TEST_F(SwayXWayland, TheX11BackendClaimsNothingItDidNotDo) {
    auto x11 = X11Window("Окно X11");
    auto native = Window("Native");
    ASSERT_TRUE(native->Focused());
    auto env = sway.X11Environment();
    env["ORSEL_DESKTOP"] = "x11";
    env["WAYLAND_DISPLAY"] = sway.socket.string();
    Folder folder;
    GiveToNobody(folder.Path());
    const fs::path err = folder.Path() / "err";
    LineReader out;
    Process run(
        AsNobody({programs.Path(ORSEL_RUN), "-e", "=ACTIVE,\"Окно X11\"", "-e", "=KEY,\"abc\""}),
        env, true, out.WriteEnd(), err.string());
    out.CloseWriteEnd();
    EXPECT_EQ(out.Next(), "0");
    EXPECT_EQ(out.Next(), "0");
    EXPECT_EQ(run.Wait(), 0);
    EXPECT_NE(Slurp(err).find("KEY through X11 reaches X11 windows only"), std::string::npos)
        << Slurp(err);
    EXPECT_TRUE(native->Focused());
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new SwayServer);
    return RUN_ALL_TESTS();
}
