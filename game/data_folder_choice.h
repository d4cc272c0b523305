// Which data folder a run reads: the --data-dir option, else the environment
// variable BOSSFALL_DATA_DIR (when set and not empty), else the folder the
// game was built with. Only the built-in folder counts as the shipped one,
// whose files messages name "data/<file>"; any other is named by full path.
//
//   DataFolder::Use(app::ChooseDataFolder(line.dataDir));   // once, before anything loads
#pragma once

#include "core/data_folder.h"

#include <optional>
#include <string>

namespace app {

// The folder the game was built with.
std::string BuiltInDataDir();

DataFolder ChooseDataFolder(const std::optional<std::string>& fromCommandLine);

} // namespace app
