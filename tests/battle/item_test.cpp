/*
 * Checks when and where items appear during a battle and what becomes of an item until it is taken
 * or its time runs out. The fixture builds a bare world with five item templates whose copies
 * write each hand-out into a shared list, while a recorder collects the posted events as text
 * lines. The manager's tests let its routine run through simulated minutes and read the list; the
 * item's tests spawn copies by hand and step a few frames. The templates and the list must outlive
 * the world, because its objects point to them.
 */
#include "battle/battle_layers.h"
#include "battle/item_controller.h"
#include "battle/item_manager.h"
#include "core/smart_pool.h"
#include "engine/physics.h"
#include "engine/random.h"
#include "engine/world.h"
#include "tests/battle/projectile_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using battletest::ActiveCopies;
using battletest::EventRecorder;
using engine::Object;
using engine::Quat;
using engine::Template;
using engine::Vec3;

// Writes down every hand-out of an item: when, where and which.
struct HandOut {
    // Game time, so pauses do not count towards the gaps between hand-outs.
    double time;
    Vec3 at;
    Quat rotation;
    int id;
};

// Sits on the item copies themselves. A pooled copy is enabled anew at each hand-out, so reused
// copies are logged as well as fresh ones. The list is borrowed and must outlive the component.
class HandOutLog : public engine::Component {
public:
    BOSSFALL_COMPONENT(HandOutLog)
    explicit HandOutLog(std::vector<HandOut>* handOuts) : log(handOuts) {}
    void OnEnable() override {
        // Read while the copy is being enabled, so the log shows the right place only if the pool
        // positions the copy before switching it on.
        log->push_back({GetWorld().Time().GameTime(), GetTransform().Position(), GetTransform().Rotation(),
                        GetComponent<ItemController>()->idItem});
    }
    std::vector<HandOut>* log;
};

class ItemFixture : public ::testing::Test {
protected:
    ItemFixture() {
        // Sets up which layers can meet, before any fighter or item exists. The contact tests
        // below depend on it.
        battle::ConfigureBattleLayers(world.Physics());
        recorder = world.CreateObject("Recorder")->AddComponent<EventRecorder>();
        recorder->Listen();
    }

    // Returns the recipe for one item. It captures the fixture to reach handOuts, so it must not
    // be run after the fixture is gone.
    Template::Builder ItemBuilder(int id) {
        return [this, id](Object& root) {
            root.SetTag("item");
            root.SetLayer(battle::kLayerItem);
            root.AddComponent<engine::Collider2D>()->size = {0.8f, 0.8f};
            auto* item = root.AddComponent<ItemController>();
            item->idItem = id;
            item->speed = 2;
            item->lifeTimeMax = 0.6f;
            item->valueItemCoin = 200;
            root.AddComponent<HandOutLog>(&handOuts);
        };
    }
    // The manager gets plain pointers; the templates stay owned by items. Filling the list after
    // AddComponent is early enough because the manager starts in the next Step.
    ItemManager* MakeManager() {
        auto* manager = world.CreateObject("ItemManager")->AddComponent<ItemManager>();
        for (const auto& t : items) {
            manager->listItem.push_back(t.get());
        }
        return manager;
    }
    Object* Fighter(Vec3 at, const char* name = "Fighter") {
        Object* o = world.CreateObject(name).Get();
        o->SetTag("maincharacter");
        o->SetLayer(battle::kLayerFighter);
        o->GetTransform().SetPosition(at);
        o->AddComponent<engine::Collider2D>()->size = {1, 1};
        return o;
    }
    Object* Spawn(int id, Vec3 at) {
        return SmartPool::Spawn(*items[static_cast<size_t>(id)], at, Quat::Identity());
    }

    std::vector<HandOut> handOuts;
    // Built by a member initializer, after handOuts and before the world. Each index equals the
    // idItem of its template, which Spawn relies on.
    std::vector<std::unique_ptr<Template>> items = [this] {
        std::vector<std::unique_ptr<Template>> list;
        for (int id = 0; id < 5; ++id) {
            list.push_back(std::make_unique<Template>("Item" + std::to_string(id), ItemBuilder(id)));
        }
        return list;
    }();
    engine::World world; // after the templates: destroyed first
    EventRecorder* recorder = nullptr;
};

// ---- the item routine --------------------------------------------------------------

class ItemManagerTest : public ItemFixture {};

