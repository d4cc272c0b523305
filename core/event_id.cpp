/*
 * Translates event ids to names and back through one table indexed by the enum's value, so the
 * order of the names must match EventID.
 */
#include "core/event_id.h"

namespace Observer {

namespace {
constexpr std::string_view kNames[kEventCount] = {
    "None",
    "OnPlaySound",
    "OnDragCardCharacter",
    "OnChangeBarHpMC",
    "OnChangeBarManaMC",
    "OnChangeBarHPBoss",
    "OnChangeCoin",
    "OnSkillMainCharacter",
    "OnDieMainCharacter",
    "OnSkillBoss",
    "OnNextBoss",
    "OnDieBoss",
    "OnPickItem",
};
} // namespace

std::string_view EventName(EventID id) {
    auto i = static_cast<int32_t>(id);
    return i >= 0 && i < kEventCount ? kNames[i] : kNames[0];
}

// Matches the exact spelling, case included; `out` is left untouched when no name fits.
bool EventFromName(std::string_view name, EventID& out) {
    for (int32_t i = 0; i < kEventCount; ++i) {
        if (kNames[i] == name) {
            out = static_cast<EventID>(i);
            return true;
        }
    }
    return false;
}

} // namespace Observer
