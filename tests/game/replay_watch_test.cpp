// Replays in the real game: the autoplay player fights, every battle it
// finishes is kept on the shelf beside the save, and each kept replay, played
// in a world of its own from its code alone, reaches the same end panel with
// the same time, damage and revivals, without touching the save.
#include "app/autoplay_run.h"
#include "game/game_app.h"
#include "game/replay_viewer.h"
#include "core/scene_names.h"
#include "game/rules_id.h"
#include "replay/replay_code.h"
#include "tests/app/app_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

namespace {

// Plays firstLevel through lastLevel, both included, and returns one code per shelf entry in the
// order of List(). Callers rely on that order when they pick a battle with front() or back(). The
// one seed goes to both the game and the autoplay player, so a caller sets both with a single
// number.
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
    game.Shutdown(); // the last battle's end panel may still be in its tail: closing keeps it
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
    // Read after KeptCodes has shut its game down, so the text is the finished save and a later
    // difference can come only from the watching.
    const std::string saveBefore = apptest::ReadText(folder.Path() / "prefs.json");
    for (const std::string& code : codes) {
        const replay::Decoded decoded = replay::DecodeText(code, app::RulesId());
        ASSERT_TRUE(decoded.ok) << decoded.message;
        app::GameConfig config;
        // The config holds a pointer into decoded, which must therefore outlive the game. Declared
        // earlier in the loop body, decoded is destroyed after it. No save folder or seed is
        // passed, so the code alone has to supply the battle.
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

TEST(ReplayWatch, APlayerWhoLeftAndCameBackIsWatchedLeavingAndComingBack) {
    apptest::TempFolder folder("replay-away");
    std::string code;
    {
        app::GameConfig config;
        config.saveDir = folder.Path();
        config.seed = 9;
        app::GameApp game(config);
        // The player leaves for two seconds in the middle of the battle; back, they find its
        // pause panel and tap its resume button (with a finger the autoplay player does not use).
        int frame = 0;
        // The callback holds references to frame and game, so it may run only while this block
        // lives; RunAutoplay below finishes inside it.
        game.Scripted().SetHostEvents([&] {
            engine::World& world = game.GetWorld();
            const bool inBattle = world.ActiveSceneName() == SceneNames::kGamePlay;
            // Counts battle frames in a row and falls back to 0 in other scenes, so the numbers
            // below are measured from the start of a battle and not of the run.
            frame = inBattle ? frame + 1 : 0;
            // Called with false as well as true, which is what brings the player back. Both bounds
            // are exclusive: frames 601 to 719 are away, 119 of them, the count checked after
            // decoding.
            world.SetApplicationPaused(inBattle && frame > 600 && frame < 720);
            const engine::Object* resume = world.Find("btnResume");
            // The tap begins 20 frames after the return and ends two frames later. The button is
            // looked up afresh and may be absent, in which case no touch is queued.
            if ((frame == 740 || frame == 742) && resume != nullptr) {
                const engine::Vec2 at = engine::ScreenRect(*resume->GetComponent<engine::RectWidget>()).Center();
                game.Scripted().QueueTouch(frame == 740 ? engine::TouchPhase::Began : engine::TouchPhase::Ended, at, 5);
            }
            return true;
        });
        app::AutoplayRequest request;
        request.firstLevel = request.lastLevel = 0;
        std::FILE* quiet = std::fopen("/dev/null", "w");
        autoplay::RunAutoplay(game, request, 9, nullptr, quiet);
        std::fclose(quiet);
        game.Shutdown();
        ASSERT_FALSE(game.Shelf()->List().empty());
        // Only the string leaves the block; the game and its shelf are gone before the code is
        // decoded.
        code = game.Shelf()->Code(game.Shelf()->List().back().id);
    }
    const replay::Decoded decoded = replay::DecodeText(code, app::RulesId());
    ASSERT_TRUE(decoded.ok) << decoded.message;
    size_t away = 0;
    for (const replay::ReplayFrame& f : decoded.replay.frames) {
        away += f.away ? 1 : 0;
    }
    EXPECT_EQ(away, 119u) << "the frames away are kept";
    const app::PreparedReplay prepared = app::PrepareReplay(code);
    EXPECT_TRUE(prepared.ok) << prepared.message;
    // Clearing the flags leaves the code well formed and its rules id unchanged, so the refusal
    // below has to come from playing the battle and missing the recorded end.
    replay::Replay forgetful = decoded.replay; // as if the leaving had not been kept
    for (replay::ReplayFrame& f : forgetful.frames) {
        f.away = false;
    }
    EXPECT_FALSE(app::PrepareReplay(replay::EncodeText(forgetful)).ok) << "without it the battle goes otherwise";
}

// What the end panel of a watched battle says: victory, defeat or none yet.
std::string EndPanel(engine::World& world) {
    // The outer test asks whether an end is shown, the inner one which end. A lost battle holds
    // false and must not be mistaken for an empty optional.
    const std::optional<bool> won = replay::BattleEndShown(world);
    return won ? (*won ? "won" : "lost") : "none";
}

// Levels 0 and 1 give exactly two codes. Each speed gets a fresh viewer, so both runs start at the
// first frame and must match the same recorded result.
TEST(ReplayWatch, AViewerWatchesAtOneAndFourTimesToTheSameEndPanel) {
    apptest::TempFolder folder("replay-viewer");
    const std::vector<std::string> codes = KeptCodes(folder, 0, 1, 5);
    ASSERT_EQ(codes.size(), 2u);
    // The older battle: the player looked at its end panel before going on (the last one's
    // tail ends when the run does).
    const app::PreparedReplay prepared = app::PrepareReplay(codes.back());
    ASSERT_TRUE(prepared.ok) << prepared.message;
    const std::string expected = prepared.replay.result.won ? "won" : "lost";
    for (int speed : {1, 4}) {
        app::ReplayViewer viewer(prepared.replay);
        viewer.SetSpeed(speed);
        int ticks = 0;
        // The tick limit turns a viewer that never ends into a failed assertion instead of a test
        // that hangs.
        while (!viewer.Ended() && ticks < 1000000) {
            viewer.Advance(1.0 / 60);
            ++ticks;
        }
        ASSERT_TRUE(viewer.Ended()) << speed << "x";
        EXPECT_EQ(EndPanel(viewer.GetWorld()), expected) << speed << "x";
        // The panel is looked up by the expected outcome, and its scale is checked because a panel
        // that exists may still be closed or only starting to open.
        const engine::Object* panel = viewer.GetWorld().Find(expected == "won" ? "popupWin" : "popupLose");
        ASSERT_NE(panel, nullptr);
        EXPECT_GT(panel->GetTransform().LocalScale().x, 0.9f) << "the watcher sees the end panel open";
        EXPECT_EQ(viewer.Game().Player()->Result(), prepared.replay.result) << speed << "x";
        const double frames = static_cast<double>(prepared.replay.frames.size());
        // Each tick is a 60th of a second of the watcher's time, whatever the speed. A replay of
        // 6000 frames should take about 6000 ticks at 1x and 1500 at 4x; the tolerance of 2
        // percent plus 2 ticks allows 122 and 32 either way.
        EXPECT_NEAR(ticks, frames / speed, frames / speed * 0.02 + 2) << "the watcher's time runs " << speed << " times";
        EXPECT_EQ(viewer.GetWorld().Find("txtReplayEnded") != nullptr, true) << "it says the replay has ended";
    }
}

TEST(ReplayWatch, PauseStopsTheBattleAndTheControlsAnswerTheWatcher) {
    apptest::TempFolder folder("replay-controls");
    const std::vector<std::string> codes = KeptCodes(folder, 0, 0, 5);
    ASSERT_FALSE(codes.empty());
    const app::PreparedReplay prepared = app::PrepareReplay(codes.front());
    ASSERT_TRUE(prepared.ok) << prepared.message;
    app::ReplayViewer viewer(prepared.replay);
    const engine::InputState& screen = viewer.GetWorld().Input();
    // Gives the centre of a control in pixels of the recorded screen; a press in a wider window
    // must add the width of the left bar itself.
    auto centre = [&](const char* name) {
        const engine::Object* object = viewer.GetWorld().Find(name);
        EXPECT_NE(object, nullptr) << name;
        return engine::ScreenRect(*object->GetComponent<engine::Image>()).Center();
    };
    viewer.Advance(1.0);
    // Taken after a second of play and before the pause, so an equal count later means that the
    // second Advance added nothing.
    const size_t played = viewer.Game().Player()->FramesPlayed();
    // The window is the recorded screen, letterboxed into one twice as wide.
    const int windowWidth = screen.screenWidth * 2, windowHeight = screen.screenHeight;
    const engine::Vec2 pause = centre("btnReplayPause");
    // At equal height the picture keeps its scale and the spare width is split into two bars, each
    // half a screen wide. With a 1280 pixel screen the window is 2560 wide, the bars 640, and a
    // button at x = 1000 is pressed at 1640.
    viewer.Press({pause.x + static_cast<float>(screen.screenWidth) / 2, pause.y}, windowWidth, windowHeight);
    ASSERT_TRUE(viewer.Paused());
    viewer.Advance(1.0);
    EXPECT_EQ(viewer.Game().Player()->FramesPlayed(), played) << "paused, no frame runs";
    const engine::Vec2 speed = centre("btnReplaySpeed");
    // The viewer is still paused here, so this also shows that the controls answer while no frame
    // runs. One press goes from 1x to 2x.
    viewer.Press({speed.x + static_cast<float>(screen.screenWidth) / 2, speed.y}, windowWidth, windowHeight);
    EXPECT_EQ(viewer.Speed(), 2);
    const engine::Vec2 leave = centre("btnReplayExit");
    // This window is exactly the recorded screen, without bars, so the centre is passed unshifted.
    viewer.Press(leave, screen.screenWidth, screen.screenHeight);
    EXPECT_TRUE(viewer.LeaveRequested());
}

TEST(ReplayWatch, RefusedCodesSayWhyAndLeaveTheSaveAlone) {
    apptest::TempFolder folder("replay-refused");
    const std::vector<std::string> codes = KeptCodes(folder, 0, 0, 5);
    ASSERT_FALSE(codes.empty());
    const std::string saveBefore = apptest::ReadText(folder.Path() / "prefs.json");
    replay::Decoded decoded = replay::DecodeText(codes.front(), app::RulesId());
    ASSERT_TRUE(decoded.ok);
    replay::Replay diverging = decoded.replay;
    // The code still decodes and names the right rules; only the claimed damage is off by one, so
    // nothing short of playing the battle can expose it.
    diverging.result.damage += 1; // a battle that would not reach the end it claims
    replay::Replay otherRules = decoded.replay;
    // Flipping the lowest bit is certain to give a different id, whatever the current one is.
    otherRules.rulesId ^= 1;
    const std::string code = codes.front();
    // Each case spoils one thing, and its message tells which check refused it. The damaged and
    // truncated codes keep their beginning, so they still count as replays: one has its middle
    // character replaced at the same length, the other loses its last 20 characters.
    const struct {
        const char* name;
        std::string code;
        std::string message;
    } cases[] = {
        {"not a code", "https://example.org/", replay::RefusalMessage(replay::Refusal::NotAReplay)},
        {"damaged", code.substr(0, code.size() / 2) + "x" + code.substr(code.size() / 2 + 1),
         replay::RefusalMessage(replay::Refusal::Damaged)},
        {"truncated", code.substr(0, code.size() - 20), replay::RefusalMessage(replay::Refusal::Damaged)},
        {"other rules", replay::EncodeText(otherRules), replay::RefusalMessage(replay::Refusal::OtherVersion)},
        {"diverges", replay::EncodeText(diverging), app::kDivergedMessage},
    };
    for (const auto& c : cases) {
        const app::PreparedReplay prepared = app::PrepareReplay(c.code);
        EXPECT_FALSE(prepared.ok) << c.name;
        // Comparing the exact message catches a code that is refused for the wrong reason, which
        // ok alone would let pass.
        EXPECT_EQ(prepared.message, c.message) << c.name;
    }
    EXPECT_EQ(apptest::ReadText(folder.Path() / "prefs.json"), saveBefore);
}

} // namespace
