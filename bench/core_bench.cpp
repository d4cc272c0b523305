// Benchmarks of the engine and the core services: event posts, pool reuse,
// timed routines and a plain frame of many objects.
//
// Each case builds its own world, warms it (first uses allocate: chains,
// stacks, routine tables), then measures; "allocs/op" is the heap allocations
// per iteration counted by bench/alloc_counter.
#include "bench/alloc_counter.h"

#include "core/event_dispatcher.h"
#include "core/smart_pool.h"
#include "engine/routine.h"
#include "engine/template.h"
#include "engine/world.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Listens for OnChangeCoin and adds up what it hears.
class CoinListener : public engine::Component {
public:
    BOSSFALL_COMPONENT(CoinListener)

    void Listen() {
        Observer::EventDispatcherExtension::RegisterListener(
            this, Observer::EventID::OnChangeCoin,
            Observer::EventCallback::Typed<int32_t>(this, [this](int32_t change) { total += change; }));
    }
    int64_t total = 0;
};

// Drifts to and fro along x: a frame update that touches its transform.
class Drifter : public engine::Component {
public:
    BOSSFALL_COMPONENT(Drifter)

    void Update() override {
        engine::Transform& t = GetTransform();
        if (t.Position().x > 5 || t.Position().x < -5) {
            speed = -speed;
        }
        t.Translate({speed * GetWorld().Time().DeltaTime(), 0, 0});
    }
    float speed = 1;
};

// Owns routines and does nothing else.
class RoutineOwner : public engine::Component {
public:
    BOSSFALL_COMPONENT(RoutineOwner)
    int64_t resumes = 0;
};

engine::Routine WaitEveryFrame(int64_t& resumes, bool zeroSeconds) {
    for (;;) {
        ++resumes;
        if (zeroSeconds) {
            co_await engine::WaitSeconds(0);
        } else {
            co_await engine::NextFrame();
        }
    }
}

// A post of an int payload to N listeners (N = 1, 8, 64), each on its own object.
void BM_EventPost(benchmark::State& state) {
    engine::World world;
    const auto listenerCount = static_cast<int>(state.range(0));
    std::vector<CoinListener*> listeners;
    for (int i = 0; i < listenerCount; ++i) {
        listeners.push_back(world.CreateObject("Listener")->AddComponent<CoinListener>());
        listeners.back()->Listen();
    }
    CoinListener* sender = listeners.front();
    Observer::EventDispatcherExtension::PostEvent(sender, Observer::EventID::OnChangeCoin, 1);

    int32_t change = 0;
    const uint64_t before = bench::AllocCount();
    for (auto _ : state) {
        Observer::EventDispatcherExtension::PostEvent(sender, Observer::EventID::OnChangeCoin, ++change & 7);
    }
    bench::ReportAllocsPerOp(state, before);
    benchmark::DoNotOptimize(sender->total);
    state.SetItemsProcessed(state.iterations() * listenerCount);
}
BENCHMARK(BM_EventPost)->Arg(1)->Arg(8)->Arg(64);

// One spawn and one despawn of a warm pool's copy: a root with a component and
// a child, like a skill object with its drawing.
void BM_PoolSpawnDespawn(benchmark::State& state) {
    engine::World world;
    engine::Template shot("Shot", [](engine::Object& root) {
        root.AddComponent<Drifter>();
        (void)root.GetWorld().CreateObject("Sprite", &root);
    });
    SmartPool::Preload(shot, 4);
    world.Step(kFrame);
    SmartPool::Despawn(*SmartPool::Spawn(shot, {1, 0, 0}, engine::Quat::Identity()));
    world.Step(kFrame);

    float x = 0;
    const uint64_t before = bench::AllocCount();
    for (auto _ : state) {
        x = x > 5 ? 0 : x + 0.25f;
        engine::Object* copy = SmartPool::Spawn(shot, {x, 0, 0}, engine::Quat::Identity());
        SmartPool::Despawn(*copy);
    }
    bench::ReportAllocsPerOp(state, before);
}
BENCHMARK(BM_PoolSpawnDespawn);

// One frame in which 1,000 routines resume and wait again (half WaitSeconds(0),
// half NextFrame); one owner, so the frame cost is the routines'.
void BM_RoutinesResume(benchmark::State& state) {
    constexpr int kRoutines = 1000;
    engine::World world;
    auto* owner = world.CreateObject("Routines")->AddComponent<RoutineOwner>();
    for (int i = 0; i < kRoutines; ++i) {
        (void)owner->StartRoutine(WaitEveryFrame(owner->resumes, i % 2 == 0));
    }
    for (int i = 0; i < 3; ++i) {
        world.Step(kFrame);
    }

    const int64_t resumesBefore = owner->resumes;
    const uint64_t before = bench::AllocCount();
    for (auto _ : state) {
        world.Step(kFrame);
    }
    bench::ReportAllocsPerOp(state, before);
    if (owner->resumes - resumesBefore != static_cast<int64_t>(state.iterations()) * kRoutines) {
        state.SkipWithError("not every routine resumed once per frame");
    }
    state.SetItemsProcessed(state.iterations() * kRoutines);
}
BENCHMARK(BM_RoutinesResume);

// One frame of 1,000 objects with one updating component each.
void BM_FrameOfObjects(benchmark::State& state) {
    constexpr int kObjects = 1000;
    engine::World world;
    for (int i = 0; i < kObjects; ++i) {
        engine::ObjectRef object = world.CreateObject("Drifter");
        object->GetTransform().SetPosition({static_cast<float>(i % 10) - 5, static_cast<float>(i / 100), 0});
        object->AddComponent<Drifter>()->speed = 0.5f + static_cast<float>(i % 7);
    }
    for (int i = 0; i < 3; ++i) {
        world.Step(kFrame);
    }

    const uint64_t before = bench::AllocCount();
    for (auto _ : state) {
        world.Step(kFrame);
    }
    bench::ReportAllocsPerOp(state, before);
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_FrameOfObjects);

} // namespace
