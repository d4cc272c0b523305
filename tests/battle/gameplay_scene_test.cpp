// The "GamePlay" scene built in a world: what the battle's components find in
// it, and which of its real templates can touch each other.
#include "battle/background_controller.h"
#include "battle/boss_controller.h"
#include "battle/boss_manager.h"
#include "battle/item_manager.h"
#include "battle/main_character_controller.h"
#include "battle/main_character_manager.h"
#include "battle/skill_button_look.h"
#include "battle/skill_controller.h"
#include "battle/ui_gameplay_manager.h"
#include "core/prefs_keys.h"
#include "core/smart_pool.h"
#include "engine/sprite_renderer.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "scenes/scenes.h"
#include "scenes/template_library.h"
#include "screens/popup_game_over.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Object;

// Writes down the objects its copy touches.
class ContactLog : public engine::Component {
public:
    BOSSFALL_COMPONENT(ContactLog)
    std::vector<std::string> touched;
    // Adds a name when a contact begins. The list is not emptied here, so whoever reads it has to
    // clear it before the step in question.
    void OnTriggerEnter2D(Object& other) override { touched.push_back(other.Name()); }
};

// Gives the tests a world with the real scene in it. Load has to run first, because the two
// finders go straight through the named objects without a null check.
class GamePlayScene : public ::testing::Test {
protected:
    void Load(int level) {
        world.RegisterScene("GamePlay", scenes::BuildGamePlayScene);
        // The level is stored before the scene is loaded, since the scene picks its boss and its
        // label from it.
        PrefsKeys::SetIdLevel(world.Prefs(), level);
        world.LoadScene("GamePlay");
        world.Step(1.0 / 60); // loaded at the end of this frame
        world.Step(1.0 / 60); // started
    }
    Object* Fighter() const { return world.Find("MainPlayer")->Child(0); }
    Object* CurrentBoss() const {
        Object* boss = world.Find("Boss");
        // Bosses are added after the anchor and stay there, so the last child is the one being
        // fought. With the anchor and one boss, that is Child(1).
        return boss->Child(boss->ChildCount() - 1);
    }

    engine::World world;
};

class GamePlayScenarioSceneTest : public GamePlayScene {};

TEST_F(GamePlayScenarioSceneTest, TheBattleFindsItsObjectsByNameAndPlace) {
    world.SetTimeScale(0); // entered from a paused game
    Load(0);
    // The load went through although game time stood still, and the battle has set the scale back
    // to 1.
    EXPECT_EQ(world.Time().TimeScale(), 1.0f);

    Object* mainPlayer = world.Find("MainPlayer");
    ASSERT_NE(mainPlayer, nullptr);
    ASSERT_EQ(mainPlayer->ChildCount(), 1u) << "the spawned fighter is its only child";
    EXPECT_TRUE(Fighter()->CompareTag("maincharacter"));
    EXPECT_NE(Fighter()->GetComponent<MainCharacterController>(), nullptr);

    Object* boss = world.Find("Boss");
    ASSERT_NE(boss, nullptr);
    // Level 0 has a single boss, so there are two children; the next lines rely on this order.
    ASSERT_EQ(boss->ChildCount(), 2u) << "one authored child, then the first boss";
    EXPECT_EQ(boss->Child(0)->Name(), "BossAnchor");
    EXPECT_TRUE(boss->Child(1)->CompareTag("boss"));
    BossManager* bosses = BossManager::Instance();
    // The shared instance must be the component of this scene's own "Boss" object.
    ASSERT_EQ(bosses, boss->GetComponent<BossManager>());
    ASSERT_EQ(bosses->listPos.size(), 10u);
    for (const engine::ObjectRef& p : bosses->listPos) {
        ASSERT_TRUE(p);
        EXPECT_EQ(p->Parent()->Name(), "ArenaPositions") << "not under the boss, which moves";
    }
    ASSERT_TRUE(bosses->listPosDie);
    EXPECT_GT(bosses->listPosDie->GetTransform().Position().x, 10.0f) << "off the screen";
    EXPECT_LT(mainPlayer->GetTransform().Position().x, 0.0f) << "the fighter starts on the left";
    EXPECT_GT(boss->GetTransform().Position().x, 0.0f) << "the boss on the right";

    auto* hud = world.FindComponent<UIGamePlayManager>();
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->barHpMC && hud->barManaMC && hud->barHpBoss);
    // For this to hold, the bar must already have been listening when the boss posted its health
    // at the start.
    EXPECT_FLOAT_EQ(hud->barHpBoss->FillAmount(), 1.0f) << "the boss posted its full health";

    auto* items = world.FindComponent<ItemManager>();
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(items->listItem.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        // Compares addresses, so slot i must hold the library's own template "item_i".
        EXPECT_EQ(items->listItem[i], &scenes::TemplateLibrary::Get().At("item_" + std::to_string(i)));
    }
    EXPECT_NE(PopupGameOver::Instance(), nullptr) << "the death routines find the popup";

    auto* background = world.FindComponent<BackgroundController>();
    ASSERT_NE(background, nullptr);
    ASSERT_EQ(background->bg.size(), 2u);
    EXPECT_EQ(background->bg[0]->GetComponent<engine::SpriteRenderer>()->sprite,
              background->bg[1]->GetComponent<engine::SpriteRenderer>()->sprite);
}

