/*
 * Turns a template's authored collider into plain data while its file is read, and puts such data
 * on an object as a Collider2D; the defaults of ColliderData stand wherever a field gives nothing
 * usable.
 */
#include "scenes/collider_data.h"

#include "engine/physics.h"

#include <string>
#include <vector>

namespace scenes {

ColliderData ReadCollider(engine::DataObject& entry, const char* field) {
    ColliderData data;
    engine::DataObject c = entry.Object(field);
    std::string shape = c.String("shape");
    if (shape == "circle") {
        data.circle = true;
        data.radius = c.PositiveFloat("radius");
    } else if (shape == "box") {
        std::vector<float> size = c.Floats("size", 2);
        // A list without exactly two numbers leaves the size at 1 by 1.
        if (size.size() == 2) {
            c.Require(size[0] > 0 && size[1] > 0, "size", "must be positive");
            data.size = {size[0], size[1]};
        }
    } else {
        c.Fail("shape", "must be \"box\" or \"circle\" (found \"" + shape + "\")");
    }
    if (c.Has("offset")) {
        std::vector<float> offset = c.Floats("offset", 2);
        if (offset.size() == 2) {
            data.offset = {offset[0], offset[1]};
        }
    }
    return data;
}

void AddCollider(engine::Object& root, const ColliderData& collider) {
    auto* c = root.AddComponent<engine::Collider2D>();
    // Copies only the measure of the chosen shape; the other keeps the component's own default.
    if (collider.circle) {
        c->shape = engine::Collider2D::Shape::Circle;
        c->radius = collider.radius;
    } else {
        c->shape = engine::Collider2D::Shape::Box;
        c->size = collider.size;
    }
    c->offset = collider.offset;
}

} // namespace scenes
