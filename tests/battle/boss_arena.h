// A small battle arena for the boss tests: the object "Boss" with its
// BossManager (one authored child holding the arena positions), a portrait,
// the game-over popup stub, test boss templates wired like the real ones and
// shot / effect templates whose copies write their hand-out into a log.
//
//   BossArena arena;                 // a fresh world
//   arena.Build(10);                 // level 10 stored, scene objects made
//   arena.Step();                    // start steps: boss 2 spawns and starts
//   arena.PostHit(5000);             // a fighter's shot reports its damage
//   arena.StepSeconds(1.3);
//
// The test bosses differ from the real ones only in their shots (probes that
// record where and when they are handed out) and their stat table (300 health,
// and a movement loop that by default never reaches a skill).
//
// Lifetime: declare the arena in the test; its templates outlive its world.
#pragma once

#include "battle/battle_layers.h"
#include "battle/boss_controller.h"
#include "battle/boss_manager.h"
#include "battle/boss_volleys.h"
#include "core/event_dispatcher.h"
#include "core/prefs_keys.h"
#include "core/stat_tables.h"
#include "engine/animator.h"
#include "engine/assets.h"
#include "engine/physics.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "screens/popup_game_over.h"
#include "tests/battle/shot_pattern_fixtures.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace bosstest {

inline constexpr double kFrame = 1.0 / 60;
// One test boss per boss of the game.
inline constexpr int kBosses = static_cast<int>(StatBossList::kGameCount);
// Local firing points of the test bosses (boss 5's are mirrored by its turn).
inline constexpr engine::Vec3 kP0{-1.0f, 0.25f, 0};
inline constexpr engine::Vec3 kP1{-1.0f, -0.25f, 0};
inline constexpr engine::Vec3 kDeathPoint{0.1f, 0.3f, 0};
// When the test skill clips call their skill routine.
inline constexpr float kSkillEventTime = 0.2f;

// What the battle did, in order.
struct BattleLog {
    struct Entry {
        enum class Kind { Shot, Sound, Effect } kind;
        double time;
        std::string name;        // shot: template name
        engine::Vec3 position{}; // shot, effect
        float angle = 0;         // shot: degrees about the screen axis
        int speaker = 0, sound = 0;
    };
    std::vector<Entry> entries; // shots, effects and sounds
    std::vector<Observer::UIHpBoss> hp;
    std::vector<int32_t> nextBoss;
    int dieBoss = 0;
    // The win panel pays its bonus when it opens: one OnChangeCoin per ShowPopupWin.
    int winPanels = 0;

    std::vector<Entry> Of(Entry::Kind kind) const {
        std::vector<Entry> out;
        for (const Entry& e : entries) {
            if (e.kind == kind) {
                out.push_back(e);
            }
        }
        return out;
    }
    int CountSound(int speaker, int sound) const {
        int n = 0;
        for (const Entry& e : entries) {
            n += e.kind == Entry::Kind::Sound && e.speaker == speaker && e.sound == sound ? 1 : 0;
        }
        return n;
    }
};

// On every shot and effect copy: writes its hand-out into the log.
class HandOutProbe : public engine::Component {
public:
    BOSSFALL_COMPONENT(HandOutProbe)
    BattleLog* log = nullptr;
    BattleLog::Entry::Kind kind = BattleLog::Entry::Kind::Shot;
    std::string name;

    void OnEnable() override {
        const engine::Transform& t = GetTransform();
        log->entries.push_back(
            {kind, GetWorld().Time().GameTime(), name, t.Position(), t.Rotation().ScreenAngle(), 0, 0});
    }
};

inline StatBossInformation TestStat(int b) {
    StatBossInformation s;
    s.bossName = "Test boss " + std::to_string(b);
    s.statHP = 300;
    s.statHPMax = 300;
    s.moveSpeed = 0.1f;
    s.timeDelay_Move = 1000; // the movement loop never reaches a skill by itself
    s.timeDelay_Skill = 1;
    return s;
}

