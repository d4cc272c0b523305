/*
 * Plays a battle from what a ScreenView shows, within the limits of a skill profile. Decide stores
 * each view in `memories` and reads bosses and shots back through Recalled, so it reacts late to
 * them, while the fighter, items and widgets come from the current view. It scores possible
 * heights by danger, aim and travel, then may add a skill tap. Views must come in order of
 * realTime, and Reset must be called before that clock starts over, since the next tap and drift
 * change are stored as times.
 */
#include "harness/autoplay/battle_pilot.h"

#include "engine/deterministic_math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace autoplay {

namespace {

constexpr float kHomeX = -4.5f; // where the fighter stands between pick-ups
// Decide drops older pictures, so a longer reactionSeconds would get the oldest picture kept
// instead.
constexpr double kMemorySeconds = 1.0;
constexpr double kLookAhead = 1.4; // seconds of a shot's flight the player thinks about
constexpr float kStepY = 0.2f;

float Distance(engine::Vec2 a, engine::Vec2 b) {
    return engine::Hypot(a.x - b.x, a.y - b.y);
}

// The nearest boss by x: the one the fighter's shots reach first.
const SeenThing* Target(const std::vector<SeenThing>& bosses) {
    // The result points into `bosses` and lasts only as long as that list; an empty list gives
    // nullptr.
    const SeenThing* best = nullptr;
    for (const SeenThing& boss : bosses) {
        if (best == nullptr || boss.position.x < best->position.x) {
            best = &boss;
        }
    }
    return best;
}

} // namespace

BattlePilot::BattlePilot(SkillProfile skill, uint64_t seed) : profile(std::move(skill)), random(seed) {}

// The learnt shotOffsetY, the random sequence and quickSkill are kept across a reset.
void BattlePilot::Reset() {
    memories.clear();
    lastFighterShots.clear();
    nextTap = 0;
    nextDriftChange = 0;
    aimDrift = 0;
}

// Needs at least one picture, as front() answers when none is old enough. With now 10.0 and a
// reaction of 0.25, pictures at 9.70, 9.75 and 9.80 give the one at 9.75.
const BattlePilot::Memory& BattlePilot::Recalled(double now) const {
    // The newest picture that is at least the reaction time old.
    for (auto it = memories.rbegin(); it != memories.rend(); ++it) {
        if (it->time <= now - profile.reactionSeconds + 1e-9) {
            return *it;
        }
    }
    return memories.front();
}

std::vector<BattlePilot::Shot> BattlePilot::NoticedShots(double now) {
    const Memory& seen = Recalled(now);
    // The picture a frame before it gives each shot's motion.
    const Memory* before = nullptr;
    // Pictures are stored oldest first, so the last match is the one just before `seen`.
    for (const Memory& m : memories) {
        if (m.time < seen.time - 1e-9) {
            before = &m;
        }
    }
    std::vector<Shot> shots;
    for (const SeenThing& shot : seen.shots) {
        Shot s{shot, {-8.0f, 0}};
        if (before != nullptr) {
            const float dt = static_cast<float>(seen.time - before->time);
            float nearest = std::numeric_limits<float>::max();
            for (const SeenThing& old : before->shots) {
                const float d = Distance(old.position, shot.position);
                // Shots are expected to fly left, so an earlier position may lie at most 0.05 to
                // the left of the present one.
                if (d < nearest && old.position.x >= shot.position.x - 0.05f) {
                    nearest = d;
                    s.velocity = {(shot.position.x - old.position.x) / dt,
                                  (shot.position.y - old.position.y) / dt};
                }
            }
            // With no candidate at all, `nearest` is still the largest float and ends up here too.
            if (nearest > 0.6f) {
                s.velocity = {-8.0f, 0}; // new this frame: assume it flies straight at the fighter's side
            }
        }
        // The player notices a fixed share of the shots: the same ones from frame to frame.
        const uint64_t hash = static_cast<uint64_t>(std::lround((shot.position.y + 10) * 7)) * 2654435761u;
        // The hash depends on height alone: y = 0 gives 70, whose hash ends in 270, so that shot
        // is noticed when noticeShare is above 0.27.
        if (static_cast<float>(hash % 1000) / 1000.0f < profile.noticeShare) {
            shots.push_back(s);
        }
    }
    return shots;
}

float BattlePilot::Danger(const std::vector<Shot>& shots, engine::Vec2 fighter, float fighterRadius,
                          float y) const {
    float danger = 0;
    for (const Shot& shot : shots) {
        const float dx = shot.now.position.x - fighter.x;
        const float reach = shot.now.radius + fighterRadius + profile.dodgeMargin;
        float t = 0;
        if (shot.velocity.x < -0.1f) {
            // A shot already within reach would give a negative time; it counts as arriving now.
            t = std::max(0.0f, (dx - reach) / -shot.velocity.x);
        } else if (std::fabs(dx) > reach) {
            continue; // standing or flying away, and not on the fighter
        }
        if (t > kLookAhead) {
            continue;
        }
        const float predicted = shot.now.position.y + shot.velocity.y * t;
        const float gap = std::fabs(predicted - y);
        if (gap < reach) {
            // Deeper and sooner hits weigh more, and the 0.25 keeps the division finite at t = 0.
            // With a reach of 0.5, a shot 4.5 away at speed 8 arrives in 0.5 s; dead on, it adds
            // 0.8 / 0.75, about 1.07.
            danger += (reach - gap + 0.3f) / (static_cast<float>(t) + 0.25f);
        }
    }
    return danger;
}

