// Benchmarks of the battle: one frame of a crowded "GamePlay" scene, and a
// whole level-21 battle played headless by posting hits.
//
// Both build the real scene through the scene catalogue on a world with a
// memory preferences store and no audio backend, so they measure the game and
// the engine, not a platform. "allocs/op" counts heap allocations per measured
// iteration (bench/alloc_counter).
#include "bench/alloc_counter.h"
#include "bench/battle_crowd.h"
#include "core/scene_names.h"

#include "battle/boss_controller.h"
#include "battle/item_controller.h"
#include "battle/main_character_controller.h"
#include "battle/skill_controller.h"
#include "core/event_dispatcher.h"
#include "core/prefs_keys.h"
#include "core/smart_pool.h"
#include "engine/random.h"
#include "engine/world.h"
#include "scenes/scene_catalog.h"
#include "scenes/template_library.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using bench::BattleBroken;
using bench::Crowd;
using bench::Flight;
using bench::KeepBothAlive;
using bench::kFrame;
using bench::Seconds;
using bench::StartBattle;
using Clock = bench::Clock;

// One World::Step of the battle with state.range(0) skill objects and 10 items
// in flight, apart (range(1) == 0) or meeting head-on (1). Only the step is
// timed and counted; the harness work between frames is not.
void BM_BattleFrame(benchmark::State& state) {
    constexpr int32_t kLevel = 21; // bosses 5, 6, 7
    const int shotCount = static_cast<int>(state.range(0));
    const Flight flight = state.range(1) == 0 ? Flight::Apart : Flight::Meeting;
    engine::Random::Seed(7);
    engine::World world;
    StartBattle(world, kLevel);
    BossController* boss = world.FindComponent<BossController>();
    if (!boss) {
        state.SkipWithError("the GamePlay scene has no boss");
        return;
    }
    const int32_t bossId = boss->idBoss;
    Crowd crowd(bossId, shotCount, flight);
    // Warm: a minute of the crowded fight grows the pools (shots, clash effects)
    // and lists to the size their busiest moments need.
    for (int i = 0; i < 60 * 60; ++i) {
        KeepBothAlive(*boss);
        crowd.Maintain();
        world.Step(kFrame);
    }
    if (const char* broken = BattleBroken(world, *boss, bossId)) {
        state.SkipWithError(broken);
        return;
    }
    // A quarter more copies than the busiest moment of that minute needed: the
    // measured frames are warm (a pool that runs dry instantiates a copy).
    SmartPool::TopUp(0.25);
    world.Step(kFrame);

    uint64_t allocs = 0;
    int64_t handedOut = 0;
    int64_t contacts = 0;
    for (auto _ : state) {
        KeepBothAlive(*boss);
        handedOut += crowd.Maintain();
        const uint64_t before = bench::AllocCount();
        const Clock::time_point start = Clock::now();
        world.Step(kFrame);
        const Clock::time_point end = Clock::now();
        allocs += bench::AllocCount() - before;
        contacts += static_cast<int64_t>(world.Physics().ContactsBegunLastStep());
        state.SetIterationTime(Seconds(end - start));
    }
    if (const char* broken = BattleBroken(world, *boss, bossId)) {
        state.SkipWithError(broken);
        return;
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocs/op"] = static_cast<double>(allocs) / frames;
    state.counters["live_shots"] = crowd.LiveShots();
    state.counters["handouts/frame"] = static_cast<double>(handedOut) / frames;
    state.counters["contacts/frame"] = static_cast<double>(contacts) / frames;
    state.counters["objects"] = static_cast<double>(world.ObjectCount());
}
BENCHMARK(BM_BattleFrame)
    ->ArgsProduct({{30, 300, 1000, 3000}, {0, 1}})
    ->ArgNames({"shots", "meeting"})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// --- A whole level-21 battle ----------------------------------------------------

// Level 21 (bosses 5, 6 and 7) played from the loaded scene to the last boss's
// death at 1/60 s a frame, with a hit of kDamage posted every kHitEvery frames.
// The scene load is not timed; every frame after it is.
void BM_Level21Battle(benchmark::State& state) {
    constexpr int32_t kLevel = 21;
    constexpr int kHitEvery = 12; // five hits a second
    constexpr int32_t kDamage = 25;
    constexpr int kMaxFrames = 60 * 60 * 20; // 20 simulated minutes: the battle is stuck

    int64_t frames = 0;
    int64_t fighterDeaths = 0;
    uint64_t allocs = 0;
    double wall = 0;
    for (auto _ : state) {
        engine::Random::Seed(21);
        engine::World world;
        StartBattle(world, kLevel);
        bool won = false;
        Observer::EventDispatcherExtension::RegisterListener(
            nullptr, Observer::EventID::OnDieBoss,
            Observer::EventCallback::Make([&won](const Observer::EventPayload&) { won = true; }));
        Observer::EventDispatcherExtension::RegisterListener(
            nullptr, Observer::EventID::OnDieMainCharacter,
            Observer::EventCallback::Make(
                [&fighterDeaths](const Observer::EventPayload&) { ++fighterDeaths; }));

        int frame = 0;
        const uint64_t before = bench::AllocCount();
        const Clock::time_point start = Clock::now();
        for (; !won && frame < kMaxFrames; ++frame) {
            if (frame % kHitEvery == 0) {
                Observer::EventDispatcherExtension::PostEvent(
                    nullptr, Observer::EventID::OnSkillMainCharacter, kDamage);
            }
            world.Step(kFrame);
        }
        const Clock::time_point end = Clock::now();
        allocs += bench::AllocCount() - before;
        state.SetIterationTime(Seconds(end - start));
        wall += Seconds(end - start);
        frames += frame;
        if (!won) {
            state.SkipWithError("the third boss did not die within 20 simulated minutes");
            return;
        }
    }
    const double simulated = static_cast<double>(frames) * kFrame;
    const auto battles = static_cast<double>(state.iterations());
    state.counters["sim_s/battle"] = simulated / battles;
    state.counters["sim_s/wall_s"] = simulated / wall;
    state.counters["wall_ms/sim_min"] = wall * 1000 / (simulated / 60);
    state.counters["allocs/frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
    state.counters["fighter_deaths"] = static_cast<double>(fighterDeaths) / battles;
}
BENCHMARK(BM_Level21Battle)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
