// The clips behind the sound manager: the shipped recipes and scene lists load,
// every list holds the clip each request of its scene names, and faulty files
// are reported with their file and field.
#include "screens/audio_catalog.h"
#include "screens/sound_recipe_reader.h"

#include "tests/app/app_test_support.h"
#include "tests/core/data_folder_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Checks the audio catalog from two sides: the shipped data must satisfy the game's requests, and
// small files written to temporary folders must give exact notes or exact errors. The shipped
// catalog is read once, on the first call, and kept in a static for the tests that look at scene
// lists and recipes; a failed read is reported there and leaves an empty catalog. The test of
// registered clips goes through SceneClips and AudioClips instead. The tests with written files
// call ReadAudioCatalog on their own folder, so they do not touch the shared catalog.
const AudioCatalog& Shipped() {
    static const AudioCatalog catalog = [] {
        engine::DataResult<AudioCatalog> result = ReadAudioCatalog(coretest::ShippedDataFolder());
        EXPECT_TRUE(result.Ok()) << result.Error();
        return result.Ok() ? result.Take() : AudioCatalog{};
    }();
    return catalog;
}

// A request is a scene and a number, and the number is the position in that scene's list, so
// reordering a list changes which sound is played. Ids without a row, such as Shop 2 or GamePlay 3
// and 12, have no expectation here.
TEST(SoundManagerClipsTest, EveryRequestOfEverySceneFindsItsClip) {
    struct Case {
        const char* scene;
        int idSound;
        const char* clip;
    };
    const std::vector<Case> cases = {
        {"Menu", 0, "music_menu"},       {"Menu", 1, "click"},
        {"Menu", 2, "play_start"},       {"SelectLevel", 0, "music_select"},
        {"SelectLevel", 1, "click"},     {"SelectLevel", 2, "highlight"},
        {"Shop", 0, "music_shop"},       {"Shop", 1, "click"},
        {"Shop", 3, "card_swipe"},       {"Shop", 4, "purchase"},
        {"Shop", 5, "select_fighter"},   {"GamePlay", 0, "music_battle"},
        {"GamePlay", 1, "click"},        {"GamePlay", 2, "item_pickup"},
        {"GamePlay", 4, "clash"},        {"GamePlay", 5, "hit"},
        {"GamePlay", 6, "jingle_win"},   {"GamePlay", 7, "jingle_lose"},
        {"GamePlay", 8, "boss_death"},   {"GamePlay", 9, "skill_slash"},
        {"GamePlay", 10, "skill_burst"}, {"GamePlay", 11, "skill_orb"},
        {"GamePlay", 13, "skill_lance"}, {"GamePlay", 14, "heal"},
        {"GamePlay", 15, "boss_blast"},  {"GamePlay", 16, "boss_bolt"},
        {"GamePlay", 17, "boss_shot"},   {"GamePlay", 18, "boss_orb"},
    };
    for (const Case& c : cases) {
        const auto it = Shipped().scenes.find(c.scene);
        // These two asserts guard the lookup below: a missing scene or a list that is too short
        // ends the test before it is dereferenced or indexed.
        ASSERT_NE(it, Shipped().scenes.end()) << c.scene;
        ASSERT_LT(static_cast<size_t>(c.idSound), it->second.size()) << c.scene;
        EXPECT_EQ(it->second[static_cast<size_t>(c.idSound)], c.clip) << c.scene << " clip " << c.idSound;
    }
}

// The name decides what is expected of a clip: a recipe starting with "music_" must loop, any
// other must not. Naming a new looping clip without that prefix therefore fails here.
TEST(SoundManagerClipsTest, SceneMusicLoopsAndEveryOtherClipPlaysOnce) {
    for (const ClipRecipe& recipe : Shipped().recipes) {
        // Searching backwards from position 0 can match at the very start alone, which makes this
        // a prefix test.
        const bool music = recipe.name.rfind("music_", 0) == 0;
        EXPECT_EQ(recipe.sound.loop, music) << recipe.name;
        EXPECT_GT(recipe.LengthSeconds(), 0.0f) << recipe.name;
        // The limit of 6 seconds is for clips that play once; music needs just a length above
        // zero. The jingle_win clip, at about 2.06 seconds, stays well below it.
        if (!music) {
            EXPECT_LE(recipe.LengthSeconds(), 6.0f) << recipe.name << " is too long for an effect or jingle";
        }
    }
}

