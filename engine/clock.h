// The current UTC date and time, as the platform provides it.
//
// The desktop asks the system clock; the headless platform keeps a clock that
// a script sets and that advances with the frames.
#pragma once

#include <cstdint>

namespace engine {

struct DateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// Converts between a civil UTC date and seconds since 1970-01-01T00:00:00.
int64_t ToUnixSeconds(const DateTime& t);
DateTime FromUnixSeconds(int64_t seconds);
int DaysInMonth(int year, int month);

class UtcClock {
public:
    virtual ~UtcClock() = default;
    virtual DateTime Now() const = 0;
    // Seconds since 1970-01-01T00:00:00 UTC with their fraction, for ages and
    // durations that whole seconds would round (an ad 3 h 59 min 59.95 s old).
    // Clocks without fractions give the whole seconds of Now().
    virtual double UnixSecondsPrecise() const { return static_cast<double>(ToUnixSeconds(Now())); }
};

// The system's clock.
class SystemUtcClock final : public UtcClock {
public:
    DateTime Now() const override;
    double UnixSecondsPrecise() const override;
};

} // namespace engine
