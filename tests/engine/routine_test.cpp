// Timed routines: when they run, when they wait, when they end.
#include "engine/world.h"
#include "tests/engine/engine_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace engine;
using enginetest::Host;
using enginetest::kStep;
using enginetest::StepFrames;

// Reads the counter of whichever world is current, so routine bodies can call it without being
// handed a World.
uint64_t Frame() {
    return World::Current().Time().FrameCount();
}

// Tells when a routine's frame is freed. The counter must outlive the world, which
// frees the frames still running when it goes.
struct FrameGuard {
    int* destroyed;
    ~FrameGuard() { ++*destroyed; }
};

// The parameters are copied into the coroutine frame, so wait outlives the suspension, but the two
// targets must outlive the routine. startedAt is written in the first step and resumedAt only
// after the wait, so their difference is the wait's length in frames.
Routine RecordResume(Wait wait, uint64_t* startedAt, uint64_t* resumedAt) {
    *startedAt = Frame();
    co_await wait;
    *resumedAt = Frame();
}

// Counts its resumptions and never ends by itself. The guard is a local of the body, so destroyed
// rises only if the body had begun before its frame was freed.
Routine Ticker(int* ticks, int* destroyed) {
    FrameGuard guard{destroyed};
    for (;;) {
        co_await NextFrame();
        ++*ticks;
    }
}

Routine Forever() {
    for (;;) {
        co_await NextFrame();
    }
}

// Runs fn from inside the routine phase, which is how the cases below change the world while the
// scheduler is at work. fn is held in the coroutine frame; whatever it captures by reference must
// still exist when it is called.
Routine CallAfterNextFrame(std::function<void()> fn) {
    co_await NextFrame();
    fn();
}

// Logs once in the first step and once half a second later, which is 30 frames of kStep.
Routine Steps(std::vector<std::string>* log) {
    log->push_back("first");
    co_await WaitSeconds(0.5f);
    log->push_back("second");
}

// Calls a function once, at the first update after it is set.
class Starter : public Component {
public:
    BOSSFALL_COMPONENT(Starter)
    std::function<void()> onStart, onUpdate;
    void Start() override {
        if (onStart) {
            onStart();
        }
    }
    void Update() override {
        if (onUpdate) {
            // The function is moved out and the member emptied before the call, so fn may set
            // onUpdate again without destroying itself while it runs. The explicit reset is needed
            // because a moved-from std::function has an unspecified value.
            auto fn = std::move(onUpdate);
            onUpdate = {};
            fn();
        }
    }
};

TEST(RoutineTest, FirstStepRunsInsideTheStartCall) {
    World world;
    auto* host = world.CreateObject("Host")->AddComponent<Host>();
    std::vector<std::string> log;
    RoutineHandle handle = host->StartRoutine(Steps(&log));
    EXPECT_TRUE(handle);
    // No frame has been stepped yet: StartRoutine itself ran the body up to its first co_await.
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    EXPECT_EQ(world.RoutineCount(), 1u);
    StepFrames(world, 30);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(world.RoutineCount(), 0u);
}

