/*
 * Keeps a list of sprite names with the places that mention them, filled while data is read and
 * compared later with the registered sprites. The list, the set of requested names and the
 * strictness flag are shared by all functions here as function-local statics. A passed check turns
 * the flag on, which changes how SpriteNamed treats a missing name.
 */
#include "scenes/sprite_names.h"

#include "engine/world.h"

namespace scenes {

namespace {

std::vector<SpriteUse>& Uses() {
    static std::vector<SpriteUse> uses;
    return uses;
}

std::set<std::string>& Asked() {
    static std::set<std::string> asked;
    return asked;
}

bool& Required() {
    static bool required = false;
    return required;
}

std::string NotListed(const std::string& name) {
    return "sprite \"" + name + "\" is not in the art manifest (art/manifest.json)";
}

} // namespace

std::string ReadSpriteName(engine::DataObject& entry, const char* field) {
    std::string name = entry.NonEmptyString(field);
    // An empty name is returned but not noted, so it can't show up later as an unknown sprite.
    if (!name.empty()) {
        NoteSprite(name, entry.FieldPlace(field));
    }
    return name;
}

void NoteSprite(const std::string& name, const std::string& where) {
    for (const SpriteUse& use : Uses()) {
        // Both parts must match: one sprite named in two places keeps two entries.
        if (use.name == name && use.where == where) {
            return; // a file read twice (tests) notes its names once
        }
    }
    Uses().push_back({name, where});
}

const std::vector<SpriteUse>& NotedSprites() {
    return Uses();
}

const SpriteUse* FirstUnknownSprite() {
    for (const SpriteUse& use : Uses()) {
        if (engine::Sprites::Get(use.name) == nullptr) {
            // Points into the noted list, so it holds only until another NoteSprite call adds an
            // entry.
            return &use;
        }
    }
    return nullptr;
}

void CheckSpriteNames() {
    if (const SpriteUse* unknown = FirstUnknownSprite()) {
        engine::ExitWithDataFault(unknown->where + ": " + NotListed(unknown->name));
    }
    RequireSprites(true);
}

void RequireSprites(bool required) {
    Required() = required;
}

const engine::Sprite* SpriteNamed(const std::string& name) {
    // Recorded before the lookup, so names without a registered sprite are listed too.
    Asked().insert(name);
    const engine::Sprite* sprite = engine::Sprites::Get(name);
    if (sprite == nullptr && Required()) {
        // Named in a builder's code: the scene being built is the best place to name.
        engine::ExitWithDataFault("scene \"" + engine::World::Current().ActiveSceneName() + "\" asks for " +
                                  NotListed(name));
    }
    return sprite;
}

const std::set<std::string>& AskedSprites() {
    return Asked();
}

} // namespace scenes