class BossArena {
public:
    BossArena() {
        for (int b = 0; b < kBosses; ++b) {
            stats.statBossInformation.push_back(TestStat(b));
            portraits[static_cast<size_t>(b)] = {"portrait_boss_" + std::to_string(b), "",
                                                 100.0f + static_cast<float>(b),
                                                 50.0f + static_cast<float>(b)};
            for (int k = 0; k < 2; ++k) {
                const std::string name = "shot_" + std::to_string(b) + "_" + std::to_string(k);
                shots[static_cast<size_t>(b)][static_cast<size_t>(k)] =
                    std::make_unique<engine::Template>(name, [this, name](engine::Object& root) {
                        auto* probe = root.AddComponent<HandOutProbe>();
                        probe->log = &log;
                        probe->name = name;
                    });
            }
        }
        deathEffect = std::make_unique<engine::Template>("death_effect", [this](engine::Object& root) {
            auto* probe = root.AddComponent<HandOutProbe>();
            probe->log = &log;
            probe->kind = BattleLog::Entry::Kind::Effect;
            probe->name = "death_effect";
        });
        for (int b = 0; b < kBosses; ++b) {
            bosses[static_cast<size_t>(b)] = std::make_unique<engine::Template>(
                "boss_" + std::to_string(b), [this, b](engine::Object& root) { BuildBoss(root, b); });
        }
        world = std::make_unique<engine::World>();
    }

    // Stores `level` (nothing when storeLevel is false) and makes the scene's objects.
    void Build(int level, bool withPopup = true, bool storeLevel = true) {
        if (storeLevel) {
            PrefsKeys::SetIdLevel(world->Prefs(), level);
        }
        Observer::EventDispatcher* events = Observer::EventDispatcher::Instance();
        using Observer::EventCallback;
        using Observer::EventID;
        events->RegisterListener(EventID::OnChangeBarHPBoss, EventCallback::Make([this](const auto& p) {
                                     log.hp.push_back(std::get<Observer::UIHpBoss>(p));
                                 }));
        events->RegisterListener(
            EventID::OnPlaySound, EventCallback::Make([this](const auto& p) {
                const auto& s = std::get<Observer::InforSound>(p);
                log.entries.push_back(
                    {BattleLog::Entry::Kind::Sound, Now(), "", {}, 0, s.idSpeaker, s.idSound});
            }));
        events->RegisterListener(EventID::OnNextBoss, EventCallback::Make([this](const auto& p) {
                                     log.nextBoss.push_back(std::get<int32_t>(p));
                                 }));
        events->RegisterListener(EventID::OnDieBoss,
                                 EventCallback::Make([this](const auto&) { ++log.dieBoss; }));
        events->RegisterListener(EventID::OnChangeCoin,
                                 EventCallback::Make([this](const auto&) { ++log.winPanels; }));

        if (withPopup) {
            popup = world->CreateObject("PopupGameOver")->AddComponent<PopupGameOver>();
        }
        engine::ObjectRef canvas = world->CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        icon = world->CreateObject("iconBoss", canvas.Get());
        icon->AddComponent<engine::Image>()->size = {1, 1};

        bossRoot = world->CreateObject("Boss");
        bossRoot->GetTransform().SetPosition(kManagerPosition);
        engine::ObjectRef arenaObject = world->CreateObject("Arena", bossRoot.Get());
        manager = bossRoot->AddComponent<BossManager>();
        manager->iconBoss = icon;
        for (int b = 0; b < kBosses; ++b) {
            manager->listBoss.push_back(bosses[static_cast<size_t>(b)].get());
            manager->listIconBoss.push_back(&portraits[static_cast<size_t>(b)]);
        }
        for (int i = 0; i < 10; ++i) {
            engine::ObjectRef pos = world->CreateObject("Pos" + std::to_string(i), arenaObject.Get());
            pos->GetTransform().SetPosition(PositionOf(i));
            manager->listPos.push_back(pos);
        }
        engine::ObjectRef die = world->CreateObject("PosDie", arenaObject.Get());
        die->GetTransform().SetPosition(kDiePosition);
        manager->listPosDie = die;
    }