// A wait resumes on the first frame whose time since the wait began reaches it,
// wherever in the frame the routine was started.
TEST(RoutineTest, WaitResumesOnTheFirstFrameThatReachesIt) {
    struct Case {
        const char* name;
        Wait wait;
        float timeScale;
        uint64_t frames; // after the frame the wait began in
    };
    // At half speed each frame adds 1/120 s of game time, so a 1 s wait takes 120 frames; at
    // double speed it takes 30. Real waits ignore the scale, and a next-frame wait takes one frame
    // even at scale 0.
    const Case cases[] = {
        {"1 s", WaitSeconds(1.0f), 1, 60},
        {"0.5 s", WaitSeconds(0.5f), 1, 30},
        {"0.1 s", WaitSeconds(0.1f), 1, 6},
        {"2.5 s", WaitSeconds(2.5f), 1, 150},
        {"0.3 s", WaitSeconds(0.3f), 1, 18},
        {"1 s at half speed", WaitSeconds(1.0f), 0.5f, 120},
        {"1 s at double speed", WaitSeconds(1.0f), 2, 30},
        {"real 1 s at half speed", WaitRealSeconds(1.0f), 0.5f, 60},
        {"real 1 s while stopped", WaitRealSeconds(1.0f), 0, 60},
        {"next frame", NextFrame(), 1, 1},
        {"next frame while stopped", NextFrame(), 0, 1},
    };
    // Whether the current frame's time counts towards a wait could depend on where in the frame
    // the routine starts, so each wait is tried from all five places, in a new world each time.
    enum class From { OutsideBeforeFirstFrame, OutsideLater, Start, Update, RoutinePhase };
    const std::pair<From, const char*> starts[] = {{From::OutsideBeforeFirstFrame, "outside, frame 0"},
                                                   {From::OutsideLater, "outside, after frame 7"},
                                                   {From::Start, "in Start"},
                                                   {From::Update, "in Update"},
                                                   {From::RoutinePhase, "in the routine phase"}};
    for (const Case& c : cases) {
        for (const auto& [from, fromName] : starts) {
            SCOPED_TRACE(std::string(c.name) + ", started " + fromName);
            World world;
            world.SetTimeScale(c.timeScale);
            auto* starter = world.CreateObject("Starter")->AddComponent<Starter>();
            // Frame 0 is a valid start, so UINT64_MAX marks a routine that never started.
            uint64_t startedAt = UINT64_MAX, resumedAt = 0;
            auto start = [&] { starter->StartRoutine(RecordResume(c.wait, &startedAt, &resumedAt)); };
            switch (from) {
            case From::OutsideBeforeFirstFrame:
                start();
                break;
            case From::OutsideLater:
                StepFrames(world, 7);
                start();
                break;
            case From::Start:
                StepFrames(world, 3);
                // onStart is set after AddComponent has returned, which works because Start runs
                // in a later step and not inside AddComponent.
                world.CreateObject("Late")->AddComponent<Starter>()->onStart = start;
                break;
            case From::Update:
                StepFrames(world, 4);
                // The cases at time scale 0 also take this path, so Update must keep running while
                // game time stands still.
                starter->onUpdate = start;
                break;
            case From::RoutinePhase:
                StepFrames(world, 5);
                starter->StartRoutine(CallAfterNextFrame(start));
                break;
            }
            // The extra ten frames cover the delay before the start itself and let a late resume
            // show up as a wrong count.
            StepFrames(world, static_cast<int>(c.frames) + 10);
            ASSERT_NE(startedAt, UINT64_MAX);
            // A routine that never resumes leaves resumedAt at 0. The unsigned difference is then
            // 0 or wraps to a huge number, and neither can equal frames, which is at least 1.
            EXPECT_EQ(resumedAt - startedAt, c.frames)
                << "started at " << startedAt << ", resumed at " << resumedAt;
        }
    }
}

TEST(RoutineTest, ChainedWaitsAddUpWithoutDrift) {
    World world;
    auto* host = world.CreateObject("Host")->AddComponent<Host>();
    uint64_t done = 0;
    // The lambda takes doneAt as a parameter instead of capturing it: captures live in the lambda
    // object, not in the coroutine frame, and would dangle if the lambda went first.
    auto chain = [](uint64_t* doneAt) -> Routine {
        for (int i = 0; i < 10; ++i) {
            co_await WaitSeconds(0.1f);
        }
        *doneAt = Frame();
    };
    host->StartRoutine(chain(&done));
    // Ten waits of six frames end in frame 60. Stepping 70 leaves room to see the result even if
    // every wait ran one frame over.
    StepFrames(world, 70);
    EXPECT_EQ(done, 60u);
}

