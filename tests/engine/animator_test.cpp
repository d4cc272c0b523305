// Animators: triggers, clip events at authored moments in game time, and the
// handlers they call on the animator's own object.
#include "engine/animator.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "tests/engine/engine_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace engine;
using enginetest::kStep;
using enginetest::StepFrames;

// A component with named handlers that write "<name>@<frame>" when called.
class SkillProbe : public Component {
public:
    BOSSFALL_COMPONENT(SkillProbe)
    explicit SkillProbe(std::vector<std::string>* calledLog) : log(calledLog) {
        // Each handler copies the pointer in name, which stays valid after the loop because it
        // points to a string literal.
        for (const char* name : {"Start0", "delay_Skill_0", "AtEnd", "AfterEnd"}) {
            RegisterHandler(name, [this, name](int) { Write(name); });
        }
    }
    void Write(const std::string& what) {
        log->push_back(what + "@" + std::to_string(GetWorld().Time().FrameCount()));
    }
    std::vector<std::string>* log;
};

// One object with an Animator and a probe that logs into called. The constructor takes one step,
// so tests set their triggers on components that have already started.
class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        boss = world.CreateObject("Boss");
        animator = boss->AddComponent<Animator>();
        // The events cover both ends of the clip: one at time 0, one exactly at its length of 1 s,
        // and one at 1.5 s that lies past the end and must not fire.
        animator->clips.push_back(
            {"skill0",
             1.0f,
             {{0.0f, "Start0"}, {0.5f, "delay_Skill_0"}, {1.0f, "AtEnd"}, {1.5f, "AfterEnd"}}});
        animator->clips.push_back({"skill1", 0.4f, {{0.2f, "delay_Skill_0"}}});
        probe = boss->AddComponent<SkillProbe>(&called);
        world.Step(kStep); // starts run
    }

    uint64_t Frame() const { return world.Time().FrameCount(); }
    // Builds the same "<name>@<frame>" text as SkillProbe::Write, so the expected lists can be
    // compared with the log directly.
    std::string At(const char* handler, uint64_t frame) const {
        return std::string(handler) + "@" + std::to_string(frame);
    }

    World world;
    ObjectRef boss;
    Animator* animator = nullptr;
    SkillProbe* probe = nullptr;
    std::vector<std::string> called;
};

// An event at t fires on the frame at which a wait of t game seconds begun
// with the trigger resumes: the time scale stretches both alike.
TEST_F(AnimatorTest, EventsFireOnceAtTheirAuthoredGameTimes) {
    // At 60 steps a second, 0.5 game seconds take 30 frames at scale 1, 60 at scale 0.5 and 15 at
    // scale 2.
    const struct {
        float timeScale;
        uint64_t eventFrames; // frames after the trigger until the 0.5 s event
    } cases[] = {{1.0f, 30}, {0.5f, 60}, {2.0f, 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timeScale);
        called.clear();
        world.SetTimeScale(c.timeScale);
        uint64_t waitResumed = 0;
        auto* host = world.CreateObject("Host")->AddComponent<enginetest::Host>();
        // The world and the result pointer are parameters, not captures: a coroutine keeps its
        // parameters in its own frame, while captures would die with the temporary lambda before
        // the wait resumes.
        host->StartRoutine([](World& w, uint64_t* resumed) -> Routine {
            co_await WaitSeconds(0.5f);
            *resumed = w.Time().FrameCount();
        }(world, &waitResumed));
        // Set on the same frame as the routine starts, with no step between, so that the wait and
        // the clip count from the same t.
        animator->SetTrigger("skill0");
        const uint64_t t = Frame();
        EXPECT_EQ(animator->PlayingTrigger(), "skill0");

        // Three times the event's frames is 1.5 game seconds, enough for AfterEnd to show up if
        // the clip ran past its length.
        StepFrames(world, static_cast<int>(c.eventFrames * 3));
        EXPECT_EQ(waitResumed, t + c.eventFrames);
        // Even the event at time 0 comes with the next step, at t + 1, not from within SetTrigger.
        EXPECT_EQ(called,
                  (std::vector<std::string>{At("Start0", t + 1), At("delay_Skill_0", t + c.eventFrames),
                                            At("AtEnd", t + 2 * c.eventFrames)}))
            << "each event once; the one at the clip's length too, none after it";
        EXPECT_EQ(animator->PlayingTrigger(), "") << "the clip ended at its length";
        EXPECT_EQ(animator->StateTime(), 0.0f);
        world.Destroy(host->ObjectHandle());
    }
}

