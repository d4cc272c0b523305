// The battle's pause popup: stops the world, and from its panel resumes it,
// leaves to the main menu, opens the settings or asks to quit.
//
//   auto* pause = object->AddComponent<PopupPause>();
//   pause->popup = panel;  pause->shadow = shade;  pause->popupSetting = settingsPanel;
//   pauseButton->Bind(pause, "ClickBtnPause");
//
// Every button first requests the click (channel 1, clip 1). Pausing sets the
// time scale to 0; resume and home set it back to 1. Home loads "Menu" at
// once and stores nothing. The settings open over the still stopped world;
// their close button starts it again (PopupSettingController).
//
// Leaving the game (a hidden page, a phone turned upright, the window's focus
// lost) pauses the battle as the pause button would, silently, whenever that
// button could be tapped just then: the player comes back to the pause panel,
// not to a battle already running.
//
// Named handlers: "ClickBtnPause", "ClickBtnResume", "ClickBtnHome",
// "ClickBtnSetting", "ClickBtnExit".
//
// Lifetime: a scene object of the battle; it holds handles to its panels.
#pragma once

#include "core/event_id.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui.h"

class PopupPause : public engine::Component {
public:
    BOSSFALL_COMPONENT(PopupPause)

    PopupPause();

    engine::ObjectRef popup;
    engine::ObjectRef shadow;
    engine::ObjectRef popupSetting; // the panel PopupSettingController shows and closes
    engine::ObjectRef popupExit;    // authored; the confirmation is reached through PopupExitController
    engine::ComponentRef<engine::Button> btnPause; // the battle's pause button
    Observer::InforSound inforSound{};

    void ClickBtnPause();
    void ClickBtnResume();
    void ClickBtnHome();
    void ClickBtnSetting();
    void ClickBtnExit();

    void OnApplicationPause(bool paused) override;

private:
    void PostClick();
    void Pause();
};
