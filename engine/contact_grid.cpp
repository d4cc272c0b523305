#include "engine/contact_grid.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

namespace {

// A box covering more cells than this is tested against every box instead.
constexpr int kMaxCellsPerBox = 16;
constexpr int kMaxCellsPerAxis = 4096;
// Up to this many boxes, every pair is tested (cheaper than building a grid).
constexpr size_t kEveryPairLimit = 24;

// x - x is 0 for every finite x and NaN otherwise; one test for all four.
bool Finite(const GridBox& b) {
    return (b.minX - b.minX) + (b.minY - b.minY) + (b.maxX - b.maxX) + (b.maxY - b.maxY) == 0;
}

} // namespace

void ContactGrid::Build(const std::vector<GridBox>& boxes,
                        const std::array<uint32_t, kGridLayerCount>& touches) {
    touch = touches;
    large.clear();
    everyPair = boxes.size() <= kEveryPairLimit;
    if (everyPair) {
        items.clear();
        for (size_t i = 0; i < boxes.size(); ++i) {
            const GridBox& b = boxes[i];
            if (touch[b.layer] != 0) {
                items.push_back(
                    {b.minX, b.minY, b.maxX, b.maxY, static_cast<uint32_t>(i), 0, 0, 0, 0, b.layer});
            }
        }
        columns = rows = 0;
        return;
    }

    // The boxes that may touch something, sorted by layer (a counting sort keeps
    // their order within a layer), so that every cell lists its boxes by layer.
    layerStart.fill(0);
    for (const GridBox& b : boxes) {
        if (touch[b.layer] != 0) {
            ++layerStart[b.layer + 1];
        }
    }
    for (int l = 0; l < kGridLayerCount; ++l) {
        layerStart[l + 1] += layerStart[l];
    }
    MakeRoom(items, layerStart[kGridLayerCount]);
    items.resize(layerStart[kGridLayerCount]);
    std::array<uint32_t, kGridLayerCount> next{};
    std::copy(layerStart.begin(), layerStart.end() - 1, next.begin());
    // The grid covers the finite boxes; what is not finite is kept aside.
    float left = INFINITY, bottom = INFINITY, right = -INFINITY, top = -INFINITY;
    double sizeSum = 0;
    uint32_t finiteCount = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
        const GridBox& b = boxes[i];
        if (touch[b.layer] == 0) {
            continue;
        }
        Item& it = items[next[b.layer]++];
        it = {b.minX, b.minY, b.maxX, b.maxY, static_cast<uint32_t>(i), 0, 0, 0, 0, b.layer};
        if (!Finite(b) || !(b.minX <= b.maxX && b.minY <= b.maxY)) {
            it.lastColumn = kAside;
            continue;
        }
        left = std::min(left, b.minX);
        bottom = std::min(bottom, b.minY);
        right = std::max(right, b.maxX);
        top = std::max(top, b.maxY);
        sizeSum += std::max(b.maxX - b.minX, b.maxY - b.minY);
        ++finiteCount;
    }

    // Cells of the mean box size: most boxes cover one to four cells, and there
    // are at most about four cells per box.
    columns = rows = 0;
    cellStart.assign(1, 0);
    if (finiteCount > 0) {
        const double width = static_cast<double>(right) - left, height = static_cast<double>(top) - bottom;
        double cell = sizeSum / finiteCount;
        cell = std::max({cell, std::max(width, height) / kMaxCellsPerAxis, 1e-6});
        const double maxCells = 4.0 * finiteCount + 16;
        for (;;) {
            columns = static_cast<int>(width / cell) + 1;
            rows = static_cast<int>(height / cell) + 1;
            if (static_cast<double>(columns) * rows <= maxCells && columns <= kMaxCellsPerAxis &&
                rows <= kMaxCellsPerAxis) {
                break;
            }
            cell *= 1.5;
        }
        const float inverse = static_cast<float>(1.0 / cell);
        // Never decreasing in x, so two boxes that share a point share that point's cell.
        // (Only finite boxes get here, so f is never NaN; clamped without a branch.)
        auto cellOf = [](float at, float origin, float scale, int count) {
            const float f = (at - origin) * scale;
            return static_cast<int>(std::min(std::max(f, 0.0f), static_cast<float>(count - 1)));
        };
        MakeRoom(cellStart, static_cast<size_t>(columns) * static_cast<size_t>(rows) + 1);
        cellStart.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows) + 1, 0);
        for (uint32_t i = 0; i < items.size(); ++i) {
            Item& it = items[i];
            if (it.lastColumn == kAside) {
                large.push_back(i);
                continue;
            }
            const int c0 = cellOf(it.minX, left, inverse, columns);
            const int c1 = cellOf(it.maxX, left, inverse, columns);
            const int r0 = cellOf(it.minY, bottom, inverse, rows);
            const int r1 = cellOf(it.maxY, bottom, inverse, rows);
            if ((c1 - c0 + 1) * (r1 - r0 + 1) > kMaxCellsPerBox) {
                it.lastColumn = kAside;
                large.push_back(i);
                continue;
            }
            it.column = static_cast<uint16_t>(c0);
            it.row = static_cast<uint16_t>(r0);
            it.lastColumn = static_cast<uint16_t>(c1);
            it.lastRow = static_cast<uint16_t>(r1);
            const int dc = c1 - c0, dr = r1 - r0;
            if (dc <= 1 && dr <= 1) {
                // The usual box, on one to four cells: counted without a branch
                // (a step of 0 adds nothing to the first cell).
                uint32_t* first = &cellStart[static_cast<size_t>(r0) * static_cast<size_t>(columns) + 1 + c0];
                const size_t up = static_cast<size_t>(dr) * static_cast<size_t>(columns);
                first[0] += 1;
                first[dc] += static_cast<uint32_t>(dc);
                first[up] += static_cast<uint32_t>(dr);
                first[up + dc] += static_cast<uint32_t>(dc & dr);
                continue;
            }
            for (int r = r0; r <= r1; ++r) {
                uint32_t* row = &cellStart[static_cast<size_t>(r) * static_cast<size_t>(columns) + 1];
                for (int c = c0; c <= c1; ++c) {
                    ++row[c];
                }
            }
        }
    } else {
        for (uint32_t i = 0; i < items.size(); ++i) {
            large.push_back(i);
        }
    }
    for (size_t c = 1; c < cellStart.size(); ++c) {
        cellStart[c] += cellStart[c - 1];
    }
    // One spare entry at the end takes the writes a box on fewer than four cells skips.
    const uint32_t spare = cellStart.back();
    MakeRoom(entries, spare + 1);
    entries.resize(spare + 1);
    // Filled in item order, so each cell lists its boxes by layer. The starts
    // move on as the cells fill and are put back after.
    for (uint32_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        if (it.lastColumn == kAside) {
            continue;
        }
        const int dc = it.lastColumn - it.column, dr = it.lastRow - it.row;
        if (dc <= 1 && dr <= 1) {
            uint32_t* first = &cellStart[static_cast<size_t>(it.row) * static_cast<size_t>(columns) + it.column];
            const size_t up = static_cast<size_t>(dr) * static_cast<size_t>(columns);
            auto fill = [&](uint32_t& cellNext, uint32_t taken) {
                entries[taken ? cellNext : spare] = i;
                cellNext += taken;
            };
            fill(first[0], 1);
            fill(first[dc], static_cast<uint32_t>(dc));
            fill(first[up], static_cast<uint32_t>(dr));
            fill(first[up + dc], static_cast<uint32_t>(dc & dr));
            continue;
        }
        for (int r = it.row; r <= it.lastRow; ++r) {
            uint32_t* row = &cellStart[static_cast<size_t>(r) * static_cast<size_t>(columns)];
            for (int c = it.column; c <= it.lastColumn; ++c) {
                entries[row[c]++] = i;
            }
        }
    }
    for (size_t c = cellStart.size() - 1; c > 0; --c) {
        cellStart[c] = cellStart[c - 1];
    }
    cellStart[0] = 0;
}

} // namespace engine::detail
