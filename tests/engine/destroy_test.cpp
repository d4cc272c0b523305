// Deferred destruction and the handles that outlive their objects.
#include "engine/world.h"
#include "tests/engine/engine_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace engine;
using enginetest::AddProbe;
using enginetest::CountFrames;
using enginetest::EventLog;
using enginetest::Host;
using enginetest::kStep;
using enginetest::Probe;
using enginetest::StepFrames;

TEST(DestroyTest, DestroyTakesPlaceAtTheEndOfTheFrame) {
    EventLog log; // outlives the world: OnDestroy writes into it
    World world;
    ObjectRef object = world.CreateObject("Doomed");
    ComponentRef<Probe> probe = AddProbe(*object, log);
    // Taken while the object still exists, so the count must end up exactly one lower.
    size_t before = world.ObjectCount();
    world.Step(kStep);

    world.Destroy(object);
    world.Destroy(object); // twice is the same as once
    EXPECT_TRUE(object);
    EXPECT_TRUE(object->IsDestroyPending());
    EXPECT_EQ(world.Find("Doomed"), object.Get()) << "still found until the end of the frame";
    EXPECT_TRUE(probe);
    EXPECT_FALSE(log.Has("Doomed:OnDestroy"));

    world.Step(kStep);
    // One update from the step before Destroy and one from the step that carries it out.
    EXPECT_EQ(log.Count("Doomed:Update"), 2) << "updates during its last frame";
    EXPECT_EQ(log.Count("Doomed:OnDestroy"), 1);
    EXPECT_LT(log.IndexOf("Doomed:OnDisable"), log.IndexOf("Doomed:OnDestroy"));
    EXPECT_FALSE(object);
    EXPECT_EQ(object.Get(), nullptr);
    EXPECT_FALSE(probe);
    EXPECT_EQ(probe.Get(), nullptr);
    EXPECT_EQ(world.Find("Doomed"), nullptr);
    EXPECT_EQ(world.ObjectCount(), before - 1);
    world.Destroy(object); // destroying an empty handle does nothing
    world.Step(kStep);
}

TEST(DestroyTest, HandleNeverMatchesALaterObjectInTheSameSlot) {
    World world;
    ObjectRef first = world.CreateObject("First");
    ComponentRef<Host> firstHost = first->AddComponent<Host>();
    uint32_t index = first.Index();
    world.Destroy(first);
    world.Step(kStep);

    ObjectRef second = world.CreateObject("Second");
    ComponentRef<Host> secondHost = second->AddComponent<Host>();
    // The checks below prove something only if the slot really is shared. Index alone would then
    // match both objects, so it is the serial that tells the old handle from the new one.
    ASSERT_EQ(second.Index(), index) << "the slot is reused";
    EXPECT_FALSE(first);
    EXPECT_FALSE(firstHost);
    EXPECT_FALSE(first == second);
    EXPECT_TRUE(second);
    EXPECT_TRUE(secondHost);
    // The old pair of index and serial must find nothing, although the slot is in use again.
    EXPECT_EQ(world.Resolve(index, first.Serial()), nullptr);
}

TEST(DestroyTest, HandlesOfAnotherWorldReadEmpty) {
    World first;
    ObjectRef mine = first.CreateObject("Mine");
    {
        World second;
        // A handle is looked up in the current world, not in the one that made it. Once the inner
        // world is gone the outer one is current again, and the same handle works.
        EXPECT_FALSE(mine) << "the current world is the second one";
        ObjectRef theirs = second.CreateObject("Theirs");
        EXPECT_TRUE(theirs);
    }
    EXPECT_TRUE(mine);
}

TEST(DestroyTest, DestroyingAParentDestroysItsChildrenAndEndsTheirRoutines) {
    EventLog log; // outlives the world: OnDestroy writes into it
    World world;
    ObjectRef parent = world.CreateObject("Parent");
    ObjectRef child = world.CreateObject("Child", parent.Get());
    ObjectRef grandchild = world.CreateObject("Grandchild", child.Get());
    ObjectRef sibling = world.CreateObject("Sibling");
    int frames[3] = {};
    ObjectRef objects[3] = {parent, child, grandchild};
    for (int i = 0; i < 3; ++i) {
        // Each object in the line of descent gets its own routine and counter, so a routine that
        // outlives its object can be noticed.
        AddProbe(*objects[i], log)->StartRoutine(CountFrames(&frames[i]));
    }
    world.Step(kStep);
    world.Destroy(parent);
    world.Step(kStep);
    for (const char* name : {"Parent", "Child", "Grandchild"}) {
        EXPECT_EQ(log.Count(std::string(name) + ":OnDestroy"), 1) << name;
    }
    EXPECT_FALSE(child);
    EXPECT_FALSE(grandchild);
    EXPECT_TRUE(sibling);
    EXPECT_EQ(world.RoutineCount(), 0u);
    StepFrames(world, 2);
    // Four frames have been run by now; a count of 2 shows that the grandchild's routine did not
    // go on after the destroy.
    EXPECT_EQ(frames[2], 2);
}

