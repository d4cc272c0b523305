// The web build's entry point: the game played in the page, or, with a command
// line, the same runs as the desktop's bossfall (the page's scenario runner and
// the tests under node use `--headless --script FILE`).
//
// Playing: one frame per animation frame of the browser (requestAnimationFrame
// through emscripten_set_main_loop), at real frame times of at most 0.1 s; the
// page's pointers and keys (platform/web/web_platform.h), the browser's UTC
// clock, the save in local storage (platform/web/web_prefs_store.h), the
// simulated ad network shown as a notice for two seconds, and the frame drawn
// into the page's canvas (platform/web/canvas_renderer.h). A hidden page runs
// no frames (the browser stops them) and counts no time for them.
//
// Replays: every finished battle is kept in local storage beside the save
// (under "bossfall.replay."); the level select's list watches one, which
// closes the game (its save is up to date), plays the replay under its
// controls, drawn scaled to fit the canvas, and opens the game again at the
// level select. A link ending in "#replay=CODE" opens straight into watching
// that code; sharing copies such a link. A refused code says why over the game.
#include "app/app_main.h"
#include "app/play_seed.h"
#include "core/prefs_keys.h"
#include "core/scene_names.h"
#include "game/clip_recipes.h"
#include "game/data_folder_choice.h"
#include "game/game_app.h"
#include "game/replay_viewer.h"
#include "harness/number_parse.h"
#include "harness/script.h"
#include "harness/script_runner.h"
#include "platform/common/letterbox.h"
#include "platform/host/frame_host.h"
#include "platform/sim/simulated_ad_screen.h"
#include "platform/web/canvas_renderer.h"
#include "platform/web/page_calls.h"
#include "platform/web/web_audio.h"
#include "platform/web/web_platform.h"
#include "platform/web/worklet_audio.h"
#include "platform/web/web_prefs_store.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace {

struct WebGame;
WebGame* theGame = nullptr; // for the page's inspection calls below

// The page's local storage as the replay shelf's store.
struct PageStorage final : replay::KeyValueShelf::Storage {
    bool Read(const std::string& key, std::string& value) override {
        int failed = 0;
        char* text = bossfall_page_storage_read(key.c_str(), &failed);
        if (text == nullptr) {
            return false;
        }
        value = text;
        std::free(text);
        return true;
    }
    bool Write(const std::string& key, const std::string& value) override {
        return bossfall_page_storage_write(key.c_str(), value.c_str()) != 0;
    }
    void Remove(const std::string& key) override { bossfall_page_storage_remove(key.c_str()); }
};

struct WebGame {
    platform::WebPrefsStore prefs;             // before the game: it outlives it
    PageStorage storage;
    replay::KeyValueShelf shelf{storage, "bossfall.replay."};
    std::optional<replay::Replay> watched;     // before the viewer: it outlives it
    std::unique_ptr<app::ReplayViewer> viewer; // while a replay is watched (no game then)
    std::string sceneAfter;                    // where the game opens once the watcher leaves
    bool pointerWasDown = false;
    std::string notice;                        // said over the game for a while (a refused replay)
    double noticeSeconds = 0;
    std::optional<uint64_t> seed; // the next game's seed (the page's ?seed=N), then fresh ones
    std::unique_ptr<platform::WorkletAudio> worklet; // before the game: sources stop through it
    std::unique_ptr<platform::WebAudio> audio;       // where the page has no audio worklet
    std::unique_ptr<app::GameApp> game;
    platform::CanvasRenderer renderer;
    platform::SimulatedAdScreen adScreen;
    platform::FrameHost host; // the page's parts (Play)
    bool quitTold = false;
    bool linkChanged = false; // the page's address took a "#replay=" while it was open
};

platform::FrameParts PageFrameParts(WebGame& web);

void SetSound(WebGame& web, engine::World& world) {
    if (web.worklet) {
        world.SetAudio(web.worklet.get());
    } else if (web.audio) {
        world.SetAudio(&web.audio->Backend());
    }
}

