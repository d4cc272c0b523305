// Preferences store kept in a JSON file in the player's save folder.
//
// The file is <dir>/prefs.json. Every save writes <dir>/prefs.json.tmp, syncs it
// to disk and renames it over prefs.json, so an interruption at any moment
// leaves either the old file or the new one, never a torn one. A file that
// cannot be read or does not hold what a save writes is moved aside to
// prefs.json.bad-<UTC time> and the store starts empty.
//
//   platform::FilePrefsStore prefs(platform::DefaultSaveDir());
//   prefs.Load();
//   prefs.SetInt("CoinManagernumberCoin", 500);
//   prefs.Flush(); // writes the file
//
// Lifetime: owned by the platform for the whole run; call Load() once before
// the first scene and Flush() after every frame that wrote and at exit.
//
// File format:
//   {"version": 1, "values": {"key": {"int": 5}, "volume": {"float": 0.5}, "name": {"string": "x"}}}
// Floats that are not finite are written as the strings "nan", "inf" and "-inf".
#pragma once

#include "engine/prefs.h"

#include <filesystem>
#include <string>

namespace platform {

class FilePrefsStore final : public engine::PrefsStore {
public:
    explicit FilePrefsStore(std::filesystem::path saveDir);

    // Replaces the values with those in prefs.json. A missing file gives an empty store.
    // A bad file is moved aside (one line on stderr names the backup), the store starts
    // empty and the result is false. Never throws.
    bool Load();

    const std::filesystem::path& FilePath() const { return filePath; }

protected:
    bool Persist(const engine::PrefMap& values) override;

private:
    void MoveAside(const std::string& reason);
    std::filesystem::path FreeBackupPath() const;
    bool Fail(const std::string& message);

    std::filesystem::path saveDir;
    std::filesystem::path filePath;
    std::filesystem::path tempPath;
    // The failure last reported, so a failure that repeats every frame is told once.
    std::string reportedFailure;
};

// $XDG_DATA_HOME/bossfall when that is an absolute path, else $HOME/.local/share/bossfall,
// else ./bossfall-save.
std::filesystem::path DefaultSaveDir();

} // namespace platform
