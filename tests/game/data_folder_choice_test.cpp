// Which data folder a run reads, and how messages then name its files.
#include "game/data_folder_choice.h"
#include "tests/app/app_test_support.h"

#include <gtest/gtest.h>

namespace {

using apptest::ScopedEnv;

TEST(DataFolderChoice, TheOptionThenTheEnvironmentThenTheBuiltInFolder) {
    {
        // The built-in folder can win only while the variable is unset, so a value inherited from
        // the shell that runs the tests must not reach this call.
        ScopedEnv env("BOSSFALL_DATA_DIR", nullptr);
        const DataFolder builtIn = app::ChooseDataFolder(std::nullopt);
        EXPECT_EQ(builtIn.Path(), app::BuiltInDataDir());
        EXPECT_TRUE(builtIn.Shipped());
        // The shipped folder is shown as data/ wherever it lies; a folder chosen from outside, as
        // below, shows its own path in front of the file.
        EXPECT_EQ(builtIn.ShownName("fighters.json"), "data/fighters.json");
    }
    {
        ScopedEnv env("BOSSFALL_DATA_DIR", ""); // empty counts as not set
        EXPECT_EQ(app::ChooseDataFolder(std::nullopt).Path(), app::BuiltInDataDir());
    }
    {
        ScopedEnv env("BOSSFALL_DATA_DIR", "/from/env");
        const DataFolder fromEnvironment = app::ChooseDataFolder(std::nullopt);
        EXPECT_EQ(fromEnvironment.Path(), "/from/env");
        EXPECT_FALSE(fromEnvironment.Shipped());
        EXPECT_EQ(fromEnvironment.ShownName("scenes/menu.json"), "/from/env/scenes/menu.json");

        // The variable still holds /from/env in this block, so the result proves that the option
        // beats it.
        const DataFolder fromOption = app::ChooseDataFolder(std::string("/from/option"));
        EXPECT_EQ(fromOption.Path(), "/from/option");
        EXPECT_EQ(fromOption.ShownName("fighters.json"), "/from/option/fighters.json");
    }
}

} // namespace
