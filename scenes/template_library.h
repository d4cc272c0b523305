// Every template of the game, built once from data/ and kept for the whole run.
//
//   TemplateLibrary& lib = TemplateLibrary::Get();
//   const engine::Template& boss = lib.At("boss_3");
//
// Templates must outlive every pool and scene that uses them (pools key on
// their address), so the library never removes or moves one. Keys are stable
// names used by the scene builders; a missing key is a configuration fault and
// stops the program with a message naming it.
#pragma once

#include "engine/template.h"

#include <map>
#include <memory>
#include <string>

namespace scenes {

class TemplateLibrary {
public:
    // The shared library, filled by BuildAllTemplates() on first use.
    static TemplateLibrary& Get();

    // Adds a template under `key`; the copies are named `name`.
    const engine::Template& Add(const std::string& key, const std::string& name,
                                engine::Template::Builder builder);
    const engine::Template* Find(const std::string& key) const;
    // The template of that key; exits with a message when there is none.
    const engine::Template& At(const std::string& key) const;

private:
    std::map<std::string, std::unique_ptr<engine::Template>> templates;
};

// Fills the library: each part of the game adds its own templates.
void BuildAllTemplates(TemplateLibrary& library);

} // namespace scenes
