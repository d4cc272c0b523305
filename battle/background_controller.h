// Picks the arena's background when the battle starts: one of the five
// backgrounds at random, shown by both background objects.
//
//   auto* bgs = world.CreateObject("Background")->AddComponent<BackgroundController>();
//   bgs->listSpriteBG = {Sprites::Get("bg_0"), ..., Sprites::Get("bg_4")};
//   bgs->bg = {left->Handle(), right->Handle()};   // each with a SpriteRenderer
//
// How the two objects are laid out is scene data; no code moves them.
//
// Lifetime: a scene component; acts once, when it starts.
#pragma once

#include "engine/assets.h"
#include "engine/component.h"
#include "engine/object.h"

#include <vector>

class BackgroundController : public engine::Component {
public:
    BOSSFALL_COMPONENT(BackgroundController)

    std::vector<const engine::Sprite*> listSpriteBG; // at least 5
    std::vector<engine::ObjectRef> bg;               // the two background objects

    void Start() override;

    // Draws one of the first five backgrounds and shows it on both objects.
    void RandomBG();
};