// The HUD says which of the 22 levels this is, counted from 1 as players count.
TEST(GamePlayLevelLabel, TheHudNamesTheLevelAsPlayersCountIt) {
    const struct {
        int stored;
        // The stored level counts from 0, so 13 is shown as 14. 21 is the last valid one, and 30
        // lies outside the table.
        const char* shown;
    } cases[] = {{0, "Level 1"}, {13, "Level 14"}, {21, "Level 22"}, {30, "Level 1"} /* reads as level 0 */};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // A new world for each case keeps the stored level and the loaded scene of the last case
        // out of this one.
        engine::World world;
        world.RegisterScene("GamePlay", scenes::BuildGamePlayScene);
        PrefsKeys::SetIdLevel(world.Prefs(), c.stored);
        world.LoadScene("GamePlay");
        world.Step(1.0 / 60);
        world.Step(1.0 / 60);
        const Object* label = world.Find("txtLevel");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetComponent<engine::Text>()->text, c.shown);
    }
}

// Clicks the real buttons, so it covers their bindings from the scene down to the fighter. No step
// is run in between: the effects must show within the click.
TEST_F(GamePlayScenarioSceneTest, TheSkillButtonsCastTheFightersSkillsAndButtonFourCoolsDown) {
    Load(0);
    auto* fighter = Fighter()->GetComponent<MainCharacterController>();
    auto* manager = world.Find("MainPlayer")->GetComponent<MainCharacterManager>();
    Object* shade = manager->shadownBtn4.Get();
    ASSERT_NE(shade, nullptr);
    EXPECT_FALSE(shade->ActiveSelf());
    EXPECT_EQ(shade->Parent()->Name(), "btnSkill4") << "laid over button 4";

    // Read before the click, so that the check holds for whatever mana and cost the fighter of
    // this scene has.
    const int32_t mana = fighter->statMana;
    world.Find("btnSkill0")->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(fighter->statMana, mana - fighter->manaCostSkill0) << "button 0 casts skill 0";
    world.Find("btnSkill4")->GetComponent<engine::Button>()->Click();
    EXPECT_TRUE(shade->ActiveSelf()) << "button 4 casts skill 4 and cools down";
    for (int k = 0; k < 5; ++k) {
        auto* button = world.Find("btnSkill" + std::to_string(k))->GetComponent<engine::Button>();
        // A second binding on the same button would cast the skill twice with one click.
        EXPECT_EQ(button->BindingCount(), 1u) << "button " << k;
    }
}

