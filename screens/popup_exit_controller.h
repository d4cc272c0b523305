// The quit confirmation: opened by the back key on Android, by the pause
// panel and by the loss panel's exit button; hides the scene's other popups
// while it is open and brings them back when the player declines.
//
//   auto* exit = object->AddComponent<PopupExitController>();
//   exit->objShadow = shade;  exit->popupExit = panel;       // panel: child 0 of `object`
//   exit->listPopup = {pausePanel, settingsPanel};
//   exit->isGamePlay = true;                                 // the battle: opening stops the world
//   PopupExitController::Instance()->ClickBtnExit();
//
// Opening requests the click (channel 1, clip 1), hides every active popup of
// listPopup (remembering it), stops the world in the battle and grows the
// panel to full size in 0.5 s (out-back). "Yes" shows child 3 of child 0 of
// the component's object and quits 1.5 s later. "No" shrinks the panel at
// once, then hides it with its shade and shows the remembered popups again,
// and those a caller handed over with ShowAgainOnNo. In the battle, a "no"
// that restores none of listPopup also starts the world again (the pause
// panel, when restored, keeps it stopped). The tweens and the quit wait run on
// real time, so they finish while the world is stopped.
//
// Named handlers: "ClickBtnExit", "ClickBtnYes", "ClickBtnNo".
//
// Lifetime: a scene singleton; it holds handles to the popups it manages.
#pragma once

#include "core/event_id.h"
#include "core/singleton.h"
#include "engine/object.h"
#include "engine/routine.h"

#include <vector>

class PopupExitController : public Singleton<PopupExitController> {
public:
    BOSSFALL_COMPONENT(PopupExitController)

    static constexpr float kOpenSeconds = 0.5f;
    static constexpr float kQuitSeconds = 1.5f;

    PopupExitController();

    engine::ObjectRef objShadow;
    engine::ObjectRef popupExit;
    std::vector<engine::ObjectRef> listPopup;
    std::vector<bool> isPopupActive; // entry i: popup i was hidden by the confirmation
    engine::ObjectRef t;             // the panel, whose scale the tweens change; taken when it starts
    bool isGamePlay = false;
    Observer::InforSound inforSound{};

    void Start() override;
    void Update() override;

    void ClickBtnExit();
    void ClickBtnYes();
    void ClickBtnNo();

    // A popup the caller hid just before opening the confirmation: "no" shows it again.
    void ShowAgainOnNo(engine::ObjectRef popup);

private:
    void PostClick();
    // The completion of the closing tween.
    void Close();
    engine::Routine delay();

    std::vector<engine::ObjectRef> hiddenByCaller;
};
