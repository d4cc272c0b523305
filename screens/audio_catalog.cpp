/*
 * Reads the audio data files into one catalogue, checks the names in them against each other, and
 * answers lookups from a single instance kept for the whole run. The order of reading matters:
 * battle loops and scene lists are checked against the clip recipes, and channel settings against
 * the scene lists. The lookups go through Loaded(), which reads and registers on its first call,
 * so none of them depends on an earlier LoadAudioCatalog(). The maps built there hold pointers
 * into the catalogue, so its recipes must not be moved or resized afterwards.
 */
#include "screens/audio_catalog.h"

#include "screens/sound_recipe_reader.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {

const char kClipsFile[] = "audio/clips.json";
const char kSceneClipsFile[] = "audio/scene_clips.json";
const char kBattleMusicFile[] = "audio/battle_music.json";
const char kChannelsFile[] = "audio/channels.json";

// Channel numbers run from 0 to kChannelCount - 1, so the file may name channels 0 to 7.
constexpr int kChannelCount = 8;

// {"channels": [{"scene": "GamePlay", "channel": 4, "pitch": 1.25}, ...]}
std::vector<ChannelSetting> ReadChannelSettings(engine::DataReader& reader,
                                                const std::map<std::string, std::vector<std::string>>& scenes) {
    std::vector<ChannelSetting> settings;
    for (engine::DataObject entry : reader.Root().Objects("channels")) {
        ChannelSetting setting;
        setting.scene = entry.NonEmptyString("scene");
        entry.Require(scenes.count(setting.scene) != 0, "scene", "must be a scene of data/audio/scene_clips.json");
        setting.channel = entry.IntInRange("channel", 0, kChannelCount - 1);
        setting.pitch = entry.PositiveFloat("pitch");
        settings.push_back(std::move(setting));
        // Reading stops at the first faulty entry. The list returned is then partial, and the
        // fault travels in the reader, not in the return value.
        if (!reader.Ok()) {
            break;
        }
    }
    return settings;
}

bool Exists(const DataFolder& folder, const char* file) {
    // The error_code overload does not throw. A path that cannot be queried gives false, so an
    // optional file in that state is treated as absent.
    std::error_code missing;
    return std::filesystem::exists(folder.PathOf(file), missing);
}

// {"loops": [{"levels": [0, 7], "recipe": "music_battle"}, ...]}: every recipe a looping clip.
std::vector<BattleLoop> ReadBattleLoops(engine::DataReader& reader, const std::vector<ClipRecipe>& recipes) {
    std::vector<BattleLoop> loops;
    for (engine::DataObject entry : reader.Root().Objects("loops", 1)) {
        BattleLoop loop;
        loop.recipe = entry.NonEmptyString("recipe");
        entry.NameEntry(loop.recipe);
        const std::vector<int32_t> levels = entry.IntsAtLeast("levels", 2, 0);
        entry.Require(levels.size() == 2 && levels[0] <= levels[1], "levels", "must be [first, last]");
        // The size is tested again because control carries on after a failed Require; indexing a
        // shorter list here would read past its end.
        if (levels.size() == 2) {
            loop.firstLevel = levels[0];
            loop.lastLevel = levels[1];
        }
        bool looping = false;
        // Both conditions must hold for one recipe, so a clip that exists but does not loop is
        // refused just like an unknown name.
        for (const ClipRecipe& recipe : recipes) {
            looping = looping || (recipe.name == loop.recipe && recipe.sound.loop);
        }
        entry.Require(looping, "recipe", "must name a looping clip of data/audio/clips.json");
        loops.push_back(std::move(loop));
        if (!reader.Ok()) {
            break;
        }
    }
    return loops;
}

std::vector<ClipRecipe> ReadRecipes(engine::DataReader& reader) {
    std::vector<ClipRecipe> recipes;
    std::set<std::string> names;
    for (engine::DataObject entry : reader.Root().Objects("clips", 1)) {
        ClipRecipe recipe;
        recipe.name = entry.NonEmptyString("name");
        entry.NameEntry(recipe.name);
        // insert() reports false for a name already in the set. Unique names let the name-keyed
        // maps in Loaded() stand for exactly one recipe each.
        entry.Require(names.insert(recipe.name).second, "name", "is used by an earlier clip");
        recipe.sound = ReadSoundRecipe(entry);
        recipes.push_back(std::move(recipe));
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
    // Root() was called only for its effect on the reader: a file it cannot accept ends the
    // function here, before the second parse below.
    if (!reader.Ok()) {
        return scenes;
    }
    std::set<std::string> known;
    for (const ClipRecipe& recipe : recipes) {
        known.insert(recipe.name);
    }
    // The keys of this object are the scene names themselves, so the file is parsed again as plain
    // JSON and its items are walked directly.
    std::ifstream in(path);
    // With exceptions turned off, a syntax error yields a discarded value. That is not an object,
    // so the next test reports it as a fault.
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
            // Order and repeats are kept, because a clip's position in this list is its idSound.
            names.push_back(name);
        }
    }
    return scenes;
}

