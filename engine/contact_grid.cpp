#include "engine/contact_grid.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

namespace {

// A box covering more cells than this is tested against every box instead.
constexpr int kMaxCellsPerBox = 16;
constexpr int kMaxCellsPerAxis = 4096;

bool Finite(const GridBox& b) {
    return std::isfinite(b.minX) && std::isfinite(b.minY) && std::isfinite(b.maxX) && std::isfinite(b.maxY);
}

} // namespace

void ContactGrid::Build(const std::vector<GridBox>& boxes,
                        const std::array<uint32_t, kGridLayerCount>& touches) {
    touch = touches;
    items.clear();
    large.clear();
    entries.clear();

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
    items.resize(layerStart[kGridLayerCount]);
    std::array<uint32_t, kGridLayerCount> next{};
    std::copy(layerStart.begin(), layerStart.end() - 1, next.begin());
    for (size_t i = 0; i < boxes.size(); ++i) {
        const GridBox& b = boxes[i];
        if (touch[b.layer] != 0) {
            items[next[b.layer]++] = {b.minX, b.minY, b.maxX, b.maxY, static_cast<uint32_t>(i),
                                      0,      0,      0,      0,      b.layer};
        }
    }

    // The grid covers the finite boxes; a cell is as wide as the median box,
    // wider when there would be more than about four cells per box.
    float left = INFINITY, bottom = INFINITY, right = -INFINITY, top = -INFINITY;
    sizes.clear();
    for (const Item& it : items) {
        if (Finite({it.minX, it.minY, it.maxX, it.maxY, 0})) {
            left = std::min(left, it.minX);
            bottom = std::min(bottom, it.minY);
            right = std::max(right, it.maxX);
            top = std::max(top, it.maxY);
            sizes.push_back(std::max(it.maxX - it.minX, it.maxY - it.minY));
        }
    }
    columns = rows = 0;
    cellStart.assign(1, 0);
    if (!sizes.empty()) {
        std::nth_element(sizes.begin(), sizes.begin() + static_cast<ptrdiff_t>(sizes.size() / 2),
                         sizes.end());
        const double width = static_cast<double>(right) - left, height = static_cast<double>(top) - bottom;
        double cell = sizes[sizes.size() / 2];
        cell = std::max({cell, std::max(width, height) / kMaxCellsPerAxis, 1e-6});
        const double maxCells = 4.0 * static_cast<double>(sizes.size()) + 64;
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
        auto cellOf = [](float at, float origin, float scale, int count) {
            const float f = (at - origin) * scale;
            return f <= 0 ? 0 : (f >= static_cast<float>(count - 1) ? count - 1 : static_cast<int>(f));
        };
        cellStart.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows) + 1, 0);
        for (uint32_t i = 0; i < items.size(); ++i) {
            Item& it = items[i];
            if (!Finite({it.minX, it.minY, it.maxX, it.maxY, 0}) ||
                !(it.minX <= it.maxX && it.minY <= it.maxY)) {
                it.lastColumn = UINT16_MAX;
                large.push_back(i);
                continue;
            }
            const int c0 = cellOf(it.minX, left, inverse, columns),
                      c1 = cellOf(it.maxX, left, inverse, columns);
            const int r0 = cellOf(it.minY, bottom, inverse, rows),
                      r1 = cellOf(it.maxY, bottom, inverse, rows);
            if ((c1 - c0 + 1) * (r1 - r0 + 1) > kMaxCellsPerBox) {
                it.lastColumn = UINT16_MAX;
                large.push_back(i);
                continue;
            }
            it.column = static_cast<uint16_t>(c0);
            it.row = static_cast<uint16_t>(r0);
            it.lastColumn = static_cast<uint16_t>(c1);
            it.lastRow = static_cast<uint16_t>(r1);
            for (int r = r0; r <= r1; ++r) {
                for (int c = c0; c <= c1; ++c) {
                    ++cellStart[static_cast<size_t>(r) * static_cast<size_t>(columns) +
                                static_cast<size_t>(c) + 1];
                }
            }
        }
    } else {
        for (uint32_t i = 0; i < items.size(); ++i) {
            items[i].lastColumn = UINT16_MAX;
            large.push_back(i);
        }
    }
    for (size_t c = 1; c < cellStart.size(); ++c) {
        cellStart[c] += cellStart[c - 1];
    }
    entries.resize(cellStart.back());
    // Filled in item order, so each cell lists its boxes by layer. The starts
    // move on as the cells fill and are put back after.
    for (uint32_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        if (it.lastColumn == UINT16_MAX) {
            continue;
        }
        for (int r = it.row; r <= it.lastRow; ++r) {
            for (int c = it.column; c <= it.lastColumn; ++c) {
                entries[cellStart[static_cast<size_t>(r) * static_cast<size_t>(columns) +
                                  static_cast<size_t>(c)]++] = i;
            }
        }
    }
    for (size_t c = cellStart.size() - 1; c > 0; --c) {
        cellStart[c] = cellStart[c - 1];
    }
    cellStart[0] = 0;
}

} // namespace engine::detail
