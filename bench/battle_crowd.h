// The crowded battle the frame benchmarks measure: "GamePlay" loaded on a
// world, skill objects of both sides and 10 items kept in flight by the
// harness between frames, and neither side allowed to die.
//
//   engine::World world;
//   bench::StartBattle(world, 21);
//   BossController* boss = world.FindComponent<BossController>();
//   bench::Crowd crowd(boss->idBoss, 300, bench::Flight::Apart);
//   for (...) { bench::KeepBothAlive(*boss); crowd.Maintain(); world.Step(bench::kFrame); }
//
// Lifetime: the crowd keeps handles only; it must not outlive the world's scene.
#pragma once

#include "battle/boss_controller.h"
#include "battle/item_controller.h"
#include "battle/main_character_controller.h"
#include "battle/skill_controller.h"
#include "core/prefs_keys.h"
#include "core/scene_names.h"
#include "core/smart_pool.h"
#include "engine/world.h"
#include "scenes/scene_catalog.h"
#include "scenes/template_library.h"

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline constexpr double kFrame = 1.0 / 60.0;

inline double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Loads "GamePlay" at `level` and runs frames until its start steps have run,
// as the scenario runner's `load` does.
inline void StartBattle(engine::World& world, int32_t level) {
    scenes::RegisterScenes(world);
    PrefsKeys::SetIdLevel(world.Prefs(), level);
    world.LoadScene(SceneNames::kGamePlay);
    world.Step(kFrame);
    while (world.StartStepsPending()) {
        world.Step(kFrame);
    }
}

// --- One crowded battle frame ---------------------------------------------------

// N skill objects of both sides and 10 items, kept in flight by the harness
// between frames: a shot that went back to the pool (a clash, a hit, or the end
// of its life, as the game's shots do) is handed out again at a new place, so
// the lanes that cross the fighter and the boss fill again and the contacts a
// frame stay steady; items that left the arena are moved back to its other side. The skills are mixed as a
// fight mixes them: the fighter's cheap skills 0 and 1 mostly, the boss's skill 0 seven times in ten.
//
// Two ways to fly:
// - apart: fighter shots fly in the upper half and boss shots in the lower
//   half; they clash where the two halves meet, boss shots hit the fighter (at
//   y = -0.5) and fighter shots hit the boss when it moves into their half;
// - meeting: both sides fill the whole height, fighter shots handed out on the
//   left half and boss shots on the right half, so the volleys meet head-on
//   (hundreds of clashes a frame in the larger crowds).
inline constexpr int kFighterSkillMix[10] = {0, 0, 0, 0, 1, 1, 1, 1, 2, 3};
inline constexpr int kBossSkillMix[10] = {0, 0, 0, 0, 0, 0, 0, 1, 1, 1};

enum class Flight { Apart, Meeting };

class Crowd {
public:
    static constexpr int kItems = 10;
    static constexpr float kLeft = -6.8f; // the arena's edges: the camera shows -7 to 7
    static constexpr float kRight = 6.8f;
    static constexpr float kTop = 3.8f;      // the arena's upper edge
    static constexpr float kBandEdge = 0.3f; // each side's half begins this far from y = 0
    static constexpr float kItemRight = 7.0f;
    static constexpr float kLongLife = 1e9f;

    Crowd(int32_t bossId, int shotCount, Flight how) : flight(how) {
        const scenes::TemplateLibrary& library = scenes::TemplateLibrary::Get();
        for (int i = 0; i < shotCount; ++i) {
            Entry e;
            e.fighterSide = i % 2 == 0;
            const int skill = e.fighterSide ? kFighterSkillMix[i / 2 % 10] : kBossSkillMix[i / 2 % 10];
            const std::string key =
                e.fighterSide ? "fighter_skill_0_" + std::to_string(skill)
                              : "boss_skill_" + std::to_string(bossId) + "_" + std::to_string(skill);
            e.recipe = &library.At(key);
            shots.push_back(e);
        }
        for (int i = 0; i < kItems; ++i) {
            Entry e;
            e.recipe = &library.At("item_" + std::to_string(i % 5));
            items.push_back(e);
        }
    }

