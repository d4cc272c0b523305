// The data folder of the tests: every test reads the shipped data/ (set once
// for the whole test program), unless it points a scope at a folder of its own.
//
//   ScopedDataFolder use(folder.Path().string());   // messages name files by full path
//   scenes::AddFighterTemplates(library);            // reads that folder
//
// Lifetime: the shipped folder is put back when the object goes.
#pragma once

#include "core/data_folder.h"

#include <string>

namespace coretest {

inline DataFolder ShippedDataFolder() {
    return DataFolder(BOSSFALL_DATA_DIR, true);
}

class ScopedDataFolder {
public:
    explicit ScopedDataFolder(const std::string& path) { DataFolder::Use(DataFolder(path, false)); }
    ~ScopedDataFolder() { DataFolder::Use(ShippedDataFolder()); }
    ScopedDataFolder(const ScopedDataFolder&) = delete;
    ScopedDataFolder& operator=(const ScopedDataFolder&) = delete;
};

} // namespace coretest
