/*
 * Drives the static SmartPool calls in a fresh world for each fixture test and checks the scene
 * objects, names and counters they leave behind. The first Spawn of a template creates its pool,
 * with a container object holding numbered copies; Despawn deactivates a copy and stacks it, and a
 * later Spawn takes from that stack before making a new copy. Destruction and scene loads complete
 * in world.Step, so tests step a frame before expecting objects to be gone. Raw pointers serve
 * while an object lives, and ObjectRef handles tell afterwards whether it still does. The last
 * test runs a Pool without the facade.
 */
#include "core/smart_pool.h"

#include "engine/world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Object;
using engine::ObjectRef;
using engine::Quat;
using engine::Vec3;

constexpr double kFrame = 1.0 / 60;

// Counts how often the copy is enabled: pooled objects reset their state there.
class EnableCounter : public engine::Component {
public:
    BOSSFALL_COMPONENT(EnableCounter)
    void OnEnable() override { ++enables; }
    // Not reset when a copy is returned, so it counts hand-outs over the copy's whole life: 1
    // after the first Spawn, 2 after it is reused.
    int enables = 0;
};

// googletest builds a new fixture for each test, so pools and numbering start afresh with the
// world. The SmartPool calls are given no world, yet the objects they make turn up in this one.
class SmartPoolTest : public ::testing::Test {
protected:
    // fireball can be a default argument only because it is a static member.
    Object* Spawn(const engine::Template& t = fireball, Vec3 at = {}) {
        return SmartPool::Spawn(t, at, Quat::Identity());
    }
    static std::vector<std::string> Names(const std::vector<Object*>& objects) {
        std::vector<std::string> names;
        for (Object* o : objects) {
            names.push_back(o->Name());
        }
        return names;
    }

    // Pools are looked up by template, so the tests pass this same object to Spawn, FindPool and
    // the other calls. Its setup function gives a new copy the counter.
    inline static const engine::Template fireball{"Fireball",
                                                  [](Object& root) { root.AddComponent<EnableCounter>(); }};
    // Needs no setup function; it serves as a second template, to show that pools are kept apart.
    inline static const engine::Template coin{"Coin", nullptr};
    engine::World world;
};

TEST_F(SmartPoolTest, FirstSpawnMakesTheFacadeTheContainerAndTheFirstCopy) {
    // Nothing has to be placed in the scene beforehand: the facade appears with the first Spawn.
    EXPECT_EQ(world.Find("SmartPool"), nullptr);
    Object* copy = Spawn();
    ASSERT_NE(copy, nullptr);
    Object* facade = world.Find("SmartPool");
    ASSERT_NE(facade, nullptr);
    EXPECT_NE(facade->GetComponent<SmartPool>(), nullptr);
    Object* container = world.Find("Fireball_pool");
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(copy->Name(), "Fireball_00");
    EXPECT_EQ(copy->Parent(), container);
    // The template does not add this component; the pool does, when it makes the copy.
    EXPECT_NE(copy->GetComponent<PoolIdentify>(), nullptr);
    EXPECT_TRUE(copy->ActiveSelf());

    Spawn(coin);
    EXPECT_NE(world.Find("Coin_pool"), nullptr);
    EXPECT_EQ(world.FindComponents<SmartPool>().size(), 1u) << "one facade per scene";
}

TEST_F(SmartPoolTest, CopiesHeldAtOnceAreNumberedInTwoDigitsAtLeast) {
    // The copies are never returned, as a returned one would be reused and the numbers would stop
    // rising. 101 copies carry the ids 0 to 100, which covers the step from two digits to three.
    std::vector<Object*> held;
    for (int i = 0; i < 101; ++i) {
        held.push_back(Spawn());
    }
    struct Case {
        size_t index;
        const char* name;
    };
    for (Case c : {Case{0, "Fireball_00"}, Case{9, "Fireball_09"}, Case{10, "Fireball_10"},
                   Case{11, "Fireball_11"}, Case{99, "Fireball_99"}, Case{100, "Fireball_100"}}) {
        EXPECT_EQ(held[c.index]->Name(), c.name) << "copy " << c.index;
    }
    EXPECT_EQ(SmartPool::FindPool(fireball)->NextId(), 101);
}