void BattlePilot::LearnShotOffset(const ScreenView& view) {
    for (const SeenThing& shot : view.fighterShots) {
        bool known = false;
        for (engine::Vec2 old : lastFighterShots) {
            if (Distance(old, shot.position) < 0.6f) {
                known = true;
                break;
            }
        }
        // Only a new shot still near the fighter shows the height it left from. Each one closes
        // 30% of the difference: from 0, two shots 0.5 above give 0.15, then 0.255.
        if (!known && std::fabs(shot.position.x - view.fighter.position.x) < 2.5f) {
            shotOffsetY += 0.3f * ((shot.position.y - view.fighter.position.y) - shotOffsetY);
        }
    }
    lastFighterShots.clear();
    for (const SeenThing& shot : view.fighterShots) {
        lastFighterShots.push_back(shot.position);
    }
}

bool BattlePilot::FingerFree(const ScreenView& view, engine::Vec2 pixel) const {
    if (pixel.x < 0 || pixel.y < 0 || pixel.y >= static_cast<float>(view.screenHeight) ||
        pixel.x >= static_cast<float>((2 * view.screenWidth) / 3)) {
        return false;
    }
    for (const auto& [name, widget] : view.widgets) {
        if (widget.blocksTouch && widget.rect.Contains(pixel)) {
            return false;
        }
    }
    return true;
}

int BattlePilot::ChooseSkill(const ScreenView& view) {
    const SeenWidget* hp = view.Widget("barHpMC");
    const SeenWidget* mana = view.Widget("barManaMC");
    // A bar that is not on screen counts as full, so its absence never triggers healing.
    const float health = hp != nullptr ? hp->fill : 1;
    const float m = mana != nullptr ? mana->fill : 1;
    if (health < profile.healBelow && view.Widget("shadownBtn4") == nullptr && view.Tappable("btnSkill4")) {
        return 4;
    }
    // With `m` at 0.6, skill 2 is chosen 45% of the time, skill 3 about 19% (0.55 x 0.35), and the
    // rest alternates between 0 and 1.
    if (m > 0.55f && random.Uniform() < 0.45) {
        return 2;
    }
    if (m > 0.35f && random.Uniform() < 0.35) {
        return 3;
    }
    quickSkill = 1 - quickSkill;
    return quickSkill;
}

BattleMove BattlePilot::Decide(const ScreenView& view) {
    BattleMove move;
    // Stored before anything else, so Recalled has a picture to return, and views without the
    // fighter are remembered too.
    memories.push_back({view.realTime, view.bosses, view.bossShots});
    while (memories.size() > 2 && memories.front().time < view.realTime - kMemorySeconds) {
        memories.pop_front();
    }
    if (!view.fighterSeen) {
        return move;
    }
    LearnShotOffset(view);
    const engine::Vec2 fighter = view.fighter.position;
    const Memory& recalled = Recalled(view.realTime);
    const SeenThing* boss = Target(recalled.bosses);

    // The aiming error is held for 0.8 s, so the aim is off steadily instead of jittering every
    // frame.
    if (view.realTime >= nextDriftChange) {
        aimDrift = random.Normal(0, profile.aimError);
        nextDriftChange = view.realTime + 0.8;
    }
    // The finger rides above the fighter, so the top limit leaves room for it on the screen.
    const float top = view.HalfHeight() - view.fingerAboveFighter - 0.15f;
    const float bottom = -view.HalfHeight() + 0.6f;
    const float aimY = boss != nullptr ? boss->position.y - shotOffsetY + aimDrift : 0.0f;
    float targetX = kHomeX;

    // An item coming close is worth a detour while no shot is near it.
    const std::vector<Shot> shots = NoticedShots(view.realTime);
    const SeenThing* item = nullptr;
    for (const SeenThing& candidate : view.items) {
        if (candidate.position.x < fighter.x + 3.5f && candidate.position.x > -6.5f &&
            (item == nullptr || Distance(candidate.position, fighter) < Distance(item->position, fighter))) {
            item = &candidate;
        }
    }
    float wantY = aimY;
    if (item != nullptr && Danger(shots, fighter, view.fighter.radius, item->position.y) < 0.5f) {
        targetX = std::clamp(item->position.x, -6.3f, -2.0f);
        wantY = item->position.y;
    }

    // If every height is blocked for the finger, the fighter's present height stands.
    float bestY = fighter.y;
    float bestCost = std::numeric_limits<float>::max();
    for (float y = bottom; y <= top + 1e-3f; y += kStepY) {
        const engine::Vec2 finger = view.ToScreen({targetX, y + view.fingerAboveFighter});
        if (!FingerFree(view, finger)) {
            continue;
        }
        // A danger of 1 costs 4, as much as being over 6 units from wantY, so dodging outweighs
        // aiming; the last term discourages needless travel.
        const float cost = 4 * Danger(shots, fighter, view.fighter.radius, y) + 0.6f * std::fabs(y - wantY) +
                           0.15f * std::fabs(y - fighter.y);
        if (cost < bestCost) {
            bestCost = cost;
            bestY = y;
        }
    }
    move.steer = true;
    move.finger = view.ToScreen({targetX, bestY + view.fingerAboveFighter});

    const bool lined =
        boss != nullptr && std::fabs(fighter.y + shotOffsetY - boss->position.y) < 0.5f + boss->radius * 0.5f;
    // Low health allows a tap without being lined up, so that healing need not wait for a target.
    if (view.realTime >= nextTap &&
        (lined || (view.Widget("barHpMC") != nullptr && view.Widget("barHpMC")->fill < profile.healBelow))) {
        move.tapSkill = ChooseSkill(view);
        nextTap = view.realTime + profile.tapInterval * random.Uniform(0.8, 1.25);
    }
    return move;
}

} // namespace autoplay
