/*
 * Turns the "patterns" data into a table with one slot per owner and skill, and plays a slot back
 * as timed volleys of pooled shots. Reading goes from table to volley to shot, and resolves
 * template names to indices and sound names to pointers, so firing does no name lookups. Playback
 * takes a slot from Find, and PlayShotPattern steps through it, handing each volley to FireVolley,
 * which asks ShotPosition for every start point. Firing does not check indices again: it relies on
 * the ranges enforced while reading.
 */
#include "battle/shot_patterns.h"

#include "core/smart_pool.h"
#include "engine/component.h"
#include "engine/world.h"

#include <string>

namespace {

// The template names a shot may give, by listSkill index.
const char* const kTemplateNames[ShotPatternTable::kSkillCount] = {"skill0", "skill1"};

PatternShot ReadShot(engine::DataObject& entry) {
    PatternShot shot;
    const std::string name = entry.String("template");
    // Replaces the struct's default of 0, which is a valid index, so that an unmatched name can be
    // told apart from "skill0".
    shot.templateIndex = -1;
    for (int32_t i = 0; i < ShotPatternTable::kSkillCount; ++i) {
        if (name == kTemplateNames[i]) {
            shot.templateIndex = i;
        }
    }
    entry.Require(shot.templateIndex >= 0, "template",
                  "unknown template \"" + name + "\" (known: \"skill0\", \"skill1\")");
    const int32_t lastPoint = ShotPatternTable::kPointCount - 1;
    shot.point = entry.IntInRange("point", 0, lastPoint);
    shot.yPoint = entry.Has("yPoint") ? entry.IntInRange("yPoint", 0, lastPoint) : shot.point;
    shot.dx = entry.Has("dx") ? entry.Float("dx") : 0.0f;
    shot.dy = entry.Has("dy") ? entry.Float("dy") : 0.0f;
    // Values count here, not the presence of fields: "dx": 0 leaves the shot unmoved, while a
    // different yPoint moves it even if both points are equally high.
    const bool moved = shot.yPoint != shot.point || shot.dx != 0 || shot.dy != 0;
    // A moved shot is on the plane whatever "flat" says; "flat": false cannot undo that.
    shot.onScreenPlane = moved || (entry.Has("flat") && entry.Bool("flat"));
    shot.degrees = entry.Has("angle") ? entry.Float("angle") : 0.0f;
    return shot;
}

ShotVolley ReadVolley(engine::DataObject& entry, bool last) {
    ShotVolley volley;
    for (engine::DataObject shot : entry.Objects("shots", 1)) {
        volley.shots.push_back(ReadShot(shot));
    }
    if (entry.Has("sound")) {
        const std::string name = entry.String("sound");
        volley.sound = Sounds::Find(name);
        entry.Require(volley.sound != nullptr, "sound", "unknown sound \"" + name + "\"");
    }
    if (entry.Has("soundFirst")) {
        volley.soundFirst = entry.Bool("soundFirst");
        entry.Require(!volley.soundFirst || entry.Has("sound"), "soundFirst", "needs a sound");
    }
    if (last) {
        entry.Require(!entry.Has("wait"), "wait", "not allowed on the last volley: nothing follows it");
    } else {
        volley.wait = entry.PositiveFloat("wait");
    }
    return volley;
}

} // namespace

const ShotPattern* ShotPatternTable::Find(int32_t owner, int32_t skill) const {
    if (owner < 0 || owner >= ownerCount || skill < 0 || skill >= kSkillCount) {
        return nullptr;
    }
    // Row by owner, then skill: owner 2, skill 1 is slot 2 * 2 + 1 = 5. The pointer goes into the
    // table's own vector, so it must not outlive the table.
    return &patterns[static_cast<size_t>(owner * kSkillCount + skill)];
}

