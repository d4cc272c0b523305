/*
 * Reads the shipped audio data and renders it through the synthesizer for the audio tests. Levels,
 * clips and the phone limit sit in function-local statics, so each is loaded at its first use and
 * shared by the tests of that run. Building the clip list pulls in the loudness levels to tag each
 * clip, and the phone parts are then derived from the clip list. Absent top-level data fails the
 * test that asks first; later callers get the cached empty or zero result without a new failure.
 */
#include "tests/audio/shipped_clips.h"

#include "platform/audio/synth.h"
#include "screens/audio_catalog.h"
#include "tests/core/data_folder_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace audiotest {

const std::vector<LoudnessLevel>& LoudnessLevels() {
    static const std::vector<LoudnessLevel> levels = [] {
        std::vector<LoudnessLevel> read;
        std::ifstream in(coretest::ShippedDataFolder().PathOf("audio/loudness.json"));
        // With exceptions off, unreadable JSON gives a discarded value, which is not an object, so
        // the check below reports it instead of a throw.
        const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        EXPECT_TRUE(doc.is_object() && doc.contains("levels")) << "data/audio/loudness.json";
        if (doc.is_object() && doc.contains("levels")) {
            for (const auto& level : doc["levels"]) {
                read.push_back({level.at("name").get<std::string>(), level.at("lufs").get<double>(),
                                level.at("clips").get<std::vector<std::string>>()});
            }
        }
        return read;
    }();
    return levels;
}

double MostPhoneCurveLossDb() {
    static const double most = [] {
        std::ifstream in(coretest::ShippedDataFolder().PathOf("audio/loudness.json"));
        const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        const bool found = doc.is_object() && doc.contains("phoneCurve") && doc["phoneCurve"].contains("mostLossDb");
        EXPECT_TRUE(found) << "data/audio/loudness.json sets phoneCurve.mostLossDb";
        return found ? doc["phoneCurve"]["mostLossDb"].get<double>() : 0.0;
    }();
    return most;
}

std::vector<SoundPart> PhoneParts() {
    std::vector<SoundPart> parts;
    for (const ShippedClip& clip : ShippedClips()) {
        parts.push_back({clip.name, clip.samples});
        if (!clip.recipe.sequence) {
            continue;
        }
        for (size_t v = 0; v < clip.recipe.voices.size(); ++v) {
            // The copy keeps every other setting of the recipe, so the voice is rendered just as
            // it is set up in the full clip.
            engine::SoundRecipe alone = clip.recipe;
            alone.voices = {clip.recipe.voices[v]};
            parts.push_back({clip.name + " voice " + std::to_string(v), platform::SynthesizeClip(alone, kGameRate)});
        }
    }
    return parts;
}

double LevelLufs(const std::string& name) {
    for (const LoudnessLevel& level : LoudnessLevels()) {
        if (level.name == name) {
            return level.lufs;
        }
    }
    ADD_FAILURE() << "no loudness level " << name;
    return 0;
}

const std::vector<ShippedClip>& ShippedClips() {
    static const std::vector<ShippedClip> clips = [] {
        std::vector<ShippedClip> rendered;
        engine::DataResult<AudioCatalog> catalog = ReadAudioCatalog(coretest::ShippedDataFolder());
        EXPECT_TRUE(catalog.Ok()) << catalog.Error();
        if (!catalog.Ok()) {
            return rendered;
        }
        for (const ClipRecipe& recipe : catalog.Get().recipes) {
            ShippedClip clip{recipe.name, recipe.sound, platform::SynthesizeClip(recipe.sound, kGameRate), "",
                             0};
            // The search does not stop at a match: a clip listed under two levels ends with the
            // later one, and an unlisted clip keeps "" and 0.
            for (const LoudnessLevel& level : LoudnessLevels()) {
                for (const std::string& name : level.clips) {
                    if (name == clip.name) {
                        clip.level = level.name;
                        clip.targetLufs = level.lufs;
                    }
                }
            }
            rendered.push_back(std::move(clip));
        }
        return rendered;
    }();
    return clips;
}

const ShippedClip& ShippedClipNamed(const std::string& name) {
    for (const ShippedClip& clip : ShippedClips()) {
        if (clip.name == name) {
            return clip;
        }
    }
    ADD_FAILURE() << "no shipped clip " << name;
    // The failure above does not end the caller, so the reference needs an object that outlives
    // this call; its samples are empty.
    static const ShippedClip none;
    return none;
}

} // namespace audiotest
