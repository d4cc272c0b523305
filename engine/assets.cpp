/*
 * Forwards sprite registration and lookup to one function-local registry, built on first use, so
 * initialisation order between source files does not matter.
 */
#include "engine/assets.h"

#include "engine/named_registry.h"

namespace engine {

namespace {
detail::NamedRegistry<Sprite>& Registry() {
    static detail::NamedRegistry<Sprite> registry;
    return registry;
}
} // namespace

const Sprite* Sprites::Register(Sprite sprite) {
    return Registry().Register(std::move(sprite));
}

const Sprite* Sprites::Get(const std::string& name) {
    return Registry().Get(name);
}

} // namespace engine
