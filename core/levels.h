// The game's 22 levels and the bosses of each, in the order they are fought.
// The battle (which bosses spawn and hand over), the win and loss panels (the
// boss names) and the level select all read this one table.
//
//   const Levels::LevelBosses& level = Levels::BossesOf(15);   // {7, 0}
//   int32_t next = 0;
//   if (Levels::NextBoss(15, 7, next)) { ... }                 // next == 0
//
// The stored level (PrefsKeys::GetIdLevel) is read through the same rule:
// a value outside 0 to 21 reads as 0, so a damaged save plays level 0 everywhere.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace Levels {

inline constexpr int32_t kFirstLevel = 0;
inline constexpr int32_t kLastLevel = 21;
inline constexpr int32_t kLevelCount = kLastLevel + 1;
inline constexpr int32_t kMaxBossesPerLevel = 3;

struct LevelBosses {
    int32_t count;
    std::array<int32_t, kMaxBossesPerLevel> bosses; // the first `count` are used

    constexpr int32_t First() const { return bosses[0]; }
};

// 0 to 7 the level's number; 8 to 14 level - 8, then level - 7; 15 boss 7,
// then boss 0; 16 to 21 level - 16, then level - 15, then level - 14.
inline constexpr std::array<LevelBosses, kLevelCount> kLevels{{
    {1, {0}},       {1, {1}},       {1, {2}},       {1, {3}},       {1, {4}},       {1, {5}},
    {1, {6}},       {1, {7}},       {2, {0, 1}},    {2, {1, 2}},    {2, {2, 3}},    {2, {3, 4}},
    {2, {4, 5}},    {2, {5, 6}},    {2, {6, 7}},    {2, {7, 0}},    {3, {0, 1, 2}}, {3, {1, 2, 3}},
    {3, {2, 3, 4}}, {3, {3, 4, 5}}, {3, {4, 5, 6}}, {3, {5, 6, 7}},
}};

constexpr bool IsLevel(int32_t level) {
    return level >= kFirstLevel && level <= kLastLevel;
}

// A level as the game plays it: outside 0 to 21 it is level 0.
constexpr int32_t LevelOrZero(int32_t level) {
    return IsLevel(level) ? level : kFirstLevel;
}

// The bosses of a level; a level outside the table gives level 0's.
constexpr const LevelBosses& BossesOf(int32_t level) {
    return kLevels[static_cast<size_t>(LevelOrZero(level))];
}

// The boss that follows `boss` in `level`; false when it is the level's last
// boss or not one of its bosses (its death wins the battle).
constexpr bool NextBoss(int32_t level, int32_t boss, int32_t& next) {
    const LevelBosses& of = BossesOf(level);
    for (int32_t i = 0; i + 1 < of.count; ++i) {
        if (of.bosses[static_cast<size_t>(i)] == boss) {
            next = of.bosses[static_cast<size_t>(i + 1)];
            return true;
        }
    }
    return false;
}

// The level stored after a win at `level`: the next one, 0 after the last.
constexpr int32_t LevelAfterWin(int32_t level) {
    return level < kLastLevel ? level + 1 : kFirstLevel;
}

} // namespace Levels
