// The template families of the game, each built by its own file from data/.
//
// Keys (TemplateLibrary::At):
//   "fighter_<id>"                 fighter id 0..5 (root tagged "maincharacter")
//   "fighter_skill_<id>_<skill>"   the skill objects of fighter id, skill 0..4
//   "boss_<b>"                     boss 0..7 (root tagged "boss")
//   "boss_skill_<b>_<skill>"       the projectiles of boss b, skill 0..1
//   "effect_hit", "effect_hit_big", "effect_clash", "effect_clash_big", "effect_boss_death"
//   "item_<id>"                    item id 0..4
#pragma once

#include "scenes/template_library.h"

namespace scenes {

void AddProjectileTemplates(TemplateLibrary& library); // scenes/projectile_templates.cpp
void AddItemTemplates(TemplateLibrary& library);       // scenes/item_templates.cpp
void AddFighterTemplates(TemplateLibrary& library);    // scenes/fighter_templates.cpp
void AddBossTemplates(TemplateLibrary& library);       // scenes/boss_templates.cpp

} // namespace scenes
