// Shared pieces of the fighter tests: a world with a hand-built fighter whose
// spawn points sit at known places, test skill templates, a small stat table
// and a recorder of the events the fighter posts.
//
//   FighterWorld w;                       // world, stats, templates
//   MainCharacterController* mc = w.Spawn(2);   // fighter id 2, started
//   mc->Attack_Skill_0();
//   w.Run(0.6);
//   EXPECT_EQ(w.Shots(0).size(), 3u);
//
// Lifetime: everything belongs to the FighterWorld; the world is the current one
// while it lives (one per test).
#pragma once

#include "battle/main_character_controller.h"
#include "core/event_dispatcher.h"
#include "core/smart_pool.h"
#include "core/stat_tables.h"
#include "engine/animator.h"
#include "engine/physics.h"
#include "engine/world.h"
#include "tests/battle/shot_pattern_fixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace mctest {

inline constexpr double kDt = 0.01; // one frame of the tests, in real seconds
// Fighter ids with a template and stats: the game's and two more.
inline constexpr int kFighters = static_cast<int>(StatCharacterList::kGameCount) + 2;

// The numbers of every entry of the test table (two entries past the game's
// fighters, so that ids without a pattern have stats too); a test changes an
// entry before Spawn().
inline StatCharacterInformation TestStats() {
    StatCharacterInformation s;
    s.characterName = "Tester";
    s.statAttack = 3;
    s.statDefence = 1000; // must not reduce damage
    s.statHP = 200;
    s.statMana = 100;
    s.statHPMax = 200;
    s.statManaMax = 100;
    s.regenerateManaPerSecond = 5;
    s.manaCostSkill0 = 10;
    s.manaCostSkill1 = 15;
    s.manaCostSkill2 = 30;
    s.manaCostSkill3 = 25;
    s.manaCostSkill4 = 50; // must not be spent
    s.moveSpeed = 5;
    s.isArmor = false;
    return s;
}

// Where the hand-built fighter stands and where its points are (world).
inline constexpr engine::Vec3 kFighterAt{-4, 0, 0};
inline constexpr std::array<engine::Vec3, 5> kPointLocal{{{1.0f, 0.5f, 0.25f},
                                                          {1.5f, -0.5f, 0.75f},
                                                          {2.0f, 0.1f, 0.5f},
                                                          {1.25f, -0.2f, 0.3f},
                                                          {0.5f, 0.3f, 0.4f}}};
inline constexpr engine::Vec3 kHandRightLocal{0.6f, 0.2f, 0};

inline engine::Vec3 PointWorld(int n) {
    engine::Vec3 local = kPointLocal[static_cast<size_t>(n)];
    return {kFighterAt.x + local.x, kFighterAt.y + local.y, kFighterAt.z + local.z};
}

// A posted event as the recorder saw it.
struct Posted {
    Observer::EventID id;
    Observer::EventPayload payload;
    double gameTime;
};

class FighterWorld {
public:
    FighterWorld() {
        for (int i = 0; i < kFighters; ++i) {
            stats.statCharacterInformation.push_back(TestStats());
        }
        for (int k = 0; k < 5; ++k) {
            skills[static_cast<size_t>(k)] =
                std::make_unique<engine::Template>("testSkill" + std::to_string(k), [](engine::Object&) {});
        }
        for (int id = 0; id < kFighters; ++id) {
            fighters[static_cast<size_t>(id)] = std::make_unique<engine::Template>(
                "testFighter" + std::to_string(id), [this, id](engine::Object& built) { Build(built, id); });
        }
        Observer::EventDispatcher::SetPostObserver(
            [this](Observer::EventID id, const Observer::EventPayload& p) {
                posted.push_back({id, p, world.Time().GameTime()});
            });
        world.Hooks().timeScaleChanged = [this](float scale) { timeScales.push_back(scale); };
    }
    ~FighterWorld() { Observer::EventDispatcher::SetPostObserver({}); }
    FighterWorld(const FighterWorld&) = delete;
    FighterWorld& operator=(const FighterWorld&) = delete;

    // Instantiates the fighter with that id and runs one frame so that it
    // starts. What it posted while starting is kept in startPosted.
    MainCharacterController* Spawn(int id) {
        root = world.Instantiate(FighterTemplate(id), kFighterAt, engine::Quat::Identity());
        world.Step(kDt);
        startPosted = std::move(posted);
        posted.clear();
        return Fighter();
    }
    // A fighter of that id (0..7) with the test skills and the points of kPointLocal.
    const engine::Template& FighterTemplate(int id) const { return *fighters[static_cast<size_t>(id)]; }
    StatCharacterInformation& Stats(int id) {
        return stats.statCharacterInformation[static_cast<size_t>(id)];
    }

