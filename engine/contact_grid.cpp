#include "engine/contact_grid.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace engine::detail {

namespace {

// A box covering more cells than this is tested against every box instead.
constexpr int kMaxCellsPerBox = 16;
constexpr int kMaxCellsPerAxis = 4096;
// Up to this many boxes, every pair is tested (cheaper than building a grid).
constexpr size_t kEveryPairLimit = 24;

// A kept layout serves while the mean box size stays within these shares of
// the size it was laid out for.
constexpr double kSmallerBoxes = 0.8;
constexpr double kLargerBoxes = 1.25;

// From a record that begins with the four edges in that order.
Float4 EdgesOf(const void* record) {
    Float4 edges;
    std::memcpy(&edges, record, sizeof edges);
    return edges;
}

// A box that is not finite or turned inside out is kept out of the grid.
// (x - x is 0 for every finite x and NaN otherwise.)
bool Griddable(Float4 edges) {
    const Float4 far{edges[2], edges[3], edges[2], edges[3]};
    const Int4 ok = ((edges - edges) == Float4{}) & (edges <= far); // each lane all ones or 0
    uint64_t halves[2];
    std::memcpy(halves, &ok, sizeof halves);
    return (halves[0] & halves[1]) == ~uint64_t{0};
}

// The cells of the box's edges: first column, first row, last column, last
// row. Never decreasing in a coordinate, so two boxes that share a point share
// that point's cell; a place outside the layout falls in the cells at its
// edge. (Only finite boxes get here, so nothing is NaN.)
Int4 CellsOf(Float4 edges, Float4 origin, Float4 scale, Float4 last) {
    Float4 f = (edges - origin) * scale;
    const Float4 zero{};
    f = f > zero ? f : zero;
    f = f < last ? f : last;
    return __builtin_convertvector(f, Int4);
}

} // namespace

void ContactGrid::Build(const std::vector<GridBox>& boxes,
                        const std::array<uint32_t, kGridLayerCount>& touches) {
    touch = touches;
    everyPair = boxes.size() <= kEveryPairLimit;
    if (everyPair) {
        items.clear();
        for (size_t i = 0; i < boxes.size(); ++i) {
            const GridBox& b = boxes[i];
            if (touch[b.layer] != 0) {
                items.push_back({b.minX, b.minY, b.maxX, b.maxY, static_cast<uint32_t>(i), 0, 0, kAside, 0, b.layer});
            }
        }
        return;
    }
    // The boxes that may touch something, sorted by layer (a counting sort keeps
    // their order within a layer), so that every cell lists its boxes by layer.
    std::array<uint32_t, kGridLayerCount + 1> next{};
    for (const GridBox& b : boxes) {
        next[b.layer + 1] += touch[b.layer] != 0 ? 1 : 0;
    }
    for (int l = 0; l < kGridLayerCount; ++l) {
        next[l + 1] += next[l];
    }
    const uint32_t count = next[kGridLayerCount];
    MakeRoom(items, count);
    items.resize(count);
    ClearCells();
    // One pass: each box filed in the cells of the layout kept from the last
    // step, and what the crowd looks like now.
    Float4 nearest{INFINITY, INFINITY, INFINITY, INFINITY}, farthest = -nearest;
    Crowd crowd{};
    const bool filing = !cellLayers.empty();
    for (size_t i = 0; i < boxes.size(); ++i) {
        const GridBox& b = boxes[i];
        if (touch[b.layer] == 0) {
            continue;
        }
        Item& it = items[next[b.layer]++];
        it = {b.minX, b.minY, b.maxX, b.maxY, static_cast<uint32_t>(i), 0, 0, kAside, 0, b.layer};
        static_assert(offsetof(GridBox, minX) == 0 && offsetof(GridBox, maxY) == 3 * sizeof(float));
        const Float4 edges = EdgesOf(&b);
        if (!Griddable(edges)) {
            continue;
        }
        nearest = edges < nearest ? edges : nearest;
        farthest = edges > farthest ? edges : farthest;
        crowd.sizeSum += std::max(b.maxX - b.minX, b.maxY - b.minY);
        ++crowd.finite;
        if (filing) {
            File(it, edges);
        }
    }
    crowd.left = nearest[0];
    crowd.bottom = nearest[1];
    crowd.right = farthest[2];
    crowd.top = farthest[3];
    if (crowd.finite > 0 && (!filing || Outgrown(crowd))) {
        LayOut(crowd);
        ClearCells();
        for (Item& it : items) {
            static_assert(offsetof(Item, minX) == 0 && offsetof(Item, maxY) == 3 * sizeof(float));
            const Float4 edges = EdgesOf(&it);
            if (Griddable(edges)) {
                File(it, edges);
            }
        }
    }
    FillCells();
}

bool ContactGrid::Outgrown(const Crowd& crowd) const {
    const double mean = crowd.sizeSum / crowd.finite;
    if (mean < kSmallerBoxes * layout.meanSize || mean > kLargerBoxes * layout.meanSize) {
        return true;
    }
    // Cells are budgeted by the number of boxes.
    if (crowd.finite > layout.boxes + layout.boxes / 2 + 16 || crowd.finite < layout.boxes / 2) {
        return true;
    }
    // Spread a cell beyond the layout's bounds, or shrunk to half of them.
    const double slack = layout.cell;
    if (crowd.left < layout.left - slack || crowd.bottom < layout.bottom - slack ||
        crowd.right > layout.right + slack || crowd.top > layout.top + slack) {
        return true;
    }
    const double width = static_cast<double>(crowd.right) - crowd.left;
    const double height = static_cast<double>(crowd.top) - crowd.bottom;
    return 2 * (width + slack) < layout.width || 2 * (height + slack) < layout.height;
}