TEST_F(SmartPoolTest, AReturnedCopyIsHandedOutAgainWhereAsked) {
    Object* copy = Spawn(fireball, {1, 2, 0});
    ObjectRef handle = copy->Handle();
    SmartPool::Despawn(*copy);
    EXPECT_FALSE(copy->ActiveSelf());

    Quat turned = Quat::Euler(0, 0, 30);
    Object* again = SmartPool::Spawn(fireball, {-3, 0.5f, 0}, turned);
    // Equal handles prove that this is the same object; a matching name alone would not.
    EXPECT_TRUE(again->Handle() == handle);
    EXPECT_EQ(again->Name(), "Fireball_00");
    EXPECT_TRUE(again->ActiveSelf());
    EXPECT_EQ(again->GetTransform().Position(), (Vec3{-3, 0.5f, 0}));
    EXPECT_NEAR(again->GetTransform().Rotation().ScreenAngle(), 30.0f, 1e-4f);
    EXPECT_EQ(again->GetComponent<EnableCounter>()->enables, 2) << "enabled at every hand-out";
    // Reuse takes no new number, so the next id is still 1 after two hand-outs.
    EXPECT_EQ(SmartPool::FindPool(fireball)->NextId(), 1);
}

TEST_F(SmartPoolTest, ANewCopyKeepsItsWorldPositionUnderAMovedContainer) {
    // This first copy is only there to create the container that is moved next.
    Spawn();
    world.Find("Fireball_pool")->GetTransform().SetPosition({10, 10, 0});
    Object* second = Spawn(fireball, {1, 1, 0});
    // If the requested place were taken as relative to the container, the copy would end up at
    // (11, 11, 0).
    EXPECT_EQ(second->GetTransform().Position(), (Vec3{1, 1, 0}));
}

TEST_F(SmartPoolTest, TheCopyReturnedLastIsHandedOutFirst) {
    Object* a = Spawn();
    Object* b = Spawn();
    // Pushing a and then b leaves b on top. After both are taken the stack is empty, so the third
    // Spawn makes a copy with id 2.
    SmartPool::Despawn(*a);
    SmartPool::Despawn(*b);
    EXPECT_EQ(Spawn(), b);
    EXPECT_EQ(Spawn(), a);
    EXPECT_EQ(Spawn()->Name(), "Fireball_02");
}

TEST_F(SmartPoolTest, DestroyedCopiesOnTheStackAreSkipped) {
    Object* a = Spawn();
    Object* b = Spawn();
    ObjectRef aRef = a->Handle();
    SmartPool::Despawn(*a);
    SmartPool::Despawn(*b);
    // b lies on top of the stack when it is destroyed, so the next Spawn meets a dead entry first
    // and has to go on to a.
    world.Destroy(b->Handle());
    world.Step(kFrame);

    Pool* pool = SmartPool::FindPool(fireball);
    EXPECT_EQ(Spawn(), aRef.Get()) << "the live copy below the destroyed one";
    // Still 2: skipping b led to the reuse of a, not to a new copy.
    EXPECT_EQ(pool->NextId(), 2);
    EXPECT_EQ(Spawn()->Name(), "Fireball_02") << "a new copy once the stack is empty";
    EXPECT_EQ(pool->NextId(), 3);
}

TEST_F(SmartPoolTest, ACopyWhoseDestructionIsPendingIsNotHandedOut) {
    Object* a = Spawn();
    SmartPool::Despawn(*a);
    // No Step follows, so the destruction is still to be carried out. Handing this copy out would
    // give the caller an object that vanishes at the end of the frame. Id 0 is not used again, and
    // the new copy gets 1.
    world.Destroy(a->Handle());
    Object* next = Spawn();
    EXPECT_NE(next, a);
    EXPECT_EQ(next->Name(), "Fireball_01");
}

TEST_F(SmartPoolTest, ReturningACopyTwiceStacksItOnce) {
    Object* a = Spawn();
    SmartPool::Despawn(*a);
    SmartPool::Despawn(*a); // a second contact in the same frame
    // With two entries on the stack, the next two Spawns would both return a, and two users would
    // move and return the same object.
    EXPECT_EQ(SmartPool::FindPool(fireball)->InactiveCount(), 1u);
    Object* first = Spawn();
    Object* second = Spawn();
    EXPECT_EQ(first, a);
    EXPECT_NE(second, a);
    EXPECT_TRUE(first->ActiveSelf());
}

TEST_F(SmartPoolTest, AnObjectNoPoolMadeIsOnlyDeactivated) {
    ObjectRef plain = world.CreateObject("Plain");
    SmartPool::Despawn(*plain);
    world.Step(kFrame);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->ActiveSelf());
    // The object is neither moved into a container nor destroyed by the step, and the call creates
    // no pool as a side effect.
    EXPECT_EQ(plain->Parent(), nullptr);
    EXPECT_EQ(SmartPool::FindPool(fireball), nullptr);
}

