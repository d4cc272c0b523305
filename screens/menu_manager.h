// The main menu: fades the scene in, then leads to the level select (play)
// or the shop (shop) after a fixed wait under an overlay.
//
//   auto* menu = object->AddComponent<MenuManager>();
//   menu->shadowGame = fadeLayer;        // active, with an Animator ("hide", "show")
//   menu->popupLoadScene = loading;      // inactive until play is pressed
//   playButton->Bind(menu, "ClickBtnPlay");
//
// Every press requests its sound first; `isClick` then lets only one
// transition run: during the opening fade and after a press, further presses
// only play their sounds.
//
// Lifetime: a component of the "Menu" scene; its routines end with it.
#pragma once

#include "core/event_id.h"
#include "engine/component.h"
#include "engine/routine.h"

class MenuManager : public engine::Component {
public:
    BOSSFALL_COMPONENT(MenuManager)

    MenuManager();

    bool isClick = false;
    engine::ObjectRef shadowGame;     // full-screen fade layer with an Animator
    engine::ObjectRef popupLoadScene; // loading overlay before the level select
    Observer::InforSound inforSound{};

    void Start() override;

    // Sound {1, 2}, then the level select after 1.933 s under the loading overlay.
    void ClickBtnPlay();
    // Sound {1, 1}, then the shop after 0.7 s under the fade layer.
    void ClickBtnShop();

private:
    engine::Routine LoadStart();
    engine::Routine LoadPlay();
    engine::Routine LoadShop();
    void EnableShadowAnimator(const char* trigger);
};