// The catalogue together with its lookup tables. `recipes` holds addresses of elements of
// catalog.recipes, and battleMusic[i] is the clip for catalog.battleLoops[i], so the two must stay
// the same length and order.
struct LoadedCatalog {
    AudioCatalog catalog;
    std::map<std::string, const engine::AudioClip*> clips;
    std::map<std::string, const ClipRecipe*> recipes;
    std::deque<engine::AudioClip> battleMusic; // by catalog.battleLoops; not in the registry (one name)
};

// Built on first use, in place: `recipes` points into `catalog`.
LoadedCatalog& Loaded() {
    static LoadedCatalog loaded;
    static bool done = false;
    if (!done) {
        done = true;
        // The catalogue has to be in its final place before the loop below takes the addresses of
        // its recipes.
        loaded.catalog = engine::OrExit(ReadAudioCatalog(DataFolder::Current()));
        for (const ClipRecipe& recipe : loaded.catalog.recipes) {
            loaded.clips[recipe.name] =
                engine::AudioClips::Register({recipe.name, "", recipe.LengthSeconds(), ""});
            loaded.recipes[recipe.name] = &recipe;
        }
        for (const BattleLoop& loop : loaded.catalog.battleLoops) {
            // at() cannot miss: ReadBattleLoops accepted only names found among these recipes.
            const ClipRecipe* recipe = loaded.recipes.at(loop.recipe);
            // These clips all share one name, so the last field is what tells them apart; it names
            // the recipe of the loop, while registered clips leave it empty.
            loaded.battleMusic.push_back({kBattleMusic, "", recipe->LengthSeconds(), loop.recipe});
        }
    }
    return loaded;
}

} // namespace

// Uses one reader per file and returns at the first file with a fault, so later files are not
// opened and the error belongs to the file that caused it.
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
    if (!lists.Ok()) {
        return lists.Finish(std::move(catalog));
    }
    // Without the file every level plays the scene's own music clip.
    if (Exists(folder, kBattleMusicFile)) {
        engine::DataReader battle = folder.Open(kBattleMusicFile);
        catalog.battleLoops = ReadBattleLoops(battle, catalog.recipes);
        if (!battle.Ok()) {
            return battle.Finish(std::move(catalog));
        }
    }
    // Without the file every channel keeps its defaults.
    if (!Exists(folder, kChannelsFile)) {
        // Each reader used so far is Ok at this point, so finishing through `lists` hands back the
        // catalogue whether or not battle loops were read.
        return lists.Finish(std::move(catalog));
    }
    engine::DataReader channels = folder.Open(kChannelsFile);
    catalog.channels = ReadChannelSettings(channels, catalog.scenes);
    return channels.Finish(std::move(catalog));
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
            // at() cannot miss, since ReadSceneLists refused names without a recipe and Loaded()
            // registered a clip for every recipe.
            clips.push_back(loaded.clips.at(name));
        }
    }
    return clips;
}

const engine::AudioClip* BattleMusicFor(int level) {
    LoadedCatalog& loaded = Loaded();
    for (size_t i = 0; i < loaded.catalog.battleLoops.size(); ++i) {
        const BattleLoop& loop = loaded.catalog.battleLoops[i];
        // Both ends are included and the first matching loop in file order wins. With [0, 7]
        // followed by [5, 9], level 6 gets the first loop and level 8 the second.
        if (level >= loop.firstLevel && level <= loop.lastLevel) {
            return &loaded.battleMusic[i];
        }
    }
    // A level outside every loop falls back to the registered clip; the result is nullptr when
    // clips.json has no clip of that name.
    const auto it = loaded.clips.find(kBattleMusic);
    return it == loaded.clips.end() ? nullptr : it->second;
}

// Returns copies in file order. Several entries for the same channel are all kept, so a caller
// applying them in turn ends with the last one.
std::vector<ChannelSetting> SceneChannels(const std::string& scene) {
    std::vector<ChannelSetting> settings;
    for (const ChannelSetting& setting : Loaded().catalog.channels) {
        if (setting.scene == scene) {
            settings.push_back(setting);
        }
    }
    return settings;
}

const ClipRecipe* FindClipRecipe(const std::string& name) {
    const LoadedCatalog& loaded = Loaded();
    const auto it = loaded.recipes.find(name);
    return it == loaded.recipes.end() ? nullptr : it->second;
}

const std::vector<ClipRecipe>& AllClipRecipes() {
    return Loaded().catalog.recipes;
}

// The lookup goes by the clip's name, so a clip from BattleMusicFor is judged by the kBattleMusic
// recipe. A name without a recipe counts as not looping.
bool ClipLoops(const engine::AudioClip& clip) {
    const ClipRecipe* recipe = FindClipRecipe(clip.name);
    return recipe != nullptr && recipe->sound.loop;
}
