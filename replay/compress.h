// A small LZ77 compressor for replays: the frames of a battle repeat a lot
// (a finger held still, the same frame time, the same keys), so back
// references to earlier bytes shrink them several times over. Pure C++,
// the same bytes on every platform.
//
// Format: a sequence of (literal count, literals, match length - 4, match
// distance) groups, every number a variable-length integer; the last group
// ends after its literals when the output has its announced size.
//
//   std::vector<uint8_t> packed = replay::Compress(raw);
//   std::vector<uint8_t> back;
//   bool ok = replay::Decompress(packed, raw.size(), back);  // false on damaged input
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace replay {

std::vector<uint8_t> Compress(const std::vector<uint8_t>& raw);
// Exactly `size` bytes out, or false: a damaged input never reads or writes out of bounds.
bool Decompress(const std::vector<uint8_t>& packed, size_t size, std::vector<uint8_t>& out);

// FNV-1a, 32 bits: the replay code's checksum.
uint32_t Checksum(const std::vector<uint8_t>& bytes);

} // namespace replay
