// Where the game's authored data lives (fighters.json, battle/, scenes/,
// audio/, art/ ...), and how messages name its files.
//
// app/ chooses the folder once at start-up (the --data-dir option, else the
// environment variable BOSSFALL_DATA_DIR, else the folder the game was built
// with) and hands it down with Use() before anything loads; every loader of
// the game opens its files through Current():
//
//   DataFolder::Use({"/opt/bossfall/data", /*shipped=*/true});    // app/ only
//   engine::DataReader reader = DataFolder::Current().Open("fighters.json");
//   // a fault then reads "data/fighters.json: entry 2 ...": the shipped
//   // folder's files are named "data/<file>", any other folder's by full path
//
// Lifetime: one setting for the whole run, main thread only. Reading it before
// Use() is a fault of the program and stops it with a message.
#pragma once

#include "engine/data_reader.h"

#include <string>

class DataFolder {
public:
    DataFolder() = default;
    DataFolder(std::string folder, bool shipped) : path(std::move(folder)), isShipped(shipped) {}

    // The setting of the run.
    static void Use(DataFolder folder);
    static const DataFolder& Current();

    const std::string& Path() const { return path; }
    bool Shipped() const { return isShipped; }
    // The file `file` (relative, e.g. "scenes/menu.json") inside the folder.
    std::string PathOf(const std::string& file) const { return path + "/" + file; }
    // How messages name that file.
    std::string ShownName(const std::string& file) const { return isShipped ? "data/" + file : PathOf(file); }
    // A reader of that file, its messages naming it by ShownName().
    engine::DataReader Open(const std::string& file) const {
        return engine::DataReader(PathOf(file), ShownName(file));
    }

private:
    std::string path;
    bool isShipped = false;
};