// Sets the mana by hand and steps once so that the buttons take on their new look, then follows
// the 20 s cooldown of button 4 at three moments.
TEST_F(GamePlayScenarioSceneTest, UnaffordableSkillsAreDimmedAndTheCooldownShowsTheTimeLeft) {
    Load(0);
    auto* fighter = Fighter()->GetComponent<MainCharacterController>();
    auto button = [&](int k) {
        return world.Find("btnSkill" + std::to_string(k))->GetComponent<engine::Button>();
    };
    fighter->statMana = fighter->manaCostSkill3; // enough for skill 3, not for the dearer skill 2
    // The test needs skill 2 to cost more than skill 3. If the stats change that, it stops here
    // and not at a puzzling colour.
    ASSERT_LT(fighter->statMana, fighter->manaCostSkill2);
    world.Step(1.0 / 60);
    EXPECT_EQ(button(3)->color, engine::Color::White()) << "exactly its cost is enough";
    EXPECT_EQ(button(2)->color, SkillButtonLook::kDimmed);
    EXPECT_EQ(button(4)->color, engine::Color::White()) << "skill 4 costs nothing";
    fighter->statMana = fighter->statManaMax;
    world.Step(1.0 / 60);
    EXPECT_EQ(button(2)->color, engine::Color::White());

    button(4)->Click();
    auto* shade = world.Find("shadownBtn4")->GetComponent<engine::Image>();
    auto* seconds = world.Find("txtCooldown")->GetComponent<engine::Text>();
    EXPECT_EQ(shade->fillMethod, engine::FillMethod::Radial);
    // 330 steps make 5.5 s, which leaves 14.5 of 20 s: a fill of 0.725 and, rounded up to whole
    // seconds, the text "15".
    for (int i = 0; i < int(5.5 * 60); ++i) {
        world.Step(1.0 / 60);
    }
    EXPECT_NEAR(shade->FillAmount(), 14.5f / 20.0f, 0.01f) << "over a quarter of the turn has swept away";
    EXPECT_EQ(seconds->text, "15");
    // Another 14 s bring the clock to 19.5 s. The half second left is still shown as "1", so the
    // text does not reach 0 while the button is blocked.
    for (int i = 0; i < 14 * 60; ++i) {
        world.Step(1.0 / 60);
    }
    EXPECT_EQ(seconds->text, "1");
    EXPECT_TRUE(shade->GetObject().ActiveSelf());
    // The last 30 steps complete the 20 s, 1200 steps in total, and the shade goes.
    for (int i = 0; i < 30; ++i) {
        world.Step(1.0 / 60);
    }
    EXPECT_FALSE(shade->GetObject().ActiveSelf()) << "cooled down after 20 s";
}

// ---- which real templates can touch ----------------------------------------------

struct Pairing {
    // One question to the collision rules: does a copy of this template, placed right on the
    // target, touch it?
    std::string key;
    bool onFighter; // placed on the fighter (else on the boss)
    bool touches;
};

class SkillControllerLayersTest : public GamePlayScene {
protected:
    // Hands the template out on the target and tells whether its copy touched it.
    bool Touches(const Pairing& p) {
        // Looked up for each pairing, so that the check uses the fighter and the boss as they
        // stand at that moment.
        Object* target = p.onFighter ? Fighter() : CurrentBoss();
        const engine::Template& t = scenes::TemplateLibrary::Get().At(p.key);
        // The copy appears at the target's own position. The two overlap at once, and a missing
        // contact is then a matter of layers or colliders, not of distance.
        Object* copy = SmartPool::Spawn(t, target->GetTransform().Position(), engine::Quat::Identity());
        // The pool hands out used copies again, and such a copy still carries its log. Adding a
        // second one would leave this lookup with two to choose from.
        auto* log = copy->GetComponent<ContactLog>();
        if (!log) {
            log = copy->AddComponent<ContactLog>();
        }
        // Drops the contacts from an earlier use of the same copy, which would otherwise count for
        // this target.
        log->touched.clear();
        // Long enough for one round of contacts, yet so short that the shot and the battle hardly
        // move.
        world.Step(0.001);
        bool touched = false;
        for (const std::string& name : log->touched) {
            // Other objects may be touched as well; just the target's name counts.
            touched = touched || name == target->Name();
        }
        // Takes the copy out of the scene so that it cannot meet the next one.
        SmartPool::Despawn(*copy);
        return touched;
    }
    // Runs the whole list in one loaded scene, so the fighter and the boss have to survive the
    // hits of all earlier pairings.
    void Check(const std::vector<Pairing>& pairings) {
        Load(7); // the sturdiest boss: the fighters' hits must not end the battle here
        Fighter()->GetComponent<MainCharacterController>()->isArmor = true; // nor the boss's
        for (const Pairing& p : pairings) {
            EXPECT_EQ(Touches(p), p.touches) << p.key << (p.onFighter ? " on the fighter" : " on the boss");
            // Once the boss is gone, the remaining answers would mean nothing, so the loop stops
            // here.
            ASSERT_TRUE(CurrentBoss()->ActiveSelf());
        }
    }
};

