// The end of every battle: the win panel, the loss panel and the revival
// dialog of the "GamePlay" scene.
//
//   auto* popup = object->AddComponent<PopupGameOver>();
//   popup->popupWin = winPanel;      // ... every panel and label wired by the scene
//   PopupGameOver::Instance()->ShowPopupWin();   // the last boss's death routine
//   PopupGameOver::Instance()->OpenDialogRes();  // the fighter's death routine
//
// When it starts it stores the battle's start stamp ("timestart", UTC) and
// reads the level. A win pays idLevel x 2000 - seconds x 10 (at least 1000),
// stores the next level (0 after the last one) and loads "SelectLevel" 5 s
// later, asking for an interstitial after 3 s. A loss pays seconds x 10 +
// idLevel x 100. Both bonuses go out as OnChangeCoin. After a death the
// revival dialog offers a rewarded video; the reward revives the fighter 0.4 s
// later. Replay and menu set the stored level one back (once per scene
// change) and load "SelectLevel" or "Menu" after 1.933 s.
//
// Named handlers (buttons, the scenario runner): "ShowPopupWin",
// "ShowPopupLose", "OpenDialogRes", "btnRevivel", "btnSkipResu", "Revival",
// "BtnReplay", "BtnMenu", "BtnExit".
//
// Lifetime: a scene singleton of the battle; `instance` is published when it
// starts and reads empty once the scene is gone. Its routines run on game
// time and end with its object. The reward of a rewarded video may arrive on
// another thread; it is handed to the main thread before it touches anything.
#pragma once

#include "core/event_id.h"
#include "core/singleton.h"
#include "core/sounds.h"
#include "core/stat_tables.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/ui.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class PopupGameOver : public Singleton<PopupGameOver> {
public:
    BOSSFALL_COMPONENT(PopupGameOver)

    static constexpr int kBossNameCount = static_cast<int>(StatBossList::kGameCount);
    static constexpr int32_t kMinimumWinBonus = 1000;

    PopupGameOver();

    engine::ObjectRef popupWin;
    engine::ObjectRef popupLose; // the watch-video popup hides and shows it
    engine::ObjectRef shadowPopup;
    engine::ObjectRef popupLoadScene;
    engine::ObjectRef dialogResu;
    int32_t idLevel = 0;
    engine::ComponentRef<engine::Text> txtNameBoss;  // loss panel
    engine::ComponentRef<engine::Text> txtNameBoss1; // win panel
    engine::ComponentRef<engine::Text> txtCoin;      // loss panel
    engine::ComponentRef<engine::Text> txtCoin1;     // win panel
    engine::ComponentRef<engine::Text> txtTimeLife;  // loss panel
    engine::ComponentRef<engine::Text> txtTimeLife1; // win panel
    bool isClick = false;
    int32_t timeLife = 0;
    int32_t bonusCoin = 0;
    std::array<std::string, kBossNameCount> strNameBoss; // bossName of each entry of the boss table
    Observer::InforSound inforSound{};
    engine::ObjectRef txtThongBao; // the notice shown when no video can be shown
    // Hidden while the win or the loss panel is open (the battle's wallet, which
    // sits where the panels' crown and swords stand and would show through them).
    std::vector<engine::ObjectRef> hiddenUnderEndPanels;
    static inline engine::ComponentRef<PopupGameOver> instance;
    bool check = false; // true while the notice is shown

    void Start() override;
    void Update() override;

    void ShowPopupWin();
    void ShowPopupLose();
    void OpenDialogRes();
    void btnRevivel();
    void btnSkipResu();
    void Revival();
    void BtnReplay();
    void BtnMenu();
    void BtnExit();

    // The boss names of a level as the panels show them; false for a level
    // outside 0 to 21 (the labels then keep their text).
    bool BossNameLine(int32_t level, std::string& line) const;

private:
    // The objects of hiddenUnderEndPanels shown exactly while neither end panel is open.
    void ShowWhatTheEndPanelsHide();
    void SaveTime();
    void LoadTime();
    // Replaces the battle music at once (no fade): the win or the loss music.
    void LoadFadeAudio(const Sounds::Sound& music);
    void SetBossNames(engine::ComponentRef<engine::Text>& label) const;
    // Lowers the level by one (not below 0) and stores it; false while a scene change is under way.
    bool LowerLevel();

    engine::Routine LoadPopupWin();
    engine::Routine LoadReplay();
    engine::Routine LoadMenu();
    engine::Routine LoadSceneAfterOverlay(const char* scene);
    engine::Routine Delay2();
    engine::Routine delay();
};
