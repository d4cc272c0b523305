/*
 * Reads the boss patterns from a document root, with "boss" as the owner key and bossCount as the
 * number of owners; Load and Default reach Read's result through the shared data-table helpers.
 */
#include "battle/boss_volleys.h"

#include "core/data_table.h"

engine::DataResult<BossVolleyTable> BossVolleyTable::Read(engine::DataReader& reader, size_t bossCount) {
    BossVolleyTable table;
    engine::DataObject root = reader.Root();
    table.patterns = ShotPatternTable::Read(root, "boss", static_cast<int32_t>(bossCount));
    return reader.Finish(std::move(table));
}

engine::DataResult<BossVolleyTable> BossVolleyTable::Load(const std::string& path, size_t bossCount) {
    return LoadDataTable<BossVolleyTable>(path, bossCount);
}

const BossVolleyTable& BossVolleyTable::Default() {
    return ShippedDataTable<BossVolleyTable>();
}
