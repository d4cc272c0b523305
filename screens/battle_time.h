// The battle's start stamp: how the game-over popup measures a battle by the
// UTC wall clock.
//
//   std::string stamp = FormatBattleStamp(world.Clock().Now());   // "5:9:7:3"
//   BattleStamp start = ParseBattleStamp(stamp);
//   int32_t seconds = ElapsedBattleSeconds(start, world.Clock().Now());
//
// The stamp holds the day of the month, the hour, the minute and the second,
// as plain decimal digits without leading zeros joined by ":". Month and year
// are not stored, so a battle that runs into a new month is counted with the
// length of the month before the current one.
//
// Plain functions of their arguments; no state.
#pragma once

#include "engine/clock.h"

#include <cstdint>
#include <string>

struct BattleStamp {
    int32_t day = 1, hour = 0, minute = 0, second = 0;
};

// "day:hour:minute:second" of `now`.
std::string FormatBattleStamp(const engine::DateTime& now);

// Reads the first four pieces between ":" as decimal 32-bit integers (an
// optional sign, then digits). At the first piece that is missing or not such
// a number reading stops: it and every later piece keep their defaults (day 1,
// hour 0, minute 0, second 0). Pieces after the fourth are ignored.
BattleStamp ParseBattleStamp(const std::string& stamp);

// Seconds from `start` to `now`. When the day of the month now is below the
// stored day the battle began in the month before `now`. A result below 0
// counts as 0; one beyond the 32-bit range as its largest value.
int32_t ElapsedBattleSeconds(const BattleStamp& start, const engine::DateTime& now);
