/*
 * Maps a level name to its fixed set of play parameters by exact, case-sensitive comparison; a
 * name that matches none gives an empty optional.
 */
#include "harness/autoplay/skill_profile.h"

namespace autoplay {

std::optional<SkillProfile> SkillProfileNamed(std::string_view name) {
    if (name == "novice") {
        return SkillProfile{"novice", 0.45, 0.7f, 0.5f, 0.05f, 0.75, 0.3f, 2.0};
    }
    if (name == "good") {
        return SkillProfile{"good", 0.25, 0.35f, 0.8f, 0.15f, 0.45, 0.4f, 1.0};
    }
    if (name == "expert") {
        return SkillProfile{"expert", 0.1, 0.12f, 1.0f, 0.3f, 0.25, 0.45f, 0.5};
    }
    return std::nullopt;
}

} // namespace autoplay
