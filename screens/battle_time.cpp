/*
 * Writes a battle's start time as short text, reads it back, and measures the seconds from it to a
 * given time. Parsing never fails as a whole: it keeps the fields read so far and leaves the rest
 * at their defaults.
 */
#include "screens/battle_time.h"

#include <charconv>
#include <limits>
#include <string_view>

namespace {

// A whole piece that is a decimal 32-bit integer with an optional sign.
bool ParsePiece(std::string_view piece, int32_t& out) {
    // from_chars accepts a leading minus but no plus, so the plus is removed by hand; "+-5" is
    // refused, as it would otherwise read as -5.
    if (!piece.empty() && piece.front() == '+') {
        piece.remove_prefix(1);
        if (!piece.empty() && piece.front() == '-') {
            return false;
        }
    }
    if (piece.empty()) {
        return false;
    }
    int32_t value = 0;
    const char* end = piece.data() + piece.size();
    auto [last, error] = std::from_chars(piece.data(), end, value);
    // Refuses values beyond 32 bits and pieces with trailing characters, such as "12x"; `out` is
    // left untouched.
    if (error != std::errc() || last != end) {
        return false;
    }
    out = value;
    return true;
}

} // namespace

std::string FormatBattleStamp(const engine::DateTime& now) {
    return std::to_string(now.day) + ":" + std::to_string(now.hour) + ":" + std::to_string(now.minute) + ":" +
           std::to_string(now.second);
}

BattleStamp ParseBattleStamp(const std::string& stamp) {
    BattleStamp parsed;
    int32_t* fields[] = {&parsed.day, &parsed.hour, &parsed.minute, &parsed.second};
    std::string_view rest = stamp;
    for (int32_t* field : fields) {
        const size_t colon = rest.find(':');
        // Without a colon the length is npos, so the piece is all the remaining text.
        const std::string_view piece = rest.substr(0, colon);
        if (!ParsePiece(piece, *field)) {
            break;
        }
        if (colon == std::string_view::npos) {
            break; // no more pieces: the later fields keep their defaults
        }
        rest.remove_prefix(colon + 1);
    }
    return parsed;
}

int32_t ElapsedBattleSeconds(const BattleStamp& start, const engine::DateTime& now) {
    int64_t days = static_cast<int64_t>(now.day) - start.day;
    // From day 30 to 2 February gives 2 - 30 = -28, and adding January's 31 days makes 3.
    if (now.day < start.day) {
        const int year = now.month == 1 ? now.year - 1 : now.year;
        const int month = now.month == 1 ? 12 : now.month - 1;
        days += engine::DaysInMonth(year, month);
    }
    // Computed in 64 bits because parsed fields may hold any 32-bit value; a day count alone could
    // overflow when multiplied.
    const int64_t seconds = days * 86400 + (static_cast<int64_t>(now.hour) - start.hour) * 3600 +
                            (static_cast<int64_t>(now.minute) - start.minute) * 60 +
                            (static_cast<int64_t>(now.second) - start.second);
    if (seconds < 0) {
        return 0;
    }
    if (seconds > std::numeric_limits<int32_t>::max()) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(seconds);
}
