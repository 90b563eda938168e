// SPDX-License-Identifier: Apache-2.0
// ACTIVE and KEY on headless KWin (KDE Plasma), started here with the layouts us and ru,
// against Qt windows that report the keys they receive. KWin offers its window list and fake
// input only to programs a desktop file grants them: this test program has one, orsel-run
// has none.
#include <gtest/gtest.h>

#include "Compositors.h"
#include "Harness.h"
#include "platform/desktop/kde/KdeLayouts.h"

namespace {

using namespace compositor_testing;

HeadlessKwin kwin;

std::string ThisProgram() {
    return fs::read_symlink("/proc/self/exe").string();
}

class KwinServer : public testing::Environment {
public:
    void SetUp() override {
        kwin.Start("us,ru", {ThisProgram()}, true);
        if (kwin.problem.empty()) UseEnvironment(kwin.ClientEnvironment());
    }
    void TearDown() override { kwin.Stop(); }
};

class Kwin : public CompositorTest<HeadlessKwin> {
protected:
    Kwin() : CompositorTest(kwin, false) {}
};

// Cyrillic is typed on the ru layout, switched to for it and back afterwards.
TEST_F(Kwin, KeyTypesTextIncludingCyrillicOnTheUsersLayouts) {
    auto r = Window("Orsel keys");
    Focus(*r);
    KeyTypesTextIncludingCyrillic(*r);
    const auto layouts = platform::KdeLayouts::Connect();
    ASSERT_TRUE(layouts);
    EXPECT_EQ(layouts->Active(), 0u);  // the user's layout again
    EXPECT_EQ(Typed(Send(*r, "abc")), "abc");
}

TEST_F(Kwin, KeyPressesCombinationsAndNamedKeys) {
    auto r = Window("Orsel combinations");
    Focus(*r);
    testing_support::ExpectCommonCombinations(o, *r);
    testing_support::ExpectCombinations(o, *r, {{"+ж", {"shift+Cyrillic_ZHE"}}});
}

TEST_F(Kwin, ACharacterNoLayoutHoldsTypesNothing) {
    ACharacterNoLayoutHoldsTypesNothing();
}

TEST_F(Kwin, ActiveTakesAnExactTitleBeforeABeginningTheOldestFirst) {
    ActiveTakesAnExactTitleBeforeABeginningTheOldestFirst();
}

TEST_F(Kwin, ActiveFindsTheWindowOfAProcess) {
    ActiveFindsTheWindowOfAProcess();
}

TEST_F(Kwin, KeyWithNoWindowGivesZero) {
    KeyWithNoWindowGivesZero();
}

TEST_F(Kwin, TheOrselWindowRunsTypedLines) {
    TheOrselWindowRunsTypedLines();
}

// orsel-run has no desktop file here: KWin hides its protocols from it, and the first call
// says once what to install.
TEST_F(Kwin, WithoutTheGrantActiveAndKeyGiveZeroAndSayWhy) {
    auto r = Window("Orsel grant");
    Folder folder;
    const fs::path err = folder.Path() / "err";
    LineReader out;
    Process run({ORSEL_RUN, "-e", "=ACTIVE,\"Orsel grant\"", "-e", "=KEY,\"abc\"", "-e",
                 "=ACTIVE," + std::to_string(r->Pid())},
                kwin.ClientEnvironment(), false, out.WriteEnd(), err.string());
    out.CloseWriteEnd();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(out.Next(), "0");
    EXPECT_EQ(run.Wait(), 0);
    const std::string errors = Slurp(err);
    EXPECT_NE(errors.find("ACTIVE and KEY need KDE Plasma's permission"), std::string::npos)
        << errors;
    EXPECT_NE(errors.find("X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input,"
                          "org_kde_plasma_window_management"),
              std::string::npos);
    EXPECT_EQ(errors.find("Orsel: "), errors.rfind("Orsel: ")) << errors;  // said once
}

// Forced onto X11 under KWin's XWayland while a native window has the keyboard, KEY gives 0:
// the X focus stays on a helper window of KWin's own, which is no client's window, and the
// keys would reach nobody.
TEST_F(Kwin, KeyThroughXwaylandGivesZeroWhileANativeWindowHasTheFocus) {
    if (!kwin.xwaylandProblem.empty()) GTEST_SKIP() << kwin.xwaylandProblem;
    auto r = Window("Orsel native");
    Focus(*r);
    auto env = kwin.ClientEnvironment();
    env["ORSEL_DESKTOP"] = "x11";
    env["DISPLAY"] = kwin.x11Display;
    Folder folder;
    const fs::path err = folder.Path() / "err";
    LineReader out;
    Process run({ORSEL_RUN, "-e", "=KEY,\"abc\""}, env, false, out.WriteEnd(), err.string());
    out.CloseWriteEnd();
    EXPECT_EQ(out.Next(), "0");
    EXPECT_EQ(run.Wait(), 0);
    EXPECT_NE(Slurp(err).find("KEY through X11 reaches X11 windows only"), std::string::npos)
        << Slurp(err);
    EXPECT_TRUE(r->Focused());
    EXPECT_EQ(Typed(Send(*r, "z")), "z");  // nothing of "abc" arrived before
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new KwinServer);
    return RUN_ALL_TESTS();
}
