/*
 * Checks which component Instance() returns while managers wake, are destroyed, or change scene or
 * world. Registration belongs to Awake: the first to wake takes an empty place, and a later one
 * runs beside it without being registered. Instance() is asked without naming a world, so the
 * tests also check that it reads null, and not a stale pointer, once its component or its whole
 * world is gone.
 */
#include "core/singleton.h"

#include "engine/world.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr double kFrame = 1.0 / 60;

// Records the order in which managers woke, and counts frame updates.
class TestManager : public Singleton<TestManager> {
public:
    BOSSFALL_COMPONENT(TestManager)
    explicit TestManager(std::vector<TestManager*>* wakeOrder = nullptr) : woke(wakeOrder) {}
    void Awake() override {
        // The base class registers the instance here, so an override has to call it or the class
        // never gets one.
        Singleton<TestManager>::Awake();
        if (woke) {
            woke->push_back(this);
        }
    }
    void Update() override { ++updates; }
    // Not owned, and may be null when a test does not care about the order. The vector must
    // outlive the waking of the managers.
    std::vector<TestManager*>* woke;
    int updates = 0;
};

class OtherManager : public Singleton<OtherManager> {
public:
    BOSSFALL_COMPONENT(OtherManager)
};

TEST(SingletonTest, EmptyUntilTheFirstWakes) {
    engine::World world;
    EXPECT_EQ(TestManager::Instance(), nullptr);
    auto* first = world.CreateObject("Sound")->AddComponent<TestManager>();
    EXPECT_EQ(TestManager::Instance(), first);
    EXPECT_EQ(OtherManager::Instance(), nullptr) << "each class has its own instance";
}

// A second manager is neither destroyed nor disabled: after two steps it has counted two updates,
// although Instance() still points to the first.
TEST(SingletonTest, ANewcomerLeavesTheInstanceAndKeepsRunning) {
    engine::World world;
    auto* first = world.CreateObject("A")->AddComponent<TestManager>();
    engine::ObjectRef secondObject = world.CreateObject("B");
    auto* second = secondObject->AddComponent<TestManager>();
    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_EQ(TestManager::Instance(), first);
    EXPECT_TRUE(secondObject);
    EXPECT_TRUE(second->IsActiveAndEnabled());
    EXPECT_EQ(second->updates, 2);
}

TEST(SingletonTest, AnInstanceReadsEmptyOnceDestroyedAndTheNextToWakeTakesOver) {
    engine::World world;
    engine::ObjectRef firstObject = world.CreateObject("A");
    firstObject->AddComponent<TestManager>();
    auto* waiting = world.CreateObject("B")->AddComponent<TestManager>();
    world.Destroy(firstObject);
    // Destruction takes effect during the step, so the instance is checked after it.
    world.Step(kFrame);
    EXPECT_EQ(TestManager::Instance(), nullptr) << "an already awake newcomer does not register again";
    EXPECT_NE(waiting, nullptr);

    // Registering happens at waking, which the manager on B has behind it. C wakes as it is added
    // and finds the place empty.
    auto* later = world.CreateObject("C")->AddComponent<TestManager>();
    EXPECT_EQ(TestManager::Instance(), later);
}

TEST(SingletonTest, AnInactiveComponentRegistersWhenItFirstWakes) {
    engine::World world;
    engine::ObjectRef object = world.CreateObject("Hidden");
    // Has to come before AddComponent, because on an active object the component would wake and
    // register at once.
    object->SetActive(false);
    auto* manager = object->AddComponent<TestManager>();
    EXPECT_EQ(TestManager::Instance(), nullptr);
    object->SetActive(true);
    EXPECT_EQ(TestManager::Instance(), manager);
}

TEST(SingletonTest, TheFirstToWakeInEachSceneBecomesInstance) {
    engine::World world;
    std::vector<TestManager*> woke;
    // Both scenes share this builder, so the order in woke is the order in which the managers were
    // created.
    auto twoManagers = [&](engine::World& w) {
        w.CreateObject("Manager 1")->AddComponent<TestManager>(&woke);
        w.CreateObject("Manager 2")->AddComponent<TestManager>(&woke);
    };
    world.RegisterScene("Menu", twoManagers);
    world.RegisterScene("Shop", twoManagers);

    world.LoadScene("Menu");
    world.Step(kFrame);
    ASSERT_EQ(woke.size(), 2u);
    TestManager* menuInstance = TestManager::Instance();
    EXPECT_EQ(menuInstance, woke[0]);

    // The pointers collected so far belong to managers that the next load destroys; clearing makes
    // woke[0] the first manager of the new scene.
    woke.clear();
    world.LoadScene("Shop");
    world.Step(kFrame);
    ASSERT_EQ(woke.size(), 2u);
    EXPECT_EQ(TestManager::Instance(), woke[0]);
    EXPECT_TRUE(TestManager::Instance()->IsActiveAndEnabled());
    EXPECT_EQ(world.FindComponents<TestManager>().size(), 2u) << "the previous scene's managers are gone";
}

TEST(SingletonTest, AnInstanceFromAnEarlierWorldReadsEmpty) {
    {
        // The inner block ends this world, and the manager with it, before the next world is made.
        engine::World earlier;
        earlier.CreateObject("A")->AddComponent<TestManager>();
        ASSERT_NE(TestManager::Instance(), nullptr);
    }
    engine::World world;
    EXPECT_EQ(TestManager::Instance(), nullptr);
    auto* fresh = world.CreateObject("A")->AddComponent<TestManager>();
    EXPECT_EQ(TestManager::Instance(), fresh);
}

} // namespace
