// The sound catalogue: every named sound plays on its channel the clip its
// scene lists at its index, names are unique and found again, and posting
// keeps the record before it goes out.
#include "core/sounds.h"

#include "core/event_dispatcher.h"
#include "core/scene_names.h"
#include "engine/world.h"
#include "screens/audio_catalog.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Ties a sound to what is heard: the sound's clip is an index into the list of the scene it plays
// in, while the clip here is the name expected at that index. Names may repeat, as with hit on
// channels 4 and 5.
struct SoundCase {
    const Sounds::Sound* sound;
    int32_t channel;
    const char* scene; // a scene that asks for it
    const char* clip;  // what it plays there
};

TEST(SoundCatalogue, EverySoundPlaysItsClipOnItsChannel) {
    const std::vector<SoundCase> cases = {
        {&Sounds::SceneMusic, 0, SceneNames::kShop, "music_shop"},
        {&Sounds::WinMusic, 0, SceneNames::kGamePlay, "jingle_win"},
        {&Sounds::LoseMusic, 0, SceneNames::kGamePlay, "jingle_lose"},
        {&Sounds::Click, 1, SceneNames::kMenu, "click"},
        {&Sounds::PlayStart, 1, SceneNames::kMenu, "play_start"},
        {&Sounds::CardShown, 1, SceneNames::kShop, "card_swipe"},
        {&Sounds::LevelHighlight, 2, SceneNames::kSelectLevel, "highlight"},
        {&Sounds::Purchase, 2, SceneNames::kShop, "purchase"},
        {&Sounds::FighterSelected, 2, SceneNames::kShop, "select_fighter"},
        {&Sounds::ItemPickup, 2, SceneNames::kGamePlay, "item_pickup"},
        {&Sounds::SkillClash, 3, SceneNames::kGamePlay, "clash"},
        {&Sounds::BossDeath, 3, SceneNames::kGamePlay, "boss_death"},
        {&Sounds::BossShotHit, 4, SceneNames::kGamePlay, "hit"},
        {&Sounds::FighterShotHit, 5, SceneNames::kGamePlay, "hit"},
        {&Sounds::FighterSkill0, 6, SceneNames::kGamePlay, "skill_slash"},
        {&Sounds::FighterSkill1, 6, SceneNames::kGamePlay, "skill_burst"},
        {&Sounds::FighterSkill2Cast, 6, SceneNames::kGamePlay, "skill_orb"},
        {&Sounds::FighterSkill2Release, 1, SceneNames::kGamePlay, "skill_burst"},
        {&Sounds::FighterSkill3, 6, SceneNames::kGamePlay, "skill_lance"},
        {&Sounds::FighterSkill4, 1, SceneNames::kGamePlay, "heal"},
        {&Sounds::BossBlast, 7, SceneNames::kGamePlay, "boss_blast"},
        {&Sounds::BossBolt, 7, SceneNames::kGamePlay, "boss_bolt"},
        {&Sounds::BossShot, 7, SceneNames::kGamePlay, "boss_shot"},
        {&Sounds::BossOrb, 7, SceneNames::kGamePlay, "boss_orb"},
    };
    // Fatal, so a sound added to the catalogue without a case here is noticed.
    ASSERT_EQ(cases.size(), Sounds::All().size()) << "a case for every sound";
    for (const SoundCase& c : cases) {
        SCOPED_TRACE(std::string(c.sound->name));
        EXPECT_EQ(c.sound->channel, c.channel);
        const std::vector<const engine::AudioClip*> clips = SceneClips(c.scene);
        // Guards the indexing below. A negative clip index becomes a huge size_t and fails here as
        // well.
        ASSERT_LT(static_cast<size_t>(c.sound->clip), clips.size());
        EXPECT_EQ(clips[static_cast<size_t>(c.sound->clip)]->name, c.clip);
    }
}

// The name is the key that Find looks up, so two sounds sharing one would make the second
// unreachable.
TEST(SoundCatalogue, NamesAreUniqueAndFoundAgain) {
    std::set<std::string_view> names;
    for (const Sounds::Sound& sound : Sounds::All()) {
        // insert reports false in second when the name is already in the set.
        EXPECT_TRUE(names.insert(sound.name).second) << sound.name;
        const Sounds::Sound* found = Sounds::Find(sound.name);
        ASSERT_NE(found, nullptr) << sound.name;
        // The contents are compared and not the addresses, so Find need not return the very entry
        // of All().
        EXPECT_EQ(found->channel, sound.channel);
        EXPECT_EQ(found->clip, sound.clip);
    }
    EXPECT_EQ(Sounds::Find("no_such_sound"), nullptr);
    // An empty name is treated like any unknown one and gives null.
    EXPECT_EQ(Sounds::Find(""), nullptr);
}

// Post writes the caller's record first and then notifies. The listener looks at that record while
// Post is still running, which is the one moment the order can be seen.
TEST(SoundCatalogue, PostKeepsTheRecordBeforeItGoesOut) {
    engine::World world;
    // Starts with idSound 0, whereas BossOrb has clip 18, so a Post that notified first would show
    // the 0 to the listener.
    Observer::InforSound kept{};
    std::vector<Observer::InforSound> heard;
    // The callback refers to kept and heard, so both are declared before it and have to be alive
    // when the event is posted.
    Observer::EventDispatcher::Instance()->RegisterListener(
        Observer::EventID::OnPlaySound, Observer::EventCallback::Make([&](const auto& payload) {
            EXPECT_EQ(kept.idSound, Sounds::BossOrb.clip) << "stored before the listeners run";
            heard.push_back(std::get<Observer::InforSound>(payload));
        }));
    Sounds::Post(nullptr, Sounds::BossOrb, kept);
    EXPECT_EQ(kept.idSpeaker, 7);
    // 18 is the position of boss_orb in the battle scene's clip list. Inserting a clip before it
    // shifts the index, and this number has to follow.
    EXPECT_EQ(kept.idSound, 18);
    // Fatal, since the lines below read heard[0]; it also shows that one Post notifies the
    // listener exactly once.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].idSpeaker, 7);
    EXPECT_EQ(heard[0].idSound, 18);
}

} // namespace
