#include "screens/audio_catalog.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace {

const char kClipsFile[] = "audio/clips.json";
const char kSceneClipsFile[] = "audio/scene_clips.json";

bool ParseWave(const std::string& text, ClipWave& wave) {
    static const std::map<std::string, ClipWave> kWaves = {{"sine", ClipWave::Sine},
                                                           {"square", ClipWave::Square},
                                                           {"triangle", ClipWave::Triangle},
                                                           {"saw", ClipWave::Saw}};
    const auto it = kWaves.find(text);
    if (it == kWaves.end()) {
        return false;
    }
    wave = it->second;
    return true;
}

ClipWave ReadWave(engine::DataObject& entry, const char* field) {
    ClipWave wave = ClipWave::Sine;
    const std::string text = entry.String(field);
    if (entry.Has(field) && !ParseWave(text, wave)) {
        entry.Fail(field, "must be one of sine, square, triangle, saw (found \"" + text + "\")");
    }
    return wave;
}

float TotalBeats(const std::vector<ClipNote>& notes) {
    float beats = 0;
    for (const ClipNote& note : notes) {
        beats += note.beats;
    }
    return beats;
}

// "E5:1 R:0.5 ..." into notes; the first bad word is reported on `field`.
std::vector<ClipNote> ReadNotes(engine::DataObject& entry, const char* field) {
    std::vector<ClipNote> notes;
    std::istringstream words(entry.NonEmptyString(field));
    std::string word;
    while (words >> word) {
        const size_t colon = word.find(':');
        ClipNote note;
        bool ok = colon != std::string::npos && colon > 0 && colon + 1 < word.size();
        if (ok) {
            const std::string pitch = word.substr(0, colon);
            const std::string length = word.substr(colon + 1);
            char* end = nullptr;
            note.beats = std::strtof(length.c_str(), &end);
            ok = end != nullptr && *end == '\0' && note.beats > 0 && std::isfinite(note.beats);
            note.rest = pitch == "R";
            ok = ok && (note.rest || ParsePitch(pitch, note.frequency));
        }
        if (!ok) {
            entry.Fail(field, "each note must be PITCH:BEATS or R:BEATS with beats above 0 (found \"" + word +
                                  "\")");
            return {};
        }
        notes.push_back(note);
    }
    return notes;
}

ClipRecipe ReadTone(engine::DataObject& entry, ClipRecipe recipe) {
    recipe.wave = ReadWave(entry, "wave");
    recipe.freq = entry.PositiveFloat("freq");
    recipe.freqEnd = entry.PositiveFloat("freqEnd");
    recipe.duration = entry.PositiveFloat("duration");
    recipe.attack = entry.FloatAtLeast("attack", 0);
    recipe.decay = entry.FloatAtLeast("decay", 0);
    recipe.noise = entry.FloatAtLeast("noise", 0);
    entry.Require(recipe.noise <= 1, "noise", "must be at most 1");
    entry.Require(recipe.attack + recipe.decay <= recipe.duration, "decay",
                  "attack and decay together must fit in the duration");
    if (entry.Has("steps")) {
        recipe.steps = entry.Floats("steps");
        entry.Require(!recipe.steps.empty(), "steps", "must hold at least one semitone offset");
    }
    recipe.loop = entry.Has("loop") && entry.Bool("loop");
    return recipe;
}

ClipRecipe ReadSequence(engine::DataObject& entry, ClipRecipe recipe) {
    recipe.sequence = true;
    recipe.tempo = entry.PositiveFloat("tempo");
    recipe.wave = ReadWave(entry, "wave");
    recipe.notes = ReadNotes(entry, "notes");
    if (entry.Has("bass")) {
        recipe.bassWave = ReadWave(entry, "bassWave");
        recipe.bass = ReadNotes(entry, "bass");
        entry.Require(recipe.bass.empty() || recipe.notes.empty() ||
                          std::fabs(TotalBeats(recipe.bass) - TotalBeats(recipe.notes)) < 1e-3f,
                      "bass", "must last as many beats as the notes");
    }
    recipe.loop = entry.Bool("loop");
    return recipe;
}

std::vector<ClipRecipe> ReadRecipes(engine::DataReader& reader) {
    std::vector<ClipRecipe> recipes;
    std::set<std::string> names;
    for (engine::DataObject entry : reader.Root().Objects("clips", 1)) {
        ClipRecipe recipe;
        recipe.name = entry.NonEmptyString("name");
        entry.NameEntry(recipe.name);
        entry.Require(names.insert(recipe.name).second, "name", "is used by an earlier clip");
        recipe.volume = entry.PositiveFloat("volume");
        entry.Require(recipe.volume <= 1, "volume", "must be at most 1");
        recipes.push_back(entry.Has("notes") ? ReadSequence(entry, std::move(recipe))
                                             : ReadTone(entry, std::move(recipe)));
        if (!reader.Ok()) {
            break;
        }
    }
    return recipes;
}