// Cells of the mean box size: most boxes cover one to four cells, and there
// are at most about four cells per box.
void ContactGrid::LayOut(const Crowd& crowd) {
    const double width = static_cast<double>(crowd.right) - crowd.left;
    const double height = static_cast<double>(crowd.top) - crowd.bottom;
    const double mean = crowd.sizeSum / crowd.finite;
    double cell = std::max({mean, std::max(width, height) / kMaxCellsPerAxis, 1e-6});
    const double maxCells = 4.0 * crowd.finite + 16;
    int columns = 0, rows = 0;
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
    const float lastColumn = static_cast<float>(columns - 1), lastRow = static_cast<float>(rows - 1);
    layout = {crowd.left,
              crowd.bottom,
              inverse,
              columns,
              rows,
              cell,
              mean,
              width,
              height,
              crowd.right,
              crowd.top,
              crowd.finite,
              Float4{crowd.left, crowd.bottom, crowd.left, crowd.bottom},
              Float4{inverse, inverse, inverse, inverse},
              Float4{lastColumn, lastRow, lastColumn, lastRow}};
    ++layoutCount;
}

void ContactGrid::ClearCells() {
    const size_t cells = static_cast<size_t>(layout.columns) * static_cast<size_t>(layout.rows);
    MakeRoom(cellStart, cells + 1);
    MakeRoom(cellLayers, cells);
    cellStart.assign(cells + 1, 0);
    cellLayers.assign(cells, 0);
}

inline void ContactGrid::File(Item& it, Float4 edges) {
    const Int4 cells = CellsOf(edges, layout.origin, layout.scale, layout.lastCell);
    const int c0 = cells[0], r0 = cells[1], c1 = cells[2], r1 = cells[3];
    const int dc = c1 - c0, dr = r1 - r0;
    if ((dc + 1) * (dr + 1) > kMaxCellsPerBox) {
        it.lastColumn = kAside;
        return;
    }
    it.column = static_cast<uint16_t>(c0);
    it.row = static_cast<uint16_t>(r0);
    it.lastColumn = static_cast<uint16_t>(c1);
    it.lastRow = static_cast<uint16_t>(r1);
    const uint32_t bit = 1u << it.layer;
    const uint32_t columns = static_cast<uint32_t>(layout.columns);
    const uint32_t first = static_cast<uint32_t>(r0) * columns + static_cast<uint32_t>(c0);
    if (dc > 1 || dr > 1) {
        FileLarger(first, dc, dr, bit);
        return;
    }
    // The usual box, on one to four cells: counted without a branch (a step
    // of 0 adds nothing to the first cell, and a layer bit set twice is set).
    uint32_t* count = &cellStart[first];
    uint32_t* layers = &cellLayers[first];
    const uint32_t up = static_cast<uint32_t>(dr) * columns;
    count[0] += 1;
    count[dc] += static_cast<uint32_t>(dc);
    count[up] += static_cast<uint32_t>(dr);
    count[up + dc] += static_cast<uint32_t>(dc & dr);
    layers[0] |= bit;
    layers[dc] |= bit;
    layers[up] |= bit;
    layers[up + dc] |= bit;
}

void ContactGrid::FileLarger(uint32_t first, int dc, int dr, uint32_t layerBit) {
    const size_t columns = static_cast<size_t>(layout.columns);
    for (int r = 0; r <= dr; ++r) {
        const size_t row = first + static_cast<size_t>(r) * columns;
        for (int c = 0; c <= dc; ++c) {
            ++cellStart[row + static_cast<size_t>(c)];
            cellLayers[row + static_cast<size_t>(c)] |= layerBit;
        }
    }
}

// The counts become each cell's end; filling a cell moves its end down to its start.
void ContactGrid::FillCells() {
    const size_t cells = cellLayers.size();
    uint32_t total = 0;
    for (size_t c = 0; c < cells; ++c) {
        total += cellStart[c];
        cellStart[c] = total;
    }
    cellStart[cells] = total;
    MakeRoom(entries, total);
    entries.resize(total);
    large.clear();
    const size_t columns = static_cast<size_t>(layout.columns);
    // In item order, so each cell lists its boxes by layer (from the last).
    for (uint32_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        if (it.lastColumn == kAside) {
            large.push_back(i);
            continue;
        }
        const uint32_t entry = (i << kLayerBits) | static_cast<uint32_t>(it.layer);
        const int dc = it.lastColumn - it.column, dr = it.lastRow - it.row;
        uint32_t* end = &cellStart[static_cast<size_t>(it.row) * columns + it.column];
        if (dc > 1 || dr > 1) {
            FillLarger(end, dc, dr, entry);
            continue;
        }
        // The usual box, without a branch: a cell it does not reach repeats
        // one filled just before, and writing the entry there again changes nothing.
        const size_t up = static_cast<size_t>(dr) * columns;
        auto fill = [&](uint32_t& cellEnd, uint32_t taken) {
            cellEnd -= taken;
            entries[cellEnd] = entry;
        };
        fill(end[0], 1);
        fill(end[dc], static_cast<uint32_t>(dc));
        fill(end[up], static_cast<uint32_t>(dr));
        fill(end[up + dc], static_cast<uint32_t>(dc & dr));
    }
}

void ContactGrid::FillLarger(uint32_t* end, int dc, int dr, uint32_t entry) {
    const size_t columns = static_cast<size_t>(layout.columns);
    for (int r = 0; r <= dr; ++r) {
        for (int c = 0; c <= dc; ++c) {
            entries[--end[static_cast<size_t>(r) * columns + static_cast<size_t>(c)]] = entry;
        }
    }
}

} // namespace engine::detail
