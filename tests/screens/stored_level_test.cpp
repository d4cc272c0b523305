// One rule for the stored level across the game: whatever "SelectManageridLevel"
// holds, the level select, the battle and both bonuses play the same level,
// and a value outside 0 to 21 (a damaged or edited save) is level 0 everywhere.
#include "battle/boss_controller.h"
#include "battle/boss_manager.h"
#include "core/levels.h"
#include "core/prefs_keys.h"
#include "core/scene_names.h"
#include "scenes/scene_catalog.h"
#include "screens/popup_game_over.h"
#include "screens/select_manager.h"
#include "tests/screens/popup_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace {

using popuptest::PopupWorld;

struct StoredCase {
    const char* what;
    int32_t stored;
    int32_t plays; // the level the game plays
};

void PrintTo(const StoredCase& c, std::ostream* os) {
    *os << c.what;
}

class StoredLevel : public ::testing::TestWithParam<StoredCase> {
protected:
    // Stores the case's level and loads the scene until its start steps have run.
    void Enter(const char* scene) {
        w.world.Prefs().SetInt(PrefsKeys::kIdLevel, GetParam().stored); // the raw value, as a save holds it
        w.world.LoadScene(scene);
        w.Step(2);
        w.Listen();
    }
    int32_t RawStoredLevel() { return w.world.Prefs().GetInt(PrefsKeys::kIdLevel, -100); }

    PopupWorld w; // the clock stands still: every battle lasts 0 seconds
    void SetUp() override { scenes::RegisterScenes(w.world); }
};

TEST_P(StoredLevel, TheLevelSelectShowsThePlayedLevel) {
    const StoredCase& c = GetParam();
    Enter(SceneNames::kSelectLevel);
    auto* select = w.world.FindComponent<SelectManager>();
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->idLevel, c.plays);
    w.Run(3.1);
    EXPECT_EQ(PrefsKeys::GetIdLevelOld(w.world.Prefs()), c.plays);
    const engine::Vec3 frame = select->frameBoss->GetTransform().Position();
    const engine::Vec3 slot =
        select->listPosFrame[static_cast<size_t>(c.plays) + 1]->GetTransform().Position();
    EXPECT_NEAR(frame.x, slot.x, 1e-4f);
    EXPECT_NEAR(frame.y, slot.y, 1e-4f);
}

TEST_P(StoredLevel, TheBattleFightsThePlayedLevelsBossesAndAWinPaysAndStoresAsThere) {
    const StoredCase& c = GetParam();
    Enter(SceneNames::kGamePlay);
    ASSERT_NE(BossManager::Instance(), nullptr);
    EXPECT_EQ(BossManager::Instance()->idLevel, c.plays);
    EXPECT_EQ(PopupGameOver::Instance()->idLevel, c.plays);

    // Every boss falls to one big hit; the next one comes after the death routine.
    for (int i = 0; i < 40 && w.coins.empty(); ++i) {
        Observer::EventDispatcherExtension::PostEvent(nullptr, Observer::EventID::OnSkillMainCharacter,
                                                      1000000);
        w.Run(0.3);
    }
    std::vector<int32_t> fought;
    const engine::Object* bosses = w.world.Find("Boss");
    for (size_t i = 1; i < bosses->ChildCount(); ++i) {
        fought.push_back(bosses->Child(i)->GetComponent<BossController>()->idBoss);
    }
    const Levels::LevelBosses& expected = Levels::BossesOf(c.plays);
    EXPECT_EQ(fought,
              std::vector<int32_t>(expected.bosses.begin(), expected.bosses.begin() + expected.count));

    ASSERT_EQ(w.coins.size(), 1u);
    EXPECT_EQ(w.coins[0], std::max(c.plays * 2000, 1000));
    EXPECT_EQ(RawStoredLevel(), Levels::LevelAfterWin(c.plays));
}

TEST_P(StoredLevel, ALossPaysAsAtThePlayedLevel) {
    const StoredCase& c = GetParam();
    Enter(SceneNames::kGamePlay);
    PopupGameOver::Instance()->ShowPopupLose();
    ASSERT_EQ(w.coins.size(), 1u);
    EXPECT_EQ(w.coins[0], c.plays * 100);
    EXPECT_EQ(RawStoredLevel(), c.stored) << "a loss stores nothing";
}

INSTANTIATE_TEST_SUITE_P(
    StoredLevels, StoredLevel,
    ::testing::Values(StoredCase{"Level0", 0, 0}, StoredCase{"Level9", 9, 9}, StoredCase{"Level15", 15, 15},
                      StoredCase{"LastLevel21", 21, 21}, StoredCase{"OnePastTheLast22", 22, 0},
                      StoredCase{"Stored25", 25, 0}, StoredCase{"StoredMinus3", -3, 0},
                      StoredCase{"Stored2000000", 2000000, 0}, StoredCase{"StoredIntMax", INT32_MAX, 0},
                      StoredCase{"StoredIntMin", INT32_MIN, 0}),
    [](const ::testing::TestParamInfo<StoredCase>& param) { return std::string(param.param.what); });

} // namespace