// The 19 clips are ids 0 to 18, and the order of the list must survive registration because
// callers ask by position. Id 6 is jingle_win here just as in the table of requests.
TEST(SoundManagerClipsTest, RegisteredClipsCarryTheSceneListsInOrder) {
    const std::vector<const engine::AudioClip*> clips = SceneClips("GamePlay");
    ASSERT_EQ(clips.size(), 19u);
    EXPECT_EQ(clips[6]->name, "jingle_win");
    EXPECT_TRUE(clips[6]->file.empty()); // synthesised, no file
    // Beats times 60 over the tempo gives seconds: 5.5 * 60 / 160 = 2.0625.
    EXPECT_FLOAT_EQ(clips[6]->lengthSeconds, 5.5f * 60 / 160);
    // This compares pointers: looking a clip up by name and taking it from a scene's list must
    // give the same object, not an equal copy.
    EXPECT_EQ(engine::AudioClips::Get("click"), SceneClips("Menu")[1]);
    // An unknown scene gives an empty list rather than a failure.
    EXPECT_TRUE(SceneClips("NoSuchScene").empty());
}

// Pattern A holds a note of 1 beat and a rest of half a beat. "@A^12*2" moves it up 12 semitones
// and plays it twice, which makes 4 notes and 3 beats; C5 adds the fifth note and the fourth beat.
// At tempo 60 a beat is one second, so the tune lasts 4 seconds. The noise voice is given 4 beats
// because voices of different length are refused.
TEST(SoundManagerClipsTest, PatternsExpandMovedAndRepeated) {
    const std::string clips =
        R"({"clips": [{"name": "tune", "tempo": 60, "volume": 0.5, "loop": true,
            "patterns": [{"name": "A", "notes": "A4:1 R:0.5"}],
            "voices": [{"wave": "saw", "gain": 0.5, "notes": "@A^12*2 C5:1"},
                       {"wave": "noise", "gain": 0.2, "pluck": 0.05, "notes": "X:4"}]}]})";
    apptest::TempFolder folder("patterns");
    std::filesystem::create_directories(folder.Path() / "audio");
    apptest::WriteText(folder.Path() / "audio" / "clips.json", clips);
    // The reader is given the folder's root and takes both files from its "audio" subfolder, so
    // the scene list has to be there along with the clips.
    apptest::WriteText(folder.Path() / "audio" / "scene_clips.json", R"({"Menu": ["tune"]})");
    engine::DataResult<AudioCatalog> result = ReadAudioCatalog(DataFolder(folder.Path().string(), false));
    ASSERT_TRUE(result.Ok()) << result.Error();
    // A reference into result, as notes is below, so result has to stay alive while they are read.
    const engine::SoundRecipe& tune = result.Get().recipes.at(0).sound;
    ASSERT_EQ(tune.voices.size(), 2u);
    const std::vector<engine::SoundNote>& notes = tune.voices[0].notes;
    // Asserted because the checks below index up to note 4.
    ASSERT_EQ(notes.size(), 5u);
    // A4 is 440 Hz, and 12 semitones up doubles it to 880. Note 2 is the same pitch again from the
    // second repeat, while C5 at the end stands outside the pattern and keeps its 523.25 Hz.
    EXPECT_NEAR(notes[0].frequency, 880, 0.01f);
    EXPECT_TRUE(notes[1].rest);
    EXPECT_NEAR(notes[2].frequency, 880, 0.01f);
    EXPECT_NEAR(notes[4].frequency, 523.25f, 0.01f);
    EXPECT_FLOAT_EQ(tune.LengthSeconds(), 4.0f);
    EXPECT_EQ(tune.voices[1].wave, engine::SoundWave::Noise);
    EXPECT_FLOAT_EQ(tune.voices[1].pluck, 0.05f);
}

// An accepted name is a capital letter from A to G, an optional # or b, and one octave digit.
// Pitches are counted in semitones from A4: C#5 is 4 above, 440 * 2^(4/12) = 554.37, and Bb3 is 11
// below, 233.08. "Ab" fails for want of an octave, "C#45" for a character too many, and A9
// although its form is right.
TEST(SoundManagerClipsTest, PitchNames) {
    struct Case {
        const char* pitch;
        bool ok;
        float hz;
    };
    const std::vector<Case> cases = {
        {"A4", true, 440.0f}, {"C4", true, 261.63f}, {"C#5", true, 554.37f}, {"Bb3", true, 233.08f},
        {"E2", true, 82.41f}, {"H4", false, 0},      {"A", false, 0},        {"A9", false, 0},
        {"Ab", false, 0},     {"a4", false, 0},      {"C#45", false, 0},
    };
    for (const Case& c : cases) {
        float hz = 0;
        EXPECT_EQ(ParsePitch(c.pitch, hz), c.ok) << c.pitch;
        // The frequency is compared for accepted names alone; the 0 in the refused rows is not an
        // expectation.
        if (c.ok) {
            EXPECT_NEAR(hz, c.hz, 0.01f) << c.pitch;
        }
    }
}

