// The level select: shows the stored level on the map and starts its battle by
// itself, 5.2 seconds after the scene starts.
//
// Timeline of an untouched visit (seconds after the start):
//   0    fade-in ("hide"); the frame is put on its first slot; the chosen
//        fighter's frame is shown
//   1    the fade layer goes; the frame starts its 2-second move and
//        "SelectManageridLevelOld" is written with the level now shown
//   3    first highlight effect and its sound
//   3.2  second highlight effect and its sound
//   4.2  the fade layer covers the screen ("show")
//   5.2  "GamePlay" is loaded
// Slot k of listPosFrame (k from 1) is where the frame marks level k - 1;
// slot 0 lies before level 0. Going forward (the level stayed or went up) the
// frame moves from slot idLevel to slot idLevel + 1; going back (the stored
// level is below the one shown last time) from slot idLevelOld + 1 to slot
// idLevelOld. Back and shop leave for "Menu" or "Shop" 1 second after a press.
//
//   auto* select = object->AddComponent<SelectManager>();
//   select->frameBoss = marker;  select->listPosFrame = slots;   // 23 slots
//   select->listFrameMC = fighterFrames;  select->shadowGame = fadeLayer;
//   backButton->Bind(select, "OnBtnBack");
//
// The stored level is read as the whole game reads it (outside 0 to 21 it is
// 0); an old level without both of its slots, or a stored fighter without its
// frame, reads as 0 too (a damaged save never indexes a missing entry).
//
// Lifetime: a component of the "SelectLevel" scene; the first scene load ends
// it with every routine still waiting.
#pragma once

#include "engine/assets.h"
#include "engine/component.h"
#include "engine/routine.h"

#include <cstdint>
#include <vector>

class SelectManager : public engine::Component {
public:
    BOSSFALL_COMPONENT(SelectManager)

    SelectManager();

    engine::ObjectRef frameBoss;                       // the marker moved along the map
    std::vector<engine::ObjectRef> listFrameBoss;      // the level nodes of the map, one per level
    const engine::Sprite* spriteNodeCleared = nullptr; // the node of a cleared level (none: unchanged)
    std::vector<engine::ObjectRef> listFrameMC;        // one frame per fighter index
    engine::ObjectRef shadowGame;                      // fade layer with an Animator ("hide", "show")
    engine::ObjectRef effectPick;                      // second highlight effect
    engine::ObjectRef effectPick1;                     // first highlight effect
    std::vector<engine::ObjectRef> listPosFrame;       // the slots of the map, 0 to 22
    int32_t idLevel = 0;
    int32_t idLevelOld = 0;
    int32_t idMainCharacter = 0;

    void Start() override;

    // The click; "Menu" 1 second later under the fade layer.
    void OnBtnBack();
    // The click; "Shop" 1 second later under the fade layer.
    void OnBtnShop();

private:
    void LoadFrame();
    // The nodes of the levels before the stored one show as cleared.
    void MarkClearedLevels();
    engine::Routine delaySpinNext();
    engine::Routine delaySpinBack();
    engine::Routine delayLoadScenes();
    engine::Routine LoadHideShadow();
    engine::Routine LoadShowShadow();
    engine::Routine LoadShowShadowShop();
    engine::Routine ShowShadowAndLoad(const char* scene);

    // Moves frameBoss to the world position of slot k.
    void MoveFrame(int32_t slot, float seconds);
    // The old level when its move back has both slots on the map, else 0.
    int32_t OldLevelOnMap(int32_t level) const;
    void ShowShadow(const char* trigger);
};
