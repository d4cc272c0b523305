// Scripted UTC clock: whole seconds plus an accumulated fraction.
#include "platform/sim/scripted_utc_clock.h"

#include <cmath>

namespace platform {

namespace {
// Sixty frames of 1/60 s add up to a hair below 1 in binary; they still make a second.
constexpr double kSecondEpsilon = 1e-9;
} // namespace

ScriptedUtcClock::ScriptedUtcClock() : ScriptedUtcClock(engine::SystemUtcClock().Now()) {}

ScriptedUtcClock::ScriptedUtcClock(const engine::DateTime& start) {
    Set(start);
}

void ScriptedUtcClock::Set(const engine::DateTime& time) {
    seconds = engine::ToUnixSeconds(time);
    fraction = 0;
}

void ScriptedUtcClock::Advance(double realSeconds) {
    if (!(realSeconds > 0) || !std::isfinite(realSeconds)) {
        return;
    }
    fraction += realSeconds;
    const double whole = std::floor(fraction + kSecondEpsilon);
    fraction -= whole;
    if (fraction < 0) {
        fraction = 0;
    }
    // Saturates at the latest time rather than converting a value past the range.
    const double room = static_cast<double>(kLatestUnixSeconds - seconds);
    if (!(whole < room)) {
        seconds = kLatestUnixSeconds;
        fraction = 0;
        return;
    }
    seconds += static_cast<int64_t>(whole);
}

engine::DateTime ScriptedUtcClock::Now() const {
    return engine::FromUnixSeconds(seconds);
}

} // namespace platform
