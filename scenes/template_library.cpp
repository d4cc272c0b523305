/*
 * Keeps the shared store of templates, which the first Get() creates and fills and later calls
 * look up by key. The map owns heap objects, so references handed out by Add stay valid as more
 * keys arrive.
 */
#include "scenes/template_library.h"

#include <cstdio>
#include <cstdlib>

namespace scenes {

TemplateLibrary& TemplateLibrary::Get() {
    // The builders must use the reference they are given: calling Get() from inside them would
    // re-enter this unfinished static initialisation.
    static TemplateLibrary* library = [] {
        auto* lib = new TemplateLibrary(); // lives for the whole run, never destroyed
        BuildAllTemplates(*lib);
        return lib;
    }();
    return *library;
}

const engine::Template& TemplateLibrary::Add(const std::string& key, const std::string& name,
                                             engine::Template::Builder builder) {
    auto& slot = templates[key];
    // operator[] creates an empty slot for a new key, so a filled one means a duplicate.
    if (slot) {
        std::fprintf(stderr, "templates: \"%s\" is defined twice\n", key.c_str());
        std::exit(3);
    }
    slot = std::make_unique<engine::Template>(name, std::move(builder));
    return *slot;
}

const engine::Template* TemplateLibrary::Find(const std::string& key) const {
    auto it = templates.find(key);
    return it == templates.end() ? nullptr : it->second.get();
}

const engine::Template& TemplateLibrary::At(const std::string& key) const {
    const engine::Template* t = Find(key);
    if (!t) {
        std::fprintf(stderr, "templates: no template \"%s\"\n", key.c_str());
        std::exit(3);
    }
    return *t;
}

} // namespace scenes
