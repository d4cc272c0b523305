// The replays a player keeps: the last 10 battles and the best (shortest) win
// of each level, beside the save and apart from it (prefs.json is never
// touched). On the desktop they are files in the save folder's replays/
// folder, one code per file, named by what the list shows, so listing reads no
// file; in the page, entries of the local storage.
//
//   replay::FolderShelf shelf(saveDir / "replays");
//   shelf.Keep(replay);                       // then drops what the rule no longer keeps
//   for (const replay::ShelfEntry& e : shelf.List()) ...   // newest first
//   std::string code = shelf.Code(e.id);      // "" when it cannot be read
//
// Lifetime: plain objects; the folder is made when the first replay is kept.
#pragma once

#include "replay/replay.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace replay {

inline constexpr size_t kKeptRecentBattles = 10;

struct ShelfEntry {
    std::string id;            // the entry's name on the shelf
    int level = 0;
    bool won = false;
    int64_t milliseconds = 0;  // the battle's time
    int64_t recorded = 0;      // when it was played (Unix seconds)
    uint64_t serial = 0;       // the order it was kept in
    uint32_t rules = 0;        // the rules it was played under (replay::Replay::rulesId)
};

// Which entries the rule keeps: of those played under `rules` (a game of other
// rules cannot play them), the newest kKeptRecentBattles and the shortest win of each level.
std::vector<ShelfEntry> EntriesToKeep(const std::vector<ShelfEntry>& entries, uint32_t rules);

// The entry's name as a shelf stores it, and back (false for a name of anything else).
std::string EntryName(const ShelfEntry& entry);
bool ParseEntryName(const std::string& name, ShelfEntry& entry);

class ReplayShelf {
public:
    virtual ~ReplayShelf() = default;
    // Newest first.
    virtual std::vector<ShelfEntry> List() const = 0;
    virtual std::string Code(const std::string& id) const = 0;
    // Keeps the replay (as its code) and lets go of what the rule no longer keeps
// (replays of other rules among them); false when it could not be written.
    virtual bool Keep(const Replay& replay) = 0;
};

class FolderShelf final : public ReplayShelf {
public:
    explicit FolderShelf(std::filesystem::path path) : folder(std::move(path)) {}
    std::vector<ShelfEntry> List() const override;
    std::string Code(const std::string& id) const override;
    bool Keep(const Replay& replay) override;

private:
    std::filesystem::path folder;
};

// A shelf in a store of texts by key (the browser's local storage): each code
// under "<prefix><entry name>" and the list of names under "<prefix>index".
class KeyValueShelf final : public ReplayShelf {
public:
    struct Storage {
        virtual ~Storage() = default;
        // False when there is no such key or it cannot be read.
        virtual bool Read(const std::string& key, std::string& value) = 0;
        // False when the store refused it (full, private mode).
        virtual bool Write(const std::string& key, const std::string& value) = 0;
        virtual void Remove(const std::string& key) = 0;
    };
    KeyValueShelf(Storage& store, std::string keyPrefix) : storage(store), prefix(std::move(keyPrefix)) {}
    std::vector<ShelfEntry> List() const override;
    std::string Code(const std::string& id) const override;
    bool Keep(const Replay& replay) override;

private:
    Storage& storage;
    std::string prefix;
};

// Sorts newest first (by when it was kept).
void SortNewestFirst(std::vector<ShelfEntry>& entries);
// The entry a replay makes, with the serial after those already kept.
ShelfEntry EntryOf(const Replay& replay, const std::vector<ShelfEntry>& kept);

} // namespace replay
