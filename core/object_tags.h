// The tags of the battle's objects, the one place that spells them. Contacts
// tell what they touched by its tag (battle/skill_controller.h,
// battle/item_controller.h); the template builders of scenes/ set them.
//
//   root.SetTag(ObjectTags::kBoss);
//   if (other.CompareTag(ObjectTags::kFighter)) { ... }
#pragma once

#include <string>

namespace ObjectTags {

inline const std::string kFighter = "maincharacter";
inline const std::string kFighterSkill = "maincharacter_skill";
inline const std::string kBoss = "boss";
inline const std::string kBossSkill = "boss_skill";
inline const std::string kItem = "item";

} // namespace ObjectTags
