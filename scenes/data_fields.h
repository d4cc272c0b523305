// The field readers every builder of scenes/ shares: points and sizes, and
// lists that must hold an exact number of entries, each knowing its place.
//
//   std::vector<engine::DataObject> items = ExactObjects(root, "items", 5, "items");
//   for (size_t i = 0; i < items.size(); ++i) {
//       RequireIndex(items[i], "idItem", i);          // "must equal the entry's index"
//       engine::Vec3 at = ReadPoint(items[i], "position");
//   }
//
// Faults are recorded on the object read, like every other field.
#pragma once

#include "engine/data_reader.h"
#include "engine/math.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace scenes {

// [x, y]; (0, 0) after a fault.
engine::Vec2 ReadVec2(engine::DataObject& o, const char* field);
// [x, y, z]; (0, 0, 0) after a fault.
engine::Vec3 ReadPoint(engine::DataObject& o, const char* field);
// The objects of the list `field`, which must number exactly `count`:
// "must hold exactly 5 items (found 4)", `what` naming the entries.
std::vector<engine::DataObject> ExactObjects(engine::DataObject& o, const char* field, size_t count,
                                             const char* what);
// The entry's `idField` must equal its place in its list; returns the id read.
int32_t RequireIndex(engine::DataObject& entry, const char* idField, size_t index);

} // namespace scenes
