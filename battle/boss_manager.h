// The bosses of the battle: spawns the level's bosses one after another, shows
// the current boss's portrait and holds the arena positions every boss moves
// between.
//
//   // On the scene object "Boss", which has exactly one authored child:
//   auto* bosses = bossObject->AddComponent<BossManager>();
//   bosses->iconBoss = portrait;                    // an object with an Image
//   bosses->listBoss = {&lib.At("boss_0"), ...};    // index = boss number
//   bosses->listIconBoss = {Sprites::Get("portrait_boss_0"), ...};
//   bosses->listPos = {...};                        // at least 10 positions
//   bosses->listPosDie = deathPlace;
//
// The level's bosses come from the level table (core/levels.h); the stored
// level is read as the whole game reads it (outside 0 to 21 it is 0). Boss 5 is always spawned turned 180
// degrees about the vertical axis.
//
// Every boss is spawned at the manager's position and appended as its last
// child: the first boss of a battle is child 1 (after the authored child), the
// boss that is fighting is always the last child, and defeated bosses stay as
// deactivated children before it.
//
// Lifetime: a scene singleton of "GamePlay"; it and its bosses end with the scene.
#pragma once

#include "core/singleton.h"
#include "engine/object.h"
#include "engine/template.h"

#include <cstdint>
#include <vector>

namespace engine {
class Image;
struct Sprite;
} // namespace engine

class BossManager : public Singleton<BossManager> {
public:
    BOSSFALL_COMPONENT(BossManager)

    static constexpr int32_t kTurnedBoss = 5;

    BossManager();

    // Authored.
    engine::ObjectRef iconBoss;                    // the boss's portrait (an Image)
    std::vector<const engine::Template*> listBoss; // index = boss number 0 to 7
    std::vector<const engine::Sprite*> listIconBoss;
    // Set when the manager starts.
    int32_t idLevel = 0;
    engine::ObjectRef objBoss; // the boss spawned last
    // Authored arena positions (at least 10) and the place of a dead boss.
    std::vector<engine::ObjectRef> listPos;
    engine::ObjectRef listPosDie;
    engine::Transform* t = nullptr; // the manager's own transform
    engine::ComponentRef<engine::Image> imgIconBoss;

    void Start() override;

    // Spawns the first boss of `level` with its portrait (resized to the sprite).
    void SelectBoss(int32_t level);
    // Spawns boss n + 1 after boss n was defeated (on OnNextBoss).
    void NextBoss(int32_t n);

private:
    // Instantiates boss b at the manager's position as its last child.
    void Spawn(int32_t b);
};