// The game, from its save, opening with `firstScene`.
void StartGame(WebGame& web, const std::string& firstScene) {
    app::GameConfig config;
    config.prefsStore = &web.prefs;
    config.replayShelf = &web.shelf;
    config.firstScene = firstScene;
    config.shareCode = [](const std::string& code) {
        return bossfall_page_share_replay(code.c_str()) != 0
                   ? std::string("The replay's link is copied: send it to a friend.")
                   : std::string("The replay's link could not be copied here.");
    };
    // A new game on every load (unless ?seed=N) and after every watched replay; told on the console.
    config.seed = app::PlayedGameSeed(web.seed);
    web.seed.reset();
    app::LogPlayedGameSeed(*config.seed, stdout);
    web.game = std::make_unique<app::GameApp>(config);
    engine::World& world = web.game->GetWorld();
    world.SetClock(nullptr); // the browser's UTC clock
    SetSound(web, world);
    world.Hooks().sceneLoaded = [](const std::string& name) { bossfall_page_scene(name.c_str()); };
    web.host = platform::FrameHost(PageFrameParts(web));
}

// Leaves the game (if one runs) for the replay; a refused code is said over the game instead.
void StartWatching(WebGame& web, const std::string& code, const std::string& sceneAfter) {
    if (web.game) {
        web.game->Shutdown();
        web.game.reset();
    }
    app::PreparedReplay prepared = app::PrepareReplay(code);
    if (!prepared.ok) {
        web.notice = prepared.message;
        web.noticeSeconds = 4;
        StartGame(web, sceneAfter);
        return;
    }
    web.sceneAfter = sceneAfter;
    web.watched = std::move(prepared.replay);
    web.viewer = std::make_unique<app::ReplayViewer>(*web.watched);
    SetSound(web, web.viewer->GetWorld());
    web.pointerWasDown = true; // the press that chose it is not a press on the controls
    bossfall_page_scene("Replay");
}

// A frame of the watched replay: the watcher's presses and keys on its controls,
// the recorded frames now due, and the battle drawn to fit the canvas.
void WatchFrame(WebGame& web) {
    platform::WebPlatform& page = platform::WebPlatform::Instance();
    engine::InputState live;
    page.FillInput(live);
    const bool down = live.mouseDown || !live.touches.empty();
    if (down && !web.pointerWasDown) {
        const engine::Vec2 at = live.touches.empty() ? live.mousePosition : live.touches.front().position;
        web.viewer->Press(at, page.ScreenWidth(), page.ScreenHeight());
    }
    web.pointerWasDown = down;
    web.viewer->Keys(live);
    web.viewer->Advance(page.FrameSeconds(emscripten_get_now()));
    engine::World& world = web.viewer->GetWorld();
    const engine::InputState& screen = world.Input();
    web.renderer.Draw(world, screen.screenWidth, screen.screenHeight);
    web.renderer.FitInto(screen.screenWidth, screen.screenHeight, page.ScreenWidth(), page.ScreenHeight());
    web.renderer.Present("");
    if (web.viewer->LeaveRequested()) {
        web.viewer.reset();
        web.watched.reset();
        StartGame(web, web.sceneAfter);
    }
}

// A link opened in the page already open (the address's fragment changed):
// whatever is on the screen gives way to that replay, and the menu follows it.
void OpenChangedLink(WebGame& web) {
    web.linkChanged = false;
    char* link = bossfall_page_replay_link();
    if (link == nullptr) {
        return;
    }
    const std::string code = link;
    std::free(link);
    if (web.viewer) {
        web.viewer.reset();
        web.watched.reset();
    }
    StartWatching(web, code, SceneNames::kMenu);
}

void Frame(void* context) {
    auto& web = *static_cast<WebGame*>(context);
    platform::WebPlatform& page = platform::WebPlatform::Instance();
    if (web.linkChanged) {
        OpenChangedLink(web);
    }
    if (web.viewer) {
        if (page.Visible()) {
            WatchFrame(web);
        }
        return;
    }
    engine::World& world = web.game->GetWorld();
    if (world.QuitRequested()) {
        if (!web.quitTold) {
            web.quitTold = true;
            web.prefs.Flush();
            bossfall_page_quit();
        }
        return;
    }
    if (!page.Visible()) {
        return; // hidden, or a phone held upright: the game waits where it is
    }
    web.host.RunFrame(world);
    const std::string watch = web.game->TakeWatchRequest();
    if (!watch.empty()) {
        StartWatching(web, watch, SceneNames::kSelectLevel);
    }
}

