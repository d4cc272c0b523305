// The desktop run: the window, the sound, and the play or script loop.
#include "app/desktop_main.h"

#include <cstdio>

#ifdef BOSSFALL_HAVE_SDL
#include "app/autoplay_run.h"
#include "app/play_seed.h"
#include "app/replay_run.h"
#include "core/scene_names.h"
#include "game/replay_viewer.h"
#include "core/data_folder.h"
#include "engine/data_reader.h"
#include "game/art_manifest.h"
#include "game/clip_recipes.h"
#include "game/game_app.h"
#include "harness/recorded_play.h"
#include "harness/script_recorder.h"
#include "platform/host/frame_host.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_platform.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>
#endif

namespace app {

namespace {

const char kWithoutWindow[] = "  run a scenario script without one: bossfall --headless --script FILE\n";

#ifdef BOSSFALL_HAVE_SDL

const char kDefaultFont[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr double kDefaultScreenshotSeconds = 3;

// BOSSFALL_SCREENSHOT=path.png and BOSSFALL_SCREENSHOT_SECONDS=N.
struct ScreenshotRequest {
    std::string path;
    double seconds = kDefaultScreenshotSeconds;
    bool taken = false;

    bool Due(double realTime) const { return !path.empty() && !taken && realTime + 1e-9 >= seconds; }
};

ScreenshotRequest ReadScreenshotRequest() {
    ScreenshotRequest request;
    if (const char* path = std::getenv("BOSSFALL_SCREENSHOT")) {
        request.path = path;
    }
    if (const char* seconds = std::getenv("BOSSFALL_SCREENSHOT_SECONDS")) {
        char* end = nullptr;
        const double value = std::strtod(seconds, &end);
        if (end != seconds && *end == '\0' && value >= 0) {
            request.seconds = value;
        }
    }
    return request;
}

// BOSSFALL_WINDOW_SIZE=WxH opens the window at that size (both 200 to 8192 pixels); anything else is ignored.
void ReadWindowSize(platform::SdlWindowOptions& options) {
    const char* text = std::getenv("BOSSFALL_WINDOW_SIZE");
    int width = 0, height = 0;
    char end = 0;
    if (text == nullptr || std::sscanf(text, "%dx%d%c", &width, &height, &end) != 2) {
        return;
    }
    if (width >= 200 && width <= 8192 && height >= 200 && height <= 8192) {
        options.width = width;
        options.height = height;
    }
}

// BOSSFALL_FRAME_STATS=1: at the end of the run, how long the frames took in wall time (stderr).
class FrameStats {
public:
    FrameStats() : enabled(std::getenv("BOSSFALL_FRAME_STATS") != nullptr) {}
    void Add(double seconds) {
        if (enabled) {
            frames.push_back(seconds);
        }
    }
    ~FrameStats() {
        if (!enabled || frames.size() < 2) {
            return;
        }
        frames.erase(frames.begin()); // the first frame is the start-up
        double total = 0;
        for (double f : frames) {
            total += f;
        }
        std::vector<double> sorted = frames;
        std::sort(sorted.begin(), sorted.end());
        const double p99 = sorted[sorted.size() * 99 / 100];
        std::fprintf(stderr, "bossfall: %zu frames, %.1f per second, 99%% within %.1f ms, slowest %.1f ms\n",
                     frames.size(), static_cast<double>(frames.size()) / total, p99 * 1000,
                     sorted.back() * 1000);
    }

private:
    bool enabled;
    std::vector<double> frames;
};

GameConfig ConfigOf(const CommandLine& line) {
    GameConfig config;
    config.saveDir = line.saveDir ? std::filesystem::path(*line.saveDir) : platform::DefaultSaveDir();
    config.seed = line.seed;
    if (line.step) {
        config.frameStep = *line.step;
    }
    return config;
}

// Shows a frame the frame host ran: the ad's notice over it, what the save has to
// tell the player (it cannot be written, and why) as a note, and the screenshot
// when it is due. False when the screenshot could not be written.
bool ShowFrame(platform::SdlPlatform& window, ScreenshotRequest& shot, engine::World& world,
               const char* notice) {
    window.SetOverlayText(notice);
    for (std::string& note : world.Prefs().TakePlayerNotes()) {
        window.ShowNote(std::move(note));
    }
    const bool due = shot.Due(world.Time().RealTime());
    const bool shown = window.Present(world, due ? shot.path : "");
    shot.taken = shot.taken || due;
    return shown;
}

// The game played with the mouse, touches and keys at real frame times, until
// it quits, or until the player chose a replay to watch (its code in `watch`).
int Play(GameApp& game, platform::SdlPlatform& window, platform::SdlAudio& audio, ScreenshotRequest& shot,
         const CommandLine& line, std::string& watch) {
    engine::World& world = game.GetWorld();
    world.SetClock(nullptr); // the computer's UTC clock
    world.SetAudio(&audio);
    world.Input().platform = line.platform.value_or(engine::PlatformKind::Desktop);
    // Another window or minimised: a running battle waits under its pause panel.
    window.SetFocusListener([&world](bool focused) { world.SetApplicationPaused(!focused); });
    platform::SimulatedAdScreen adScreen;
    int status = 0;
    FrameStats stats;
    platform::FrameParts parts;
    parts.input = [&](engine::InputState& input) { return window.PollEvents(&input); };
    parts.realSeconds = [&] {
        const double seconds = window.FrameSeconds();
        stats.Add(seconds);
        return seconds;
    };
    parts.ads = &game.Services().Ads();
    parts.adScreen = &adScreen;
    parts.present = [&](engine::World& shown, const char* notice) {
        status = ShowFrame(window, shot, shown, notice) ? status : 1;
    };
    platform::FrameHost host(std::move(parts));
    while (!world.QuitRequested() && !shot.taken && host.RunFrame(world)) {
        watch = game.TakeWatchRequest();
        if (!watch.empty()) {
            break;
        }
    }
    window.SetFocusListener({});
    return status;
}

// Watches a replay in the window until the watcher leaves it; false when the window was closed.
bool Watch(ReplayViewer& viewer, platform::SdlPlatform& window, platform::SdlAudio& audio, ScreenshotRequest& shot) {
    engine::World& world = viewer.GetWorld();
    world.SetAudio(&audio);
    engine::InputState live;
    bool wasDown = false;
    while (!viewer.LeaveRequested() && !shot.taken) {
        if (!window.PollEvents(&live)) {
            return false;
        }
        const bool down = live.mouseDown || !live.touches.empty();
        if (down && !wasDown) {
            const engine::Vec2 at = live.touches.empty() ? live.mousePosition : live.touches.front().position;
            viewer.Press(at, live.screenWidth, live.screenHeight);
        }
        wasDown = down;
        viewer.Keys(live);
        live.EndFrame();
        viewer.Advance(window.FrameSeconds());
        (void)ShowFrame(window, shot, world, "");
    }
    world.SetAudio(nullptr);
    return true;
}

// The game, and the replays the player chooses in it, one after the other:
// the game closes (its save is up to date) while a replay is watched, and
// opens again at the level select.
int PlayWithReplays(GameConfig config, platform::SdlPlatform& window, platform::SdlAudio& audio,
                    ScreenshotRequest& shot, const CommandLine& line) {
    config.shareCode = [&window](const std::string& code) {
        return window.SetClipboardText(code)
                   ? std::string("Copied: bossfall --replay CODE plays it, or paste it in the page's link.")
                   : std::string("The replay could not be copied to the clipboard.");
    };
    while (true) {
        std::string watch;
        int status = 0;
        {
            GameApp game(config);
            status = Play(game, window, audio, shot, line, watch);
            game.Shutdown(); // the world goes while the sound and the window still exist
        }
        if (watch.empty()) {
            return status;
        }
        const PreparedReplay prepared = PrepareReplay(watch);
        if (prepared.ok) {
            ReplayViewer viewer(prepared.replay);
            if (!Watch(viewer, window, audio, shot)) {
                return 0; // the window was closed while watching
            }
        } else {
            window.ShowNote(prepared.message); // over the level select, in the game's style
        }
        config.firstScene = SceneNames::kSelectLevel;
        if (!line.seed) { // back from watching: the game goes on with new battles
            config.seed = FreshSeed();
            LogPlayedGameSeed(*config.seed, stderr);
        }
    }
}

// Frames at the scripted fixed step, each drawn in the window; `body` runs the
// commands: a script, the autoplay player, or the player's own recorded input.
// When `bodyPolls`, the body reads the window's events itself (to record them).
int RunFixedStep(GameApp& game, platform::SdlPlatform& window, platform::SdlAudio& audio,
                 ScreenshotRequest& shot, const CommandLine& line, bool bodyPolls,
                 const std::function<int()>& body) {
    engine::World& world = game.GetWorld();
    if (line.platform) {
        game.Scripted().SetPlatform(*line.platform);
    }
    world.SetAudio(&audio);
    audio.SetEcho(&game.Services().Audio()); // the runner traces the plays from there
    bool shotFailed = false;
    FrameStats stats;
    game.Scripted().SetPresenter([&](engine::World& shown, const char* notice) {
        const bool takenBefore = shot.taken;
        shotFailed = !ShowFrame(window, shot, shown, notice) || shotFailed;
        if (shot.taken && !takenBefore) {
            shown.Quit(); // the screenshot ends the run
        }
    });
    game.Scripted().SetHostEvents([&] {
        stats.Add(window.FrameSeconds());               // the wall time the frames take
        return bodyPolls || window.PollEvents(nullptr); // false: the window was closed
    });
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int status = body();
    game.Scripted().SetHostEvents({});
    game.Scripted().SetPresenter({});
    if (!shot.path.empty() && !shot.taken) {
        shotFailed = !window.Present(world, shot.path); // the last frame
    }
    std::fflush(stdout);
    return status != 0 ? status : (shotFailed ? 1 : 0);
}

#endif

} // namespace

int RunDesktop(const CommandLine& line, const Script* script, std::FILE* record, const std::string* replayCode) {
#ifndef BOSSFALL_HAVE_SDL
    (void)line;
    (void)script;
    (void)record;
    (void)replayCode;
    std::fprintf(stderr,
                 "bossfall: no desktop window in this build (SDL2 was not found when it was built);\n%s",
                 kWithoutWindow);
    return kExitNoDesktop;
#else
    // The window first: without a display nothing else is started (no save is touched).
    platform::SdlPlatform window;
    platform::SdlWindowOptions options;
    options.dataDir = DataFolder::Current().Path();
    const char* font = std::getenv("BOSSFALL_FONT");
    options.fontFile = font != nullptr && font[0] != '\0' ? font : kDefaultFont;
    ReadWindowSize(options);
    std::string error;
    if (!window.Open(options, error)) {
        std::fprintf(stderr, "bossfall: no desktop window can be opened (%s);\n%s", error.c_str(),
                     kWithoutWindow);
        return kExitNoDesktop;
    }
    // Every picture decodes before the first frame, or the start stops as for any data fault.
    const std::vector<engine::Sprite> sprites = engine::OrExit(ReadArtManifest(DataFolder::Current()));
    if (size_t failed = 0; !window.DecodesEvery(sprites, failed, error)) {
        engine::ExitWithDataFault(DataFolder::Current().ShownName("art/manifest.json") + ": entry " +
                                  std::to_string(failed) + " (\"" + sprites[failed].name + "\"): field \"file\": " +
                                  DataFolder::Current().ShownName(sprites[failed].file) +
                                  " cannot be decoded (" + error + ")");
    }
    platform::SdlAudio audio(LookUpRecipe);
    if (audio.Open()) {                         // without a sound device the game runs silently
        audio.PreloadInBackground(ClipNames()); // no pause when a scene's music first starts
    }
    ScreenshotRequest shot = ReadScreenshotRequest();
    if (replayCode != nullptr) {
        const PreparedReplay prepared = PrepareReplay(*replayCode);
        if (!prepared.ok) {
            std::fprintf(stderr, "bossfall: %s\n", prepared.message.c_str());
            return kExitReplayRefused;
        }
        ReplayViewer viewer(prepared.replay);
        (void)Watch(viewer, window, audio, shot);
        return 0;
    }
    GameConfig config = ConfigOf(line);
    if (script == nullptr && !line.autoplay) { // played by hand: a new game each time
        config.seed = PlayedGameSeed(line.seed);
        LogPlayedGameSeed(*config.seed, stderr);
    }
    if (script == nullptr && !line.autoplay && record == nullptr) {
        return PlayWithReplays(config, window, audio, shot, line);
    }
    GameApp game(config);
    int status = 0;
    if (script != nullptr) {
        status = RunFixedStep(game, window, audio, shot, line, false,
                              [&] { return RunScriptRecording(game, *script, record); });
    } else if (line.autoplay) {
        status = RunFixedStep(game, window, audio, shot, line, false,
                              [&] { return autoplay::RunAutoplay(game, *line.autoplay, line.seed, record); });
    } else if (record != nullptr) {
        // Played by hand, at the fixed step, with every input written down.
        ScriptRecorder recorder(record);
        status = RunFixedStep(game, window, audio, shot, line, true, [&] {
            return RunRecordedPlay(
                game, [&](engine::InputState& input) { return window.PollEvents(&input); }, recorder, stdout,
                config.seed);
        });
    }
    game.Shutdown(); // the world goes while the sound and the window still exist
    return status;
#endif
}

} // namespace app