    MainCharacterController* Fighter() const {
        engine::Object* o = root.Get();
        return o ? o->GetComponent<MainCharacterController>() : nullptr;
    }
    engine::Animator* Anim() const { return root->GetComponent<engine::Animator>(); }

    // Runs frames for `seconds` of real time.
    void Run(double seconds) {
        const int frames = static_cast<int>(std::lround(seconds / kDt));
        for (int i = 0; i < frames; ++i) {
            world.Step(kDt);
        }
    }

    // The copies of skill k's template under the pool container, in child order.
    std::vector<engine::Object*> Shots(int k) const {
        Pool* pool = SmartPool::FindPool(*skills[static_cast<size_t>(k)]);
        if (!pool || !pool->Container()) {
            return {};
        }
        return pool->Container()->Children();
    }
    int ActiveShots(int k) const {
        int n = 0;
        for (engine::Object* o : Shots(k)) {
            n += o->ActiveSelf() ? 1 : 0;
        }
        return n;
    }

    // Recorded posts of one event.
    std::vector<Posted> Of(Observer::EventID id) const {
        std::vector<Posted> found;
        for (const Posted& p : posted) {
            if (p.id == id) {
                found.push_back(p);
            }
        }
        return found;
    }
    std::vector<Observer::InforSound> Sounds() const {
        std::vector<Observer::InforSound> found;
        for (const Posted& p : Of(Observer::EventID::OnPlaySound)) {
            found.push_back(std::get<Observer::InforSound>(p.payload));
        }
        return found;
    }
    std::vector<Observer::UIManaMain> ManaPosts() const {
        std::vector<Observer::UIManaMain> found;
        for (const Posted& p : Of(Observer::EventID::OnChangeBarManaMC)) {
            found.push_back(std::get<Observer::UIManaMain>(p.payload));
        }
        return found;
    }
    std::vector<Observer::UIHpMain> HpPosts() const {
        std::vector<Observer::UIHpMain> found;
        for (const Posted& p : Of(Observer::EventID::OnChangeBarHpMC)) {
            found.push_back(std::get<Observer::UIHpMain>(p.payload));
        }
        return found;
    }

    static void Post(Observer::EventID id, int32_t value) {
        Observer::EventDispatcherExtension::PostEvent(nullptr, id, value);
    }

    engine::World world;
    StatCharacterList stats;
    FighterSkillTable skillTable = patterntest::Fighters(); // fighters 0 to 2 have patterns
    std::array<std::unique_ptr<engine::Template>, 5> skills;
    std::array<std::unique_ptr<engine::Template>, kFighters> fighters;
    engine::ObjectRef root;
    std::vector<Posted> posted;
    std::vector<Posted> startPosted;
    std::vector<float> timeScales;

private:
    void Build(engine::Object& r, int id) {
        r.SetTag("maincharacter");
        r.AddComponent<engine::Collider2D>();
        r.AddComponent<engine::Animator>();
        auto* mc = r.AddComponent<MainCharacterController>();
        mc->statCharacterList = &stats;
        mc->skillTable = &skillTable;
        mc->idMainCharacter = id;
        for (int e = 0; e < MainCharacterController::kEffectCount; ++e) {
            engine::Object* effect = world.CreateObject("effect" + std::to_string(e), &r).Get();
            effect->SetActive(false);
            mc->effectItem[static_cast<size_t>(e)] = effect->Handle();
        }
        for (int k = 0; k < 5; ++k) {
            engine::Object* point = world.CreateObject("point" + std::to_string(k), &r).Get();
            point->GetTransform().SetLocalPosition(kPointLocal[static_cast<size_t>(k)]);
            mc->listTransformSkill[static_cast<size_t>(k)] = point->Handle();
            mc->listSkill[static_cast<size_t>(k)] = skills[static_cast<size_t>(k)].get();
        }
        mc->handLeft = world.CreateObject("handLeft", &r);
        engine::Object* hand = world.CreateObject("handRight", &r).Get();
        hand->GetTransform().SetLocalPosition(kHandRightLocal);
        mc->handRight = hand->Handle();
    }
};

// Names parameterised cases by their `name` field.
struct CaseName {
    template <class P> std::string operator()(const ::testing::TestParamInfo<P>& param) const {
        return param.param.name;
    }
};

inline bool IsEffectShown(const MainCharacterController& mc, int index) {
    return mc.effectItem[static_cast<size_t>(index)]->ActiveSelf();
}

} // namespace mctest
