/*
 * Turns bytes into URL-safe text, three bytes to four characters, and back again, refusing text
 * that the encoder could not have produced.
 */
#include "replay/base64url.h"

namespace replay {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

int ValueOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}

} // namespace

std::string Base64UrlEncode(const std::vector<uint8_t>& bytes) {
    std::string text;
    // The exact length, rounded up without padding: 4 bytes give (16 + 2) / 3 = 6 characters, 5
    // bytes give 7.
    text.reserve((bytes.size() * 4 + 2) / 3);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        for (int s = 18; s >= 0; s -= 6) {
            text.push_back(kAlphabet[(v >> s) & 63]);
        }
    }
    const size_t left = bytes.size() - i;
    if (left > 0) {
        // One byte left gives two characters and two give three; the missing low bits are zero,
        // which the decoder insists on.
        const uint32_t v = (bytes[i] << 16) | (left == 2 ? bytes[i + 1] << 8 : 0);
        text.push_back(kAlphabet[(v >> 18) & 63]);
        text.push_back(kAlphabet[(v >> 12) & 63]);
        if (left == 2) {
            text.push_back(kAlphabet[(v >> 6) & 63]);
        }
    }
    return text;
}

bool Base64UrlDecode(std::string_view text, std::vector<uint8_t>& bytes) {
    bytes.clear();
    // A single character over carries 6 bits, too few for a byte.
    if (text.size() % 4 == 1) {
        return false;
    }
    uint32_t buffer = 0;
    int bits = 0;
    for (char c : text) {
        const int v = ValueOf(c);
        if (v < 0) {
            return false;
        }
        buffer = (buffer << 6) | static_cast<uint32_t>(v);
        bits += 6;
        // Bytes already taken stay in the buffer's upper bits and are cut off by the cast. "AQ"
        // gives 0 and 16: 12 bits, so 16 >> 4 = 1 is stored and four zero bits remain. "AR" leaves
        // a 1 there and is refused, with `bytes` already holding the 1.
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<uint8_t>(buffer >> bits));
        }
    }
    // The bits left over must be zero, as an encoder writes them.
    return (buffer & ((1u << bits) - 1)) == 0;
}

} // namespace replay
