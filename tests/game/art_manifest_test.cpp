// The sprite manifest: the shipped one registers every sprite before a scene
// is built; a faulty one names its entry and field.
#include "game/art_manifest.h"
#include "game/game_app.h"
#include "tests/app/app_test_support.h"
#include "tests/core/data_folder_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Reads the manifest directly first, to check its files, then builds a GameApp and looks one
// sprite up in the registry. No frame is run in between, so constructing the game has to be enough
// to register it.
TEST(ArtManifest, ShippedSpritesAreRegisteredByTheGame) {
    const engine::DataResult<std::vector<engine::Sprite>> shipped =
        app::ReadArtManifest(coretest::ShippedDataFolder());
    ASSERT_TRUE(shipped.Ok()) << shipped.Error();
    for (const engine::Sprite& sprite : shipped.Get()) {
        // The reader gives paths relative to the data folder with the art folder included, such as
        // art/fighter_0.svg, so they join straight onto the data root.
        EXPECT_TRUE(fs::exists(fs::path(BOSSFALL_DATA_DIR) / sprite.file)) << sprite.name;
    }

    // Declared before the game, so it is destroyed after it and the save folder outlasts its user.
    apptest::TempFolder folder("art");
    app::GameConfig config;
    config.saveDir = folder.Path();
    app::GameApp game(config);
    const engine::Sprite* fighter = engine::Sprites::Get("fighter_0");
    ASSERT_NE(fighter, nullptr);
    EXPECT_EQ(fighter->file, "art/fighter_0.svg");
    EXPECT_EQ(fighter->width, 220);
    EXPECT_EQ(fighter->height, 260);
}

TEST(ArtManifest, FaultsNameTheEntryAndTheField) {
    struct Case {
        const char* manifest;
        // Only a part of the error, looked up with find, so a row may leave out the entry prefix.
        const char* message;
    };
    const Case cases[] = {
        {"{}", "must be a non-empty list of sprites"},
        {"[", "not valid JSON"},
        {R"([{"name": "a", "file": "a.svg", "width": 10}])",
         "entry 0 (\"a\"): field \"height\": must be a positive number (missing)"},
        {R"([{"name": "a", "file": "a.svg", "width": 0, "height": 5}])",
         "field \"width\": must be a positive number (found 0)"},
        {R"([{"name": "", "file": "a.svg", "width": 1, "height": 5}])",
         "entry 0: field \"name\": must be a non-empty text"},
        {R"([{"name": "a", "file": "a.svg", "width": 1, "height": 1}, {"name": "a", "file": "b.svg", "width": 1, "height": 1}])",
         "entry 1 (\"a\"): field \"name\": is used by an earlier sprite"},
        {R"([{"name": "a", "file": 3, "width": 1, "height": 1}])",
         "field \"file\": must be a non-empty text (found 3)"},
    };
    // Both pictures named by the rows exist, so a missing file cannot be the reason for a refusal.
    // The row with a repeated name needs both a.svg and b.svg.
    apptest::TempFolder folder("art-faults");
    fs::create_directories(folder.Path() / "art");
    apptest::WriteText(folder.Path() / "art" / "a.svg", "<svg/>");
    apptest::WriteText(folder.Path() / "art" / "b.svg", "<svg/>");
    for (const Case& c : cases) {
        apptest::WriteText(folder.Path() / "art" / "manifest.json", c.manifest);
        const auto result = app::ReadArtManifest(DataFolder(folder.Path().string(), false));
        ASSERT_FALSE(result.Ok()) << c.manifest;
        EXPECT_NE(result.Error().find(c.message), std::string::npos) << c.manifest << "\n" << result.Error();
        // Holds for every row, also for text that is not JSON and has no entry to name.
        EXPECT_NE(result.Error().find("art/manifest.json: "), std::string::npos) << result.Error();
    }
    // A data folder that does not exist is refused through the result as well.
    EXPECT_FALSE(app::ReadArtManifest(DataFolder((folder.Path() / "missing").string(), false)).Ok());
}

// Every picture the manifest names is there and reads as an SVG before the first frame; a
// fault names the manifest, the entry and the file.
TEST(ArtManifest, PicturesThatCannotBeShownStopTheStart) {
    const struct {
        const char* name;
        const char* contents; // nullptr: no file
        // Follows the picture's path in the error; nullptr means the manifest must be accepted.
        const char* message;
    } cases[] = {
        {"missing", nullptr, "is missing"},
        {"empty", "", "is empty"},
        {"not a picture", "\x89PNG\r\n\x1a\n....", "is not an SVG picture"},
        {"cut short", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 4 4\"><rect width=\"4\"", "is cut short"},
        {"whole", "<svg viewBox=\"0 0 4 4\"><rect width=\"4\" height=\"4\"/></svg>\n", nullptr},
        {"whole, self-closed", "<svg viewBox=\"0 0 4 4\"/>", nullptr},
    };
    apptest::TempFolder folder("art-pictures");
    fs::create_directories(folder.Path() / "art");
    // The sound picture comes first and the varied one second, so the expected "entry 1" shows
    // that the check goes on past a good entry and counts from zero.
    apptest::WriteText(folder.Path() / "art" / "manifest.json",
                       R"([{"name": "ok", "file": "ok.svg", "width": 4, "height": 4},
                           {"name": "btn_play", "file": "btn_play.svg", "width": 4, "height": 4}])");
    apptest::WriteText(folder.Path() / "art" / "ok.svg", "<svg viewBox=\"0 0 4 4\"></svg>");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous row's picture, so the row without a file really has none wherever it
        // stands in the table. Removing a file that is not there is no error, which covers the
        // first round.
        fs::remove(folder.Path() / "art" / "btn_play.svg");
        if (c.contents != nullptr) {
            apptest::WriteText(folder.Path() / "art" / "btn_play.svg", c.contents);
        }
        const auto result = app::ReadArtManifest(DataFolder(folder.Path().string(), false));
        if (c.message == nullptr) {
            EXPECT_TRUE(result.Ok()) << result.Error();
            continue;
        }
        ASSERT_FALSE(result.Ok());
        const std::string& error = result.Error();
        EXPECT_NE(error.find("art/manifest.json: entry 1 (\"btn_play\"): field \"file\": "), std::string::npos) << error;
        // Path and reason must stand together, as in "art/btn_play.svg is empty".
        EXPECT_NE(error.find("art/btn_play.svg " + std::string(c.message)), std::string::npos) << error;
    }
}

} // namespace
