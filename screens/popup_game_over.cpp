/*
 * Ends a battle: it measures how long the fight lasted, pays a bonus, stores the level and moves
 * on to another scene. The constructor installs hooks through which other code reaches the live
 * popup; Start publishes that popup, reads the level and stamps the start time that the bonuses
 * are later counted from. A win runs by itself from panel to scene change, while a loss waits for
 * a button. idLevel is shared by the bonus, the boss names and the stored progress, so the order
 * in which it is read and changed matters.
 */
#include "screens/popup_game_over.h"

#include "core/ad_hooks.h"
#include "core/event_dispatcher.h"
#include "core/game_over_hooks.h"
#include "core/levels.h"
#include "core/prefs_keys.h"
#include "core/scene_names.h"
#include "core/sounds.h"
#include "engine/main_thread.h"
#include "engine/physics.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "screens/battle_time.h"
#include "screens/popup_exit_controller.h"

#include <algorithm>
#include <limits>

namespace {

using Observer::EventDispatcherExtension;
using Observer::EventID;

constexpr float kWinPanelOpenSeconds = 1.0f;
constexpr float kWinAdDelaySeconds = 3.0f;
constexpr float kWinSceneDelaySeconds = 2.0f;
constexpr float kLoadSceneSeconds = 1.933f;
constexpr float kReviveDelaySeconds = 0.4f;
constexpr float kNoticeSeconds = 1.0f;

// Clamps instead of wrapping: 3,000,000,000 becomes 2,147,483,647.
int32_t Saturate(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// An empty handle counts as inactive, so a panel that is not wired does not block the other one.
bool IsActive(const engine::ObjectRef& object) {
    const engine::Object* o = object.Get();
    return o && o->ActiveSelf();
}

void SetText(const engine::ComponentRef<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.Get()) {
        t->text = text;
    }
}

} // namespace

PopupGameOver::PopupGameOver() {
    // The names come from the boss table, one per boss: its loader refuses a
    // file with a missing or extra boss, so no slot stays empty.
    const StatBossList& bosses = StatBossList::Default();
    // The index is the boss number that BossNameLine looks up later, so the table's order must
    // match those numbers.
    for (size_t b = 0; b < strNameBoss.size(); ++b) {
        strNameBoss[b] = bosses.statBossInformation[b].bossName;
    }
    // The battle and the watch-video popup reach the live popup through these.
    GameOverHooks::openRevivalDialog = [] {
        // The popup is looked up when the hook is called, not captured, so a hook that outlives
        // the scene finds nothing and does nothing.
        if (PopupGameOver* popup = Instance()) {
            popup->OpenDialogRes();
        }
    };
    GameOverHooks::showWin = [] {
        if (PopupGameOver* popup = Instance()) {
            popup->ShowPopupWin();
        }
    };
    GameOverHooks::setLosePanelActive = [](bool active) {
        PopupGameOver* popup = instance.Get();
        if (!popup) {
            return;
        }
        // Only switches the panel; the bonus and the music of ShowPopupLose are not repeated.
        if (engine::Object* lose = popup->popupLose.Get()) {
            lose->SetActive(active);
        }
        popup->ShowWhatTheEndPanelsHide(); // the free coins land in a wallet one can see
    };
    RegisterHandler("ShowPopupWin", [this](int) { ShowPopupWin(); });
    RegisterHandler("ShowPopupLose", [this](int) { ShowPopupLose(); });
    RegisterHandler("OpenDialogRes", [this](int) { OpenDialogRes(); });
    RegisterHandler("btnRevivel", [this](int) { btnRevivel(); });
    RegisterHandler("btnSkipResu", [this](int) { btnSkipResu(); });
    RegisterHandler("Revival", [this](int) { Revival(); });
    RegisterHandler("BtnReplay", [this](int) { BtnReplay(); });
    RegisterHandler("BtnMenu", [this](int) { BtnMenu(); });
    RegisterHandler("BtnExit", [this](int) { BtnExit(); });
}

void PopupGameOver::Start() {
    instance = this;
    idLevel = PrefsKeys::GetIdLevel(GetWorld().Prefs());
    SaveTime();
}

// --- battle clock ----------------------------------------------------------------

void PopupGameOver::SaveTime() {
    PrefsKeys::SetTimeStart(GetWorld().Prefs(), FormatBattleStamp(GetWorld().Clock().Now()));
}

// Must run before a bonus or a time label is worked out, since both read timeLife.
void PopupGameOver::LoadTime() {
    const BattleStamp start = ParseBattleStamp(PrefsKeys::GetTimeStart(GetWorld().Prefs()));
    timeLife = ElapsedBattleSeconds(start, GetWorld().Clock().Now());
}

// --- labels ----------------------------------------------------------------------

