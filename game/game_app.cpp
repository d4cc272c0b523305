// Game bootstrap: save folder, platform, world and scenes.
#include "game/game_app.h"

#include "ads/screen_ad_hooks.h"
#include "core/prefs_keys.h"
#include "core/scene_names.h"
#include "engine/random.h"
#include "game/art_manifest.h"
#include "scenes/scene_catalog.h"
#include "scenes/scene_data.h"

namespace app {

GameApp::GameApp(const GameConfig& config) : filePrefs(config.saveDir) {
    if (config.seed) {
        engine::Random::Seed(*config.seed);
    }
    if (config.prefsStore != nullptr) {
        prefs = config.prefsStore; // loaded by its owner
    } else {
        PrefsKeys::RegisterKnownKeys(filePrefs);
        saveUsable = filePrefs.Load();
    }
    RegisterArtManifest(); // before any scene is built: the scenes take their sprites by name
    scenes::LoadAllData(); // every data file checked now, not when its scene first opens
    scripted.SetFrameStep(config.frameStep);
    world = std::make_unique<engine::World>();
    world->SetPrefs(prefs);
    services.Attach(*world); // also makes the simulated ad network the game's
    scripted.Attach(*world);
    InstallScreenAdHooks();
    scenes::RegisterScenes(*world);
    world->LoadScene(SceneNames::kMenu);
}

void GameApp::StepFrame() {
    if (frameDriver) {
        frameDriver();
    } else {
        scripted.StepFrame();
    }
}

GameApp::~GameApp() {
    Shutdown();
}

void GameApp::Shutdown() {
    if (!world) {
        return;
    }
    scripted.Detach();
    services.Detach();
    world.reset(); // components may still write to the store while they are destroyed
    prefs->Flush();
}

} // namespace app
