// Physics layers of the battle and which of them may touch.
//
// Only these contacts can happen: a fighter skill object with the boss or a
// boss skill object; a boss skill object with the fighter; an item with the
// fighter. A skill object never touches its own side, and effects touch nothing.
#pragma once

#include "engine/physics.h"

namespace battle {

inline constexpr int kLayerFighter = 8;
inline constexpr int kLayerBoss = 9;
inline constexpr int kLayerFighterSkill = 10;
inline constexpr int kLayerBossSkill = 11;
inline constexpr int kLayerItem = 12;
inline constexpr int kLayerEffect = 13;

inline void ConfigureBattleLayers(engine::Physics2D& physics) {
    const int layers[] = {kLayerFighter,   kLayerBoss, kLayerFighterSkill,
                          kLayerBossSkill, kLayerItem, kLayerEffect};
    for (int a : layers) {
        for (int b = 0; b < engine::Physics2D::kLayerCount; ++b) {
            physics.SetLayerCollision(a, b, false);
        }
    }
    physics.SetLayerCollision(kLayerFighterSkill, kLayerBoss, true);
    physics.SetLayerCollision(kLayerFighterSkill, kLayerBossSkill, true);
    physics.SetLayerCollision(kLayerBossSkill, kLayerFighter, true);
    physics.SetLayerCollision(kLayerItem, kLayerFighter, true);
}

} // namespace battle
