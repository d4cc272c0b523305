// The autoplay player's hands in a battle: where the finger that steers the
// fighter goes, and which skill button to tap. It decides from what is on the
// screen only, as old as the player's reaction time: it lines the fighter up
// with the boss (learning from its own shots where they leave the fighter),
// steps out of the path of the boss's shots it has noticed, picks up items
// that drift close, and casts by the mana and health bars.
//
//   autoplay::BattlePilot pilot(*autoplay::SkillProfileNamed("good"), seed);
//   autoplay::BattleMove move = pilot.Decide(view);  // once per frame
//
// Lifetime: a value; one pilot per battle (Reset() starts over).
#pragma once

#include "engine/random.h"
#include "harness/autoplay/screen_reader.h"
#include "harness/autoplay/skill_profile.h"

#include <cstdint>
#include <deque>

namespace autoplay {

struct BattleMove {
    bool steer = false;    // put the steering finger at `finger`
    engine::Vec2 finger{}; // screen pixels
    int tapSkill = -1;     // 0..4: tap that skill button now
};

class BattlePilot {
public:
    BattlePilot(SkillProfile profile, uint64_t seed);

    BattleMove Decide(const ScreenView& view);
    void Reset();

private:
    struct Memory {
        double time = 0;
        std::vector<SeenThing> bosses;
        std::vector<SeenThing> shots;
    };
    struct Shot {
        SeenThing now;
        engine::Vec2 velocity{};
    };

    const Memory& Recalled(double now) const;
    std::vector<Shot> NoticedShots(double now);
    float Danger(const std::vector<Shot>& shots, engine::Vec2 fighter, float fighterRadius, float y) const;
    void LearnShotOffset(const ScreenView& view);
    int ChooseSkill(const ScreenView& view);
    bool FingerFree(const ScreenView& view, engine::Vec2 pixel) const;

    SkillProfile profile;
    engine::RandomStream random;
    std::deque<Memory> memories;
    std::vector<engine::Vec2> lastFighterShots;
    float shotOffsetY = 0;
    float aimDrift = 0;
    double nextTap = 0;
    double nextDriftChange = 0;
    int quickSkill = 0;
};

} // namespace autoplay
