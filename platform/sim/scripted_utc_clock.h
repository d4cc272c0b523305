// The UTC clock of headless runs: a script sets it, and it advances with the
// real (unscaled) frame time of the frames that run, not with the wall clock,
// so a scripted run sees the same dates every time.
//
//   platform::ScriptedUtcClock clock;                  // starts at the system's time
//   clock.Set({2024, 3, 7, 9, 5, 30});
//   clock.Advance(0.4); clock.Advance(0.4);            // still 09:05:30
//   clock.Advance(0.4);                                // 09:05:31 (1.2 s have passed)
//   world.SetClock(&clock);
//
// Fractions of a second accumulate; Now() shows the whole seconds passed and
// UnixSecondsPrecise() the fraction too.
// Lifetime: must outlive every world that was given it with SetClock().
#pragma once

#include "engine/clock.h"

#include <cstdint>

namespace platform {

class ScriptedUtcClock final : public engine::UtcClock {
public:
    // Starts at the system's current UTC time.
    ScriptedUtcClock();
    explicit ScriptedUtcClock(const engine::DateTime& start);

    // Sets the current time; the fraction of a second gathered so far is dropped.
    void Set(const engine::DateTime& time);
    // Moves the clock on by `realSeconds`; negative or non-finite values are ignored.
    void Advance(double realSeconds);

    engine::DateTime Now() const override;
    double UnixSecondsPrecise() const override { return static_cast<double>(seconds) + fraction; }
    int64_t UnixSeconds() const { return seconds; }

    // The latest time the clock shows, 9999-12-31T23:59:59: it stops there
    // however far it is moved on.
    static constexpr int64_t kLatestUnixSeconds = 253402300799;

private:
    int64_t seconds = 0;
    double fraction = 0; // in [0, 1)
};

} // namespace platform
