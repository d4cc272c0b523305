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

// The shipped table T::kFileName, read and checked on first use.
template <class T> const T& ShippedDataTable() {
    static const T table = [] {
        engine::DataReader reader = DataFolder::Current().Open(T::kFileName);
        if constexpr (requires { T::kGameCount; }) {
            return engine::OrExit(T::Read(reader, T::kGameCount));
        } else {
            return engine::OrExit(T::Read(reader));
        }
    }();
    return table;
}
