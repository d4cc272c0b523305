// Small shot-pattern tables for the tests of the interpreter and of the skills
// that use it: the tests run on these, never on the shipped files, so that a
// changed wait or shot in data/battle/ breaks only the golden test
// (tests/battle/shipped_skill_rules_golden_test.cpp).
//
//   FighterSkillTable fighters = patterntest::Fighters();   // fighters 0 to 2
//   BossVolleyTable bosses = patterntest::Bosses();         // bosses 0 and 1
#pragma once

#include "battle/boss_volleys.h"
#include "battle/fighter_skills.h"

#include <gtest/gtest.h>

#include <string>

namespace patterntest {

template <class Table> Table Parse(const std::string& text, size_t owners, const char* name) {
    engine::DataReader reader(engine::DataReader::FromText{}, text, name);
    engine::DataResult<Table> result = Table::Read(reader, owners);
    if (!result.Ok()) {
        ADD_FAILURE() << result.Error();
        return {};
    }
    return result.Take();
}

// Three fighters whose patterns use every field of a shot once: fighter 0 the
// plain shot, fighter 1 offsets, "flat" and turns, fighter 2 the height of the
// other point and a pattern of two volleys. Fighters 3 and up have none.
inline constexpr size_t kFixtureFighters = 3;
inline constexpr const char* kFighterSkills = R"({
  "timings": [
    {"skill": 0, "release": 0.6, "recover": 0.6},
    {"skill": 1, "release": 0.6, "recover": 0.6},
    {"skill": 2, "release": 0.7},
    {"skill": 3, "release": 0.4},
    {"skill": 4, "release": 1.3, "recover": 0.7}
  ],
  "patterns": [
    {"fighter": 0, "skill": 0, "volleys": [{"shots": [{"template": "skill0", "point": 0}]}]},
    {"fighter": 0, "skill": 1, "volleys": [{"shots": [{"template": "skill1", "point": 1}]}]},
    {"fighter": 1, "skill": 0, "volleys": [{"shots": [
      {"template": "skill0", "point": 0, "dx": -0.6, "dy": 0.5},
      {"template": "skill0", "point": 0, "flat": true},
      {"template": "skill0", "point": 0, "angle": -40}]}]},
    {"fighter": 1, "skill": 1, "volleys": [{"shots": [
      {"template": "skill1", "point": 1, "dy": -0.2, "angle": 5}]}]},
    {"fighter": 2, "skill": 0, "volleys": [
      {"shots": [{"template": "skill0", "point": 1, "yPoint": 0}], "wait": 0.25},
      {"shots": [{"template": "skill0", "point": 0, "angle": 100}]}]},
    {"fighter": 2, "skill": 1, "volleys": [{"shots": [
      {"template": "skill1", "point": 1, "yPoint": 0, "dx": -0.3, "dy": 0.3}]}]}
  ]
})";

inline FighterSkillTable Fighters() {
    return Parse<FighterSkillTable>(kFighterSkills, kFixtureFighters, "fighter_skills fixture");
}

// Two bosses: boss 0 fires single shots (the sound after them, and from P1),
// boss 1 volleys with waits, a sound first, offsets, turns and a silent volley.
// Bosses 2 and up have none.
inline constexpr size_t kFixtureBosses = 2;
inline constexpr const char* kBossVolleys = R"({
  "patterns": [
    {"boss": 0, "skill": 0, "volleys": [
      {"shots": [{"template": "skill0", "point": 0}], "sound": "boss_shot"}]},
    {"boss": 0, "skill": 1, "volleys": [
      {"shots": [{"template": "skill1", "point": 1}], "sound": "boss_bolt", "wait": 0.5},
      {"shots": [{"template": "skill1", "point": 1}], "sound": "boss_bolt"}]},
    {"boss": 1, "skill": 0, "volleys": [
      {"shots": [{"template": "skill0", "point": 0}, {"template": "skill0", "point": 0, "dy": 0.5}],
       "sound": "boss_blast", "soundFirst": true, "wait": 0.1},
      {"shots": [{"template": "skill0", "point": 0, "angle": -9}], "wait": 0.2},
      {"shots": [{"template": "skill0", "point": 0}], "sound": "boss_shot"}]},
    {"boss": 1, "skill": 1, "volleys": [
      {"shots": [{"template": "skill1", "point": 1, "angle": 15}, {"template": "skill1", "point": 0, "dy": -1}],
       "sound": "boss_orb"}]}
  ]
})";

inline BossVolleyTable Bosses() {
    return Parse<BossVolleyTable>(kBossVolleys, kFixtureBosses, "boss_volleys fixture");
}

} // namespace patterntest
