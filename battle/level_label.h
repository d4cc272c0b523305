// The battle's level as players count it, on the HUD: "Level 1" to "Level 22"
// (the stored level 0 to 21, read by the rule every reader of the level keeps).
//
//   auto* label = canvas->AddComponent<LevelLabel>();
//   label->txtLevel = levelText;           // the text is written in Start()
//
// Lifetime: a scene object; the text is a widget of the same scene.
#pragma once

#include "engine/component.h"
#include "engine/ui.h"

#include <cstdint>
#include <string>

class LevelLabel : public engine::Component {
public:
    BOSSFALL_COMPONENT(LevelLabel)

    engine::ComponentRef<engine::Text> txtLevel;

    // "Level N" for the stored level N - 1.
    static std::string TextFor(int32_t idLevel);

    void Start() override;
};
