/*
 * Plays a recorded battle again in a GameApp built in watch mode. PrepareReplay decodes a code and
 * runs the battle through once in a throwaway game. ReplayViewer then builds a second game for the
 * watcher: Advance turns real time into recorded frames, while Press and Keys change the speed,
 * the pause and the leave flag. Show copies that state onto the on-screen controls.
 */
#include "game/replay_viewer.h"

#include "game/rules_id.h"
#include "engine/assets.h"
#include "engine/log.h"
#include "platform/common/letterbox.h"
#include "replay/replay_code.h"

#include <algorithm>
#include <cstdio>

namespace app {

namespace {

// The config holds a pointer to `r`, not a copy, so `r` must outlive the game built from it.
GameConfig WatchConfig(const replay::Replay& r) {
    GameConfig config;
    config.watch = &r;
    config.keepReplays = false;
    return config;
}

std::string TitleOf(const replay::Replay& r) {
    char text[64];
    // Levels count from zero in the replay: level 0 is titled "Replay of level 1".
    std::snprintf(text, sizeof text, "Replay of level %d", r.level + 1);
    return text;
}

} // namespace

PreparedReplay PrepareReplay(std::string_view code) {
    PreparedReplay prepared;
    replay::Decoded decoded = replay::DecodeText(code, RulesId());
    if (!decoded.ok) {
        prepared.message = decoded.message;
        return prepared;
    }
    {
        // The check is silent: only the watched replay says what its game says.
        engine::Log::Sink sink = engine::Log::GetSink();
        engine::Log::SetSink([](engine::LogLevel, const std::string&) {});
        GameApp check(WatchConfig(decoded.replay));
        const bool reachesItsEnd = replay::PlaysToItsEnd(*check.Player(), decoded.replay);
        check.Shutdown();
        // Restored only after Shutdown, so whatever the check logs while it is torn down stays
        // silent too.
        engine::Log::SetSink(std::move(sink));
        if (!reachesItsEnd) {
            prepared.message = kDivergedMessage;
            return prepared;
        }
    }
    prepared.ok = true;
    // The check's game pointed at decoded.replay, so the replay is moved out only once that game's
    // block has ended.
    prepared.replay = std::move(decoded.replay);
    return prepared;
}

ReplayViewer::ReplayViewer(const replay::Replay& r) : replay(r), game(WatchConfig(r)) {
    game.Player()->StepFrame(); // the battle loads, and its first frame runs
    controls = scenes::BuildReplayControls(game.GetWorld());
    if (controls.title) {
        controls.title->text = TitleOf(replay);
    }
    Show();
}

void ReplayViewer::Show() {
    if (controls.pause) {
        controls.pause->sprite = engine::Sprites::Get(paused ? "btn_resume" : "btn_pause");
    }
    if (controls.speedLabel) {
        controls.speedLabel->text = std::to_string(speed) + "x";
    }
    if (Ended() && controls.ended) {
        controls.ended->SetActive(true);
    }
}

// `due` is a budget in battle seconds: each call adds real time times speed, and each frame run
// pays its recorded delta. At 2x, a call of 0.016 s adds 0.032, which runs one frame of 0.02 and
// leaves 0.012 for the next call.
void ReplayViewer::Advance(double realSeconds) {
    replay::ReplayPlayer& player = *game.Player();
    if (paused || player.Done()) {
        due = 0;
        Show();
        return;
    }
    due += realSeconds * speed;
    // A slow frame of the host never runs more than a second of the battle at once.
    due = std::min(due, 1.0 * speed);
    while (!player.Done()) {
        const double next = replay.frames[player.FramesPlayed()].delta;
        if (due < next) {
            break;
        }
        due -= next;
        player.StepFrame();
    }
    Show();
}

void ReplayViewer::SetSpeed(int times) {
    // Speed is held to 1, 2 or 4; the doubling in Press and Keys (1, 2, 4, then 1) relies on that.
    speed = times == 2 || times == 4 ? times : 1;
    Show();
}

void ReplayViewer::TogglePause() {
    paused = !paused;
    Show();
}

void ReplayViewer::Press(engine::Vec2 windowPixel, int windowWidth, int windowHeight) {
    const engine::InputState& world = game.GetWorld().Input();
    const platform::Box box = platform::Letterbox(world.screenWidth, world.screenHeight, windowWidth, windowHeight);
    // An empty box would make the mapping below divide by zero.
    if (box.width <= 0 || box.height <= 0) {
        return;
    }
    // Undoes the letterbox: with a 1280 x 720 world drawn in a 2560 x 1440 box at (0, 80), window
    // pixel (1280, 800) becomes (640, 360).
    const engine::Vec2 at{(windowPixel.x - static_cast<float>(box.x)) * static_cast<float>(world.screenWidth) /
                              static_cast<float>(box.width),
                          (windowPixel.y - static_cast<float>(box.y)) * static_cast<float>(world.screenHeight) /
                              static_cast<float>(box.height)};
    auto hit = [&](const engine::ComponentRef<engine::Image>& image) {
        return image && engine::ScreenRect(*image.Get()).Contains(at);
    };
    if (hit(controls.pause)) {
        TogglePause();
    } else if (hit(controls.speed)) {
        SetSpeed(speed == 4 ? 1 : speed * 2);
    } else if (hit(controls.leave)) {
        leave = true;
    }
}

void ReplayViewer::Keys(const engine::InputState& live) {
    using engine::Key;
    if (live.GetKeyDown(Key::P)) {
        TogglePause();
    }
    if (live.GetKeyDown(Key::Num1)) {
        SetSpeed(1);
    }
    if (live.GetKeyDown(Key::Num2)) {
        SetSpeed(2);
    }
    if (live.GetKeyDown(Key::Num4)) {
        SetSpeed(4);
    }
    if (live.GetKeyDown(Key::Right)) {
        SetSpeed(speed == 4 ? 1 : speed * 2);
    }
    if (live.GetKeyUp(Key::Escape) || live.GetKeyUp(Key::Home)) {
        leave = true;
    }
}

} // namespace app
