// A replay as bytes and as a short text that fits in a link.
//
//   std::string code = replay::EncodeText(r);           // "BFR1" + base64url
//   replay::Decoded d = replay::DecodeText(code, rulesId);
//   if (!d.ok) show(d.message);                          // says why it was refused
//
// The code: the letters "BFR", the format's version digit, then base64url of
// [rules id: 4 bytes][raw length: varint][checksum of the raw bytes: 4 bytes]
// [the raw bytes, compressed]. The raw bytes: the replay's fields in order and
// then its frames, each written as what changed since the frame before
// (a run of unchanged frames is one count).
//
// A code is refused, with the reason, when it is not a replay code at all,
// when it comes from another format or another version of the game's rules,
// or when it is damaged or cut short (its checksum or its length disagree).
#pragma once

#include "replay/replay.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace replay {

inline constexpr char kCodeMagic[] = "BFR1";
// Far beyond any battle (an hour at 240 frames a second), so a crafted code cannot ask for gigabytes.
inline constexpr uint64_t kMaxFrames = 3600 * 240;
inline constexpr uint64_t kMaxRawBytes = 64u << 20;

enum class Refusal { None, NotAReplay, OtherVersion, Damaged };

struct Decoded {
    bool ok = false;
    Refusal refusal = Refusal::None;
    std::string message; // for the player, when refused
    Replay replay;
};

std::vector<uint8_t> EncodeBytes(const Replay& replay);
// False when the bytes do not hold a whole replay (and nothing else).
bool DecodeBytes(const std::vector<uint8_t>& bytes, Replay& replay);

std::string EncodeText(const Replay& replay);
// `rulesId`: the rules of the game that would play it; another is refused.
Decoded DecodeText(std::string_view code, uint32_t rulesId);

// The messages a refused code shows.
const char* RefusalMessage(Refusal refusal);

} // namespace replay
