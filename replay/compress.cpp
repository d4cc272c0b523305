/*
 * Packs bytes by replacing repeats with back references, and unpacks them again. Compress walks
 * the input once, finds earlier copies through chains of positions that share a hash, and takes
 * the longest it sees at the current place without looking ahead. Decompress reads the same groups
 * back and checks literal counts and distances against what it holds before it copies.
 */
#include "replay/compress.h"

#include "replay/byte_stream.h"

#include <algorithm>

namespace replay {

namespace {

// Also the number of bytes HashAt reads and the amount taken off a stored match length, so a new
// value changes the format.
constexpr size_t kMinMatch = 4;
constexpr size_t kWindow = 1 << 16;
constexpr int kHashBits = 14;
constexpr int kChainDepth = 32;

// Needs i + 4 <= b.size(). The top 14 bits of the product are kept, so the result indexes head
// directly.
uint32_t HashAt(const std::vector<uint8_t>& b, size_t i) {
    const uint32_t v = b[i] | (b[i + 1] << 8) | (b[i + 2] << 16) | (static_cast<uint32_t>(b[i + 3]) << 24);
    return (v * 2654435761u) >> (32 - kHashBits);
}

} // namespace

std::vector<uint8_t> Compress(const std::vector<uint8_t>& raw) {
    ByteWriter out;
    const size_t n = raw.size();
    std::vector<int64_t> head(size_t{1} << kHashBits, -1);
    std::vector<int64_t> previous(n, -1);
    size_t literalStart = 0;
    size_t i = 0;
    auto insert = [&](size_t at) {
        if (at + kMinMatch <= n) {
            const uint32_t h = HashAt(raw, at);
            previous[at] = head[h];
            head[h] = static_cast<int64_t>(at);
        }
    };
    while (i + kMinMatch <= n) {
        size_t bestLength = 0;
        size_t bestDistance = 0;
        int64_t candidate = head[HashAt(raw, i)];
        for (int depth = 0; candidate >= 0 && depth < kChainDepth; ++depth) {
            const size_t c = static_cast<size_t>(candidate);
            // Chains run from newer to older positions, so after one that is too far the rest are
            // farther still.
            if (i - c > kWindow) {
                break;
            }
            size_t length = 0;
            // The copy may run past i into the bytes being matched: for eight equal bytes, i = 1
            // and c = 0 give length 7 at distance 1.
            while (i + length < n && raw[c + length] == raw[i + length]) {
                ++length;
            }
            if (length > bestLength) {
                bestLength = length;
                bestDistance = i - c;
            }
            candidate = previous[c];
        }
        if (bestLength >= kMinMatch) {
            out.Varint(i - literalStart);
            out.Bytes().insert(out.Bytes().end(), raw.begin() + static_cast<std::ptrdiff_t>(literalStart),
                               raw.begin() + static_cast<std::ptrdiff_t>(i));
            out.Varint(bestLength - kMinMatch);
            out.Varint(bestDistance);
            for (size_t k = 0; k < bestLength; ++k) {
                insert(i + k);
            }
            i += bestLength;
            literalStart = i;
        } else {
            insert(i);
            ++i;
        }
    }
    // The closing group is written even with no literals, as Decompress ends on one; empty input
    // packs to a single 0.
    out.Varint(n - literalStart);
    out.Bytes().insert(out.Bytes().end(), raw.begin() + static_cast<std::ptrdiff_t>(literalStart), raw.end());
    return std::move(out.Bytes());
}

bool Decompress(const std::vector<uint8_t>& packed, size_t size, std::vector<uint8_t>& out) {
    out.clear();
    out.reserve(size);
    ByteReader in(packed);
    while (true) {
        uint64_t literals = 0;
        // out.size() never exceeds size here, so the subtraction cannot wrap.
        if (!in.Varint(literals) || literals > in.Remaining() || literals > size - out.size()) {
            return false;
        }
        for (uint64_t k = 0; k < literals; ++k) {
            uint8_t byte = 0;
            in.Byte(byte);
            out.push_back(byte);
        }
        if (out.size() == size) {
            return in.AtEnd();
        }
        uint64_t length = 0, distance = 0;
        if (!in.Varint(length) || !in.Varint(distance)) {
            return false;
        }
        length += kMinMatch;
        if (distance == 0 || distance > out.size() || length > size - out.size()) {
            return false;
        }
        const size_t from = out.size() - static_cast<size_t>(distance);
        for (uint64_t k = 0; k < length; ++k) {
            out.push_back(out[from + static_cast<size_t>(k)]); // may overlap what it writes: runs
        }
    }
}

uint32_t Checksum(const std::vector<uint8_t>& bytes) {
    uint32_t hash = 2166136261u;
    for (uint8_t b : bytes) {
        hash = (hash ^ b) * 16777619u;
    }
    return hash;
}

} // namespace replay
