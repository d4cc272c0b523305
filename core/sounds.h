// Every sound the game asks for, by name: the channel it plays on and the
// clip it plays, an index into the clip list of the scene that asks
// (data/audio/scene_clips.json). One home per sound; code posts them with
// Sounds::Post and authored tables name them (data/battle/boss_volleys.json).
//
//   Sounds::Post(this, Sounds::Click, inforSound);   // keeps the record, then posts OnPlaySound
//   const Sounds::Sound* s = Sounds::Find("boss_shot");
//
// Channels: 0 music, 1 to 7 effects (screens/sound_manager.h). A sound of the
// arena is `placed`: heard on the side of the object that asked for it (the
// fighter's skills and the hits it takes on the left, the boss's on the right). A clip index
// means the clip at that place of the asking scene's list, so one clip index
// can be two different clips in two scenes (2 is the item pick-up in the
// battle and the highlight on the level select).
#pragma once

#include "core/event_id.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {
class Component;
}

namespace Sounds {

struct Sound {
    std::string_view name;
    int32_t channel;
    int32_t clip;
    bool placed = false; // heard where its sender stands in the arena (else centred)

    constexpr Observer::InforSound Record() const { return {channel, clip}; }
};

// Music channel.
inline constexpr Sound SceneMusic{"scene_music", 0, 0};
inline constexpr Sound WinMusic{"win_music", 0, 6};
inline constexpr Sound LoseMusic{"lose_music", 0, 7};
// Screens.
inline constexpr Sound Click{"click", 1, 1};
inline constexpr Sound PlayStart{"play_start", 1, 2};
inline constexpr Sound CardShown{"card_shown", 1, 3};
inline constexpr Sound LevelHighlight{"level_highlight", 2, 2};
inline constexpr Sound Purchase{"purchase", 2, 4};
inline constexpr Sound FighterSelected{"fighter_selected", 2, 5};
// Battle.
inline constexpr Sound ItemPickup{"item_pickup", 2, 2, true};
inline constexpr Sound SkillClash{"skill_clash", 3, 4, true};
inline constexpr Sound BossDeath{"boss_death", 3, 8, true};
inline constexpr Sound BossShotHit{"boss_shot_hit", 4, 5, true};
inline constexpr Sound FighterShotHit{"fighter_shot_hit", 5, 5, true};
inline constexpr Sound FighterSkill0{"fighter_skill_0", 6, 9, true};
inline constexpr Sound FighterSkill1{"fighter_skill_1", 6, 10, true};
inline constexpr Sound FighterSkill2Cast{"fighter_skill_2_cast", 6, 11, true};
inline constexpr Sound FighterSkill2Release{"fighter_skill_2_release", 1, 10, true};
inline constexpr Sound FighterSkill3{"fighter_skill_3", 6, 13, true};
inline constexpr Sound FighterSkill4{"fighter_skill_4", 1, 14, true};
inline constexpr Sound BossBlast{"boss_blast", 7, 15, true};
inline constexpr Sound BossBolt{"boss_bolt", 7, 16, true};
inline constexpr Sound BossShot{"boss_shot", 7, 17, true};
inline constexpr Sound BossOrb{"boss_orb", 7, 18, true};

// Every sound above, in that order.
const std::vector<Sound>& All();
// The sound of that name, or nullptr.
const Sound* Find(std::string_view name);

// Posts OnPlaySound with the sound's record. While it is posted, RequestPan()
// tells the sound manager where it comes from: for a placed sound the
// sender's place across the camera's view (-kPanSpread at the left edge,
// kPanSpread at the right), else 0.
inline constexpr float kPanSpread = 0.7f;
float RequestPan();

void Post(engine::Component* sender, const Sound& sound);
// Stores the record in `keptIn` first (the requester's inforSound), then posts it.
void Post(engine::Component* sender, const Sound& sound, Observer::InforSound& keptIn);

} // namespace Sounds