bool PopupGameOver::BossNameLine(int32_t level, std::string& line) const {
    if (!Levels::IsLevel(level)) {
        return false;
    }
    const Levels::LevelBosses& bosses = Levels::BossesOf(level);
    line.clear();
    // Three bosses A, B and C give "A + B", then " + C" on the second line.
    for (int32_t i = 0; i < bosses.count; ++i) {
        // The third name goes on a line of its own.
        line += i == 0 ? "" : i == 2 ? "\n + " : " + ";
        line += strNameBoss[static_cast<size_t>(bosses.bosses[static_cast<size_t>(i)])];
    }
    return true;
}

void PopupGameOver::SetBossNames(engine::ComponentRef<engine::Text>& label) const {
    std::string line;
    if (BossNameLine(idLevel, line)) {
        SetText(label, line);
    }
}

void PopupGameOver::LoadFadeAudio(const Sounds::Sound& music) {
    Sounds::Post(this, music, inforSound);
}

// --- end panels ------------------------------------------------------------------

void PopupGameOver::Update() {
    // Checked each frame because other code also shows and hides the end panels.
    ShowWhatTheEndPanelsHide();
}

void PopupGameOver::ShowWhatTheEndPanelsHide() {
    const bool panelOpen = IsActive(popupWin) || IsActive(popupLose);
    for (const engine::ObjectRef& hidden : hiddenUnderEndPanels) {
        // An object is in the wrong state when its active flag equals panelOpen: shown under a
        // panel, or hidden without one. Testing for that keeps SetActive to real changes.
        if (engine::Object* o = hidden.Get(); o != nullptr && o->ActiveSelf() == panelOpen) {
            o->SetActive(!panelOpen);
        }
    }
}

void PopupGameOver::ShowPopupWin() {
    // The first result stands: a win that comes while the loss panel is open is ignored, and
    // ShowPopupLose does the same the other way round.
    if (IsActive(popupLose)) {
        return;
    }
    LoadFadeAudio(Sounds::WinMusic);
    LoadTime();
    // 64-bit, so that a long battle or a strange stored level cannot wrap into a big bonus.
    const int64_t a = static_cast<int64_t>(idLevel) * 2000 - static_cast<int64_t>(timeLife) * 10;
    // Level 3 after 120 s gives 6000 - 1200 = 4800. Level 0 after 60 s gives -600, so the minimum
    // of 1000 is paid.
    bonusCoin = a > kMinimumWinBonus ? Saturate(a) : kMinimumWinBonus;
    // The names, like the bonus, need the level just played, so they are set before LoadPopupWin
    // moves idLevel on.
    SetBossNames(txtNameBoss1);
    SetText(txtCoin1, std::to_string(bonusCoin) + "$");
    SetText(txtTimeLife1, std::to_string(timeLife) + "s");
    StartRoutine(LoadPopupWin());
    EventDispatcherExtension::PostEvent(this, EventID::OnChangeCoin, bonusCoin);
}

engine::Routine PopupGameOver::LoadPopupWin() {
    SetActive(shadowPopup, true);
    SetActive(popupWin, true);
    ShowWhatTheEndPanelsHide();
    GetWorld().Tweens().Scale(popupWin, {1, 1, 1}, kWinPanelOpenSeconds, engine::Ease::OutBack);
    // Stored before the first wait, so the progress is already in the prefs if the scene ends
    // during the waits.
    idLevel = Levels::LevelAfterWin(idLevel);
    PrefsKeys::SetIdLevel(GetWorld().Prefs(), idLevel);
    co_await engine::WaitSeconds(kWinAdDelaySeconds);

    // The ad is requested but not awaited: the remaining wait and the scene change follow whether
    // or not one is shown.
    if (AdHooks::showInterstitial) {
        AdHooks::showInterstitial("", {});
    }
    co_await engine::WaitSeconds(kWinSceneDelaySeconds);

    GetWorld().LoadScene(SceneNames::kSelectLevel);
}

void PopupGameOver::ShowPopupLose() {
    if (IsActive(popupWin)) {
        return;
    }
    LoadFadeAudio(Sounds::LoseMusic);
    LoadTime();
    // Here a longer battle pays more: level 3 after 120 s gives 1200 + 300 = 1500. idLevel stays
    // as it is until LowerLevel runs.
    bonusCoin = Saturate(static_cast<int64_t>(timeLife) * 10 + static_cast<int64_t>(idLevel) * 100);
    SetBossNames(txtNameBoss);
    SetText(txtCoin, std::to_string(bonusCoin) + "$");
    SetText(txtTimeLife, std::to_string(timeLife) + "s");
    SetActive(shadowPopup, true);
    SetActive(popupLose, true);
    ShowWhatTheEndPanelsHide();
    EventDispatcherExtension::PostEvent(this, EventID::OnChangeCoin, bonusCoin);
}

