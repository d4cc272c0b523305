// A registry of named records with stable addresses (sprites, audio clips).
//
//   detail::NamedRegistry<Sprite> sprites;
//   const Sprite* s = sprites.Register(Sprite{"boss0", "art/boss0.svg", 256, 256});
//   sprites.Register(Sprite{"boss0", "art/boss0_v2.svg", 300, 256});  // same address, new content
//
// Lifetime: records live as long as the registry (the engine's registries live
// for the whole run), so a returned pointer may be kept in configured fields.
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

namespace engine::detail {

template <class T> class NamedRegistry {
public:
    // T has a `std::string name`. Re-registering a name overwrites that record in place.
    const T* Register(T record) {
        auto it = records.find(record.name);
        if (it != records.end()) {
            *it->second = std::move(record);
            return it->second.get();
        }
        std::string key = record.name;
        auto owned = std::make_unique<T>(std::move(record));
        const T* address = owned.get();
        records.emplace(std::move(key), std::move(owned));
        return address;
    }
    // nullptr when nothing has that name.
    const T* Get(const std::string& name) const {
        auto it = records.find(name);
        return it == records.end() ? nullptr : it->second.get();
    }

private:
    std::unordered_map<std::string, std::unique_ptr<T>> records;
};

} // namespace engine::detail
