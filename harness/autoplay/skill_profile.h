// How well the autoplay player plays: three levels that bracket real players.
// A novice reacts late, aims loosely, notices half of the boss's shots and
// taps slowly; an expert reacts within a tenth of a second, lines up, sees
// every shot and keeps the mana working.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace autoplay {

struct SkillProfile {
    std::string name;
    double reactionSeconds = 0.25; // how old the picture is that the player acts on
    float aimError = 0.3f;         // world units: how far off the boss's line the player drifts
    float noticeShare = 0.8f;      // share of the boss's shots the player sees coming
    float dodgeMargin = 0.2f;      // world units of clearance the player keeps from a shot
    double tapInterval = 0.4;      // seconds between two skill taps
    float healBelow = 0.4f;        // health share at which the player uses the healing skill
    double reviveAfter = 1.0;      // seconds the player takes to answer the revival dialog
};

// "novice", "good" or "expert"; empty for another name.
std::optional<SkillProfile> SkillProfileNamed(std::string_view name);

} // namespace autoplay