    // Hands out again what went back to the pool (or was taken over by the game's
    // own shots) and wraps the items that left; returns the hand-outs made.
    int Maintain() {
        // Every lost copy is let go first: the pool may hand one entry's old copy to another.
        for (Entry& e : shots) {
            e.copy = StillOurShot(e);
        }
        for (Entry& e : items) {
            e.copy = Ours<ItemController>(e.copy);
        }
        int handedOut = 0;
        for (Entry& e : shots) {
            if (!e.copy) {
                // The shot lives its template's life, as in the game, from wherever it starts.
                e.copy = SmartPool::Spawn(*e.recipe, {ShotX(e), ShotHeight(e), 0}, engine::Quat::Identity())
                             ->Handle();
                e.lifeSeen = e.copy->GetComponent<SkillController>()->lifeTime;
                ++handedOut;
            }
        }
        for (Entry& e : items) {
            if (!e.copy) {
                // Above or below the fighter (y -1.1 to 0.1): an item taken would start its routine.
                const float y = Uniform(1.7f, 3.5f) * (Uniform(0, 1) < 0.5f ? -1.0f : 1.0f);
                e.copy = HandOut<ItemController>(*e.recipe, {Uniform(kLeft, kItemRight), y, 0});
                ++handedOut;
            } else {
                Wrap(*e.copy, kItemRight, kItemRight);
            }
        }
        return handedOut;
    }

    int LiveShots() const {
        int live = 0;
        for (const Entry& e : shots) {
            engine::Object* o = e.copy.Get();
            live += o && o->ActiveInHierarchy() ? 1 : 0;
        }
        return live;
    }

private:
    struct Entry {
        const engine::Template* recipe = nullptr;
        engine::ObjectRef copy;
        bool fighterSide = false;
        float lifeSeen = 0; // the shot's time left at the last look: it only goes down while ours
    };

    // The shot while it is still the one we handed out: active, and its time
    // left not set back by a hand-out to the game's own volleys.
    static engine::ObjectRef StillOurShot(Entry& e) {
        engine::Object* o = e.copy.Get();
        if (!o || !o->ActiveSelf()) {
            return {};
        }
        const float life = o->GetComponent<SkillController>()->lifeTime;
        if (life > e.lifeSeen) {
            return {};
        }
        e.lifeSeen = life;
        return e.copy;
    }

    // The item while it is still ours: active, with the long life we gave it.
    template <class C> static engine::ObjectRef Ours(engine::ObjectRef copy) {
        engine::Object* o = copy.Get();
        const bool ours = o && o->ActiveSelf() && o->GetComponent<C>()->lifeTime > kLongLife / 2;
        return ours ? copy : engine::ObjectRef{};
    }
    template <class C> static engine::ObjectRef HandOut(const engine::Template& recipe, engine::Vec3 at) {
        engine::Object* o = SmartPool::Spawn(recipe, at, engine::Quat::Identity());
        o->GetComponent<C>()->lifeTime = kLongLife;
        return o->Handle();
    }
    // Moves a copy that left [kLeft, right] to x = `to`.
    static void Wrap(engine::Object& o, float to, float right) {
        engine::Transform& t = o.GetTransform();
        const engine::Vec3 p = t.Position();
        if (p.x > right || p.x < kLeft) {
            t.SetPosition({to, p.y, 0});
        }
    }

    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(generator); }
    float ShotX(const Entry& e) {
        if (flight == Flight::Apart) {
            return Uniform(kLeft, kRight);
        }
        return e.fighterSide ? Uniform(kLeft, 0) : Uniform(0, kRight);
    }
    float ShotHeight(const Entry& e) {
        if (flight == Flight::Meeting) {
            return Uniform(-kTop, kTop);
        }
        return e.fighterSide ? Uniform(kBandEdge, kTop) : Uniform(-kTop, -kBandEdge);
    }

    Flight flight;
    std::vector<Entry> shots;
    std::vector<Entry> items;
    std::minstd_rand generator{12345};
};

// Neither side may die while the crowd flies, however many shots hit in one
// frame: both get a health no frame can take away, topped up before every
// frame. The frame measured stays a frame of the fight, at time scale 1.
inline constexpr int32_t kEndlessHealth = 1 << 29;

inline void KeepBothAlive(BossController& boss) {
    if (MainCharacterController* fighter = MainCharacterController::Instance()) {
        fighter->statHPMax = kEndlessHealth;
        fighter->statHP = kEndlessHealth;
    }
    boss.statHPMax = kEndlessHealth;
    boss.statHP = kEndlessHealth;
}

// Why the battle measured is no longer the fight it should be, or nullptr.
inline const char* BattleBroken(engine::World& world, const BossController& boss, int32_t bossId) {
    const MainCharacterController* fighter = MainCharacterController::Instance();
    if (!fighter || fighter->isDie || !fighter->GetObject().ActiveInHierarchy()) {
        return "the fighter died";
    }
    if (boss.isDie || boss.idBoss != bossId || !boss.GetObject().ActiveInHierarchy()) {
        return "the boss died";
    }
    if (world.Time().TimeScale() != 1.0f) {
        return "the battle stopped (time scale is not 1)";
    }
    return nullptr;
}

} // namespace bench
