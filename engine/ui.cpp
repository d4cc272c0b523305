#include "engine/world.h"

namespace engine::detail {
void ReadWidgetInput(World&) {}
} // namespace engine::detail