TEST_F(SmartPoolTest, ReturnPoolStacksOnlyTheActiveChildren) {
    Object* a = Spawn();
    Object* b = Spawn();
    Object* c = Spawn();
    // b is already inactive and stacked, so ReturnPool has only a and c left to add.
    SmartPool::Despawn(*b);
    SmartPool::ReturnPool(fireball);
    for (Object* o : {a, b, c}) {
        EXPECT_FALSE(o->ActiveSelf()) << o->Name();
    }
    // The names below rely on the braced list evaluating its Spawn calls from left to right, as
    // the language guarantees. The fourth call finds the stack empty and makes id 3.
    Pool* pool = SmartPool::FindPool(fireball);
    EXPECT_EQ(pool->InactiveCount(), 3u) << "b is not pushed a second time";
    // Stack now b, a, c (child order a then c after b).
    EXPECT_EQ(Names({Spawn(), Spawn(), Spawn(), Spawn()}),
              (std::vector<std::string>{"Fireball_02", "Fireball_00", "Fireball_01", "Fireball_03"}));
}

TEST_F(SmartPoolTest, ReturnPoolAllReturnsEveryActiveCopyOfEveryPool) {
    Object* f = Spawn();
    Object* k = Spawn(coin);
    ObjectRef plain = world.CreateObject("Plain");
    // Only copies made by pools are returned; the plain object in the same scene stays active.
    SmartPool::ReturnPoolAll();
    EXPECT_FALSE(f->ActiveSelf());
    EXPECT_FALSE(k->ActiveSelf());
    EXPECT_TRUE(plain->ActiveSelf());
    EXPECT_EQ(SmartPool::FindPool(fireball)->InactiveCount(), 1u);
    EXPECT_EQ(SmartPool::FindPool(coin)->InactiveCount(), 1u);
}

TEST_F(SmartPoolTest, PreloadFillsThePoolWithInactiveCopies) {
    SmartPool::Preload(fireball, 4);
    Pool* pool = SmartPool::FindPool(fireball);
    ASSERT_NE(pool, nullptr);
    // Preloaded copies are numbered like spawned ones, here 0 to 3, and are already children of
    // the container, so the next Spawn has one ready.
    EXPECT_EQ(pool->NextId(), 4);
    EXPECT_EQ(pool->InactiveCount(), 4u);
    Object* container = pool->Container();
    ASSERT_EQ(container->ChildCount(), 4u);
    for (Object* child : container->Children()) {
        EXPECT_FALSE(child->ActiveSelf());
    }
    EXPECT_EQ(Spawn()->Name(), "Fireball_03") << "returned in order, so the last one comes first";
}

// Topping up adds a share of the copies made to every pool, leaves the copies
// in flight alone, and returning every copy afterwards needs no new memory.
TEST_F(SmartPoolTest, TopUpAddsAShareOfTheCopiesMadeToEveryPool) {
    std::vector<Object*> flying;
    for (int i = 0; i < 6; ++i) {
        flying.push_back(Spawn());
    }
    SmartPool::Despawn(*flying.back());
    // The returned copy leaves the list, since the loops below expect the rest to be active and
    // then return them.
    flying.pop_back();
    Object* coinCopy = Spawn(coin);
    Pool* fireballs = SmartPool::FindPool(fireball);
    Pool* coins = SmartPool::FindPool(coin);
    ASSERT_NE(fireballs, nullptr);
    ASSERT_NE(coins, nullptr);

    // Half of 6 is 3, which gives 9 fireballs; half of 1 is 0.5, which rounds up to 1 and gives 2
    // coins.
    SmartPool::TopUp(0.5);
    EXPECT_EQ(fireballs->NextId(), 9) << "6 made, and half as many again";
    EXPECT_EQ(fireballs->InactiveCount(), 4u) << "the one returned and the 3 new ones";
    EXPECT_EQ(coins->NextId(), 2) << "a share of one copy rounds up to one";
    for (Object* o : flying) {
        EXPECT_TRUE(o->ActiveSelf());
    }
    EXPECT_TRUE(coinCopy->ActiveSelf());

    SmartPool::TopUp(0);
    EXPECT_EQ(fireballs->NextId(), 9) << "no share, no copies";
    for (Object* o : flying) {
        SmartPool::Despawn(*o);
    }
    // The 5 copies in flight join the 4 already stacked, so all 9 are back.
    EXPECT_EQ(fireballs->InactiveCount(), 9u);
}

