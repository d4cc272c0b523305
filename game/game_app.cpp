// Game bootstrap: save folder, platform, world and scenes.
#include "game/game_app.h"

#include "ads/screen_ad_hooks.h"
#include "core/prefs_keys.h"
#include "core/replay_hooks.h"
#include "core/scene_names.h"
#include "engine/random.h"
#include "engine/log.h"
#include "game/art_manifest.h"
#include "game/rules_id.h"
#include "scenes/scene_catalog.h"
#include "scenes/scene_data.h"
#include "scenes/sprite_names.h"

namespace app {

GameApp::GameApp(const GameConfig& config) : filePrefs(config.saveDir) {
    if (config.seed) {
        engine::Random::Seed(*config.seed);
    }
    if (config.watch != nullptr) {
        PrefsKeys::RegisterKnownKeys(sandbox);
        replay::FillStore(*config.watch, sandbox);
        sandbox.Flush();
        prefs = &sandbox;
    } else if (config.prefsStore != nullptr) {
        prefs = config.prefsStore; // loaded by its owner
    } else {
        PrefsKeys::RegisterKnownKeys(filePrefs);
        saveUsable = filePrefs.Load();
    }
    RegisterArtManifest();      // before any scene is built: the scenes take their sprites by name
    scenes::LoadAllData();      // every data file checked now, not when its scene first opens
    scenes::CheckSpriteNames(); // every sprite those files name is in the art manifest
    scripted.SetFrameStep(config.frameStep);
    world = std::make_unique<engine::World>();
    world->SetPrefs(prefs);
    services.Attach(*world); // also makes the simulated ad network the game's
    scripted.Attach(*world);
    InstallScreenAdHooks();
    scenes::RegisterScenes(*world);
    world->LoadScene(config.firstScene);
    if (config.watch != nullptr) {
        player = std::make_unique<replay::ReplayPlayer>(*world, services.Ads(), services.Clock(), *config.watch);
        return;
    }
    shelf = config.replayShelf;
    if (shelf == nullptr && config.keepReplays && !config.saveDir.empty()) {
        folderShelf = std::make_unique<replay::FolderShelf>(config.saveDir / "replays");
        shelf = folderShelf.get();
    }
    if (shelf != nullptr) {
        recorder = std::make_unique<replay::BattleRecorder>(*world, services.Ads(), RulesId());
        recorder->SetFinishedHandler([this](const replay::Replay& r) {
            if (!shelf->Keep(r)) {
                engine::Log::Error("the replay of this battle could not be kept");
            }
        });
        InstallReplayHooks(config.shareCode);
    }
}

void GameApp::InstallReplayHooks(std::function<std::string(const std::string&)> shareCode) {
    ReplayHooks::list = [this] {
        std::vector<ReplayHooks::Entry> entries;
        for (const replay::ShelfEntry& e : shelf->List()) {
            if (e.rules == RulesId()) { // another version's replays cannot be played here
                entries.push_back({e.id, e.level, e.won, e.milliseconds});
            }
        }
        return entries;
    };
    ReplayHooks::watch = [this](const std::string& id) { watchRequest = shelf->Code(id); };
    ReplayHooks::share = nullptr;
    if (shareCode) {
        ReplayHooks::share = [this, shareCode](const std::string& id) {
            const std::string code = shelf->Code(id);
            return code.empty() ? std::string("This replay could not be read.") : shareCode(code);
        };
    }
}

std::string GameApp::TakeWatchRequest() {
    std::string code;
    code.swap(watchRequest);
    return code;
}

GameApp::~GameApp() {
    Shutdown();
}

void GameApp::Shutdown() {
    if (!world) {
        return;
    }
    if (shelf != nullptr) {
        ReplayHooks::list = nullptr;
        ReplayHooks::watch = nullptr;
        ReplayHooks::share = nullptr;
    }
    if (recorder) {
        recorder->Flush(); // a battle whose end panel shows is kept, even if the game closes at once
    }
    recorder.reset();
    player.reset();
    scripted.Detach();
    services.Detach();
    world.reset(); // components may still write to the store while they are destroyed
    prefs->Flush();
}

} // namespace app
