// Before any test runs, the test program reads the shipped data/ (as the game
// does when nothing else is asked for).
#include "tests/core/data_folder_support.h"

namespace {

const bool kShippedDataFolderInUse = [] {
    DataFolder::Use(coretest::ShippedDataFolder());
    return true;
}();

} // namespace
