/*
 * Gathers the sound constants into one searchable list and posts them as OnPlaySound events.
 */
#include "core/sounds.h"

#include "core/event_dispatcher.h"

namespace Sounds {

const std::vector<Sound>& All() {
    // Built on the first call and kept until the program ends, so pointers from Find stay valid. A
    // new constant must be added here too, or Find will not know its name.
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
        // Exact, case-sensitive match; the first hit wins.
        if (sound.name == name) {
            return &sound;
        }
    }
    return nullptr;
}

void Post(engine::Component* sender, const Sound& sound) {
    Observer::EventDispatcherExtension::PostEvent(sender, Observer::EventID::OnPlaySound, sound.Record());
}

void Post(engine::Component* sender, const Sound& sound, Observer::InforSound& keptIn) {
    // Stored before posting, so handlers that look at the sender's record already see this sound.
    keptIn = sound.Record();
    Observer::EventDispatcherExtension::PostEvent(sender, Observer::EventID::OnPlaySound, keptIn);
}

} // namespace Sounds
