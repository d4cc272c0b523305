// Opens and closes the settings panel. Its content (music and sound buttons
// and sliders) belongs to the scene's SoundManager.
//
//   auto* settings = object->AddComponent<PopupSettingController>();
//   settings->popupSetting = panel;  settings->shadowPopup = shade;
//   settingsButton->Bind(settings, "ClickBtnSetting");
//   closeButton->Bind(settings, "ClickBtnExit");
//
// Opening grows the panel to full size in 0.5 s (out-back); closing sets the
// time scale to 1, hides the shade and shrinks the panel at once, then hides
// it. Both tweens run on real time, so they finish while the world is stopped.
// Every button first requests the click (channel 1, clip 1).
//
// Named handlers: "ClickBtnSetting", "ClickBtnExit".
//
// Lifetime: a scene singleton; it holds handles to its panel and shade.
#pragma once

#include "core/event_id.h"
#include "core/singleton.h"
#include "engine/object.h"

class PopupSettingController : public Singleton<PopupSettingController> {
public:
    BOSSFALL_COMPONENT(PopupSettingController)

    static constexpr float kOpenSeconds = 0.5f;

    PopupSettingController();

    engine::ObjectRef popupSetting;
    engine::ObjectRef shadowPopup;
    engine::ObjectRef t; // the panel, whose scale the tweens change; taken when it starts
    Observer::InforSound inforSound{};

    void Start() override;

    void ClickBtnSetting();
    void ClickBtnExit();

private:
    void PostClick();
};