// The page's parts of a frame: its pointers and keys, the browser's frame
// times, the simulated ad on the screen, and the canvas.
platform::FrameParts PageFrameParts(WebGame& web) {
    platform::WebPlatform& page = platform::WebPlatform::Instance();
    platform::FrameParts parts;
    parts.input = [&page](engine::InputState& input) {
        page.FillInput(input);
        return true;
    };
    parts.realSeconds = [&page] { return page.FrameSeconds(emscripten_get_now()); };
    parts.ads = &web.game->Services().Ads();
    parts.adScreen = &web.adScreen;
    parts.present = [&web, &page](engine::World& world, const char* notice) {
        web.renderer.Draw(world, page.ScreenWidth(), page.ScreenHeight());
        const bool said = notice[0] == '\0' && web.noticeSeconds > 0;
        web.renderer.Present(said ? web.notice : notice);
        web.noticeSeconds -= world.Time().UnscaledDeltaTime();
    };
    return parts;
}

int Play(std::optional<uint64_t> seed) {
    DataFolder::Use(app::ChooseDataFolder(std::nullopt)); // /data, in the module's package
    auto* web = new WebGame;                              // the page's whole life: never destroyed
    PrefsKeys::RegisterKnownKeys(web->prefs);
    web->prefs.Load();
    if (bossfall_page_audio_worklet() != 0) {
        web->worklet = std::make_unique<platform::WorkletAudio>(app::LookUpRecipe, app::ClipNames());
    } else if (const int rate = bossfall_page_audio_rate(); rate > 0) {
        web->audio = std::make_unique<platform::WebAudio>(rate, app::LookUpRecipe);
    }
    web->seed = seed;
    // Away (hidden, or a phone turned upright): a running battle waits under its pause panel.
    platform::WebPlatform::Instance().SetVisibilityListener([web](bool visible) {
        if (web->game) {
            web->game->GetWorld().SetApplicationPaused(!visible);
        }
    });
    theGame = web;
    if (char* link = bossfall_page_replay_link()) {
        const std::string code = link;
        std::free(link);
        StartWatching(*web, code, SceneNames::kMenu); // a friend's replay first, then the game
    } else {
        StartGame(*web, SceneNames::kMenu);
    }
    emscripten_set_main_loop_arg(Frame, web, 0, 1);
    return 0;
}

} // namespace

// The page heard another tab save the game: this run's state is older and is never written
// (the page reloads the game with the newer save).
extern "C" EMSCRIPTEN_KEEPALIVE void bossfall_web_saved_elsewhere() {
    if (theGame != nullptr) {
        theGame->prefs.SavedElsewhere();
    }
}

// What the page's tests and players' bug reports may ask of the running game
// (window.bossfallInspect in platform/web/page/game.js): the first object of
// that name, active or not ("MainPlayer/0": its first child), as 10 floats:
// found, active in the scene, world x and y, its widget's screen rectangle in
// device pixels of the page, where it is drawn (x, y, width, height; width -1
// without a widget), the world's
// time scale, and an image's fill amount (-1 for other objects).
// The world on the screen: the watched replay's, or the game's.
engine::World* InspectedWorld() {
    if (theGame == nullptr) {
        return nullptr;
    }
    if (theGame->viewer) {
        return &theGame->viewer->GetWorld();
    }
    return theGame->game ? &theGame->game->GetWorld() : nullptr;
}

// Where a rectangle of the inspected world's screen is on the page: the
// watched replay is drawn letterboxed (CanvasRenderer::FitInto), the game as it is.
engine::Rect OnPage(engine::World& world, engine::Rect r) {
    if (theGame == nullptr || !theGame->viewer) {
        return r;
    }
    const engine::InputState& screen = world.Input();
    const platform::WebPlatform& page = platform::WebPlatform::Instance();
    if (screen.screenWidth <= 0 || screen.screenHeight <= 0) {
        return r;
    }
    const platform::Box box =
        platform::Letterbox(screen.screenWidth, screen.screenHeight, page.ScreenWidth(), page.ScreenHeight());
    const float scale = static_cast<float>(box.width) / static_cast<float>(screen.screenWidth);
    const float dx = static_cast<float>(box.x);
    const float dy = static_cast<float>(box.y);
    return {dx + r.x * scale, dy + r.y * scale, r.width * scale, r.height * scale};
}

