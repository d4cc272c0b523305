// The two ways every authored table is loaded: the shipped file once for the
// whole run, or any file of the same form (tests, tools). A table type T has
//   static constexpr const char* kFileName;                     // inside the data folder
//   static engine::DataResult<T> Read(engine::DataReader& reader);
// and, when the game needs an exact number of entries,
//   static constexpr size_t kGameCount;                         // the shipped file must hold that many
//   static engine::DataResult<T> Read(engine::DataReader& reader, size_t requiredCount);
//
//   const StatBossList& StatBossList::Default() { return ShippedDataTable<StatBossList>(); }
//   engine::DataResult<StatBossList> StatBossList::Load(const std::string& path) {
//       return LoadDataTable<StatBossList>(path);
//   }
//
// A file without a table type of its own (a scene's layout, a template family)
// is read the same way: its reader takes the DataReader, and the shipped file
// goes through ReadShippedFile, which ends the program on a fault:
//
//   engine::DataResult<MenuLayout> ReadMenuLayout(engine::DataReader& reader);
//   static const MenuLayout layout = ReadShippedFile("scenes/menu.json", ReadMenuLayout);
//
// Lifetime: the shipped table is read on first use (from DataFolder::Current())
// and lives until the program ends; a fault in it ends the program (exit status 3).
#pragma once

#include "core/data_folder.h"
#include "engine/data_reader.h"

#include <string>

// Reads the file at `path`; messages name it by that path. `rules` go on to T::Read.
template <class T, class... Rules>
engine::DataResult<T> LoadDataTable(const std::string& path, Rules... rules) {
    engine::DataReader reader(path, path);
    return T::Read(reader, rules...);
}

// The shipped file `fileName` read by `read` (engine::DataReader& -> engine::DataResult<V>);
// a fault ends the program.
template <class Read> auto ReadShippedFile(const std::string& fileName, Read read) {
    engine::DataReader reader = DataFolder::Current().Open(fileName);
    return engine::OrExit(read(reader));
}

// The shipped table T::kFileName, read and checked on first use.
template <class T> const T& ShippedDataTable() {
    static const T table = ReadShippedFile(T::kFileName, [](engine::DataReader& reader) {
        if constexpr (requires { T::kGameCount; }) {
            return T::Read(reader, T::kGameCount);
        } else {
            return T::Read(reader);
        }
    });
    return table;
}
