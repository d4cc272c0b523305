// Templates: named recipes that build a fresh object tree each time.
//
//   Template fireball("Fireball", [](Object& root) {
//       root.SetTag("boss_skill");
//       root.AddComponent<SkillController>()->damage = 20;
//   });
//   ObjectRef copy = world.Instantiate(fireball, {1, 0, 0}, Quat::Identity());
//
// A template's identity is its address (the pool keys on it); its name names
// the copies. The builder configures the root it is given and may create
// children under it; references it sets up point into the new copy. Awake steps
// run only after the builder has returned, so configured fields are in place.
// Lifetime: a template must outlive every pool and scene that uses it (data
// tables own them for the whole run).
#pragma once

#include <functional>
#include <string>
#include <utility>

namespace engine {

class Object;

class Template {
public:
    using Builder = std::function<void(Object& root)>;
    Template(std::string templateName, Builder templateBuilder)
        : name(std::move(templateName)), builder(std::move(templateBuilder)) {}
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;

    const std::string& Name() const { return name; }
    void Build(Object& root) const {
        if (builder) {
            builder(root);
        }
    }

private:
    std::string name;
    Builder builder;
};

} // namespace engine