TEST_F(AnimatorTest, TimeScaleZeroHoldsTheClip) {
    world.SetTimeScale(0);
    animator->SetTrigger("skill0");
    const uint64_t t = Frame();
    StepFrames(world, 200);
    EXPECT_EQ(called, (std::vector<std::string>{At("Start0", t + 1)})) << "only the event at time 0";
    EXPECT_EQ(animator->PlayingTrigger(), "skill0");
    EXPECT_EQ(animator->StateTime(), 0.0f);

    world.SetTimeScale(1);
    const uint64_t resumed = Frame();
    // No clip time passed during the 200 frames at scale 0, so the 0.5 s event is still a full 30
    // frames away.
    StepFrames(world, 30);
    EXPECT_EQ(called.back(), At("delay_Skill_0", resumed + 30));
}

TEST_F(AnimatorTest, HandlersOfEveryComponentOfTheOwnObjectAreCalled) {
    std::vector<std::string> secondLog, childLog;
    boss->AddComponent<enginetest::Host>(); // has no such handler
    boss->AddComponent<SkillProbe>(&secondLog);
    ObjectRef child = world.CreateObject("Hand", boss.Get());
    child->AddComponent<SkillProbe>(&childLog);
    // The way a boss's skill animation starts its skill routine.
    int shots = 0;
    auto* controller = boss->AddComponent<enginetest::Host>();
    // The handler captures controller and shots by reference, so both locals must live through the
    // steps below.
    controller->RegisterHandler("delay_Skill_0", [&](int) {
        controller->StartRoutine([](int* fired) -> Routine {
            co_await WaitSeconds(0.1f);
            ++*fired;
        }(&shots));
    });
    // Lets the components added above start before the trigger is set.
    world.Step(kStep);

    animator->SetTrigger("skill1");
    const uint64_t t = Frame();
    // 40 frames cover the event at 0.2 s (frame 12), the routine's further 0.1 s (6 frames) and
    // the clip's end at 0.4 s (frame 24).
    StepFrames(world, 40);
    EXPECT_EQ(called, (std::vector<std::string>{At("delay_Skill_0", t + 12)}));
    EXPECT_EQ(secondLog, called) << "a second component with the handler";
    EXPECT_TRUE(childLog.empty()) << "children are not the animator's object";
    EXPECT_EQ(shots, 1) << "the started routine ran on";
}

TEST_F(AnimatorTest, TriggersAreRememberedAndAKnownOneRestartsItsClip) {
    EXPECT_EQ(animator->LastTrigger(), "");
    animator->SetTrigger("skill0");
    // Stops short of frame 30, so the first play is cut off before its delay_Skill_0 is due.
    StepFrames(world, 20);
    animator->SetTrigger("hide"); // no clip: the playing one goes on
    EXPECT_EQ(animator->LastTrigger(), "hide");
    EXPECT_EQ(animator->TriggerCount("hide"), 1);
    EXPECT_EQ(animator->PlayingTrigger(), "skill0");

    animator->SetTrigger("skill0"); // again, 20 frames in: from time 0
    const uint64_t t = Frame();
    StepFrames(world, 100);
    EXPECT_EQ(animator->TriggerCount("skill0"), 2);
    EXPECT_EQ(animator->TriggerCount("skill3"), 0);
    EXPECT_EQ(animator->LastTrigger(), "skill0");
    // Keeps only the delay_Skill_0 entries, as Start0 is logged by both plays; rfind with position
    // 0 is a test for a prefix.
    std::vector<std::string> skills;
    for (const std::string& c : called) {
        if (c.rfind("delay_Skill_0", 0) == 0) {
            skills.push_back(c);
        }
    }
    EXPECT_EQ(skills, (std::vector<std::string>{At("delay_Skill_0", t + 30)}))
        << "the first play's event never came; the second play's came once";

    called.clear();
    animator->SetTrigger("skill0");
    StepFrames(world, 10);
    animator->SetTrigger("skill1"); // another clip replaces the playing one
    // Long enough for skill0's events at 0.5 s and 1 s to be logged, had it gone on beside skill1.
    StepFrames(world, 100);
    EXPECT_EQ(called.size(), 2u) << "Start0 of skill0, then only skill1's event";
}

