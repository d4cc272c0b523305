// The desktop frame at 1920 x 1080 in the crowded battle (bench/battle_crowd.h:
// 300 skill objects and 10 items in flight), its two halves timed apart:
//
// - BM_DesktopFrameLogic: one World::Step of that battle (the game's frame);
// - BM_DesktopFrameDraw: drawing that world with the desktop renderer (sprites,
//   widgets, texts) into a 1920 x 1080 picture with SDL's software renderer,
//   which needs no display, so it runs everywhere the tests run;
// - BM_DesktopFrameDrawWindow: the same into a hidden window with the
//   renderer the game would pick (skipped without a display; run it under
//   xvfb-run to measure that path).
//
// A frame at 60 per second has 16.7 ms for both halves. The counters say how
// many sprites the cache holds and how many megabytes their pixels take.
#if BOSSFALL_HAVE_SDL

#include "bench/battle_crowd.h"
#include "core/data_folder.h"
#include "engine/random.h"
#include "game/art_manifest.h"
#include "platform/sdl/text_renderer.h"
#include "platform/sdl/texture_cache.h"
#include "platform/sdl/world_renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int32_t kLevel = 21;
const char kFont[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// The battle at 1080p with the crowd in flight, warmed for ten seconds.
class CrowdedBattle {
public:
    CrowdedBattle() {
        app::RegisterArtManifest();
        engine::Random::Seed(7);
        world.Input().screenWidth = kWidth;
        world.Input().screenHeight = kHeight;
        bench::StartBattle(world, kLevel);
        boss = world.FindComponent<BossController>();
        if (boss != nullptr) {
            crowd = std::make_unique<bench::Crowd>(boss->idBoss, 300, bench::Flight::Apart);
        }
        for (int i = 0; i < 10 * 60 && crowd; ++i) {
            Frame();
        }
    }
    bool Ok() const { return crowd != nullptr; }
    void Frame() {
        bench::KeepBothAlive(*boss);
        crowd->Maintain();
        world.Step(bench::kFrame);
    }

    engine::World world;
    BossController* boss = nullptr;
    std::unique_ptr<bench::Crowd> crowd;
};

// SDL's renderer, the texture cache and the text renderer of the desktop window.
struct Drawing {
    explicit Drawing(SDL_Renderer* target)
        : renderer(target), textures(target, DataFolder::Current().Path()), texts(target) {
        std::string error;
        const char* font = std::getenv("BOSSFALL_FONT");
        (void)texts.Open(font != nullptr && font[0] != '\0' ? font : kFont, error);
        drawer = std::make_unique<platform::WorldRenderer>(renderer, textures, texts);
    }
    void Frame(engine::World& world) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        drawer->Draw(world, kWidth, kHeight);
        SDL_RenderPresent(renderer);
    }

    SDL_Renderer* renderer;
    platform::TextureCache textures;
    platform::TextRenderer texts;
    std::unique_ptr<platform::WorldRenderer> drawer;
};

void Report(benchmark::State& state, const Drawing& drawing) {
    state.counters["textures"] = static_cast<double>(drawing.textures.TextureCount());
    state.counters["texture_MB"] = static_cast<double>(drawing.textures.PixelBytes()) / 1e6;
}

// Times drawing the battle's frames with `renderer`; the logic of each frame runs untimed.
void TimeDrawing(benchmark::State& state, CrowdedBattle& battle, SDL_Renderer* renderer) {
    Drawing drawing(renderer);
    drawing.Frame(battle.world); // rasterises every sprite once: not timed
    for (auto _ : state) {
        state.PauseTiming();
        battle.Frame();
        state.ResumeTiming();
        drawing.Frame(battle.world);
    }
    Report(state, drawing);
}

void BM_DesktopFrameLogic(benchmark::State& state) {
    CrowdedBattle battle;
    if (!battle.Ok()) {
        state.SkipWithError("the GamePlay scene has no boss");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        bench::KeepBothAlive(*battle.boss);
        battle.crowd->Maintain();
        state.ResumeTiming();
        battle.world.Step(bench::kFrame);
    }
    state.counters["live_shots"] = battle.crowd->LiveShots();
}
BENCHMARK(BM_DesktopFrameLogic)->Unit(benchmark::kMillisecond);

void BM_DesktopFrameDraw(benchmark::State& state) {
    CrowdedBattle battle;
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = picture ? SDL_CreateSoftwareRenderer(picture) : nullptr;
    if (!battle.Ok() || renderer == nullptr || TTF_Init() != 0) {
        state.SkipWithError("no battle, no software renderer or no SDL_ttf");
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    TimeDrawing(state, battle, renderer);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(picture);
    TTF_Quit();
}
BENCHMARK(BM_DesktopFrameDraw)->Unit(benchmark::kMillisecond);

void BM_DesktopFrameDrawWindow(benchmark::State& state) {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        state.SkipWithError("no display (run under xvfb-run to measure the window's renderer)");
        return;
    }
    CrowdedBattle battle;
    if (!battle.Ok() || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
        state.SkipWithError("no battle, no video or no SDL_ttf");
        return;
    }
    SDL_Window* window = SDL_CreateWindow("Bossfall bench", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (renderer == nullptr) {
        state.SkipWithError(SDL_GetError());
    } else {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_RendererInfo info;
        SDL_GetRendererInfo(renderer, &info);
        state.SetLabel(info.name);
        TimeDrawing(state, battle, renderer);
        SDL_DestroyRenderer(renderer);
    }
    if (window != nullptr) {
        SDL_DestroyWindow(window);
    }
    TTF_Quit();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_DesktopFrameDrawWindow)->Unit(benchmark::kMillisecond);

} // namespace

#endif // BOSSFALL_HAVE_SDL
