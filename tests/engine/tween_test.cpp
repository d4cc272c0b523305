// Tweens: eases, durations, completion, and their life with the target.
#include "engine/tween.h"
#include "engine/world.h"
#include "tests/engine/engine_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace engine;
using enginetest::kStep;
using enginetest::StepFrames;

// Steps worlds frame by frame and checks where tweens stand and when they end. A tween started on
// a handle advances with each Step on the game or the real clock, writes its target's transform,
// and on its last frame sets the exact end value and calls its completion. A zero duration does
// all of this inside the starting call. The expected frames follow from the step length, where 60
// steps make one second, and the callbacks write to locals of the test, so they must not run after
// it.
uint64_t Frame(const World& world) {
    return world.Time().FrameCount();
}

TEST(TweenTest, EasesStartAtZeroEndAtOneAndKeepTheirShape) {
    const Ease all[] = {Ease::Smooth, Ease::OutBack, Ease::InOutBack, Ease::Linear};
    for (Ease e : all) {
        SCOPED_TRACE(static_cast<int>(e));
        EXPECT_EQ(EaseValue(e, 0), 0.0f);
        EXPECT_EQ(EaseValue(e, 1), 1.0f);
        EXPECT_EQ(EaseValue(e, -0.5f), 0.0f) << "t is kept in [0, 1]";
        EXPECT_EQ(EaseValue(e, 1.5f), 1.0f);
    }
    float outBackMax = 0, inOutBackMin = 0, inOutBackMax = 0;
    float previousSmooth = 0;
    // The ends are left out because they are checked above. The extremes start at 0, so they only
    // move if the curve leaves the range on that side.
    for (int i = 1; i < 100; ++i) {
        float t = i / 100.0f;
        outBackMax = std::max(outBackMax, EaseValue(Ease::OutBack, t));
        inOutBackMin = std::min(inOutBackMin, EaseValue(Ease::InOutBack, t));
        inOutBackMax = std::max(inOutBackMax, EaseValue(Ease::InOutBack, t));
        float smooth = EaseValue(Ease::Smooth, t);
        EXPECT_GT(smooth, previousSmooth) << "the default ease only goes forward";
        previousSmooth = smooth;
        EXPECT_FLOAT_EQ(EaseValue(Ease::Linear, t), t);
    }
    EXPECT_GT(outBackMax, 1.05f) << "out-back overshoots";
    EXPECT_LT(inOutBackMin, -0.05f) << "in-out-back pulls back first";
    EXPECT_GT(inOutBackMax, 1.05f) << "and overshoots at the end";
    // The pull back and the overshoot mirror each other, so the curve passes through the middle at
    // half time.
    EXPECT_NEAR(EaseValue(Ease::InOutBack, 0.5f), 0.5f, 1e-6f);
    EXPECT_GT(EaseValue(Ease::Smooth, 0.5f), 0.5f) << "the default eases out";
}

// A tween of d seconds completes on the first frame whose time reaches d.
TEST(TweenTest, CompletesOnTheFrameItsDurationIsReached) {
    // The frame is the number of Steps after which the completion must have run, counted from a
    // new World.
    struct Case {
        float duration;
        float timeScale;
        Clock clock;
        uint64_t frame;
    };
    // On the game clock, half speed doubles the wait: 1 s takes 120 frames. The real clock ignores
    // the scale, so 0.5 s ends on frame 30 even in a stopped world. Durations such as 0.1 and 0.3
    // have no exact float form, and a sum of steps that falls a hair short must not cost another
    // frame.
    const Case cases[] = {
        {1.0f, 1, Clock::Game, 60}, {0.5f, 1, Clock::Game, 30},    {2.5f, 1, Clock::Game, 150},
        {0.1f, 1, Clock::Game, 6},  {0.3f, 1, Clock::Game, 18},    {1.0f, 0.5f, Clock::Game, 120},
        {0.5f, 0, Clock::Real, 30}, {1.0f, 0.5f, Clock::Real, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.duration) + " s, scale " + std::to_string(c.timeScale) +
                     (c.clock == Clock::Real ? ", real clock" : ", game clock"));
        World world;
        world.SetTimeScale(c.timeScale);
        ObjectRef object = world.CreateObject("Mover");
        uint64_t doneAt = 0;
        TweenHandle h = world.Tweens().Move(object, {3, 0, 0}, c.duration, Ease::Linear, c.clock,
                                            [&] { doneAt = Frame(world); });
        // Stops one frame early to show the tween still running and short of its target.
        StepFrames(world, static_cast<int>(c.frame) - 1);
        EXPECT_TRUE(world.Tweens().IsRunning(h));
        EXPECT_LT(object->GetTransform().Position().x, 3.0f);
        // Goes a few frames past the end. The callback has noted the exact frame, and the extra
        // ones would show an overshoot or a second completion.
        StepFrames(world, 5);
        EXPECT_EQ(doneAt, c.frame);
        EXPECT_FALSE(world.Tweens().IsRunning(h));
        EXPECT_EQ(object->GetTransform().Position().x, 3.0f);
    }
}

