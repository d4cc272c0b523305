// The shelf keeps the last 10 battles and the best win of each level, in files
// of its own beside the save.
#include "replay/replay_code.h"
#include "replay/replay_shelf.h"
#include "tests/app/app_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

// A made-up list of battles checks which ones EntriesToKeep chooses, then names are parsed back
// into the fields they carry, and finally a folder shelf and a key-value shelf are each given the
// same twelve battles. An entry's name holds its serial, level, result, time and rules, so the id
// is built last, once those fields are filled. The shelves' Code() takes that id and returns a
// text which DecodeText can read.
replay::ShelfEntry Entry(uint64_t serial, int level, bool won, int64_t ms, uint32_t rules = 7) {
    replay::ShelfEntry e;
    e.rules = rules;
    e.serial = serial;
    e.level = level;
    e.won = won;
    e.milliseconds = ms;
    e.recorded = 1798848000 + static_cast<int64_t>(serial);
    e.id = replay::EntryName(e);
    return e;
}

// Sorting makes the comparison one of sets, so the keep rule may return its entries in whatever
// order it likes.
std::vector<uint64_t> Serials(const std::vector<replay::ShelfEntry>& entries) {
    std::vector<uint64_t> serials;
    for (const auto& e : entries) {
        serials.push_back(e.serial);
    }
    std::sort(serials.begin(), serials.end());
    return serials;
}

TEST(ReplayShelfRule, KeepsTheLastTenAndTheShortestWinOfEachLevel) {
    std::vector<replay::ShelfEntry> entries;
    entries.push_back(Entry(0, 3, true, 90000));  // level 3's best win, long ago
    entries.push_back(Entry(1, 3, true, 95000));  // a slower win of level 3
    entries.push_back(Entry(2, 4, false, 10000)); // a quick loss: no win to keep
    entries.push_back(Entry(3, 5, true, 50000));  // level 5's only win
    // These are serials 4 to 13, all of level 7. The one win, serial 9, is already among the last
    // ten, so being the level's best adds no further entry.
    for (uint64_t s = 4; s < 14; ++s) {
        entries.push_back(Entry(s, 7, s == 9, 60000 + static_cast<int64_t>(s))); // the last ten
    }
    // It has the highest serial and the shortest time, yet it neither takes one of the ten places
    // nor replaces serial 0 as level 3's best. Other rules have to be filtered out before anything
    // is counted or compared.
    entries.push_back(Entry(14, 3, true, 1000, 6)); // the quickest win, but of rules no game plays now
    // Ten recent battles plus the best wins of levels 3 and 5 make twelve. Serial 1 goes because
    // 95000 is slower than 90000, and serial 2 because a loss is no win however quick.
    EXPECT_EQ(Serials(replay::EntriesToKeep(entries, 7)),
              (std::vector<uint64_t>{0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
}

TEST(ReplayShelfRule, NamesReadBackAndNothingElseReadsAsAnEntry) {
    const replay::ShelfEntry e = Entry(42, 21, true, 291400);
    replay::ShelfEntry back;
    ASSERT_TRUE(replay::ParseEntryName(e.id, back));
    EXPECT_EQ(back.serial, 42u);
    EXPECT_EQ(back.level, 21);
    EXPECT_TRUE(back.won);
    EXPECT_EQ(back.milliseconds, 291400);
    EXPECT_EQ(back.rules, 7u);
    // Among these are a path out of the folder, names with something put before or after an
    // otherwise complete one, a result that is not known and a name without its rules part. The
    // whole name has to match, not just a piece of it.
    for (const char* other : {"prefs.json", "../prefs.json", "00000042-level21-won-291400ms-1-r00000007.bfr.tmp",
                              ".keeping-00000001-level01-won-1ms-1-r00000007.bfr",
                              "00000042-level21-tie-1ms-1-r00000007.bfr", "00000042-level21-won-1ms-1.bfr"}) {
        EXPECT_FALSE(replay::ParseEntryName(other, back)) << other;
    }
}

TEST(ReplayShelfFolder, KeepsCodesInFilesOfTheirOwnAndLetsTheOldestGo) {
    apptest::TempFolder folder("shelf");
    // The shelf gets a subfolder, so the folder above stands for the save's place and can be
    // checked at the end.
    replay::FolderShelf shelf(folder.Path() / "replays");
    // Serials count up from 0 and levels alternate between 0 and 1. Battles 2 to 11 are the last
    // ten, battle 0 stays as level 0's win, and battle 1, a loss, is the one that goes.
    for (int i = 0; i < 12; ++i) {
        replay::Replay r;
        r.level = i % 2;
        r.result.won = i == 0;
        r.result.seconds = 30 + i;
        ASSERT_TRUE(shelf.Keep(r));
    }
    const std::vector<replay::ShelfEntry> list = shelf.List();
    ASSERT_EQ(list.size(), 11u) << "the ten newest and the first battle, level 0's only win";
    EXPECT_EQ(list.front().serial, 11u) << "newest first";
    EXPECT_EQ(list.back().serial, 0u);
    // The replays were kept with their default rules number, and 0 is what decodes them. The
    // newest is battle 11, so its level is 11 % 2 = 1.
    const replay::Decoded d = replay::DecodeText(shelf.Code(list.front().id), 0);
    ASSERT_TRUE(d.ok) << d.message;
    EXPECT_EQ(d.replay.level, 1);
    EXPECT_EQ(shelf.Code("../../etc/passwd"), "") << "only the shelf's own names are read";
    EXPECT_FALSE(apptest::fs::exists(folder.Path() / "prefs.json")) << "the save is never touched";
}

// The page's shelf: the same rule over a store of texts, and a refused write keeps what was kept.
struct MapStorage : replay::KeyValueShelf::Storage {
    std::map<std::string, std::string> values;
    // While this is set, Write refuses before it touches the map, so a failed write leaves the old
    // value in place. Read and Remove go on working.
    bool full = false;
    bool Read(const std::string& key, std::string& value) override {
        const auto it = values.find(key);
        if (it == values.end()) {
            return false;
        }
        value = it->second;
        return true;
    }
    bool Write(const std::string& key, const std::string& value) override {
        if (full) {
            return false;
        }
        values[key] = value;
        return true;
    }
    void Remove(const std::string& key) override { values.erase(key); }
};

TEST(ReplayShelfKeyValue, KeepsTheSameEntriesAsTheFolderAndSurvivesAFullStore) {
    MapStorage storage;
    replay::KeyValueShelf shelf(storage, "bossfall.replay.");
    for (int i = 0; i < 12; ++i) {
        replay::Replay r;
        r.level = i % 2;
        r.result.won = i == 0;
        r.result.seconds = 30 + i;
        ASSERT_TRUE(shelf.Keep(r));
    }
    const std::vector<replay::ShelfEntry> list = shelf.List();
    ASSERT_EQ(list.size(), 11u);
    // The dropped battle's code must have been removed from the store as well, or there would be
    // 13 values.
    EXPECT_EQ(storage.values.size(), 12u) << "11 codes and the index";
    EXPECT_TRUE(replay::DecodeText(shelf.Code(list.back().id), 0).ok);
    storage.full = true;
    // The refusal has to reach the caller as false, and no older entry may be given up for a new
    // one that could not be stored.
    EXPECT_FALSE(shelf.Keep(replay::Replay{}));
    EXPECT_EQ(shelf.List().size(), 11u) << "a refused write loses nothing kept";
}

} // namespace