// Tries both sides for each template: 30 fighter templates, 16 boss templates and 5 effects make
// 51 keys and 102 pairings.
TEST_F(SkillControllerLayersTest, ShotsTouchOnlyTheOtherSideAndEffectsTouchNothing) {
    std::vector<Pairing> pairings;
    for (int id = 0; id < 6; ++id) {
        for (int k = 0; k < 5; ++k) {
            const std::string key = "fighter_skill_" + std::to_string(id) + "_" + std::to_string(k);
            pairings.push_back({key, true, false});
            pairings.push_back({key, false, k != 4}); // the aura on the hand touches nothing
        }
    }
    for (int b = 0; b < 8; ++b) {
        for (int k = 0; k < 2; ++k) {
            const std::string key = "boss_skill_" + std::to_string(b) + "_" + std::to_string(k);
            // The mirror image of the fighter's shots: harmless to the boss that fires them, felt
            // by the fighter.
            pairings.push_back({key, false, false});
            pairings.push_back({key, true, true});
        }
    }
    for (const char* effect :
         {"effect_hit", "effect_hit_big", "effect_clash", "effect_clash_big", "effect_boss_death"}) {
        pairings.push_back({effect, false, false});
        pairings.push_back({effect, true, false});
    }
    Check(pairings);
}

// Adds nothing of its own; it gives the item test a suite name and takes over Touches and Check.
class ItemControllerLayersTest : public SkillControllerLayersTest {};

TEST_F(ItemControllerLayersTest, ItemsTouchOnlyTheFighter) {
    std::vector<Pairing> pairings;
    for (int i = 0; i < 5; ++i) {
        pairings.push_back({"item_" + std::to_string(i), false, false});
        pairings.push_back({"item_" + std::to_string(i), true, true});
    }
    Check(pairings);
}

// Pairs four shots of fighter 0 with the 16 boss shots, 64 meetings in all. Skill 4 is left out
// because its aura touches nothing.
TEST_F(SkillControllerLayersTest, EveryFighterShotMeetsEveryBossShot) {
    Load(7);
    const scenes::TemplateLibrary& library = scenes::TemplateLibrary::Get();
    for (int k = 0; k < 4; ++k) {
        for (int b = 0; b < 8; ++b) {
            for (int bk = 0; bk < 2; ++bk) {
                const std::string f = "fighter_skill_0_" + std::to_string(k);
                const std::string s = "boss_skill_" + std::to_string(b) + "_" + std::to_string(bk);
                // Both shots start at the same point high above the arena, so that they meet each
                // other and neither the fighter nor the boss.
                Object* fighterShot = SmartPool::Spawn(library.At(f), {0, 30, 0}, engine::Quat::Identity());
                Object* bossShot = SmartPool::Spawn(library.At(s), {0, 30, 0}, engine::Quat::Identity());
                world.Step(0.001);
                // Whatever the table decides, at least one of the two is gone.
                EXPECT_FALSE(fighterShot->ActiveSelf() && bossShot->ActiveSelf()) << f << " and " << s;
                // The survivor must go before the next round, or it would meet the new pair at the
                // same point.
                SmartPool::Despawn(*fighterShot);
                SmartPool::Despawn(*bossShot);
            }
        }
    }
}

TEST_F(SkillControllerLayersTest, AnEffectReturnsItselfOnceShown) {
    Load(0);
    const engine::Template& hit = scenes::TemplateLibrary::Get().At("effect_hit");
    Object* effect = SmartPool::Spawn(hit, {0, 0, 0}, engine::Quat::Identity());
    // At most 120 steps, which is 2 s. The bound keeps the test from hanging if the effect does
    // not end by itself.
    for (int frame = 0; frame < 120 && effect->ActiveSelf(); ++frame) {
        world.Step(1.0 / 60);
    }
    EXPECT_FALSE(effect->ActiveSelf()) << "its own life time ends it";
    // Getting the same address back shows that the effect went to the pool and was not destroyed
    // or merely hidden.
    EXPECT_EQ(SmartPool::Spawn(hit, {1, 1, 0}, engine::Quat::Identity()), effect) << "and it is used again";
}

} // namespace
