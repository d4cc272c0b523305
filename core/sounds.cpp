/*
 * Builds an OnPlaySound record from a sound entry and posts it together with a stereo pan. The
 * record is filled from channel and clip alone, so the pan travels beside it in one file-level
 * variable, set just before the event goes out and put back right after. RequestPan() therefore
 * has to be read while the post is still running; outside a post it gives 0.
 */
#include "core/sounds.h"

#include "core/event_dispatcher.h"
#include "engine/world.h"

#include <algorithm>

namespace Sounds {

namespace {

float requestPan = 0; // of the request being posted (main thread only)

// With the camera centre at x 0 and a half width of 8, a sender at x 4 gives 4 / 8 = 0.5 and a pan
// of 0.35; one at x 20 is clamped to 1 and gives 0.7.
float PanOf(const engine::Component* sender, const Sound& sound) {
    if (!sound.placed || sender == nullptr) {
        return 0;
    }
    const engine::Camera& camera = sender->GetWorld().MainCamera();
    // The 0.01 floor keeps a zero half width from dividing by zero.
    const float across = (sender->GetTransform().Position().x - camera.centre.x) / std::max(camera.halfWidth, 0.01f);
    return kPanSpread * std::clamp(across, -1.0f, 1.0f);
}

// Posts with the request's pan set, and sets the previous one back (a post may post again).
void PostPlaced(engine::Component* sender, const Sound& sound, const Observer::InforSound& record) {
    const float outer = requestPan;
    requestPan = PanOf(sender, sound);
    Observer::EventDispatcherExtension::PostEvent(sender, Observer::EventID::OnPlaySound, record);
    requestPan = outer;
}

} // namespace

float RequestPan() {
    return requestPan;
}

// Find() sees only what is listed here, so a new sound needs an entry too.
const std::vector<Sound>& All() {
    static const std::vector<Sound> all{SceneMusic,     WinMusic,          LoseMusic,
                                        Click,          PlayStart,         CardShown,
                                        LevelHighlight, Purchase,          FighterSelected,
                                        ItemPickup,     SkillClash,        BossDeath,
                                        BossShotHit,    FighterShotHit,    FighterSkill0,
                                        FighterSkill1,  FighterSkill2Cast, FighterSkill2Release,
                                        FighterSkill3,  FighterSkill4,     BossBlast,
                                        BossBolt,       BossShot,          BossOrb};
    return all;
}

const Sound* Find(std::string_view name) {
    for (const Sound& sound : All()) {
        if (sound.name == name) {
            return &sound;
        }
    }
    return nullptr;
}

void Post(engine::Component* sender, const Sound& sound) {
    PostPlaced(sender, sound, sound.Record());
}

void Post(engine::Component* sender, const Sound& sound, Observer::InforSound& keptIn) {
    keptIn = sound.Record();
    PostPlaced(sender, sound, keptIn);
}

} // namespace Sounds
