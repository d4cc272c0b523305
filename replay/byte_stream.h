// Little byte writer and reader for the replay's binary form: whole numbers
// as variable-length integers (7 bits a byte), signed ones zigzagged, floats
// and doubles by their bits, so a value reads back to the bit.
//
//   replay::ByteWriter out;  out.Varint(300);  out.Float(0.5f);
//   replay::ByteReader in(out.Bytes());  uint64_t n;  float f;
//   bool ok = in.Varint(n) && in.Float(f);   // false once the bytes run out
//
// Lifetime: the reader borrows the bytes it reads; they must outlive it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace replay {

class ByteWriter {
public:
    void Byte(uint8_t value) { bytes.push_back(value); }
    void Varint(uint64_t value);
    void Signed(int64_t value) { Varint((static_cast<uint64_t>(value) << 1) ^ static_cast<uint64_t>(value >> 63)); }
    void Fixed32(uint32_t value);
    void Fixed64(uint64_t value);
    void Float(float value);
    void Double(double value);
    void Text(std::string_view text);
    const std::vector<uint8_t>& Bytes() const { return bytes; }
    std::vector<uint8_t>& Bytes() { return bytes; }

private:
    std::vector<uint8_t> bytes;
};

class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : at(data), end(data + size) {}
    explicit ByteReader(const std::vector<uint8_t>& data) : ByteReader(data.data(), data.size()) {}

    // Each is false (and leaves the value alone) when the bytes end first or the number is malformed.
    bool Byte(uint8_t& value);
    bool Varint(uint64_t& value);
    bool Signed(int64_t& value);
    bool Fixed32(uint32_t& value);
    bool Fixed64(uint64_t& value);
    bool Float(float& value);
    bool Double(double& value);
    // A text of at most `limit` bytes.
    bool Text(std::string& text, size_t limit);
    bool AtEnd() const { return at == end; }
    size_t Remaining() const { return static_cast<size_t>(end - at); }

private:
    const uint8_t* at;
    const uint8_t* end;
};

} // namespace replay