TEST(DestroyTest, DestroyingAChildLeavesTheParent) {
    World world;
    ObjectRef parent = world.CreateObject("Parent");
    ObjectRef a = world.CreateObject("A", parent.Get());
    ObjectRef b = world.CreateObject("B", parent.Get());
    world.Destroy(a);
    world.Step(kStep);
    ASSERT_TRUE(parent);
    // Asserted because Child(0) is valid only while a child is left. B was second and moves up to
    // index 0 once A is gone.
    ASSERT_EQ(parent->ChildCount(), 1u);
    EXPECT_EQ(parent->Child(0), b.Get());
    EXPECT_EQ(parent->FindChild("A"), nullptr);
}

// OnDestroy may destroy more objects (they go in the same flush), add components
// to the dying object, or deactivate others.
class Chain : public Component {
public:
    BOSSFALL_COMPONENT(Chain)
    ObjectRef next;
    ObjectRef deactivate;
    int addOnDestroy = 0;
    void OnDestroy() override {
        // An empty handle is harmless here, so a link without a successor needs no check.
        GetWorld().Destroy(next);
        if (Object* other = deactivate.Get()) {
            other->SetActive(false);
        }
        for (int i = 0; i < addOnDestroy; ++i) {
            // Adds to the object whose OnDestroy is running, so its set of components grows in the
            // middle of its own destruction.
            GetObject().AddComponent<Host>();
        }
    }
};

TEST(DestroyTest, OnDestroyMayDestroyMoreAndChangeTheDyingObject) {
    EventLog log; // outlives the world: OnDestroy writes into it
    World world;
    std::vector<ObjectRef> chain;
    for (int i = 0; i < 5; ++i) {
        chain.push_back(world.CreateObject("Link" + std::to_string(i)));
        AddProbe(*chain.back(), log);
    }
    // Links 0 to 3 each point to the next one. Link4 gets no Chain and ends the run.
    for (int i = 0; i < 4; ++i) {
        chain[i]->AddComponent<Chain>()->next = chain[i + 1];
    }
    ObjectRef bystander = world.CreateObject("Bystander");
    int frames = 0;
    bystander->AddComponent<Host>()->StartRoutine(CountFrames(&frames));
    auto* first = chain[0]->GetComponent<Chain>();
    first->deactivate = bystander;
    first->addOnDestroy = 16;
    world.Destroy(chain[0]);
    // A single step must clear all five links: each OnDestroy asks for the next, and that request
    // is served in the same flush instead of one frame later.
    world.Step(kStep);
    for (const ObjectRef& link : chain) {
        EXPECT_FALSE(link);
    }
    EXPECT_EQ(log.Count("Link4:OnDestroy"), 1);
    EXPECT_FALSE(bystander->ActiveInHierarchy());
    // The bystander was only deactivated, not destroyed, and that alone ended its routine.
    EXPECT_EQ(world.RoutineCount(), 0u);
    // Runs on after the flush, so anything left behind by the destroyed links would be met by a
    // normal frame.
    StepFrames(world, 2);
}

TEST(DestroyTest, DestroyedWhileInactiveStillRunsOnDestroyOnlyIfAwake) {
    EventLog log; // outlives the world: OnDestroy writes into it
    World world;
    ObjectRef awake = world.CreateObject("WasAwake");
    AddProbe(*awake, log);
    // The order differs on purpose between the two objects. This one gets its probe while active
    // and so wakes before it is switched off; the other is switched off first, and its probe never
    // wakes.
    awake->SetActive(false);
    ObjectRef never = world.CreateObject("NeverAwake");
    never->SetActive(false);
    AddProbe(*never, log);
    world.Destroy(awake);
    world.Destroy(never);
    world.Step(kStep);
    EXPECT_EQ(log.Count("WasAwake:OnDestroy"), 1);
    // OnDestroy is the counterpart of waking, so a component that never woke does not hear it,
    // though its object is destroyed all the same.
    EXPECT_FALSE(log.Has("NeverAwake:OnDestroy"));
    EXPECT_FALSE(awake);
    EXPECT_FALSE(never);
}

} // namespace
