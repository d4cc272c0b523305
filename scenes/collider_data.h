// Authored 2D colliders of the templates: reading one from a data file and
// putting it on an object.
//
//   // {"shape": "box", "size": [0.8, 0.3]}  or  {"shape": "circle", "radius": 0.4},
//   // either with an optional "offset": [x, y]
//   ColliderData c = ReadCollider(entry, "collider");
//   AddCollider(root, c);
//
// A fault (unknown shape, a size that is not positive) is recorded on the
// entry, like every other field of the file.
#pragma once

#include "engine/data_reader.h"
#include "engine/math.h"
#include "engine/object.h"

namespace scenes {

struct ColliderData {
    bool circle = false;
    engine::Vec2 size{1, 1};
    float radius = 0.5f;
    engine::Vec2 offset{}; // the optional "offset": [x, y] of its centre from the object
};

ColliderData ReadCollider(engine::DataObject& entry, const char* field);
void AddCollider(engine::Object& root, const ColliderData& collider);

} // namespace scenes
