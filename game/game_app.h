// The game put together for any host: the world, the preferences store in the
// save folder, the simulated services (the ad network every host uses; the
// scripted clock and the recording audio that a host of its own replaces), the
// scripted platform a script's frames run on, the screens' ad hooks and the
// four scenes, with "Menu" requested at start.
//
//   app::GameConfig config;
//   config.saveDir = platform::DefaultSaveDir();
//   app::GameApp game(config);           // loads prefs.json, registers the scenes
//   while (...) game.StepFrame();        // "Menu" loads at the end of the first frame
//   game.Shutdown();                     // destroys the world, then saves
//
// The save: prefs.json is read once here (a bad file is moved aside with one
// line on stderr and the game starts from the defaults); the world saves it at
// the end of every frame that wrote, and Shutdown() saves once more at exit.
//
// Lifetime: owns the store (unless given one), the services, the scripted platform and
// the world, destroyed in this order: world, platform, services, store (the world's components use the other
// two while they are destroyed).
#pragma once

#include "core/scene_names.h"
#include "engine/world.h"
#include "platform/common/file_prefs_store.h"
#include "platform/host/scripted_platform.h"
#include "platform/sim/simulated_services.h"
#include "replay/battle_recorder.h"
#include "replay/replay_player.h"
#include "replay/replay_shelf.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

namespace app {

struct GameConfig {
    std::filesystem::path saveDir;
    std::optional<uint64_t> seed; // the engine's default seed when empty
    double frameStep = platform::ScriptedPlatform::kDefaultFrameStep;
    // Another store instead of prefs.json in saveDir (the browser's local
    // storage); its owner has loaded it and keeps it alive longer than the game.
    engine::PrefsStore* prefsStore = nullptr;
    // Where finished battles are kept as replays: saveDir/replays when empty
    // and saveDir is set; another shelf (the browser's) when given. Not in a replay.
    replay::ReplayShelf* replayShelf = nullptr;
    bool keepReplays = true;
    // A replay to watch instead of the game: the world then runs on a copy of
    // its saved state in memory (nothing is saved, no coin paid), loads the
    // battle at once, and its frames come from Player(). Must outlive the game.
    const replay::Replay* watch = nullptr;
    // How the host hands a kept replay's code on (the clipboard, a link);
    // returns what the player is told. None: the list offers no sharing.
    std::function<std::string(const std::string& code)> shareCode;
    // The scene the game opens with (the level select, when the player comes back from watching).
    std::string firstScene = SceneNames::kMenu;
};

class GameApp {
public:
    explicit GameApp(const GameConfig& config);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // The world; only until Shutdown().
    engine::World& GetWorld() { return *world; }
    engine::PrefsStore& Prefs() { return *prefs; }
    // The ad network, and for scripted frames the clock and the audio that only reports.
    platform::SimulatedServices& Services() { return services; }
    // The scripted input, screen and fixed step of a script's frames.
    platform::ScriptedPlatform& Scripted() { return scripted; }
    // False when prefs.json existed but could not be used (it was moved aside).
    bool SaveWasUsable() const { return saveUsable; }

    // One frame as the scenario runner runs it: the scripted platform's fixed
    // step (shown in a window when the desktop set a presenter).
    void StepFrame() { scripted.StepFrame(); }

    // The replay being watched (GameConfig::watch), or nullptr.
    replay::ReplayPlayer* Player() { return player.get(); }
    // Where battles are kept, or nullptr.
    replay::ReplayShelf* Shelf() { return shelf; }
    // The code of the kept replay the player chose to watch in the level select
    // (once; empty when none). The host then leaves this game for the replay.
    std::string TakeWatchRequest();

    // Destroys the world and saves what is unsaved. Called by the destructor if not before.
    void Shutdown();

private:
    void InstallReplayHooks(std::function<std::string(const std::string&)> shareCode);

    platform::FilePrefsStore filePrefs;
    engine::PrefsStore* prefs = &filePrefs;
    platform::SimulatedServices services;
    platform::ScriptedPlatform scripted{services};
    std::unique_ptr<engine::World> world;
    bool saveUsable = true;
    engine::MemoryPrefsStore sandbox; // a watched replay's saved state
    std::unique_ptr<replay::FolderShelf> folderShelf;
    replay::ReplayShelf* shelf = nullptr;
    std::unique_ptr<replay::BattleRecorder> recorder;
    std::unique_ptr<replay::ReplayPlayer> player;
    std::string watchRequest;
};

} // namespace app
