// The broad phase of the trigger contacts: a uniform grid over the bounding
// boxes of one step, pruning on both axes.
//
//   ContactGrid grid;
//   grid.Build(boxes, touches);            // once per step
//   grid.ForEachOverlap([&](uint32_t i, uint32_t j) { ... });
//
// A handful of boxes is tested pair by pair, without a grid. Every pair of
// boxes whose layers may touch and whose closed boxes overlap
// (edges that meet count) is reported exactly once, in no particular order;
// no other pair is. A cell is as wide as the mean box, so a box covers one
// to four cells; a box that would cover many (or lies at an infinite place) is
// kept aside and tested against every box instead. Cells hold their boxes
// grouped by layer, so two layers that never touch are never compared.
//
// Lifetime: Build copies what it needs; the scratch memory is kept between
// steps, so a warm step allocates nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::detail {

inline constexpr int kGridLayerCount = 32;

// Scratch memory kept between steps: room for `size` with half as much again
// to spare, so a step a little busier than any before does not allocate.
template <class Vector> void MakeRoom(Vector& scratch, std::size_t size) {
    if (scratch.capacity() < size) {
        scratch.reserve(size + size / 2);
    }
}

struct GridBox {
    float minX, minY, maxX, maxY;
    int layer; // 0 to kGridLayerCount - 1
};

class ContactGrid {
public:
    // `touches[a]` has bit b set when layer a may touch layer b (and b then touches a).
    void Build(const std::vector<GridBox>& boxes, const std::array<uint32_t, kGridLayerCount>& touches);

    template <class Fn> void ForEachOverlap(Fn&& report) const;

    // The grid's size in cells, for tests.
    int Columns() const { return columns; }
    int Rows() const { return rows; }

private:
    struct Item {
        float minX, minY, maxX, maxY;
        uint32_t index;       // into the boxes given to Build
        uint16_t column, row; // the box's first cell
        uint16_t lastColumn, lastRow;
        int layer;
    };
    static constexpr uint16_t kAside = UINT16_MAX; // lastColumn of a box kept out of the grid
    static bool Overlap(const Item& a, const Item& b) {
        return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
    }
    // Reports the pair in the first cell the two boxes share, and only there.
    template <class Fn> static void Consider(const Item& a, const Item& b, int column, int row, Fn& report) {
        const int firstColumn = a.column > b.column ? a.column : b.column;
        const int firstRow = a.row > b.row ? a.row : b.row;
        if (firstColumn == column && firstRow == row && Overlap(a, b)) {
            report(a.index, b.index);
        }
    }

    std::array<uint32_t, kGridLayerCount> touch{};
    int columns = 0, rows = 0;
    std::vector<Item> items;         // every box that touches some layer, sorted by layer
    std::vector<uint32_t> cellStart; // cell c holds entries [cellStart[c], cellStart[c + 1])
    std::vector<uint32_t> entries;   // indices into items, grouped by cell, by layer inside a cell
    std::vector<uint32_t> large;     // indices into items kept out of the grid
    bool everyPair = false;          // so few boxes that testing every pair is cheaper
    std::array<uint32_t, kGridLayerCount + 1> layerStart{};
};

template <class Fn> void ContactGrid::ForEachOverlap(Fn&& report) const {
    if (everyPair) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            const Item& a = items[i];
            const uint32_t mask = touch[a.layer];
            for (std::size_t j = i + 1; j < items.size(); ++j) {
                const Item& b = items[j];
                if (((mask >> b.layer) & 1u) && Overlap(a, b)) {
                    report(a.index, b.index);
                }
            }
        }
        return;
    }
    struct Run {
        uint32_t begin, end;
        int layer;
    };
    std::array<Run, kGridLayerCount> runs;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const std::size_t cell = static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                                     static_cast<std::size_t>(column);
            const uint32_t begin = cellStart[cell], end = cellStart[cell + 1];
            if (end - begin < 2) {
                continue;
            }
            // Boxes of one layer only (they are sorted by layer): nothing to do
            // unless that layer touches itself.
            const int firstLayer = items[entries[begin]].layer;
            if (firstLayer == items[entries[end - 1]].layer && !((touch[firstLayer] >> firstLayer) & 1u)) {
                continue;
            }
            std::size_t runCount = 0;
            for (uint32_t e = begin; e < end; ++e) {
                const int layer = items[entries[e]].layer;
                if (runCount == 0 || runs[runCount - 1].layer != layer) {
                    runs[runCount++] = {e, e, layer};
                }
                runs[runCount - 1].end = e + 1;
            }
            for (std::size_t ra = 0; ra < runCount; ++ra) {
                const Run& a = runs[ra];
                if ((touch[a.layer] >> a.layer) & 1u) {
                    for (uint32_t i = a.begin; i < a.end; ++i) {
                        for (uint32_t j = i + 1; j < a.end; ++j) {
                            Consider(items[entries[i]], items[entries[j]], column, row, report);
                        }
                    }
                }
                for (std::size_t rb = ra + 1; rb < runCount; ++rb) {
                    const Run& b = runs[rb];
                    if (!((touch[a.layer] >> b.layer) & 1u)) {
                        continue;
                    }
                    for (uint32_t i = a.begin; i < a.end; ++i) {
                        const Item& x = items[entries[i]];
                        for (uint32_t j = b.begin; j < b.end; ++j) {
                            Consider(x, items[entries[j]], column, row, report);
                        }
                    }
                }
            }
        }
    }
    // What is kept aside meets every box (and each other once).
    for (std::size_t k = 0; k < large.size(); ++k) {
        const Item& a = items[large[k]];
        for (std::size_t i = 0; i < items.size(); ++i) {
            const Item& b = items[i];
            if (i == large[k] || !((touch[a.layer] >> b.layer) & 1u) || !Overlap(a, b)) {
                continue;
            }
            // A pair of two kept-aside boxes is reported by the first of them.
            if (b.lastColumn == kAside && i < large[k]) {
                continue;
            }
            report(a.index, b.index);
        }
    }
}

} // namespace engine::detail
