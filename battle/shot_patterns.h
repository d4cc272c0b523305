// Shot patterns as data: the one table format for what a skill fires, and the
// one interpreter that fires it. The bosses' skills (battle/boss_volleys.h) and
// the fighter's quick skills (battle/fighter_skills.h) are tables of this form.
//
//   "patterns": [
//     {"boss": 1, "skill": 0, "volleys": [
//       {"shots": [{"template": "skill0", "point": 0}], "sound": "boss_shot", "wait": 0.2},
//       {"shots": [{"template": "skill0", "point": 1, "dy": -0.5}], "sound": "boss_shot"}]},
//     ...]
//
// Each entry is the pattern of one owner (the field that names it, "boss" or
// "fighter", is the table's) and one of its two quick skills. A pattern is a
// list of volleys fired one after another; a volley is a few shots handed out
// in the same frame, an optional sound by name (core/sounds.h), played after
// the shots or before them with "soundFirst": true, and the "wait" (above 0)
// before the next volley: required on every volley but the last, not allowed
// on the last.
//
// A shot names the owner's projectile template ("skill0" or "skill1": the
// owner's listSkill[0] or [1]) and the firing point it leaves from ("point" 0
// or 1: listTransformSkill[0] or [1], read at the moment of the volley). With
// nothing else it leaves from the point itself. Optional: "yPoint" takes the
// height from the other point, "dx" and "dy" move it right and up; a shot so
// moved lies on the screen plane (depth 0), and "flat": true puts an unmoved
// one there too. "angle" turns it by that many degrees about the screen axis,
// counter-clockwise.
//
// Read validates everything: exactly one pattern per owner and skill, known
// templates and sounds, point indices, the waits. A fault names the file, the
// entry and the field.
#pragma once

#include "core/event_id.h"
#include "core/sounds.h"
#include "engine/data_reader.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/template.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {
class Component;
}

struct PatternShot {
    int32_t templateIndex = 0; // into the owner's listSkill
    int32_t point = 0;         // into the owner's listTransformSkill: x, and y and z unless moved
    int32_t yPoint = 0;        // the point the height comes from
    float dx = 0;
    float dy = 0;
    bool onScreenPlane = false; // depth 0 instead of the point's
    float degrees = 0;          // 0: not turned
};

struct ShotVolley {
    std::vector<PatternShot> shots;
    const Sounds::Sound* sound = nullptr; // nullptr: silent
    bool soundFirst = false;
    float wait = 0; // seconds before the next volley; 0 on the last
};

struct ShotPattern {
    std::vector<ShotVolley> volleys;
};

struct ShotPatternTable {
    static constexpr int32_t kSkillCount = 2; // the quick skills 0 and 1
    static constexpr int32_t kPointCount = 2; // P0 and P1

    int32_t ownerCount = 0;
    std::vector<ShotPattern> patterns; // owner * kSkillCount + skill

    // The pattern of that owner and skill; nullptr for numbers outside the table.
    const ShotPattern* Find(int32_t owner, int32_t skill) const;

    // Reads the field "patterns" of `root`: one pattern for every owner 0 to
    // ownerCount - 1 (named by the field `ownerField`) and skill.
    static ShotPatternTable Read(engine::DataObject& root, const char* ownerField, int32_t ownerCount);
};

// What a pattern fires with: the owner's templates and firing points, and the
// component that posts the sounds (keeping the last in `inforSound`).
struct ShotPatternOwner {
    engine::Component* poster = nullptr;
    std::span<const engine::Template* const> templates;
    std::span<const engine::ObjectRef> points;
    Observer::InforSound* inforSound = nullptr;
};

// Where a shot starts: from the points' world positions at this moment.
engine::Vec3 ShotPosition(const PatternShot& shot, std::span<const engine::ObjectRef> points);

// Fires one volley now: its shots from the pool, in order, and its sound.
void FireVolley(const ShotVolley& volley, const ShotPatternOwner& owner);

// The routine that fires the whole pattern (nothing for nullptr), waiting
// between its volleys; the owner starts it (StartRoutine), and the first volley
// fires inside that call. The owner's spans must stay valid while it runs: they
// point into the owner, whose routines end with it.
engine::Routine PlayShotPattern(const ShotPattern* pattern, ShotPatternOwner owner);
