// Civil UTC dates and seconds since 1970.
#include "engine/clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

using engine::DateTime;
using engine::DaysInMonth;
using engine::FromUnixSeconds;
using engine::ToUnixSeconds;

// Gives both sides of a comparison one fixed layout, so dates are compared as text and a failure
// prints them readably. A four-digit year needs 19 characters, and snprintf cuts longer text
// instead of overrunning the buffer.
std::string Text(const DateTime& t) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return buffer;
}

TEST(ClockTest, KnownDatesConvertBothWays) {
    struct Case {
        DateTime date;
        int64_t seconds;
    };
    // The rows sit on edges. Second -1 must fall on the previous day, which division rounding
    // towards zero would get wrong. 2147483648 is one past the largest 32-bit signed value. The
    // two rows from 2000 lie 86400 apart, so February 29 is followed directly by March 1.
    const Case cases[] = {
        {{1970, 1, 1, 0, 0, 0}, 0},
        {{1969, 12, 31, 23, 59, 59}, -1},
        {{2000, 2, 29, 0, 0, 0}, 951782400},
        {{2000, 3, 1, 0, 0, 0}, 951868800},
        {{2001, 9, 9, 1, 46, 40}, 1000000000},
        {{2038, 1, 19, 3, 14, 8}, 2147483648LL},
        {{2024, 2, 29, 12, 30, 15}, 1709209815},
        {{2023, 12, 31, 23, 59, 59}, 1704067199},
        {{2100, 3, 1, 0, 0, 0}, 4107542400LL},
        {{1900, 3, 1, 0, 0, 0}, -2203891200LL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Text(c.date));
        EXPECT_EQ(ToUnixSeconds(c.date), c.seconds);
        EXPECT_EQ(Text(FromUnixSeconds(c.seconds)), Text(c.date));
    }
}

// Every second around every month end from 1896 to 2104 (leap years, century years,
// the 400-year rule) survives the round trip, and the next day follows the month end.
TEST(ClockTest, RoundTripAcrossMonthEndsAndLeapYears) {
    for (int year = 1896; year <= 2104; ++year) {
        for (int month = 1; month <= 12; ++month) {
            DateTime last{year, month, DaysInMonth(year, month), 23, 59, 59};
            int64_t s = ToUnixSeconds(last);
            // Asserts end the test at the first bad month; otherwise one mistake could repeat over
            // all 2508 month ends.
            ASSERT_EQ(Text(FromUnixSeconds(s)), Text(last));
            DateTime next = FromUnixSeconds(s + 1);
            // December carries into the year: one second after 2023-12-31 23:59:59 is 2024-01-01
            // 00:00:00.
            DateTime expected{month == 12 ? year + 1 : year, month == 12 ? 1 : month + 1, 1, 0, 0, 0};
            ASSERT_EQ(Text(next), Text(expected));
            ASSERT_EQ(ToUnixSeconds(next), s + 1);
        }
    }
}

TEST(ClockTest, DaysInMonth) {
    struct Case {
        int year, month, days;
    };
    // 1900 and 2100 divide by 100 but not by 400, so their February has 28 days; 2000 divides by
    // 400 and has 29.
    const Case cases[] = {
        {2023, 1, 31}, {2023, 2, 28}, {2024, 2, 29},  {1900, 2, 28}, {2000, 2, 29},
        {2100, 2, 28}, {2023, 4, 30}, {2023, 6, 30},  {2023, 9, 30}, {2023, 11, 30},
        {2023, 7, 31}, {2023, 8, 31}, {2023, 12, 31},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DaysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
    }
}

TEST(ClockTest, SystemClockGivesAPlausibleDate) {
    engine::SystemUtcClock clock;
    DateTime now = clock.Now();
    // The real time differs on each run, so only bounds are checked; the machine's clock must be
    // set to 2024 or later.
    EXPECT_GE(now.year, 2024);
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);
    EXPECT_LE(now.day, DaysInMonth(now.year, now.month));
}

} // namespace
