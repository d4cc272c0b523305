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
#include "app/app_main.h"
#include "app/data_folder_choice.h"
#include "app/game_app.h"
#include "app/simulated_ad_screen.h"
#include "platform/web/canvas_renderer.h"
#include "platform/web/page_calls.h"
#include "platform/web/web_platform.h"
#include "platform/web/web_prefs_store.h"

#include <emscripten/emscripten.h>

#include <memory>
#include <optional>

namespace {

struct WebGame {
    platform::WebPrefsStore prefs; // before the game: it outlives it
    std::unique_ptr<app::GameApp> game;
    platform::CanvasRenderer renderer;
    app::SimulatedAdScreen adScreen;
    bool quitTold = false;
};

void Frame(void* context) {
    auto& web = *static_cast<WebGame*>(context);
    platform::WebPlatform& page = platform::WebPlatform::Instance();
    engine::World& world = web.game->GetWorld();
    if (world.QuitRequested()) {
        if (!web.quitTold) {
            web.quitTold = true;
            web.prefs.Flush();
            bossfall_page_quit();
        }
        return;
    }
    const double seconds = page.FrameSeconds(emscripten_get_now());
    page.FillInput(world.Input());
    platform::ads::SimulatedAdNetwork& ads = web.game->Platform().Ads();
    web.adScreen.BeforeFrame(world.Input(), ads, seconds);
    ads.AdvanceClock(seconds);
    world.Step(seconds);
    web.renderer.Draw(world, page.ScreenWidth(), page.ScreenHeight());
    web.renderer.Present(app::SimulatedAdScreen::Notice(ads));
}

int Play() {
    DataFolder::Use(app::ChooseDataFolder(std::nullopt)); // /data, in the module's package
    auto* web = new WebGame;                              // the page's whole life: never destroyed
    web->prefs.Load();
    app::GameConfig config;
    config.prefsStore = &web->prefs;
    web->game = std::make_unique<app::GameApp>(config);
    engine::World& world = web->game->GetWorld();
    world.SetClock(nullptr); // the browser's UTC clock
    emscripten_set_main_loop_arg(Frame, web, 0, 1);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        return app::RunBossfall(argc, argv);
    }
    return Play();
}
