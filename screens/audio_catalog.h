// The game's sound clips: one synthesis recipe per clip name (data/audio/clips.json),
// the clip list of every scene (data/audio/scene_clips.json, index = idSound)
// and the battle music's loop for each group of levels (data/audio/battle_music.json,
// optional: without it every battle plays music_battle's own recipe), and the
// settings of scenes' channels (data/audio/channels.json, optional).
//
//   LoadAudioCatalog();                                   // once per run; later calls do nothing
//   soundManager->listAudioClip = SceneClips("Menu");     // {music_menu, click, play_start}
//   const ClipRecipe* recipe = FindClipRecipe("click");   // what the desktop synthesiser plays
//
// No sound file is shipped: every clip is an engine::AudioClip with an empty
// `file`, registered under its recipe's name, and every platform that makes
// sound synthesises it from the recipe (the format: screens/sound_recipe_reader.h).
//
// Faults in either file stop the program with one message naming the file,
// the entry and the field (engine/data_reader.h).
//
// Lifetime: the catalogue and the registered clips last for the whole run.
// Main thread only.
#pragma once

#include "core/data_folder.h"
#include "engine/audio.h"
#include "engine/data_reader.h"
#include "engine/sound_recipe.h"

#include <map>
#include <string>
#include <vector>

struct ClipRecipe {
    std::string name;
    engine::SoundRecipe sound;

    // Seconds of one play (one pass of a sequence).
    float LengthSeconds() const { return sound.LengthSeconds(); }
};

// One loop of the battle music and the levels it plays under.
struct BattleLoop {
    int firstLevel = 0, lastLevel = 0;
    std::string recipe;
};

// A setting of one channel of a scene (data/audio/channels.json).
struct ChannelSetting {
    std::string scene;
    int channel = 0;
    float pitch = 1;
};

struct AudioCatalog {
    std::vector<ClipRecipe> recipes;                        // in file order
    std::map<std::string, std::vector<std::string>> scenes; // scene name -> clip names by idSound
    std::vector<BattleLoop> battleLoops;                    // data/audio/battle_music.json
    std::vector<ChannelSetting> channels;                   // data/audio/channels.json
};

// Reads both files from the data folder `folder`; a fault names its file and field.
engine::DataResult<AudioCatalog> ReadAudioCatalog(const DataFolder& folder);

// Reads the shipped files and registers every clip with engine::AudioClips, on
// the first call only; a fault ends the program (exit status 3).
void LoadAudioCatalog();

// The clips of that scene by idSound; empty for a scene without a list.
// Loads the catalogue first if needed.
std::vector<const engine::AudioClip*> SceneClips(const std::string& scene);

// The battle's music clip for `level`: named kBattleMusic (so it is played and
// traced as that clip) and made by the loop of the level's group in
// data/audio/battle_music.json; the plain clip for a level of no group.
inline constexpr char kBattleMusic[] = "music_battle";
const engine::AudioClip* BattleMusicFor(int level);

// The channel settings of that scene. Loads the catalogue first if needed.
std::vector<ChannelSetting> SceneChannels(const std::string& scene);

// The recipe of a clip name, or nullptr. Loads the catalogue first if needed.
const ClipRecipe* FindClipRecipe(const std::string& name);

// Every recipe, in file order. Loads the catalogue first if needed.
const std::vector<ClipRecipe>& AllClipRecipes();

// True when the clip's recipe repeats (scene music).
bool ClipLoops(const engine::AudioClip& clip);
