// Sprites: the images that sprite renderers and user-interface images show.
//
//   const Sprite* icon = Sprites::Register({"iconBoss3", "art/boss3_icon.svg", 180, 180});
//   image->sprite = Sprites::Get("iconBoss3");
//   image->SetNativeSize();                       // 180 x 180 canvas units
//
// A sprite's native size is in canvas units, which are pixels of the
// 1920 x 1080 reference screen.
//
// Lifetime: sprites live for the whole run in the registry; a pointer from
// Register or Get stays valid, and re-registering a name updates that same
// sprite in place (every holder sees the new file and size). Main thread only.
#pragma once

#include <string>

namespace engine {

// World units per canvas unit of a sprite's native size: a 1920-wide sprite spans
// the battle camera's 14 units.
inline constexpr float kWorldUnitsPerCanvasUnit = 14.0f / 1920.0f;

struct Sprite {
    std::string name;
    std::string file; // an image under data/
    float width = 0;  // native size in canvas units
    float height = 0;
    bool silhouette = false; // drawn as a dark shape of its picture (a locked card)
};

// The one registry of sprites by name.
class Sprites {
public:
    static const Sprite* Register(Sprite sprite);
    // nullptr when no sprite has that name.
    static const Sprite* Get(const std::string& name);
};

} // namespace engine