constexpr double kTenth = 0.1;

TEST_F(ItemManagerTest, EachItemComesTenToFourteenWholeSecondsAfterTheLastAtTheRightEdge) {
    // A fixed seed makes the run repeatable.
    engine::Random::Seed(7);
    MakeManager();
    world.Step(kTenth); // the manager starts: its first wait begins now
    double last = world.Time().GameTime();
    std::set<long> delays;
    std::set<int> ids;
    size_t seen = 0;
    // 12000 frames of 0.1 s are 1200 s. Even with the longest wait of 14 s that gives 85 items, so
    // the count of more than 80 below does not hang on the seed.
    for (int frame = 0; frame < 12000; ++frame) { // 20 minutes
        world.Step(kTenth);
        EXPECT_EQ(world.RoutineCount(), 1u) << "exactly one pending wait";
        // Goes through the hand-outs added since the last frame; seen carries on across frames, so
        // no entry is checked twice.
        for (; seen < handOuts.size(); ++seen) {
            const HandOut& h = handOuts[seen];
            double delay = h.time - last;
            long whole = std::lround(delay);
            EXPECT_NEAR(delay, static_cast<double>(whole), 1e-6) << "whole seconds";
            EXPECT_GE(whole, 10);
            EXPECT_LE(whole, 14);
            delays.insert(whole);
            ids.insert(h.id);
            last = h.time;
            EXPECT_EQ(h.at.x, 7.0f);
            EXPECT_GE(h.at.y, -1.9f);
            EXPECT_LE(h.at.y, 1.9f);
            EXPECT_EQ(h.at.z, 0.0f);
            EXPECT_EQ(h.rotation.w, 1.0f) << "no rotation";
        }
    }
    EXPECT_GT(handOuts.size(), 80u);
    EXPECT_EQ(delays, (std::set<long>{10, 11, 12, 13, 14})) << "every interval, never 15";
    EXPECT_EQ(ids, (std::set<int>{0, 1, 2, 3, 4})) << "every item, each from its own template";
}

TEST_F(ItemManagerTest, TheFirstItemNeverComesBeforeTenSeconds) {
    std::set<long> firsts;
    // One fresh manager per seed. Sixty first waits are enough to show all five lengths for these
    // fixed seeds.
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        engine::Random::Seed(seed);
        // The entry of the previous seed would end the waiting loop at once.
        handOuts.clear();
        ItemManager* manager = MakeManager();
        world.Step(kTenth);
        double start = world.Time().GameTime();
        while (handOuts.empty()) {
            world.Step(kTenth);
            // Past the longest wait of 14 s the test gives up, so a manager that hands out nothing
            // cannot hang it.
            ASSERT_LT(world.Time().GameTime() - start, 14.5) << "seed " << seed;
        }
        double delay = handOuts.front().time - start;
        EXPECT_GE(delay, 10.0 - 1e-6) << "seed " << seed;
        firsts.insert(std::lround(delay));
        // The old manager's routine has to end, or its items would be taken for those of the next
        // seed. The Step after it lets the removal happen.
        world.Destroy(manager->ObjectHandle());
        world.Step(kTenth);
    }
    EXPECT_EQ(firsts, (std::set<long>{10, 11, 12, 13, 14}));
}

TEST_F(ItemManagerTest, AtTimeScaleZeroNoItemComesAndFlyingItemsHold) {
    MakeManager();
    world.Step(kTenth);
    Object* flying = Spawn(1, {3, 1, 0});
    world.SetTimeScale(0);
    battletest::StepFrames(world, 2000, kTenth); // 200 real seconds
    EXPECT_EQ(handOuts.size(), 1u) << "only the item spawned by hand";
    EXPECT_EQ(flying->GetTransform().Position(), (Vec3{3, 1, 0}));
    EXPECT_FLOAT_EQ(flying->GetComponent<ItemController>()->lifeTime, 0.6f);
    world.SetTimeScale(1);
    // 14.1 s is longer than the longest wait and shorter than two of the shortest, 20 s, so
    // exactly one item can come.
    battletest::StepFrames(world, 141, kTenth);
    EXPECT_EQ(handOuts.size(), 2u) << "the routine goes on where it stopped";
}

// ---- the item itself ---------------------------------------------------------------

class ItemControllerTest : public ItemFixture {};

