/*
 * Stops and restarts the battle through the world's time scale and switches between the pause
 * panel, the settings and the quit confirmation. The pause button and a loss of focus share Pause,
 * the latter without the click sound.
 */
#include "screens/popup_pause.h"

#include "core/event_dispatcher.h"
#include "core/scene_names.h"
#include "core/sounds.h"
#include "engine/tween.h"
#include "engine/ui_shortcuts.h"
#include "engine/world.h"
#include "screens/popup_exit_controller.h"

PopupPause::PopupPause() {
    RegisterHandler("ClickBtnPause", [this](int) { ClickBtnPause(); });
    RegisterHandler("ClickBtnResume", [this](int) { ClickBtnResume(); });
    RegisterHandler("ClickBtnHome", [this](int) { ClickBtnHome(); });
    RegisterHandler("ClickBtnSetting", [this](int) { ClickBtnSetting(); });
    RegisterHandler("ClickBtnExit", [this](int) { ClickBtnExit(); });
}

void PopupPause::PostClick() {
    Sounds::Post(this, Sounds::Click, inforSound);
}

void PopupPause::ClickBtnPause() {
    PostClick();
    Pause();
}

void PopupPause::Pause() {
    SetActive(popup, true);
    SetActive(shadow, true);
    GetWorld().SetTimeScale(0);
}

void PopupPause::OnApplicationPause(bool paused) {
    engine::Button* button = btnPause.Get();
    // Only leaving the game acts; coming back does not resume, so the player has to press resume.
    if (paused && button != nullptr && engine::CanBeTapped(GetWorld(), *button)) {
        Pause();
    }
}

void PopupPause::ClickBtnResume() {
    PostClick();
    GetWorld().SetTimeScale(1);
    SetActive(shadow, false);
    SetActive(popup, false);
}

void PopupPause::ClickBtnHome() {
    PostClick();
    GetWorld().SetTimeScale(1);
    SetActive(shadow, false);
    SetActive(popup, false);
    GetWorld().LoadScene(SceneNames::kMenu);
}

void PopupPause::ClickBtnSetting() {
    PostClick();
    SetActive(popupSetting, true);
    // Closing the settings shrinks their panel, so it is set back to full size here. The tween
    // needs the real clock because game time stands still during a pause.
    GetWorld().Tweens().Scale(popupSetting, {1, 1, 1}, 0, engine::Ease::Smooth, engine::Clock::Real);
    SetActive(popup, false);
}

void PopupPause::ClickBtnExit() {
    PostClick();
    if (PopupExitController* exit = PopupExitController::Instance()) {
        exit->ClickBtnExit();
    }
}