TEST_F(AnimatorTest, DeactivationEndsTheClipAndAnInactiveAnimatorStartsNone) {
    animator->SetTrigger("skill0");
    StepFrames(world, 10);
    boss->SetActive(false);
    EXPECT_EQ(animator->PlayingTrigger(), "");
    boss->SetActive(true);
    // Activating the object again does not resume the clip: 100 frames would otherwise have
    // brought the remaining events.
    StepFrames(world, 100);
    EXPECT_EQ(called.size(), 1u) << "only Start0, before the deactivation";

    boss->SetActive(false);
    animator->SetTrigger("skill0");
    EXPECT_EQ(animator->TriggerCount("skill0"), 2) << "counted";
    boss->SetActive(true);
    StepFrames(world, 100);
    EXPECT_EQ(called.size(), 1u) << "but not played";
}

TEST_F(AnimatorTest, AHandlerThatDeactivatesItsObjectEndsThePlay) {
    std::vector<std::string> secondLog;
    // Handlers are called in the order the components were added: the fixture's probe logs first,
    // then this one deactivates the object, and the probe added after it hears nothing more.
    auto* killer = boss->AddComponent<enginetest::Host>();
    killer->RegisterHandler("delay_Skill_0", [&](int) { boss->SetActive(false); });
    boss->AddComponent<SkillProbe>(&secondLog); // after the killer: never reached
    // A second event at the same 0.5 s. It must be dropped too, or called would hold a third
    // entry.
    animator->clips[0].events.push_back({0.5f, "AtEnd"});
    world.Step(kStep);

    animator->SetTrigger("skill0");
    StepFrames(world, 80);
    EXPECT_FALSE(boss->ActiveSelf());
    EXPECT_EQ(animator->PlayingTrigger(), "");
    ASSERT_EQ(called.size(), 2u) << "Start0 and the first component's delay_Skill_0";
    EXPECT_EQ(secondLog.size(), 1u) << "Start0 only";
}

// Alpha keys: linear between keys, held outside them; the image follows the
// clip's game time from the trigger to the clip's end, and a clip without keys
// leaves it alone.
TEST(AnimatorAlphaKeys, TheImageFollowsTheKeysOverTheClip) {
    const std::vector<AnimationKey> keys{{0, 1}, {0.5f, 0.25f}, {1, 0}};
    // Halfway between two keys gives their mean: at 0.25 s (1 + 0.25) / 2 = 0.625, at 0.75 s (0.25
    // + 0) / 2 = 0.125.
    const struct {
        float time, value;
    } values[] = {{-1, 1}, {0, 1}, {0.25f, 0.625f}, {0.5f, 0.25f}, {0.75f, 0.125f}, {1, 0}, {2, 0}};
    for (const auto& v : values) {
        EXPECT_FLOAT_EQ(KeyValueAt(keys, v.time), v.value) << v.time;
    }
    // With no keys at all the value is 0.
    EXPECT_FLOAT_EQ(KeyValueAt({}, 0.5f), 0);

    World world;
    ObjectRef fade = world.CreateObject("fade");
    auto* image = fade->AddComponent<Image>();
    auto* animator = fade->AddComponent<Animator>();
    animator->clips.push_back({"hide", 1.0f, {}, keys});
    animator->clips.push_back({"still", 1.0f, {}});
    world.Step(kStep);
    // Differs from the first key's 1, so the check after SetTrigger can tell that the animator
    // wrote the alpha without waiting for a step.
    image->color.a = 0.5f;
    animator->SetTrigger("hide");
    EXPECT_FLOAT_EQ(image->color.a, 1) << "the value at time 0 at once";
    StepFrames(world, 15); // a quarter of a second
    // The alpha falls by 0.75 in 30 frames, or 0.025 a frame, so the tolerance allows for one
    // frame either way.
    EXPECT_NEAR(image->color.a, 0.625f, 0.03f);
    world.SetTimeScale(0);
    StepFrames(world, 30);
    EXPECT_NEAR(image->color.a, 0.625f, 0.03f) << "game time: stands still at scale 0";
    world.SetTimeScale(1);
    // With the 15 frames played before the pause this makes 75, past the clip's end at 60.
    StepFrames(world, 60);
    EXPECT_FLOAT_EQ(image->color.a, 0) << "the last key when the clip ends";
    EXPECT_FALSE(animator->IsPlaying());
    animator->SetTrigger("still");
    StepFrames(world, 70);
    EXPECT_FLOAT_EQ(image->color.a, 0) << "a clip without keys leaves the alpha";
}

} // namespace