// {"Menu": ["music_menu", "click", ...], ...}: every name must be a recipe.
std::map<std::string, std::vector<std::string>>
ReadSceneLists(engine::DataReader& reader, const std::string& path, const std::vector<ClipRecipe>& recipes) {
    std::map<std::string, std::vector<std::string>> scenes;
    (void)reader.Root();
    if (!reader.Ok()) {
        return scenes;
    }
    std::set<std::string> known;
    for (const ClipRecipe& recipe : recipes) {
        known.insert(recipe.name);
    }
    std::ifstream in(path);
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (!doc.is_object() || doc.empty()) {
        reader.Fault("", "must be an object of scene names, each with a list of clip names");
        return scenes;
    }
    for (const auto& [scene, list] : doc.items()) {
        const std::string where = "scene \"" + scene + "\"";
        if (!list.is_array() || list.empty()) {
            reader.Fault(where, "must be a non-empty list of clip names");
            return {};
        }
        std::vector<std::string>& names = scenes[scene];
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string at = where + ": clip " + std::to_string(i);
            if (!list[i].is_string()) {
                reader.Fault(at, "must be a clip name");
                return {};
            }
            const std::string name = list[i].get<std::string>();
            if (known.count(name) == 0) {
                reader.Fault(at, "no clip named \"" + name + "\" in data/" + kClipsFile);
                return {};
            }
            names.push_back(name);
        }
    }
    return scenes;
}

struct LoadedCatalog {
    AudioCatalog catalog;
    std::map<std::string, const engine::AudioClip*> clips;
    std::map<std::string, const ClipRecipe*> recipes;
};

// Built on first use, in place: `recipes` points into `catalog`.
LoadedCatalog& Loaded() {
    static LoadedCatalog loaded;
    static bool done = false;
    if (!done) {
        done = true;
        loaded.catalog = engine::OrExit(ReadAudioCatalog(DataFolder::Current()));
        for (const ClipRecipe& recipe : loaded.catalog.recipes) {
            loaded.clips[recipe.name] =
                engine::AudioClips::Register({recipe.name, "", recipe.LengthSeconds()});
            loaded.recipes[recipe.name] = &recipe;
        }
    }
    return loaded;
}

} // namespace

float ClipRecipe::LengthSeconds() const {
    return sequence ? TotalBeats(notes) * 60.0f / tempo : duration;
}

bool ParsePitch(const std::string& pitch, float& frequency) {
    static const int kSemitoneOfLetter[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G from C
    if (pitch.size() < 2 || pitch[0] < 'A' || pitch[0] > 'G') {
        return false;
    }
    int semitone = kSemitoneOfLetter[pitch[0] - 'A'];
    size_t at = 1;
    if (pitch[at] == '#' || pitch[at] == 'b') {
        semitone += pitch[at] == '#' ? 1 : -1;
        ++at;
    }
    if (at + 1 != pitch.size() || pitch[at] < '0' || pitch[at] > '8') {
        return false;
    }
    const int octave = pitch[at] - '0';
    const int fromA4 = (octave - 4) * 12 + semitone - 9;
    frequency = 440.0f * std::pow(2.0f, static_cast<float>(fromA4) / 12.0f);
    return true;
}

engine::DataResult<AudioCatalog> ReadAudioCatalog(const DataFolder& folder) {
    AudioCatalog catalog;
    engine::DataReader clips = folder.Open(kClipsFile);
    catalog.recipes = ReadRecipes(clips);
    if (!clips.Ok()) {
        return engine::DataResult<AudioCatalog>::Fault(clips.Error());
    }
    const std::string listPath = folder.PathOf(kSceneClipsFile);
    engine::DataReader lists = folder.Open(kSceneClipsFile);
    catalog.scenes = ReadSceneLists(lists, listPath, catalog.recipes);
    return lists.Finish(std::move(catalog));
}

void LoadAudioCatalog() {
    (void)Loaded();
}

std::vector<const engine::AudioClip*> SceneClips(const std::string& scene) {
    const LoadedCatalog& loaded = Loaded();
    std::vector<const engine::AudioClip*> clips;
    const auto it = loaded.catalog.scenes.find(scene);
    if (it != loaded.catalog.scenes.end()) {
        for (const std::string& name : it->second) {
            clips.push_back(loaded.clips.at(name));
        }
    }
    return clips;
}

const ClipRecipe* FindClipRecipe(const std::string& name) {
    const LoadedCatalog& loaded = Loaded();
    const auto it = loaded.recipes.find(name);
    return it == loaded.recipes.end() ? nullptr : it->second;
}

const std::vector<ClipRecipe>& AllClipRecipes() {
    return Loaded().catalog.recipes;
}

bool ClipLoops(const engine::AudioClip& clip) {
    const ClipRecipe* recipe = FindClipRecipe(clip.name);
    return recipe != nullptr && recipe->loop;
}