TEST(RoutineTest, TimeScaleZeroStopsGameTimeButNotRealTime) {
    World world;
    auto* host = world.CreateObject("Host")->AddComponent<Host>();
    uint64_t gameStart = 0, gameResumed = 0, realStart = 0, realResumed = 0;
    host->StartRoutine(RecordResume(WaitSeconds(1.0f), &gameStart, &gameResumed));
    host->StartRoutine(RecordResume(WaitRealSeconds(1.0f), &realStart, &realResumed));
    // Both waits have already begun at scale 1, so this checks that a wait under way follows a
    // later change of scale.
    world.SetTimeScale(0);
    StepFrames(world, 200);
    EXPECT_EQ(realResumed, 60u);
    EXPECT_EQ(gameResumed, 0u);
    EXPECT_EQ(world.Time().DeltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(world.Time().UnscaledDeltaTime(), static_cast<float>(kStep));
    EXPECT_EQ(world.Time().GameTime(), 0.0);
    world.SetTimeScale(1);
    StepFrames(world, 60);
    // None of the game-time second passed during the 200 stopped frames, so all 60 of its frames
    // come after them: 200 + 60 = 260.
    EXPECT_EQ(gameResumed, 260u);
}

TEST(RoutineTest, DeactivatingAnObjectEndsItsRoutinesAndItsChildrens) {
    int ticks[4] = {}, destroyed[4] = {};
    World world;
    ObjectRef root = world.CreateObject("Root");
    ObjectRef child = world.CreateObject("Child", root.Get());
    ObjectRef grandchild = world.CreateObject("Grandchild", child.Get());
    ObjectRef other = world.CreateObject("Other");
    ObjectRef objects[4] = {root, child, grandchild, other};
    for (int i = 0; i < 4; ++i) {
        objects[i]->AddComponent<Host>()->StartRoutine(Ticker(&ticks[i], &destroyed[i]));
    }
    StepFrames(world, 3);
    // Only the root is switched off; the child and grandchild lose their routines through the
    // hierarchy.
    root->SetActive(false);
    // The frames (and their locals) are gone at once, inside SetActive.
    EXPECT_EQ(destroyed[0], 1);
    EXPECT_EQ(destroyed[1], 1);
    EXPECT_EQ(destroyed[2], 1);
    EXPECT_EQ(destroyed[3], 0);
    EXPECT_EQ(world.RoutineCount(), 1u);
    StepFrames(world, 3);
    // All four tickers ran for three frames before the change; only the one on the unrelated
    // object goes on, to 3 + 3 = 6.
    EXPECT_EQ(ticks[0], 3);
    EXPECT_EQ(ticks[2], 3);
    EXPECT_EQ(ticks[3], 6);

    // Going active again starts nothing by itself.
    root->SetActive(true);
    StepFrames(world, 3);
    EXPECT_EQ(ticks[0], 3);
    EXPECT_EQ(ticks[1], 3);
    EXPECT_EQ(world.RoutineCount(), 1u);
}

TEST(RoutineTest, StartingOnAnInactiveObjectDoesNothing) {
    World world;
    ObjectRef object = world.CreateObject("Sleeper");
    auto* host = object->AddComponent<Host>();
    object->SetActive(false);
    std::vector<std::string> log;
    // A refused start gives an empty handle, and not even the first step runs, so the log stays
    // empty.
    EXPECT_FALSE(host->StartRoutine(Steps(&log)));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(world.RoutineCount(), 0u);
    int destroyed = 0, ticks = 0;
    host->StartRoutine(Ticker(&ticks, &destroyed));
    EXPECT_EQ(destroyed, 0) << "a routine never started never ran its body";
}

// The statements after SetActive(false) up to the next wait still run; nothing after it.
TEST(RoutineTest, RoutineThatDeactivatesItsOwnObjectRunsOnToItsNextWait) {
    // The object comes in as a plain pointer and firstStep picks the moment: without the wait the
    // body runs inside StartRoutine, with it inside the scheduler.
    auto deactivateSelf = [](Object* self, bool firstStep, std::vector<std::string>* log) -> Routine {
        if (!firstStep) {
            co_await NextFrame();
        }
        log->push_back("before");
        self->SetActive(false);
        log->push_back("after SetActive");
        co_await WaitSeconds(0.1f);
        log->push_back("after the wait");
    };
    // In the first step the object goes inactive while StartRoutine has yet to return a handle;
    // after a wait this happens in the middle of the routine phase. In both cases the running
    // coroutine's frame must last until its next co_await.
    for (bool firstStep : {true, false}) {
        SCOPED_TRACE(firstStep ? "in the first step" : "after a wait");
        int siblingTicks = 0, siblingDestroyed = 0;
        World world;
        ObjectRef object = world.CreateObject("Self");
        auto* host = object->AddComponent<Host>();
        host->StartRoutine(Ticker(&siblingTicks, &siblingDestroyed));
        std::vector<std::string> log;
        host->StartRoutine(deactivateSelf(object.Get(), firstStep, &log));
        StepFrames(world, 2);
        EXPECT_EQ(log, (std::vector<std::string>{"before", "after SetActive"}));
        // The sibling is suspended at that moment, so unlike the running routine it can be freed
        // at once.
        EXPECT_EQ(siblingDestroyed, 1);
        EXPECT_EQ(world.RoutineCount(), 0u);
        object->SetActive(true);
        // Twenty frames are well past the 0.1 s wait, so a routine revived by the reactivation
        // would have added a third entry.
        StepFrames(world, 20);
        EXPECT_EQ(log.size(), 2u);
    }
}

TEST(RoutineTest, StopRoutineEndsOneRoutineAndIsHarmlessOnceEnded) {
    int ticksA = 0, destroyedA = 0, ticksB = 0, destroyedB = 0, ticksC = 0, destroyedC = 0;
    World world;
    auto* host = world.CreateObject("Host")->AddComponent<Host>();
    RoutineHandle a = host->StartRoutine(Ticker(&ticksA, &destroyedA));
    RoutineHandle b = host->StartRoutine(Ticker(&ticksB, &destroyedB));
    StepFrames(world, 2);
    host->StopRoutine(a);
    EXPECT_EQ(destroyedA, 1);
    // Stopping an ended routine or passing an empty handle must change nothing; ticksB below shows
    // that the neighbour keeps running.
    host->StopRoutine(a);
    host->StopRoutine({});
    StepFrames(world, 2);
    EXPECT_EQ(ticksA, 2);
    EXPECT_EQ(ticksB, 4);

    // A handle of a routine that finished on its own stops nothing else.
    std::vector<std::string> log;
    RoutineHandle finished = host->StartRoutine(Steps(&log));
    StepFrames(world, 31);
    ASSERT_EQ(log.size(), 2u);
    // This ticker starts after the finished routine has gone and may take over its place in the
    // scheduler. The stale handle must not match it, or ticksC would stay 0.
    host->StartRoutine(Ticker(&ticksC, &destroyedC));
    host->StopRoutine(finished);
    StepFrames(world, 1);
    EXPECT_EQ(ticksC, 1);
    EXPECT_EQ(destroyedB, 0);
    EXPECT_FALSE(a == b);

    host->StopAllRoutines();
    EXPECT_EQ(world.RoutineCount(), 0u);
    EXPECT_EQ(destroyedB, 1);
    EXPECT_EQ(destroyedC, 1);
}

TEST(RoutineTest, RoutineStoppingItselfEndsAtItsNextWait) {
    World world;
    auto* host = world.CreateObject("Host")->AddComponent<Host>();
    std::vector<std::string> log;
    RoutineHandle self;
    auto stopSelf = [](Component* owner, RoutineHandle* me, std::vector<std::string>* out) -> Routine {
        co_await NextFrame();
        // The wait before this line matters: in the first step StartRoutine has not returned yet,
        // so *me would still be empty and nothing would be stopped.
        owner->StopRoutine(*me);
        out->push_back("after stop");
        co_await NextFrame();
        out->push_back("never");
    };
    self = host->StartRoutine(stopSelf(host, &self, &log));
    StepFrames(world, 5);
    EXPECT_EQ(log, std::vector<std::string>{"after stop"});
    // The routine is gone at its second co_await, so "never" is not logged and nothing is left
    // waiting.
    EXPECT_EQ(world.RoutineCount(), 0u);
}

TEST(RoutineTest, InvokeCallsOnceAfterTheDelay) {
    World world;
    ObjectRef object = world.CreateObject("Host");
    auto* host = object->AddComponent<Host>();
    std::vector<uint64_t> calls;
    host->Invoke([&] { calls.push_back(Frame()); }, 0.5f);
    host->Invoke([&] { calls.push_back(Frame() + 1000); }, 0);
    RoutineHandle stopped = host->Invoke([&] { calls.push_back(9999); }, 0.2f);
    host->StopRoutine(stopped);
    StepFrames(world, 100);
    // A delay of 0 still waits for the next frame instead of calling inside Invoke, so it logs 1 +
    // 1000 = 1001. The half-second call logs frame 30, and the stopped one logs nothing.
    EXPECT_EQ(calls, (std::vector<uint64_t>{1001, 30}));

    // Deactivating the object cancels a pending call.
    host->Invoke([&] { calls.push_back(7777); }, 0.1f);
    // No frame passes between the two calls, so the pending call must be cancelled inside
    // SetActive itself, not by a later check of the active state.
    object->SetActive(false);
    object->SetActive(true);
    StepFrames(world, 30);
    EXPECT_EQ(calls.size(), 2u);
}

// --- Changes made by a routine while the scheduler runs ----------------------------------

TEST(RoutineTest, RoutineThatDeactivatesOtherObjectsEndsTheirRoutines) {
    int ticksBefore = 0, destroyedBefore = 0, ticksAfter = 0, destroyedAfter = 0;
    World world;
    ObjectRef before = world.CreateObject("Before");
    ObjectRef actor = world.CreateObject("Actor");
    ObjectRef after = world.CreateObject("After");
    before->AddComponent<Host>()->StartRoutine(Ticker(&ticksBefore, &destroyedBefore));
    auto* actorHost = actor->AddComponent<Host>();
    after->AddComponent<Host>();
    actorHost->StartRoutine(CallAfterNextFrame([&] {
        before->SetActive(false);
        after->SetActive(false);
        // Last, the actor ends the very routine that is running this function. The function lives
        // in that routine's frame, so the frame must not be freed before the call returns.
        actor->SetActive(false);
    }));
    // Started after the actor's routine, so its turn in the phase would come later; it must be
    // skipped although the phase has already begun, which leaves ticksAfter at 0.
    after->GetComponent<Host>()->StartRoutine(Ticker(&ticksAfter, &destroyedAfter));
    StepFrames(world, 5);
    EXPECT_EQ(ticksBefore, 1); // resumed earlier in the same phase
    EXPECT_EQ(ticksAfter, 0);
    EXPECT_EQ(destroyedBefore, 1);
    EXPECT_EQ(destroyedAfter, 1);
    EXPECT_EQ(world.RoutineCount(), 0u);
}

TEST(RoutineTest, RoutineThatDestroysAnotherObjectEndsItsRoutinesAtTheEndOfTheFrame) {
    int ticks = 0, destroyed = 0;
    World world;
    ObjectRef victim = world.CreateObject("Victim");
    ObjectRef actor = world.CreateObject("Actor");
    auto* actorHost = actor->AddComponent<Host>();
    actorHost->StartRoutine(CallAfterNextFrame([&] { world.Destroy(victim); }));
    // Started after the actor's routine, so its only tick comes after the call to Destroy in the
    // same frame. Unlike deactivation, destruction waits for the end of the frame.
    victim->AddComponent<Host>()->StartRoutine(Ticker(&ticks, &destroyed));
    StepFrames(world, 1);
    EXPECT_EQ(ticks, 1) << "still alive for the rest of the frame";
    EXPECT_EQ(destroyed, 1);
    // The reference tests false once the object is gone.
    EXPECT_FALSE(victim);
    StepFrames(world, 3);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(world.RoutineCount(), 0u);
}

TEST(RoutineTest, RoutinesStartedWhileTheSchedulerRunsAreKept) {
    std::vector<int> ticks(200), destroyed(200);
    World world;
    auto* host = world.CreateObject("Host")->AddComponent<Host>();
    // With 200 starts from inside the routine phase, storage that grows on insertion would have to
    // move while the scheduler is going through it.
    host->StartRoutine(CallAfterNextFrame([&] {
        for (size_t i = 0; i < ticks.size(); ++i) {
            host->StartRoutine(Ticker(&ticks[i], &destroyed[i]));
        }
    }));
    StepFrames(world, 4);
    EXPECT_EQ(world.RoutineCount(), 200u);
    // The tickers start in frame 1, take their first step there up to the co_await, and then tick
    // in frames 2, 3 and 4.
    EXPECT_EQ(ticks.front(), 3);
    EXPECT_EQ(ticks.back(), 3);
}

// A routine's local whose destructor starts routines elsewhere (a cleanup that fades
// something out) runs while its owner's routines are being ended.
TEST(RoutineTest, RoutineEndingThatStartsRoutinesIsSafe) {
    struct StartOnExit {
        Component* other;
        std::vector<int>* ticks;
        std::vector<int>* destroyed;
        // Each exit starts a full set of tickers on the other object, so the scheduler is entered
        // again while it is still removing routines.
        ~StartOnExit() {
            for (size_t i = 0; i < ticks->size(); ++i) {
                other->StartRoutine(Ticker(&(*ticks)[i], &(*destroyed)[i]));
            }
        }
    };
    auto withCleanup = [](Component* other, std::vector<int>* ticks, std::vector<int>* destroyed) -> Routine {
        StartOnExit cleanup{other, ticks, destroyed};
        for (;;) {
            co_await NextFrame();
        }
    };
    std::vector<int> ticks(64), destroyed(64);
    World world;
    ObjectRef object = world.CreateObject("Owner");
    auto* owner = object->AddComponent<Host>();
    auto* other = world.CreateObject("Other")->AddComponent<Host>();
    for (int i = 0; i < 4; ++i) {
        owner->StartRoutine(withCleanup(other, &ticks, &destroyed));
        // Alternating with plain routines leaves more of the owner's routines to be ended after
        // each burst of new starts.
        owner->StartRoutine(Forever());
    }
    object->SetActive(false);
    // The owner's eight routines are gone, and each of the four cleanups has started 64 tickers on
    // the other object.
    EXPECT_EQ(world.RoutineCount(), 4u * 64u);
    StepFrames(world, 2);
    // The four cleanups share the same counters, so four tickers raise ticks[0] in each of the two
    // frames, giving 8.
    EXPECT_EQ(ticks[0], 4 * 2);
}

} // namespace
