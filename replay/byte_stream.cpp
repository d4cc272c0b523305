/*
 * Writes numbers and text to a growing byte buffer and reads them back, with the low byte first
 * whatever the machine's own order. Larger items are built from smaller ones: floats from
 * fixed-width integers, text from a length and its bytes. A read that fails returns false and
 * leaves both the position and the caller's value as they were.
 */
#include "replay/byte_stream.h"

#include <cstring>

namespace replay {

// Seven bits to a byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC,
// 0x02. Zero still takes one byte.
void ByteWriter::Varint(uint64_t value) {
    while (value >= 0x80) {
        bytes.push_back(static_cast<uint8_t>(value | 0x80));
        value >>= 7;
    }
    bytes.push_back(static_cast<uint8_t>(value));
}

void ByteWriter::Fixed32(uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

void ByteWriter::Fixed64(uint64_t value) {
    Fixed32(static_cast<uint32_t>(value));
    Fixed32(static_cast<uint32_t>(value >> 32));
}

// The bits are copied, not converted, so the exact value comes back.
void ByteWriter::Float(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    Fixed32(bits);
}

void ByteWriter::Double(double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    Fixed64(bits);
}

void ByteWriter::Text(std::string_view text) {
    Varint(text.size());
    bytes.insert(bytes.end(), text.begin(), text.end());
}

bool ByteReader::Byte(uint8_t& value) {
    if (at == end) {
        return false;
    }
    value = *at++;
    return true;
}

bool ByteReader::Varint(uint64_t& value) {
    uint64_t result = 0;
    // Read through a copy of the position, so a number cut short consumes nothing.
    const uint8_t* p = at;
    for (int shift = 0; shift < 64; shift += 7) {
        if (p == end) {
            return false;
        }
        const uint8_t byte = *p++;
        // The tenth byte has room for bit 63 alone, so it may only be 0 or 1.
        if (shift == 63 && byte > 1) {
            return false; // more than 64 bits
        }
        result |= static_cast<uint64_t>(byte & 0x7f) << shift;
        if ((byte & 0x80) == 0) {
            at = p;
            value = result;
            return true;
        }
    }
    return false;
}

bool ByteReader::Signed(int64_t& value) {
    uint64_t raw = 0;
    if (!Varint(raw)) {
        return false;
    }
    // The lowest bit is the sign, so small negatives stay short: raw 4 gives 2, and raw 3 gives 1
    // ^ -1 = -2.
    value = static_cast<int64_t>(raw >> 1) ^ -static_cast<int64_t>(raw & 1);
    return true;
}

bool ByteReader::Fixed32(uint32_t& value) {
    if (Remaining() < 4) {
        return false;
    }
    value = 0;
    for (int i = 0; i < 4; ++i) {
        value |= static_cast<uint32_t>(at[i]) << (8 * i);
    }
    at += 4;
    return true;
}

bool ByteReader::Fixed64(uint64_t& value) {
    uint32_t low = 0, high = 0;
    // All 8 bytes are asked for up front; otherwise the low half could be consumed before the high
    // half failed.
    if (Remaining() < 8 || !Fixed32(low) || !Fixed32(high)) {
        return false;
    }
    value = low | (static_cast<uint64_t>(high) << 32);
    return true;
}

bool ByteReader::Float(float& value) {
    uint32_t bits = 0;
    if (!Fixed32(bits)) {
        return false;
    }
    std::memcpy(&value, &bits, sizeof value);
    return true;
}

bool ByteReader::Double(double& value) {
    uint64_t bits = 0;
    if (!Fixed64(bits)) {
        return false;
    }
    std::memcpy(&value, &bits, sizeof value);
    return true;
}

bool ByteReader::Text(std::string& text, size_t limit) {
    uint64_t size = 0;
    const uint8_t* start = at;
    // The length is checked against the bytes left before it is used, so a false one cannot cause
    // a large allocation or a read past the end. The length itself was already consumed, hence the
    // step back to `start`.
    if (!Varint(size) || size > limit || size > Remaining()) {
        at = start;
        return false;
    }
    text.assign(reinterpret_cast<const char*>(at), static_cast<size_t>(size));
    at += size;
    return true;
}

} // namespace replay
