// SPDX-License-Identifier: Apache-2.0
// ACTIVE and KEY on headless GNOME Shell through Orsel's extension, installed in the user's
// extension folder and enabled, with the input sources us and ru, against Qt windows that
// report the keys they receive; and what a user meets when the extension is not enabled.
#include <gtest/gtest.h>

#include "Compositors.h"
#include "Harness.h"

namespace {

using namespace compositor_testing;

HeadlessGnome gnome;

class GnomeServer : public testing::Environment {
public:
    void SetUp() override {
        gnome.Start("[('xkb','us'),('xkb','ru')]", ORSEL_GNOME_EXTENSION);
        if (gnome.problem.empty()) UseEnvironment(gnome.ClientEnvironment());
    }
    void TearDown() override { gnome.Stop(); }
};

class Gnome : public CompositorTest<HeadlessGnome> {
protected:
    Gnome() : CompositorTest(gnome, false) {}

    // A method of the extension called as any client of the session bus could; its exit
    // status and what it printed.
    std::pair<int, std::string> Call(const std::string& method,
                                     const std::optional<std::string>& argument) {
        Folder folder;
        const fs::path out = folder.Path() / "out";
        LineReader lines;
        std::vector<std::string> args = {"gdbus",
                                         "call",
                                         "--session",
                                         "--dest",
                                         HeadlessGnome::kService,
                                         "--object-path",
                                         "/org/orsel/Desktop",
                                         "--method",
                                         std::string("org.orsel.Desktop1.") + method};
        if (argument) args.push_back(*argument);
        Process call(args, gnome.ClientEnvironment(), false, lines.WriteEnd(), out.string());
        lines.CloseWriteEnd();
        const int status = call.Wait(20s);
        return {status, lines.Next(1s).value_or("") + Slurp(out)};
    }
};

// Cyrillic is typed on the ru input source, switched to for it and back afterwards.
TEST_F(Gnome, KeyTypesTextIncludingCyrillic) {
    auto r = Window("Orsel keys");
    Focus(*r);
    KeyTypesTextIncludingCyrillic(*r);
    // The keys of both layouts' letters: on us again afterwards.
    EXPECT_EQ(Combos(Send(*r, "f")), (std::vector<std::string>{"f"}));
}

TEST_F(Gnome, KeyPressesCombinationsAndNamedKeys) {
    auto r = Window("Orsel combinations");
    Focus(*r);
    testing_support::ExpectCommonCombinations(o, *r);
    testing_support::ExpectCombinations(o, *r, {{"+ж", {"shift+Cyrillic_ZHE"}}});
}

TEST_F(Gnome, ACharacterNoInputSourceHoldsTypesNothing) {
    ACharacterNoLayoutHoldsTypesNothing();
}

TEST_F(Gnome, ActiveTakesAnExactTitleBeforeABeginningTheOldestFirst) {
    ActiveTakesAnExactTitleBeforeABeginningTheOldestFirst();
}

TEST_F(Gnome, ActiveFindsTheWindowOfAProcess) {
    ActiveFindsTheWindowOfAProcess();
}

TEST_F(Gnome, KeyWithNoWindowGivesZero) {
    KeyWithNoWindowGivesZero();
}

TEST_F(Gnome, TheOrselWindowRunsTypedLines) {
    TheOrselWindowRunsTypedLines();
}

// The extension is the permission boundary: it lists and checks, and refuses what it does not
// offer.
TEST_F(Gnome, TheExtensionChecksItsArguments) {
    auto r = Window("Orsel boundary");
    const auto listed = Call("ListWindows", {});
    EXPECT_EQ(listed.first, 0) << listed.second;
    EXPECT_NE(listed.second.find("'Orsel boundary', uint32 " + std::to_string(r->Pid())),
              std::string::npos)
        << listed.second;
    struct Case {
        std::string method, argument, refusal;
    };
    const std::vector<Case> cases = {
        {"TypeKeys", "[(7, 97, 0)]", "Input source 7 is not"},
        {"TypeKeys", "[(0, 0, 0)]", "0 is not a keysym"},
        {"TypeKeys", "[(0, 97, 9)]", "9 names no modifiers"},
        {"ActivateByTitle", "''", "The title must be"},
        {"ActivateByPid", "0", "The process id must be"},
        {"Eval", "'1'", "No such method"},
    };
    for (const auto& c : cases) {
        const auto [status, printed] = Call(c.method, c.argument);
        EXPECT_NE(status, 0) << c.method << " " << c.argument;
        EXPECT_NE(printed.find(c.refusal), std::string::npos) << printed;
    }
    EXPECT_EQ(Call("ActivateByTitle", "'No such window'").second, "(false,)");
}

// Where the extension does not answer on the session bus (not installed, not enabled, or not
// yet loaded: GNOME Shell loads a new one at the next login), ACTIVE and KEY give 0 and say
// once how to enable it. The program here meets a session bus of its own, where the
// extension is not.
TEST_F(Gnome, WithoutTheExtensionActiveAndKeyGiveZeroAndSayHowToEnableIt) {
    auto r = Window("Orsel disabled");
    Folder folder;
    const fs::path bus = folder.Path() / "bus";
    Process otherBus({"dbus-daemon", "--session", "--nofork", "--nopidfile",
                      "--address=unix:path=" + bus.string()},
                     {}, false);
    ASSERT_TRUE(WaitFor([&] { return fs::is_socket(bus); }));
    auto env = gnome.ClientEnvironment();
    env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + bus.string();
    const fs::path err = folder.Path() / "err";
    LineReader out;
    Process run({ORSEL_RUN, "-e", "=ACTIVE,\"Orsel disabled\"", "-e", "=KEY,\"abc\"", "-e",
                 "=ACTIVE," + std::to_string(r->Pid())},
                env, false, out.WriteEnd(), err.string());
    out.CloseWriteEnd();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(out.Next(), "0");
    EXPECT_EQ(run.Wait(), 0);
    const std::string errors = Slurp(err);
    EXPECT_NE(errors.find("gnome-extensions enable orsel-desktop@orsel.org"), std::string::npos)
        << errors;
    EXPECT_NE(errors.find("log out and in again"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("Orsel: "), errors.rfind("Orsel: ")) << errors;  // said once
    EXPECT_FALSE(r->Focused());
}

// Disabled in the running GNOME Shell, the extension leaves the bus at once. The last case:
// it leaves the extension disabled.
TEST_F(Gnome, ADisabledExtensionAnswersNoMore) {
    ASSERT_TRUE(HeadlessGnome::ServiceAnswers(gnome));
    ASSERT_TRUE(gnome.SwitchExtension(false));
    // The shell leaves the bus within moments, but a loaded machine can make it seconds.
    EXPECT_TRUE(WaitFor([] { return !HeadlessGnome::ServiceAnswers(gnome); }, 30s));
    testing::internal::CaptureStderr();
    EXPECT_EQ(o.Eval("=KEY,\"abc\""), "0");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("gnome-extensions enable"),
              std::string::npos);
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new GnomeServer);
    return RUN_ALL_TESTS();
}
