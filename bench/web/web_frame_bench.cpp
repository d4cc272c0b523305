// The crowded battle frame in the browser (bench/battle_crowd.h: level 21, 300
// skill objects and 10 items in flight, warmed for ten seconds), at 1920 x
// 1080 or the screen of the command line (`WIDTH HEIGHT` in device pixels),
// its two halves timed apart as bench/desktop_frame_bench.cpp does on the
// desktop: the logic (one World::Step) right after the drawing, and the
// drawing (the web renderer's commands drawn by the page's canvas code); then
// the logic alone, frame after frame (cache-warm). Built only in the web
// build, as bossfall_web_bench.js; bench/web/web_bench.js and
// bench/web/phone_bench.js run it in chromium and it prints one JSON line:
// {"frames", "logicMs", "drawMs", "warmLogicMs", "commands"} (means per frame).
#if defined(__EMSCRIPTEN__)
#include "bench/battle_crowd.h"
#include "engine/random.h"
#include "game/art_manifest.h"
#include "game/data_folder_choice.h"
#include "platform/web/canvas_renderer.h"

#include <emscripten/emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

int main(int argc, char** argv) {
    const int kWidth = argc == 3 ? std::atoi(argv[1]) : 1920;
    const int kHeight = argc == 3 ? std::atoi(argv[2]) : 1080;
    constexpr int kFrames = 600;
    DataFolder::Use(app::ChooseDataFolder(std::nullopt));
    app::RegisterArtManifest();
    engine::Random::Seed(7);
    engine::World world;
    world.Input().screenWidth = kWidth;
    world.Input().screenHeight = kHeight;
    bench::StartBattle(world, 21);
    auto* boss = world.FindComponent<BossController>();
    if (boss == nullptr) {
        std::fprintf(stderr, "no boss in the battle\n");
        return 1;
    }
    bench::Crowd crowd(boss->idBoss, 300, bench::Flight::Apart);
    platform::CanvasRenderer renderer;
    auto frame = [&] {
        bench::KeepBothAlive(*boss);
        crowd.Maintain();
        world.Step(bench::kFrame);
    };
    for (int i = 0; i < 10 * 60; ++i) {
        frame();
    }
    for (int i = 0; i < 30; ++i) { // every raster made once before timing
        renderer.Draw(world, kWidth, kHeight);
        renderer.Present("");
    }
    double logic = 0, draw = 0;
    for (int i = 0; i < kFrames; ++i) {
        const double t0 = emscripten_get_now();
        frame();
        const double t1 = emscripten_get_now();
        renderer.Draw(world, kWidth, kHeight);
        renderer.Present("");
        draw += emscripten_get_now() - t1;
        logic += t1 - t0;
    }
    const double w0 = emscripten_get_now();
    for (int i = 0; i < kFrames; ++i) {
        frame();
    }
    const double warm = emscripten_get_now() - w0;
    std::printf(
        "{\"frames\": %d, \"logicMs\": %.4f, \"drawMs\": %.4f, \"warmLogicMs\": %.4f, \"commands\": %zu}\n",
        kFrames, logic / kFrames, draw / kFrames, warm / kFrames, renderer.CommandCount());
    return 0;
}
#endif