TEST(TweenTest, MoveAndScaleFollowTheEase) {
    World world;
    ObjectRef mover = world.CreateObject("Mover");
    mover->GetTransform().SetPosition({-1, 1, 0});
    ObjectRef grower = world.CreateObject("Grower");
    (void)world.Tweens().Move(mover, {1, 3, 0}, 1.0f, Ease::Linear);
    (void)world.Tweens().Scale(grower, {3, 5, 1}, 1.0f, Ease::Smooth);
    EXPECT_EQ(world.Tweens().RunningCount(), 2u);
    // Half of the second has passed: the linear move is midway at (0, 2), and each scale axis has
    // covered the eased share of its way from 1, which is 2 for x and 4 for y.
    StepFrames(world, 30);
    Vec3 p = mover->GetTransform().Position();
    EXPECT_NEAR(p.x, 0.0f, 1e-4f);
    EXPECT_NEAR(p.y, 2.0f, 1e-4f);
    Vec3 s = grower->GetTransform().LocalScale();
    EXPECT_NEAR(s.x, 1 + 2 * EaseValue(Ease::Smooth, 0.5f), 1e-4f);
    EXPECT_NEAR(s.y, 1 + 4 * EaseValue(Ease::Smooth, 0.5f), 1e-4f);
    StepFrames(world, 30);
    EXPECT_EQ(mover->GetTransform().Position(), (Vec3{1, 3, 0}));
    EXPECT_EQ(grower->GetTransform().LocalScale(), (Vec3{3, 5, 1}));
    EXPECT_EQ(world.Tweens().RunningCount(), 0u);
}

// The end value is the target itself, not from + (to - from) * 1 rounded.
TEST(TweenTest, EndsExactlyOnTheTarget) {
    for (Ease e : {Ease::Smooth, Ease::OutBack, Ease::InOutBack, Ease::Linear}) {
        SCOPED_TRACE(static_cast<int>(e));
        World world;
        ObjectRef object = world.CreateObject("Mover");
        object->GetTransform().SetPosition({-5, -5, 0});
        object->GetTransform().SetLocalScale({-5, -5, 1});
        // The way from -5 to -0.9 is 4.1, and a float holds 4.1 more coarsely than 0.9. Adding it
        // back to -5 can therefore miss the low bits of the target.
        const Vec3 target{-1.9f, -0.9f, 0};
        (void)world.Tweens().Move(object, target, 0.5f, e);
        (void)world.Tweens().Scale(object, target, 0.5f, e);
        StepFrames(world, 35);
        EXPECT_EQ(object->GetTransform().Position(), target);
        EXPECT_EQ(object->GetTransform().LocalScale(), target);
    }
}

TEST(TweenTest, ZeroSecondTweenSetsTheEndAndCompletesInsideTheCall) {
    World world;
    world.SetTimeScale(0); // even with the world stopped
    ObjectRef object = world.CreateObject("Jumper");
    object->GetTransform().SetPosition({-5, 0, 0});
    std::vector<std::string> order;
    // The completion runs before Move returns, so h has no value yet while the callback is
    // running; a callback must not count on its own handle.
    TweenHandle h = world.Tweens().Move(object, {-0.9f, 4, 0}, 0, Ease::OutBack, Clock::Game,
                                        [&] { order.push_back("completed"); });
    order.push_back("after the call");
    EXPECT_EQ(object->GetTransform().Position(), (Vec3{-0.9f, 4, 0}));
    EXPECT_EQ(order, (std::vector<std::string>{"completed", "after the call"}));
    EXPECT_FALSE(world.Tweens().IsRunning(h));
    EXPECT_EQ(world.Tweens().RunningCount(), 0u);
    StepFrames(world, 3);
    EXPECT_EQ(order.size(), 2u) << "completes once";
    EXPECT_EQ(object->GetTransform().Position(), (Vec3{-0.9f, 4, 0}));
}

// A popup closed with a 0-second tween and opened again later in the same frame
// stays open: the close's completion (which hides it) has run before the open.
TEST(TweenTest, ZeroSecondCloseThenOpenInTheSameFrameEndsOpen) {
    World world;
    ObjectRef panel = world.CreateObject("Settings");
    panel->GetTransform().SetLocalScale({1, 1, 1});
    world.Tweens().Scale(panel, {0, 0, 0}, 0, Ease::Linear, Clock::Real, [&] { panel->SetActive(false); });
    panel->SetActive(true);
    world.Tweens().Scale(panel, {1, 1, 1}, 0.2f, Ease::Linear, Clock::Real);
    // The opening takes 12 frames at 0.2 s, so 20 leave time for it to end and for a late hide to
    // show.
    StepFrames(world, 20);
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(panel->GetTransform().LocalScale(), (Vec3{1, 1, 1}));
}

