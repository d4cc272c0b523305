/*
 * Reads small fixed-size fields and records faults on the object while reading goes on. A faulty
 * field still yields a value, so callers should use the results only after the reader has been
 * finished.
 */
#include "scenes/data_fields.h"

#include <string>

namespace scenes {

engine::Vec2 ReadVec2(engine::DataObject& o, const char* field) {
    const std::vector<float> v = o.Floats(field, 2);
    return v.size() == 2 ? engine::Vec2{v[0], v[1]} : engine::Vec2{};
}

engine::Vec3 ReadPoint(engine::DataObject& o, const char* field) {
    const std::vector<float> v = o.Floats(field, 3);
    return v.size() == 3 ? engine::Vec3{v[0], v[1], v[2]} : engine::Vec3{};
}

std::vector<engine::DataObject> ExactObjects(engine::DataObject& o, const char* field, size_t count,
                                             const char* what) {
    std::vector<engine::DataObject> entries = o.Objects(field, count);
    // The list is returned at its real length even after this fault, so loop over its size, not
    // over count.
    o.Require(entries.size() == count, field,
              "must hold exactly " + std::to_string(count) + " " + what + " (found " +
                  std::to_string(entries.size()) + ")");
    return entries;
}

// Entry 2 must carry id 2, which lets callers use an id as an index.
int32_t RequireIndex(engine::DataObject& entry, const char* idField, size_t index) {
    const int32_t id = entry.Int(idField);
    entry.Require(id == static_cast<int32_t>(index), idField, "must equal the entry's index");
    return id;
}

} // namespace scenes