TEST_F(SmartPoolTest, DestroyPoolRemovesContainerAndCopiesAtTheEndOfTheFrame) {
    Object* held = Spawn();
    ObjectRef heldRef = held->Handle();
    Spawn();
    ObjectRef container = world.Find("Fireball_pool")->Handle();
    // Taken before the pool is destroyed, so that the request made by DestroyPool shows up as
    // exactly one more.
    int unloads = world.UnloadRequests();

    SmartPool::DestroyPool(fireball);
    EXPECT_EQ(SmartPool::FindPool(fireball), nullptr);
    EXPECT_EQ(world.UnloadRequests(), unloads + 1);
    // The pointer is still valid because the object goes only in the Step below; after that only
    // the handle may be asked.
    SmartPool::Despawn(*held); // its pool is gone: only deactivated, no crash
    EXPECT_FALSE(held->ActiveSelf());

    world.Step(kFrame);
    EXPECT_FALSE(container);
    EXPECT_FALSE(heldRef);
    EXPECT_EQ(Spawn()->Name(), "Fireball_00") << "a new pool starts counting again";
    SmartPool::DestroyPool(coin); // no pool: nothing happens
}

TEST_F(SmartPoolTest, SceneLoadCleanupDropsPoolsWhoseContainerIsGone) {
    Spawn();
    Spawn(coin);
    // Destroys the container without telling SmartPool, so the pool's entry has to be cleared by
    // the cleanup.
    world.Destroy(world.Find("Coin_pool")->Handle());
    world.Step(kFrame);
    int unloads = world.UnloadRequests();

    // Called directly because a real scene load would replace the facade as well, as the next test
    // shows, and the fireball pool could not be seen to survive.
    world.Find("SmartPool")->GetComponent<SmartPool>()->OnSceneLoaded();
    EXPECT_EQ(SmartPool::FindPool(coin), nullptr);
    EXPECT_NE(SmartPool::FindPool(fireball), nullptr);
    EXPECT_EQ(world.UnloadRequests(), unloads + 1);
}

TEST_F(SmartPoolTest, ASceneChangeStartsWithANewFacadeAndNewPools) {
    world.RegisterScene("GamePlay", [](engine::World&) {});
    world.RegisterScene("SelectLevel", [](engine::World&) {});
    world.LoadScene("GamePlay");
    world.Step(kFrame);

    Object* old = Spawn();
    ObjectRef oldRef = old->Handle();
    // Leaves a copy on the old pool's stack, so a stack carried over into the next scene would be
    // noticed.
    SmartPool::Despawn(*old);
    ObjectRef oldFacade = world.Find("SmartPool")->Handle();

    world.LoadScene("SelectLevel");
    world.Step(kFrame);
    EXPECT_FALSE(oldFacade);
    EXPECT_FALSE(oldRef);
    EXPECT_EQ(world.Find("SmartPool"), nullptr);
    EXPECT_EQ(SmartPool::FindPool(fireball), nullptr);

    Object* fresh = Spawn();
    ASSERT_NE(world.Find("SmartPool"), nullptr);
    // Both facades have the same name, so only the handles can show that this is a new object.
    EXPECT_FALSE(world.Find("SmartPool")->Handle() == oldFacade);
    EXPECT_NE(world.Find("Fireball_pool"), nullptr);
    EXPECT_EQ(fresh->Name(), "Fireball_00");
    EXPECT_EQ(SmartPool::FindPool(fireball)->NextId(), 1);
}

TEST(PoolTest, APoolOnItsOwnNamesItsContainerAndReturnsOnlyActiveCopies) {
    // Declared before the pool, so it is destroyed after it.
    engine::World world;
    engine::Template blast("Blast", nullptr);
    auto pool = std::make_shared<Pool>(world, blast, 2);
    EXPECT_EQ(pool->Container()->Name(), "Blast_pool");
    // The 2 passed to the constructor creates no copies; they are made only when Spawn needs them.
    EXPECT_EQ(pool->Container()->ChildCount(), 0u) << "no copy is made up front";
    EXPECT_TRUE(pool->CheckPoolExist());

    Object* a = pool->Spawn({}, Quat::Identity());
    pool->Despawn(*a);
    pool->Despawn(*a);
    EXPECT_EQ(pool->InactiveCount(), 1u);
    pool->DestroyAll();
    // Spawn refuses at once, before the container is removed in the Step below, so callers must be
    // ready for null from a destroyed pool.
    EXPECT_EQ(pool->Spawn({}, Quat::Identity()), nullptr) << "a destroyed pool hands out nothing";
    world.Step(kFrame);
    EXPECT_FALSE(pool->CheckPoolExist());
}

} // namespace