    // Arena position i: all distinct, on the right of the screen.
    static engine::Vec3 PositionOf(int i) {
        return {3.0f + 0.25f * static_cast<float>(i), -2.5f + 0.5f * static_cast<float>(i), 0};
    }
    // The index of the arena position at p, or -1.
    static int PositionIndex(engine::Vec3 p) {
        for (int i = 0; i < 10; ++i) {
            if (p == PositionOf(i)) {
                return i;
            }
        }
        return -1;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world->Step(kFrame);
        }
    }
    void StepSeconds(double seconds) { Step(static_cast<int>(std::lround(seconds / kFrame))); }
    double Now() const { return world->Time().GameTime(); }

    // What a fighter's shot reports when it touches the boss.
    void PostHit(int32_t damage) {
        Observer::EventDispatcherExtension::PostEvent(nullptr, Observer::EventID::OnSkillMainCharacter,
                                                      damage);
    }

    // Children of "Boss" after the authored one.
    std::vector<BossController*> Bosses() const {
        std::vector<BossController*> out;
        for (size_t i = 1; i < bossRoot->ChildCount(); ++i) {
            out.push_back(bossRoot->Child(i)->GetComponent<BossController>());
        }
        return out;
    }
    // The last child of "Boss": the boss that is fighting.
    BossController* Current() const {
        std::vector<BossController*> all = Bosses();
        return all.empty() ? nullptr : all.back();
    }
    engine::Image* Portrait() const { return icon->GetComponent<engine::Image>(); }
    const engine::Template& ShotTemplate(int b, int k) const {
        return *shots[static_cast<size_t>(b)][static_cast<size_t>(k)];
    }
    static bool IsTurned(const engine::Object& boss) {
        const engine::Vec3 x = boss.GetTransform().Rotation() * engine::Vec3{1, 0, 0};
        return x.x < -0.999f;
    }

    static constexpr engine::Vec3 kManagerPosition{4, 0, 0};
    static constexpr engine::Vec3 kDiePosition{12, 8, 0};

    BattleLog log;
    StatBossList stats;
    BossVolleyTable volleys = patterntest::Bosses(); // the fixture's patterns: bosses 0 and 1
    std::array<engine::Sprite, kBosses> portraits;
    std::array<std::array<std::unique_ptr<engine::Template>, 2>, kBosses> shots;
    std::unique_ptr<engine::Template> deathEffect;
    std::array<std::unique_ptr<engine::Template>, kBosses> bosses;
    std::unique_ptr<engine::World> world; // last: destroyed before the templates

    engine::ObjectRef bossRoot;
    engine::ObjectRef icon;
    BossManager* manager = nullptr;
    PopupGameOver* popup = nullptr;

private:
    void BuildBoss(engine::Object& root, int b) {
        root.SetTag("boss");
        root.SetLayer(battle::kLayerBoss);
        root.AddComponent<engine::Collider2D>()->size = {1.6f, 1.6f};
        root.AddComponent<engine::Animator>()->clips = {
            {"skill0", 0.5f, {{kSkillEventTime, "delay_Skill_0"}}},
            {"skill1", 0.6f, {{kSkillEventTime, "delay_Skill_1"}}},
        };
        // Boss 5 is spawned turned about y: its points are authored mirrored.
        const float mirror = b == 5 ? -1.0f : 1.0f;
        const engine::Vec3 local[] = {kP0, kP1, kDeathPoint};
        const char* names[] = {"PointSkill0", "PointSkill1", "PointDeath"};
        std::vector<engine::ObjectRef> points;
        for (int i = 0; i < 3; ++i) {
            engine::ObjectRef p = root.GetWorld().CreateObject(names[i], &root);
            p->GetTransform().SetLocalPosition({local[i].x * mirror, local[i].y, 0});
            points.push_back(p);
        }
        auto* boss = root.AddComponent<BossController>();
        boss->statBossList = &stats;
        boss->volleyTable = &volleys;
        boss->idBoss = b;
        boss->listSkill = {shots[static_cast<size_t>(b)][0].get(), shots[static_cast<size_t>(b)][1].get()};
        boss->listTransformSkill = points;
        boss->effectBotDie = deathEffect.get();
    }
};

} // namespace bosstest
