// Replays in the real game: the autoplay player fights, every battle it
// finishes is kept on the shelf beside the save, and each kept replay, played
// in a world of its own from its code alone, reaches the same end panel with
// the same time, damage and revivals, without touching the save.
#include "app/autoplay_run.h"
#include "game/game_app.h"
#include "game/rules_id.h"
#include "replay/replay_code.h"
#include "tests/app/app_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

std::vector<std::string> KeptCodes(const apptest::TempFolder& folder, int firstLevel, int lastLevel, uint64_t seed) {
    app::GameConfig config;
    config.saveDir = folder.Path();
    config.seed = seed;
    app::GameApp game(config);
    app::AutoplayRequest request;
    request.firstLevel = firstLevel;
    request.lastLevel = lastLevel;
    std::FILE* quiet = std::fopen("/dev/null", "w");
    autoplay::RunAutoplay(game, request, seed, nullptr, quiet);
    std::fclose(quiet);
    std::vector<std::string> codes;
    for (const replay::ShelfEntry& e : game.Shelf()->List()) {
        codes.push_back(game.Shelf()->Code(e.id));
    }
    return codes;
}

TEST(ReplayWatch, EveryKeptBattlePlaysToTheSameEndFromItsCodeAlone) {
    apptest::TempFolder folder("replay-watch");
    const std::vector<std::string> codes = KeptCodes(folder, 0, 7, 3); // level 6 is won after a revival
    ASSERT_GE(codes.size(), 8u) << "one replay per finished battle";
    const std::string saveBefore = apptest::ReadText(folder.Path() / "prefs.json");
    for (const std::string& code : codes) {
        const replay::Decoded decoded = replay::DecodeText(code, app::RulesId());
        ASSERT_TRUE(decoded.ok) << decoded.message;
        app::GameConfig config;
        config.watch = &decoded.replay;
        app::GameApp watching(config);
        ASSERT_NE(watching.Player(), nullptr);
        EXPECT_TRUE(replay::PlaysToItsEnd(*watching.Player(), decoded.replay))
            << "level " << decoded.replay.level << ": recorded won=" << decoded.replay.result.won
            << " time=" << decoded.replay.result.seconds << " damage=" << decoded.replay.result.damage
            << " revivals=" << decoded.replay.result.revivals << "; watched won=" << watching.Player()->Result().won
            << " time=" << watching.Player()->Result().seconds << " damage=" << watching.Player()->Result().damage
            << " revivals=" << watching.Player()->Result().revivals << " end shown=" << watching.Player()->EndShown();
    }
    EXPECT_EQ(apptest::ReadText(folder.Path() / "prefs.json"), saveBefore) << "watching never writes the save";
}

} // namespace
