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
// the world, destroyed in this order: world, platform, services, store (the world's components use the other two
// while they are destroyed).
#pragma once

#include "engine/world.h"
#include "platform/common/file_prefs_store.h"
#include "platform/host/scripted_platform.h"
#include "platform/sim/simulated_services.h"

#include <cstdint>
#include <filesystem>
#include <functional>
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
    // step, or the frame driver when one is set (the desktop window's, which
    // also draws the frame). An empty driver goes back to the scripted step.
    void StepFrame();
    void SetFrameDriver(std::function<void()> driver) { frameDriver = std::move(driver); }

    // Destroys the world and saves what is unsaved. Called by the destructor if not before.
    void Shutdown();

private:
    platform::FilePrefsStore filePrefs;
    engine::PrefsStore* prefs = &filePrefs;
    platform::SimulatedServices services;
    platform::ScriptedPlatform scripted{services};
    std::unique_ptr<engine::World> world;
    std::function<void()> frameDriver;
    bool saveUsable = true;
};

} // namespace app
