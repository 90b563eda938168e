// SPDX-License-Identifier: Apache-2.0
// MODUL finds modules in the shared module folders of the XDG data directories when neither
// the program's folder, the script's folder nor the current directory holds them.
#include <gtest/gtest.h>

#include <filesystem>

#include "Harness.h"
#include "unit/ScratchDirectory.h"

namespace {

using testing_support::Orsel;
using testing_support::ScopedEnvironment;

class ModuleFolders : public testing_support::ScratchDirectory {
protected:
    static void Put(const std::string& path, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        Make(path, bytes);
    }
};

TEST_F(ModuleFolders, UserFolderFirstThenSystemFolders) {
    const std::string here = std::filesystem::current_path().string();
    Put(here + "/user/orsel/modules/mine.osl", "=\"user\"\r\n");
    Put(here + "/sys/orsel/modules/mine.osl", "=\"system\"\r\n");
    Put(here + "/sys/orsel/modules/theirs.osl", "=\"system only\"\r\n");
    ScopedEnvironment dataHome("XDG_DATA_HOME", here + "/user");
    ScopedEnvironment dataDirs("XDG_DATA_DIRS", "relative/ignored:" + here + "/sys");
    Orsel o;
    o.Type({":MODUL,\"mine\"", ":MODUL,\"theirs\""});
    EXPECT_EQ(o.Printed(), (std::vector<std::string>{"user", "system only"}));
    Put(here + "/mine.osl", "=\"current directory\"\r\n");
    o.Type({":MODUL,\"mine\""});
    EXPECT_EQ(o.Printed().back(), "current directory");
}

TEST_F(ModuleFolders, DefaultsUnderHome) {
    const std::string here = std::filesystem::current_path().string();
    Put(here + "/.local/share/orsel/modules/lib.osl", "=\"home\"\r\n");
    ScopedEnvironment dataHome("XDG_DATA_HOME", std::nullopt);
    ScopedEnvironment home("HOME", here);
    Orsel o;
    o.Type({":MODUL,\"lib\""});
    EXPECT_EQ(o.Printed(), (std::vector<std::string>{"home"}));
}

}  // namespace
