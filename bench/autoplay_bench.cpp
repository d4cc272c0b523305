// Benchmarks of the autoplay player: how many seconds of play the headless
// game simulates per second of wall time while the player reads the screen
// and acts, for one level and for the whole 22-level campaign. The trace goes
// to /dev/null and the save to a temporary folder, as in a real headless run.
#include "app/autoplay_run.h"
#include "game/game_app.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

void Campaign(benchmark::State& state, int lastLevel) {
    namespace fs = std::filesystem;
    const fs::path save =
        fs::temp_directory_path() / ("bossfall-bench-autoplay-" + std::to_string(::getpid()));
    std::FILE* sink = std::fopen("/dev/null", "w");
    double simulated = 0;
    double wall = 0;
    for (auto _ : state) {
        fs::remove_all(save);
        app::GameConfig config;
        config.saveDir = save;
        config.seed = 1;
        app::GameApp game(config);
        app::AutoplayRequest request;
        request.firstLevel = 0;
        request.lastLevel = lastLevel;
        const auto start = std::chrono::steady_clock::now();
        const int status = autoplay::RunAutoplay(game, request, 1, nullptr, sink);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        simulated += game.GetWorld().Time().RealTime();
        game.Shutdown();
        if (status != 0) {
            state.SkipWithError("the autoplay player did not win every level");
            break;
        }
    }
    std::fclose(sink);
    fs::remove_all(save);
    state.counters["play_s_per_wall_s"] = wall > 0 ? simulated / wall : 0;
    state.counters["play_s"] = benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
}

void BM_AutoplayLevel0(benchmark::State& state) {
    Campaign(state, 0);
}
BENCHMARK(BM_AutoplayLevel0)->Unit(benchmark::kMillisecond);

void BM_AutoplayCampaign22Levels(benchmark::State& state) {
    Campaign(state, 21);
}
BENCHMARK(BM_AutoplayCampaign22Levels)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