TEST(TweenTest, DiesQuietlyWithItsTarget) {
    World world;
    ObjectRef object = world.CreateObject("Doomed");
    int completed = 0;
    TweenHandle h =
        world.Tweens().Move(object, {5, 0, 0}, 0.5f, Ease::Linear, Clock::Game, [&] { ++completed; });
    StepFrames(world, 10);
    world.Destroy(object);
    world.Step(kStep);
    EXPECT_FALSE(world.Tweens().IsRunning(h));
    // The tween would have ended on frame 30; these frames run well past that, so a completion
    // that outlived the target would be counted.
    StepFrames(world, 40);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(world.Tweens().RunningCount(), 0u);
    // The handle became empty with the destroyed object, and Move answers such a target with a
    // handle that tests false.
    EXPECT_FALSE(world.Tweens().Move(object, {1, 1, 1}, 1)) << "no tween of an empty handle";
}

TEST(TweenTest, RealClockTweenRunsWhileTheWorldIsStopped) {
    World world;
    ObjectRef panel = world.CreateObject("Panel");
    ObjectRef boss = world.CreateObject("Boss");
    panel->GetTransform().SetLocalScale({0, 0, 1});
    world.SetTimeScale(0);
    bool opened = false;
    (void)world.Tweens().Scale(panel, {1, 1, 1}, 0.3f, Ease::OutBack, Clock::Real, [&] { opened = true; });
    // No clock is given, and the default is the game clock, so this move waits at its start while
    // the panel's tween runs beside it.
    TweenHandle move = world.Tweens().Move(boss, {4, 0, 0}, 0.3f);
    StepFrames(world, 18);
    EXPECT_TRUE(opened);
    EXPECT_EQ(panel->GetTransform().LocalScale(), (Vec3{1, 1, 1}));
    StepFrames(world, 100);
    EXPECT_EQ(boss->GetTransform().Position().x, 0.0f);
    // A stopped world holds the tween back without ending it.
    EXPECT_TRUE(world.Tweens().IsRunning(move));
}

TEST(TweenTest, KillStopsWithoutCompletion) {
    World world;
    ObjectRef object = world.CreateObject("Mover");
    int completed = 0;
    TweenHandle h =
        world.Tweens().Move(object, {5, 0, 0}, 1, Ease::Linear, Clock::Game, [&] { ++completed; });
    StepFrames(world, 30);
    world.Tweens().Kill(h);
    // The object stays where the kill caught it, halfway along, and is not sent to the end or back
    // to the start.
    float x = object->GetTransform().Position().x;
    StepFrames(world, 60);
    EXPECT_EQ(object->GetTransform().Position().x, x);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(world.Tweens().IsRunning(h));
}

// A completion that starts the next step of a chain; the chain keeps its total length.
TEST(TweenTest, CompletionMayStartMoreTweens) {
    World world;
    ObjectRef object = world.CreateObject("Walker");
    std::vector<ObjectRef> crowd;
    for (int i = 0; i < 64; ++i) {
        crowd.push_back(world.CreateObject("Crowd"));
    }
    uint64_t chainDone = 0;
    // The callbacks hold leg by reference, so it has to live until the last one has run. They copy
    // n, because that parameter is gone by the time a completion is called.
    std::function<void(int)> leg = [&](int n) {
        if (n == 4) {
            chainDone = Frame(world);
            return;
        }
        (void)world.Tweens().Move(object, {static_cast<float>(n + 1), 0, 0}, 0.25f, Ease::Linear, Clock::Game,
                                  [&, n] { leg(n + 1); });
        // This runs inside the first leg's completion, while the tween list is being worked
        // through. Adding 64 entries there checks that neither the running callback nor the
        // remaining tweens depend on the list staying in place.
        if (n == 1) {
            for (ObjectRef& o : crowd) { // enough to move the tween list
                (void)world.Tweens().Scale(o, {2, 2, 2}, 0.1f);
            }
        }
    };
    leg(0);
    StepFrames(world, 70);
    // Four legs of 0.25 s take 15 frames each. The sum is exactly 60 only if each leg starts in
    // the frame that ends the one before; one lost frame per change would make it 63.
    EXPECT_EQ(chainDone, 60u);
    EXPECT_EQ(object->GetTransform().Position(), (Vec3{4, 0, 0}));
    EXPECT_EQ(crowd.back()->GetTransform().LocalScale(), (Vec3{2, 2, 2}));
}

TEST(TweenTest, MoveOfAChildReachesTheWorldTarget) {
    World world;
    ObjectRef parent = world.CreateObject("Parent");
    parent->GetTransform().SetPosition({10, 0, 0});
    parent->GetTransform().SetLocalScale({2, 2, 1});
    ObjectRef child = world.CreateObject("Child", parent.Get());
    (void)world.Tweens().Move(child, {4, 4, 0}, 0.5f);
    StepFrames(world, 30);
    Vec3 p = child->GetTransform().Position();
    // Under a parent at (10, 0) with scale 2, the child has to reach local (-3, 2). That
    // conversion rounds, so the check allows a small tolerance.
    EXPECT_NEAR(p.x, 4, 1e-5f);
    EXPECT_NEAR(p.y, 4, 1e-5f);
}

} // namespace