// --- revival ---------------------------------------------------------------------

void PopupGameOver::OpenDialogRes() {
    SetActive(dialogResu, true);
    SetActive(shadowPopup, true);
}

// The loss is paid here, not at the death, so a player who takes the revival gets no loss bonus
// for it.
void PopupGameOver::btnSkipResu() {
    SetActive(dialogResu, false);
    ShowPopupLose();
}

void PopupGameOver::btnRevivel() {
    // Written before the ad is looked up, so it is set even when no video can be shown.
    PrefsKeys::SetXem(GetWorld().Prefs(), PrefsKeys::kXemRevival);
    std::shared_ptr<engine::ads::RewardedAd> ad = AdHooks::rewardedAd ? AdHooks::rewardedAd() : nullptr;
    if (ad && ad->CanShow()) {
        // The network may call this on its own thread: only a copy of the
        // handle crosses over, and it is read on the main thread.
        engine::ComponentRef<PopupGameOver> self = this;
        ad->Show([self](const engine::ads::Reward&) {
            engine::MainThreadQueue::Post([self] {
                // Reads empty if the popup was destroyed while the video ran; the reward then does
                // nothing.
                if (PopupGameOver* popup = self.Get()) {
                    popup->Revival();
                }
            });
        });
        return;
    }
    // A second notice routine would overlap the first, whose end would hide the text too early, so
    // presses are ignored while one runs.
    if (!check) {
        StartRoutine(delay());
    }
}

engine::Routine PopupGameOver::delay() {
    check = true;
    SetActive(txtThongBao, true);
    co_await engine::WaitSeconds(kNoticeSeconds);
    SetActive(txtThongBao, false);
    check = false;
}

// The dialog and shade go at once; the fighter returns after the short wait in Delay2.
void PopupGameOver::Revival() {
    SetActive(shadowPopup, false);
    SetActive(dialogResu, false);
    StartRoutine(Delay2());
}

engine::Routine PopupGameOver::Delay2() {
    co_await engine::WaitSeconds(kReviveDelaySeconds);
    engine::World& world = GetWorld();
    if (engine::Object* mainPlayer = world.Find("MainPlayer")) {
        // The fighter's object is switched on before the reviveFighter hook is called.
        if (engine::Object* fighter = mainPlayer->Child(0)) {
            fighter->SetActive(true);
        }
    }
    if (GameOverHooks::reviveFighter) {
        GameOverHooks::reviveFighter(world);
    }
    if (engine::Object* bosses = world.Find("Boss")) {
        if (bosses->ChildCount() > 0) {
            // Of the children of "Boss", the last one gets its collider switched on again.
            if (auto* collider =
                    bosses->Child(bosses->ChildCount() - 1)->GetComponent<engine::Collider2D>()) {
                collider->SetEnabled(true);
            }
        }
    }
}

// --- leaving the battle ----------------------------------------------------------

bool PopupGameOver::LowerLevel() {
    if (isClick) {
        return false; // the level was lowered for the scene change under way
    }
    // Level 5 is stored as 4, while 0 stays 0.
    if (idLevel > 0) {
        --idLevel;
    }
    PrefsKeys::SetIdLevel(GetWorld().Prefs(), idLevel);
    return true;
}

void PopupGameOver::BtnReplay() {
    // LowerLevel has to come before the routine, which sets isClick and would make it refuse.
    if (LowerLevel()) {
        StartRoutine(LoadReplay());
    }
}

void PopupGameOver::BtnMenu() {
    if (LowerLevel()) {
        StartRoutine(LoadMenu());
    }
}

engine::Routine PopupGameOver::LoadReplay() {
    return LoadSceneAfterOverlay(SceneNames::kSelectLevel);
}

engine::Routine PopupGameOver::LoadMenu() {
    return LoadSceneAfterOverlay(SceneNames::kMenu);
}

// The coroutine keeps the pointer, not a copy of the text, so the name must outlive the wait; the
// callers pass SceneNames constants.
engine::Routine PopupGameOver::LoadSceneAfterOverlay(const char* scene) {
    if (isClick) {
        co_return;
    }
    isClick = true;
    SetActive(popupLoadScene, true);
    co_await engine::WaitSeconds(kLoadSceneSeconds);
    GetWorld().LoadScene(scene);
    isClick = false;
}

void PopupGameOver::BtnExit() {
    // Hidden before the confirmation opens, so it is not among the active popups the confirmation
    // hides and remembers itself; it is handed over separately below.
    SetActive(popupLose, false);
    if (PopupExitController* exit = PopupExitController::Instance()) {
        exit->ClickBtnExit();
        // Declining the confirmation brings the loss panel back: after a loss it is the only way on.
        exit->ShowAgainOnNo(popupLose);
    }
}
