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
// kept aside and tested against every box instead. A cell whose layers never
// touch each other is skipped without a look at its boxes.
//
// The cells' layout is kept from step to step while the crowd keeps its
// place, size and number (a battle's usually does), so a step files every box
// in one pass; it is laid out afresh when the crowd outgrows it. The layout
// only decides how quickly pairs are found, never which: a box outside the
// layout is filed in the cells at its edge.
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

// Four lanes in one register, in the compilers' portable vectors: a box's
// four edges at once (minX, minY, maxX, maxY).
using Float4 = float __attribute__((vector_size(16)));
using Int4 = int32_t __attribute__((vector_size(16)));

struct GridBox {
    float minX, minY, maxX, maxY;
    int layer; // 0 to kGridLayerCount - 1
};

class ContactGrid {
public:
    // `touches[a]` has bit b set when layer a may touch layer b (and b then touches a).
    void Build(const std::vector<GridBox>& boxes, const std::array<uint32_t, kGridLayerCount>& touches);

    template <class Fn> void ForEachOverlap(Fn&& report) const;

    // The grid's size in cells, and how many builds laid the cells out afresh (for tests).
    int Columns() const { return layout.columns; }
    int Rows() const { return layout.rows; }
    int Layouts() const { return layoutCount; }

private:
    struct Item {
        float minX, minY, maxX, maxY;
        uint32_t index;       // into the boxes given to Build
        uint16_t column, row; // the box's first cell
        uint16_t lastColumn, lastRow;
        int layer;
    };
    static constexpr uint16_t kAside = UINT16_MAX; // lastColumn of a box kept out of the grid
    // An entry of a cell: the item's place times 32, plus its layer.
    static constexpr uint32_t kLayerBits = 5;
    static constexpr uint32_t kLayerMask = (1u << kLayerBits) - 1;

    // Where the cells lie, and the crowd they were laid out for.
    struct Layout {
        float left = 0, bottom = 0, inverse = 0; // inverse: 1 / the cell's side
        int columns = 0, rows = 0;
        double cell = 0;                         // the cell's side
        double meanSize = 0;                     // the mean box size it was laid out for
        double width = 0, height = 0;            // the bounds it was laid out for
        float right = 0, top = 0;
        uint32_t boxes = 0;
        // The same, as the lanes of a box's edges: what CellsOf needs.
        Float4 origin{}, scale{}, lastCell{};
    };
    // What one pass over the finite boxes saw.
    struct Crowd {
        float left, bottom, right, top;
        double sizeSum = 0;
        uint32_t finite = 0;
    };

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
    // True when some layer in `layers` may touch some layer in it.
    bool AnyTouch(uint32_t layers) const {
        for (uint32_t rest = layers; rest != 0; rest &= rest - 1) {
            if (touch[static_cast<unsigned>(__builtin_ctz(rest))] & layers) {
                return true;
            }
        }
        return false;
    }
    const Item& ItemOf(uint32_t entry) const { return items[entries[entry] >> kLayerBits]; }
    bool Outgrown(const Crowd& crowd) const;
    void LayOut(const Crowd& crowd);
    void ClearCells();
    // Works out the item's cells in the current layout and counts it on them
    // (or keeps it aside); `edges` are the item's.
    void File(Item& item, Float4 edges);
    // File's way for a box on more than two columns or rows.
    void FileLarger(uint32_t first, int dc, int dr, uint32_t layerBit);
    void FillCells();
    void FillLarger(uint32_t* end, int dc, int dr, uint32_t entry);

    std::array<uint32_t, kGridLayerCount> touch{};
    Layout layout;
    int layoutCount = 0;
    std::vector<Item> items;          // every box that touches some layer, sorted by layer
    std::vector<uint32_t> cellStart;  // cell c holds entries [cellStart[c], cellStart[c + 1])
    std::vector<uint32_t> cellLayers; // the layer bits of the boxes on each cell
    std::vector<uint32_t> entries;    // per cell, see kLayerBits
    std::vector<uint32_t> large;      // indices into items kept out of the grid
    bool everyPair = false;           // so few boxes that testing every pair is cheaper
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
        uint32_t layer;
    };
    std::array<Run, kGridLayerCount> runs;
    const bool grid = !cellLayers.empty();
    for (int row = 0; grid && row < layout.rows; ++row) {
        const std::size_t rowStart = static_cast<std::size_t>(row) * static_cast<std::size_t>(layout.columns);
        for (int column = 0; column < layout.columns; ++column) {
            const std::size_t cell = rowStart + static_cast<std::size_t>(column);
            const uint32_t begin = cellStart[cell], end = cellStart[cell + 1];
            if (end - begin < 2 || !AnyTouch(cellLayers[cell])) {
                continue;
            }
            // The runs of one layer each.
            std::size_t runCount = 0;
            for (uint32_t e = begin; e < end; ++e) {
                const uint32_t layer = entries[e] & kLayerMask;
                if (runCount == 0 || runs[runCount - 1].layer != layer) {
                    runs[runCount++] = {e, e, layer};
                }
                runs[runCount - 1].end = e + 1;
            }
            for (std::size_t ra = 0; ra < runCount; ++ra) {
                const Run& a = runs[ra];
                const uint32_t mask = touch[a.layer];
                if ((mask >> a.layer) & 1u) {
                    for (uint32_t i = a.begin; i < a.end; ++i) {
                        for (uint32_t j = i + 1; j < a.end; ++j) {
                            Consider(ItemOf(i), ItemOf(j), column, row, report);
                        }
                    }
                }
                for (std::size_t rb = ra + 1; rb < runCount; ++rb) {
                    const Run& b = runs[rb];
                    if (!((mask >> b.layer) & 1u)) {
                        continue;
                    }
                    for (uint32_t i = a.begin; i < a.end; ++i) {
                        const Item& x = ItemOf(i);
                        for (uint32_t j = b.begin; j < b.end; ++j) {
                            Consider(x, ItemOf(j), column, row, report);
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