TEST_F(ItemControllerTest, TakingAnItemSoundsReportsItAndOnlyTheCoinPays) {
    Object* fighter = Fighter({-2, 0, 0});
    for (int id = 0; id < 5; ++id) {
        SCOPED_TRACE("item " + std::to_string(id));
        recorder->lines.clear();
        Object* item = Spawn(id, {-1.5f, 0.3f, 0});
        world.Step(battletest::kFrame);
        // The order matters: the sound, then the pick-up, then for item 3 the coins, 200 as set in
        // the template.
        std::vector<std::string> expected{"OnPlaySound 2 2", "OnPickItem " + std::to_string(id)};
        if (id == 3) {
            expected.push_back("OnChangeCoin 200");
        }
        EXPECT_EQ(recorder->lines, expected);
        EXPECT_FALSE(item->ActiveSelf()) << "back in the pool";
        // Each item has a pool of its own, so the count is 1 for every id and does not grow
        // through the loop.
        EXPECT_EQ(SmartPool::FindPool(*items[static_cast<size_t>(id)])->InactiveCount(), 1u);
        fighter->SetActive(false); // part, so that the next item begins a new contact
        world.Step(battletest::kFrame);
        fighter->SetActive(true);
    }
}

TEST_F(ItemControllerTest, OnlyTheFighterTakesAnItem) {
    Object* item = Spawn(3, {0, 0, 0});
    for (const char* tag : {"boss", "maincharacter_skill", "boss_skill", "Untagged"}) {
        Object* o = world.CreateObject(tag).Get();
        o->SetTag(tag);
        // Calls the handler directly. Through the physics the layers would hold some of these
        // objects off, and the tag check would go untested.
        item->GetComponent<ItemController>()->OnTriggerEnter2D(*o);
    }
    EXPECT_TRUE(item->ActiveSelf());
    EXPECT_TRUE(recorder->lines.empty());
}

TEST_F(ItemControllerTest, AnItemTouchingTwoFighterCollidersInOneFrameIsTakenOnce) {
    // The two colliders both overlap the item, so it gets two contacts in one frame. The second
    // must find it already taken, or the coin would pay 400.
    Fighter({-0.4f, 0, 0}, "FighterBody");
    Fighter({0.4f, 0, 0}, "FighterShield");
    Object* item = Spawn(3, {0, 0, 0});
    world.Step(battletest::kFrame);
    EXPECT_EQ(recorder->lines,
              (std::vector<std::string>{"OnPlaySound 2 2", "OnPickItem 3", "OnChangeCoin 200"}));
    EXPECT_FALSE(item->ActiveSelf());
}

TEST_F(ItemControllerTest, AnItemDriftsLeftForItsLifeTimeAndReturns) {
    Object* item = Spawn(0, {7, 1, 0});
    auto* c = item->GetComponent<ItemController>();
    EXPECT_EQ(c->itemController, c);
    // The life goes 0.6, 0.35, 0.1, -0.15 in frames of 0.25 s, and each of the three frames moves
    // 2 x 0.25 = 0.5. The fourth finds the life used up and returns the item without moving it.
    const float expected[] = {6.5f, 6.0f, 5.5f}; // speed 2, life 0.6: the frame crossing 0 still moves
    for (float x : expected) {
        world.Step(0.25);
        ASSERT_TRUE(item->ActiveSelf());
        EXPECT_FLOAT_EQ(item->GetTransform().Position().x, x);
    }
    world.Step(0.25);
    EXPECT_FALSE(item->ActiveSelf());
    EXPECT_FLOAT_EQ(item->GetTransform().Position().x, 5.5f);

    Object* again = Spawn(0, {7, -1, 0});
    ASSERT_EQ(again, item);
    EXPECT_FLOAT_EQ(c->lifeTime, 0.6f) << "a new hand-out starts with its full life";
}

TEST_F(ItemControllerTest, AnItemTurnedHalfWayRoundDriftsRight) {
    Object* item = SmartPool::Spawn(*items[2], {0, 0, 0}, Quat::Euler(0, 0, 180));
    world.Step(0.25);
    // The half turn makes its own left the world's right: 2 x 0.25 = 0.5. The tolerance covers the
    // rounding of the rotation.
    EXPECT_NEAR(item->GetTransform().Position().x, 0.5f, 1e-5f) << "along its own negative x axis";
}

} // namespace
