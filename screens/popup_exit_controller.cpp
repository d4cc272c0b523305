/*
 * Opens the quit confirmation, then either quits or puts the scene back as it was. ClickBtnExit
 * marks in isPopupActive which popups it hid; ClickBtnNo leads through a tween to Close, which
 * reads those marks, shows the popups again and decides whether the battle's time resumes.
 */
#include "screens/popup_exit_controller.h"

#include "core/event_dispatcher.h"
#include "core/sounds.h"
#include "engine/input.h"
#include "engine/tween.h"
#include "engine/world.h"

PopupExitController::PopupExitController() {
    RegisterHandler("ClickBtnExit", [this](int) { ClickBtnExit(); });
    RegisterHandler("ClickBtnYes", [this](int) { ClickBtnYes(); });
    RegisterHandler("ClickBtnNo", [this](int) { ClickBtnNo(); });
}

void PopupExitController::Start() {
    t = popupExit;
    // One mark per popup. The loops check both sizes, so a popup added to the list later is passed
    // over instead of read past the end.
    isPopupActive.assign(listPopup.size(), false);
}

void PopupExitController::Update() {
    const engine::InputState& input = GetWorld().Input();
    if (input.platform != engine::PlatformKind::Android) {
        return;
    }
    if (input.GetKeyUp(engine::Key::Escape) || input.GetKeyUp(engine::Key::Home)) {
        ClickBtnExit();
    }
}

void PopupExitController::PostClick() {
    Sounds::Post(this, Sounds::Click, inforSound);
}

void PopupExitController::ClickBtnExit() {
    for (size_t i = 0; i < listPopup.size() && i < isPopupActive.size(); ++i) {
        engine::Object* popup = listPopup[i].Get();
        // Marks are set here but not cleared, so a second exit press while the panel is open keeps
        // those of the first.
        if (popup && popup->ActiveSelf()) {
            isPopupActive[i] = true;
            popup->SetActive(false);
        }
    }
    PostClick();
    if (isGamePlay) {
        GetWorld().SetTimeScale(0);
    }
    SetActive(popupExit, true);
    SetActive(objShadow, true);
    GetWorld().Tweens().Scale(t, {1, 1, 1}, kOpenSeconds, engine::Ease::OutBack, engine::Clock::Real);
}

void PopupExitController::ShowAgainOnNo(engine::ObjectRef popup) {
    hiddenByCaller.push_back(popup);
}

void PopupExitController::ClickBtnYes() {
    PostClick();
    StartRoutine(delay());
}

engine::Routine PopupExitController::delay() {
    // The farewell is optional: if either child is absent, the quit still follows.
    if (engine::Object* panel = GetObject().Child(0)) {
        if (engine::Object* farewell = panel->Child(3)) {
            farewell->SetActive(true);
        }
    }
    co_await engine::WaitRealSeconds(kQuitSeconds);
    GetWorld().Quit();
}

void PopupExitController::ClickBtnNo() {
    PostClick();
    // The tween may finish after this component is gone, so it holds a handle, not a bare pointer.
    engine::ComponentRef<PopupExitController> self = this;
    GetWorld().Tweens().Scale(t, {0, 0, 0}, 0, engine::Ease::Linear, engine::Clock::Real, [self] {
        if (PopupExitController* exit = self.Get()) {
            exit->Close();
        }
    });
}

void PopupExitController::Close() {
    const engine::Object* panel = popupExit.Get();
    // Read before the panel is hidden below; otherwise wasOpen would be false each time and the
    // world would stay stopped.
    const bool wasOpen = panel && panel->ActiveSelf();
    SetActive(objShadow, false);
    SetActive(popupExit, false);
    bool restored = false;
    for (size_t i = 0; i < listPopup.size() && i < isPopupActive.size(); ++i) {
        if (isPopupActive[i]) {
            SetActive(listPopup[i], true);
            isPopupActive[i] = false;
            restored = true;
        }
    }
    for (const engine::ObjectRef& popup : hiddenByCaller) {
        SetActive(popup, true);
    }
    // Emptied so that a later "no" does not show these popups again.
    hiddenByCaller.clear();
    // Nothing of listPopup came back to hold the world stopped: the battle goes on.
    if (isGamePlay && wasOpen && !restored) {
        GetWorld().SetTimeScale(1);
    }
}