// Each case has one fault and the other file fits it, so the error can come from nowhere else. A
// clip's fault is reported by its position counted from 0, its name and the field; a list's fault
// by scene and clip position.
TEST(SoundManagerClipsTest, FaultsNameTheFileAndTheField) {
    // A valid entry, reused where the fault lies outside it: listed twice to repeat a name, or
    // listed once beside a faulty scene list.
    const std::string tone =
        R"({"name": "beep", "wave": "sine", "freq": 440, "freqEnd": 440, "duration": 0.2, "attack": 0.01, "decay": 0.1, "volume": 0.5, "noise": 0})";
    const std::string goodLists = R"({"Menu": ["beep"]})";
    struct Case {
        // The message is a fragment of the expected error, so a row may leave out the file or
        // entry in front of it.
        std::string clips, lists, message;
    };
    // Some rows turn on sums: attack 0.15 and decay 0.1 make 0.25, more than the duration of 0.2,
    // and a bass of 3 beats does not match notes of 2. Limits on steps apply to the size without
    // the sign, so -49 is reported as 49 against 48. Field names are matched by case, which is why
    // "Attack" and "Q" are refused. For nested objects the fragment also holds the layer, voice or
    // overtone, so a fault in the second layer must say entry 1.
    const std::vector<Case> cases = {
        {R"({"clips": [{"name": "beep", "wave": "organ", "freq": 440, "freqEnd": 440, "duration": 0.2, "attack": 0, "decay": 0, "volume": 0.5, "noise": 0}]})",
         goodLists,
         "clips.json: entry 0 (\"beep\"): field \"wave\": must be one of sine, square, triangle, saw"},
        {R"({"clips": [{"name": "beep", "wave": "sine", "freq": 440, "freqEnd": 440, "duration": 0.2, "attack": 0.15, "decay": 0.1, "volume": 0.5, "noise": 0}]})",
         goodLists, "field \"decay\": attack and decay together must fit in the duration"},
        {R"({"clips": [{"name": "tune", "tempo": 120, "wave": "square", "volume": 0.5, "loop": true, "notes": "C5:1 X5:1"}]})",
         R"({"Menu": ["tune"]})", "field \"notes\": each note must be PITCH:BEATS"},
        {R"({"clips": [{"name": "tune", "tempo": 120, "wave": "square", "volume": 0.5, "loop": true, "notes": "C5:1 D5:1", "bassWave": "sine", "bass": "C3:3"}]})",
         R"({"Menu": ["tune"]})", "field \"bass\": must last as many beats as the notes"},
        {"{\"clips\": [" + tone + ", " + tone + "]}", goodLists,
         "entry 1 (\"beep\"): field \"name\": is used by an earlier clip"},
        {"{\"clips\": [" + tone + "]}", R"({"Menu": ["beep", "boop"]})",
         "scene_clips.json: scene \"Menu\": clip 1: no clip named \"boop\""},
        {"{\"clips\": [" + tone + "]}", R"({"Menu": []})",
         "scene \"Menu\": must be a non-empty list of clip names"},
        {R"({"clips": [{"name": "boom", "volume": 0.5, "layers": [{"freq": 60, "duration": 0.5}, {"wave": "noise", "freq": 1, "duration": 0.5, "noiseFilter": {"type": "comb", "freq": 300}}]}]})",
         R"({"Menu": ["boom"]})",
         "layers\": entry 1: field \"noiseFilter\": field \"type\": must be lowpass, highpass or bandpass"},
        {R"({"clips": [{"name": "boom", "volume": 0.5, "freq": 60, "duration": 0.5, "glide": "wobbly"}]})",
         R"({"Menu": ["boom"]})", "field \"glide\": must be linear or exp"},
        {R"({"clips": [{"name": "tune", "tempo": 120, "volume": 0.5, "loop": true, "patterns": [{"name": "A", "notes": "C5:1"}], "voices": [{"wave": "saw", "gain": 0.5, "notes": "@A @B"}]}]})",
         R"({"Menu": ["tune"]})", "field \"notes\": no pattern named \"B\""},
        {R"({"clips": [{"name": "tune", "tempo": 120, "volume": 0.5, "loop": true, "patterns": [{"name": "A", "notes": "C5:1"}], "voices": [{"wave": "saw", "gain": 0.5, "notes": "@A*0"}]}]})",
         R"({"Menu": ["tune"]})", "a pattern is @NAME, @NAME^SEMITONES, @NAME*COUNT"},
        {R"({"clips": [{"name": "tune", "tempo": 120, "volume": 0.5, "loop": true, "voices": [{"wave": "saw", "gain": 0.5, "notes": "C5:2"}, {"wave": "noise", "gain": 0.5, "notes": "X:1"}]}]})",
         R"({"Menu": ["tune"]})",
         "voices\": entry 1: field \"notes\": must last as many beats as the first voice's"},
        // A misspelt field would be ignored and its default played: every object says so.
        {R"({"clips": [{"name": "beep", "volume": 0.5, "freq": 440, "duration": 0.2, "Attack": 0.01}]})",
         goodLists, "entry 0 (\"beep\"): field \"Attack\": is not a field here (the fields are name, volume"},
        {R"({"clips": [{"name": "boom", "volume": 0.5, "layers": [{"wave": "noise", "duration": 0.5, "noiseFiDter": {"type": "lowpass", "freq": 300}}]}]})",
         R"({"Menu": ["boom"]})", "layers\": entry 0: field \"noiseFiDter\": is not a field here"},
        {R"({"clips": [{"name": "boom", "volume": 0.5, "freq": 60, "duration": 0.5, "filter": {"type": "lowpass", "freq": 300, "Q": 2}}]})",
         R"({"Menu": ["boom"]})", "field \"Q\": is not a field here (the fields are type, freq, freqEnd, q)"},
        {R"({"clips": [{"name": "tune", "tempo": 120, "volume": 0.5, "loop": true, "voices": [{"wave": "saw", "gain": 0.5, "notes": "C5:2", "plunk": 0.1}]}]})",
         R"({"Menu": ["tune"]})", "voices\": entry 0: field \"plunk\": is not a field here"},
        // Values outside what any design needs, which would make the synthesiser overflow.
        {R"({"clips": [{"name": "beep", "volume": 0.5, "freq": 440, "duration": 0.2, "gain": 3e38}]})", goodLists,
         "field \"gain\": must be at most 16 (found 3e+38)"},
        {R"({"clips": [{"name": "beep", "volume": 0.5, "freq": 440, "duration": 0.2, "steps": [0, 14462]}]})",
         goodLists, "field \"steps\": must be at most 48 (found 14462)"},
        {R"({"clips": [{"name": "beep", "volume": 0.5, "freq": 440, "duration": 0.2, "steps": [-49]}]})", goodLists,
         "field \"steps\": must be at most 48 (found 49)"},
        {R"({"clips": [{"name": "beep", "volume": 0.5, "freq": 96000, "duration": 0.2}]})", goodLists,
         "field \"freq\": must be at most 24000"},
        {R"({"clips": [{"name": "beep", "volume": 0.5, "freq": 440, "duration": 1e9}]})", goodLists,
         "field \"duration\": must be at most 120"},
        {R"({"clips": [{"name": "beep", "volume": 0.5, "freq": 440, "duration": 0.2, "overtones": [{"ratio": 2, "gain": 1e30}]}]})",
         goodLists, "overtones\": entry 0: field \"gain\": must be at most 16"},
        {R"({"clips": [{"name": "beep", "volume": 0.5, "freq": 440, "duration": 0.2, "vibrato": {"hz": 6, "semitones": 500}}]})",
         goodLists, "field \"semitones\": must be at most 24"},
        {R"({"clips": [{"name": "tune", "tempo": 1e9, "volume": 0.5, "loop": true, "notes": "C5:1"}]})",
         R"({"Menu": ["tune"]})", "field \"tempo\": must be at most 2000"},
    };
    for (const Case& c : cases) {
        // A new folder for each case, with both files written, so that neither a leftover nor an
        // absent file can be what the reader complains about.
        apptest::TempFolder folder("clips");
        std::filesystem::create_directories(folder.Path() / "audio");
        apptest::WriteText(folder.Path() / "audio" / "clips.json", c.clips);
        apptest::WriteText(folder.Path() / "audio" / "scene_clips.json", c.lists);
        engine::DataResult<AudioCatalog> result = ReadAudioCatalog(DataFolder(folder.Path().string(), false));
        // A faulty file that is accepted ends the test here, since there would be no error to
        // search; a wrong message below is recorded and the remaining cases still run.
        ASSERT_FALSE(result.Ok()) << c.message;
        EXPECT_NE(result.Error().find(c.message), std::string::npos) << result.Error();
    }
}

} // namespace
