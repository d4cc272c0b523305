/*
 * Scales the settings panel between zero and full size, also over a world stopped by PopupPause;
 * the zero size left by a close is what the next opening grows from.
 */
#include "screens/popup_setting_controller.h"

#include "core/event_dispatcher.h"
#include "core/sounds.h"
#include "engine/tween.h"
#include "engine/world.h"

PopupSettingController::PopupSettingController() {
    RegisterHandler("ClickBtnSetting", [this](int) { ClickBtnSetting(); });
    RegisterHandler("ClickBtnExit", [this](int) { ClickBtnExit(); });
}

void PopupSettingController::Start() {
    // The tweens use this copy, so popupSetting has to be wired before the start.
    t = popupSetting;
}

void PopupSettingController::PostClick() {
    Sounds::Post(this, Sounds::Click, inforSound);
}

void PopupSettingController::ClickBtnSetting() {
    PostClick();
    SetActive(popupSetting, true);
    SetActive(shadowPopup, true);
    GetWorld().Tweens().Scale(t, {1, 1, 1}, kOpenSeconds, engine::Ease::OutBack, engine::Clock::Real);
}

void PopupSettingController::ClickBtnExit() {
    GetWorld().SetTimeScale(1);
    PostClick();
    SetActive(shadowPopup, false);
    engine::ObjectRef panel = popupSetting;
    // The panel is hidden in the completion callback, once the scale is zero.
    GetWorld().Tweens().Scale(t, {0, 0, 0}, 0, engine::Ease::Smooth, engine::Clock::Real,
                              [panel] { SetActive(panel, false); });
}