ShotPatternTable ShotPatternTable::Read(engine::DataObject& root, const char* ownerField,
                                        int32_t ownerCount) {
    ShotPatternTable table;
    table.ownerCount = ownerCount;
    // All slots exist before reading starts, so entries may come in any order.
    table.patterns.resize(static_cast<size_t>(ownerCount * kSkillCount));
    std::vector<bool> seen(table.patterns.size());
    for (engine::DataObject& entry : root.Objects("patterns", 1)) {
        const int32_t owner = entry.IntInRange(ownerField, 0, ownerCount - 1);
        const int32_t skill = entry.IntInRange("skill", 0, kSkillCount - 1);
        // The label is built from owner and skill, so both have to be read first.
        entry.NameEntry(std::string(ownerField) + " " + std::to_string(owner) + " skill " +
                        std::to_string(skill));
        const size_t at = static_cast<size_t>(owner * kSkillCount + skill);
        entry.Require(!seen[at], "skill",
                      std::string("a second pattern for this ") + ownerField + " and skill");
        seen[at] = true;
        std::vector<engine::DataObject> volleys = entry.Objects("volleys", 1);
        ShotPattern& pattern = table.patterns[at];
        pattern.volleys.clear(); // a second entry for the same slot has been reported
        for (size_t i = 0; i < volleys.size(); ++i) {
            pattern.volleys.push_back(ReadVolley(volleys[i], i + 1 == volleys.size()));
        }
    }
    // Runs after all entries are read, since only then is an unmarked slot known to be missing.
    for (int32_t owner = 0; owner < ownerCount; ++owner) {
        for (int32_t skill = 0; skill < kSkillCount; ++skill) {
            root.Require(seen[static_cast<size_t>(owner * kSkillCount + skill)], "patterns",
                         std::string("no pattern for ") + ownerField + " " + std::to_string(owner) +
                             " skill " + std::to_string(skill));
        }
    }
    return table;
}

engine::Vec3 ShotPosition(const PatternShot& shot, std::span<const engine::ObjectRef> points) {
    const engine::Vec3 from = points[static_cast<size_t>(shot.point)]->GetTransform().Position();
    if (!shot.onScreenPlane) {
        return from; // the point itself
    }
    const float y = shot.yPoint == shot.point
                        ? from.y
                        : points[static_cast<size_t>(shot.yPoint)]->GetTransform().Position().y;
    // With point 0 at (2, 1, 5), point 1 at height 3, yPoint 1, dx 0.5 and dy -1, the shot starts
    // at (2.5, 2, 0).
    return {from.x + shot.dx, y + shot.dy, 0};
}

// A volley with a sound needs owner.inforSound set, as it is dereferenced; a silent one never
// touches it.
void FireVolley(const ShotVolley& volley, const ShotPatternOwner& owner) {
    if (volley.sound && volley.soundFirst) {
        Sounds::Post(owner.poster, *volley.sound, *owner.inforSound);
    }
    for (const PatternShot& shot : volley.shots) {
        const engine::Quat rotation =
            shot.degrees == 0 ? engine::Quat::Identity() : engine::Quat::Euler(0, 0, shot.degrees);
        SmartPool::Spawn(*owner.templates[static_cast<size_t>(shot.templateIndex)],
                         ShotPosition(shot, owner.points), rotation);
    }
    if (volley.sound && !volley.soundFirst) {
        Sounds::Post(owner.poster, *volley.sound, *owner.inforSound);
    }
}

// The owner is taken by value so that the coroutine keeps its own copy across waits. The pattern
// is only pointed to, so its table must stay alive and unchanged until the routine ends.
engine::Routine PlayShotPattern(const ShotPattern* pattern, ShotPatternOwner owner) {
    if (!pattern) {
        co_return;
    }
    for (size_t i = 0; i < pattern->volleys.size(); ++i) {
        const ShotVolley& volley = pattern->volleys[i];
        FireVolley(volley, owner);
        // The routine ends right after the last volley, without a further wait.
        if (i + 1 < pattern->volleys.size()) {
            co_await engine::WaitSeconds(volley.wait);
        }
    }
}