engine::Object* FindByPath(engine::World& world, const std::string& path) {
    size_t slash = path.find('/');
    engine::Object* object = world.FindIncludingInactive(path.substr(0, slash));
    while (object != nullptr && slash != std::string::npos) {
        const size_t next = path.find('/', slash + 1);
        const std::string part =
            path.substr(slash + 1, next == std::string::npos ? std::string::npos : next - slash - 1);
        const int index = std::atoi(part.c_str());
        object =
            index >= 0 && index < static_cast<int>(object->ChildCount()) ? object->Child(index) : nullptr;
        slash = next;
    }
    return object;
}

extern "C" EMSCRIPTEN_KEEPALIVE const float* bossfall_web_inspect(const char* name) {
    static float out[10];
    for (float& f : out) {
        f = 0;
    }
    engine::World* inspected = InspectedWorld();
    if (inspected == nullptr) {
        return out;
    }
    engine::World& world = *inspected;
    out[8] = world.Time().TimeScale();
    out[9] = -1;
    engine::Object* object = FindByPath(world, name);
    if (object == nullptr) {
        return out;
    }
    const engine::Vec3 p = object->GetTransform().Position();
    out[0] = 1;
    out[1] = object->ActiveInHierarchy() ? 1 : 0;
    out[2] = p.x;
    out[3] = p.y;
    out[6] = -1;
    if (const auto* widget = object->GetComponent<engine::RectWidget>()) {
        const engine::Rect r = OnPage(world, engine::ScreenRect(*widget));
        out[4] = r.x;
        out[5] = r.y;
        out[6] = r.width;
        out[7] = r.height;
    }
    if (const auto* image = object->GetComponent<engine::Image>()) {
        out[9] = image->FillAmount();
    }
    return out;
}

// The page's address now ends in "#replay=CODE" (a link opened in this page).
extern "C" EMSCRIPTEN_KEEPALIVE void bossfall_web_link_changed() {
    if (theGame != nullptr) {
        theGame->linkChanged = true;
    }
}

// The text shown by that object's text widget ("" when it has none).
extern "C" EMSCRIPTEN_KEEPALIVE const char* bossfall_web_inspect_text(const char* name) {
    static std::string text;
    text.clear();
    if (engine::World* world = InspectedWorld()) {
        if (engine::Object* object = FindByPath(*world, name)) {
            if (const auto* widget = object->GetComponent<engine::Text>()) {
                text = widget->text;
            }
        }
    }
    return text.c_str();
}

namespace {

// `--draw FILE`: runs the script like `--headless --script FILE` (the trace on
// standard output, a save of its own in /save) and then draws its last frame,
// at the script's screen size, into the page's canvas: the same frame the
// desktop window draws for `bossfall --script FILE` (the frame comparison).
int RunDrawn(const char* path) {
    std::string text;
    if (std::FILE* file = std::fopen(path, "rb")) {
        char buffer[4096];
        size_t count = 0;
        while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
            text.append(buffer, count);
        }
        std::fclose(file);
    } else {
        std::fprintf(stderr, "bossfall: cannot open script %s\n", path);
        return 2;
    }
    app::Script script;
    app::ScriptError error;
    if (!app::ParseScript(text, script, error)) {
        std::fprintf(stderr, "%s\n", app::FormatScriptError(error).c_str());
        return 2;
    }
    DataFolder::Use(app::ChooseDataFolder(std::nullopt));
    app::GameConfig config;
    config.saveDir = "/save";
    app::GameApp game(config);
    int status = 0;
    {
        app::ScriptRunner runner(game, stdout, stderr);
        status = runner.Run(script);
    }
    platform::CanvasRenderer renderer;
    renderer.Draw(game.GetWorld(), game.Scripted().ScreenWidth(), game.Scripted().ScreenHeight());
    renderer.Present(platform::SimulatedAdScreen::Notice(game.Services().Ads()));
    game.Shutdown();
    return status;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--draw") {
        return RunDrawn(argv[2]);
    }
    if (argc == 3 && std::string(argv[1]) == "--play-seed") { // the page's ?seed=N
        uint64_t seed = 0;
        if (app::ParseUint64(argv[2], seed)) {
            return Play(seed);
        }
        return Play(std::nullopt);
    }
    if (argc > 1) {
        return app::RunBossfall(argc, argv);
    }
    return Play(std::nullopt);
}
