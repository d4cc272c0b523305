/*
 * Turns a replay into bytes and text and back. EncodeText puts a short header before the
 * compressed output of EncodeBytes; DecodeText undoes the layers in reverse and stops at the first
 * check that fails. Frames are stored as differences: ChangesOf picks the parts that changed,
 * WriteFrame writes those, and ReadFrame lays them over a running copy of the frame before. Both
 * sides also carry the last finger and mouse positions, so reads and writes must stay in the same
 * order, and a change to one side needs the same change on the other.
 */
#include "replay/replay_code.h"

#include "replay/base64url.h"
#include "replay/byte_stream.h"
#include "replay/compress.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <map>

namespace replay {

namespace {

// The reader's limits, checked before it loops or allocates on a number taken from the bytes. The
// text limit holds for a key and for a string value separately.
constexpr uint64_t kMaxPrefs = 10000;
constexpr size_t kMaxPrefText = 1u << 16;
constexpr size_t kMaxTouches = 10;

// What changed in a frame since the one before (bits of its first byte).
enum FrameBits : uint8_t {
    // The eight flags fill the byte, so none is free for a new part. A byte of 0 can't start a
    // changed frame, which lets it mark a run of unchanged ones. A new delta and a moved mouse
    // give 1 + 4 = 5.
    kDelta = 1,
    kTouches = 2,
    kMouse = 4,
    kKeys = 8,
    kPad = 16,
    kScreen = 32,
    kAd = 64,
    kTouchesMoved = 128, // the same fingers in the same phases, only their places changed
};

// Positions are mostly whole pixels or simple fractions of one (a page's
// pixel ratio): those are written as sixteenths, a step from the last value;
// anything else as its bits.
constexpr double kPositionSteps = 16;

// Folds the sign into the low bit so that small steps either way make short varints: 0, -1, 1, -2
// become 0, 1, 2, 3.
uint64_t Zigzag(int64_t v) {
    return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63);
}

// Undoes Zigzag: 3 gives 1 from the shift and all ones from the low bit, and their xor is -2.
int64_t Unzigzag(uint64_t v) {
    return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1);
}

// The step a coordinate is written from: the last one in sixteenths (0 after an odd value).
int64_t BaseOf(float last) {
    // The last value need not be a whole sixteenth: 0.3 gives 4.8 and so a base of 5. Both sides
    // round the same float, so they agree on the base.
    const double q = static_cast<double>(last) * kPositionSteps;
    // The bound keeps llround within the range of its result; a huge or non-finite last value
    // counts as 0.
    return std::isfinite(q) && std::fabs(q) < 1e9 ? std::llround(q) : 0;
}

// The pattern is widened to 64 bits so that the difference of two of them can be negative without
// wrapping.
int64_t BitsOf(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// A coordinate: in sixteenths, a step from the last one (the low bit 0); any
// other value as the step between the two floats' bits (the low bit 1), which
// is small too when a finger moves a little.
void WriteCoordinate(ByteWriter& out, float value, float& last) {
    const double q = static_cast<double>(value) * kPositionSteps;
    // Sixteenths are used just where they give back the same float. Negative zero is left to the
    // other form, since a whole number would lose its sign. From 100 to 100.5 the step is 1608 -
    // 1600 = 8, zigzagged to 16 and shifted to 32, which fits one byte.
    if (std::isfinite(q) && q == std::floor(q) && std::fabs(q) < 1e9 && !(value == 0 && std::signbit(value))) {
        const int64_t step = static_cast<int64_t>(q) - BaseOf(last);
        out.Varint(Zigzag(step) << 1);
    } else {
        out.Varint(Zigzag(BitsOf(value) - BitsOf(last)) << 1 | 1);
    }
    // Keeps the exact value and not its rounded base, because the next coordinate may be written
    // as a step between float bits.
    last = value;
}

// Undoes WriteCoordinate and moves `last` on in the same way. On failure both value and last are
// left as they were.
bool ReadCoordinate(ByteReader& in, float& value, float& last) {
    uint64_t raw = 0;
    if (!in.Varint(raw)) {
        return false;
    }
    const int64_t step = Unzigzag(raw >> 1);
    // Steps from the writer stay inside this range in both forms, and the bound keeps the sums
    // below from overflowing.
    if (step > (int64_t{1} << 32) || step < -(int64_t{1} << 32)) {
        return false; // no screen is that wide, no float that far
    }
    if (raw & 1) {
        const int64_t bits = BitsOf(last) + step;
        // The sum has to be a 32-bit pattern again before it can be copied into a float.
        if (bits < 0 || bits > int64_t{UINT32_MAX}) {
            return false;
        }
        const uint32_t word = static_cast<uint32_t>(bits);
        std::memcpy(&value, &word, sizeof value);
    } else {
        const int64_t q = BaseOf(last) + step;
        value = static_cast<float>(static_cast<double>(q) / kPositionSteps);
    }
    last = value;
    return true;
}

// Puts flag i in bit i, so true, false, true gives 5. N can be at most 64.
template <size_t N> uint64_t Mask(const std::array<bool, N>& flags) {
    uint64_t mask = 0;
    for (size_t i = 0; i < N; ++i) {
        mask |= static_cast<uint64_t>(flags[i]) << i;
    }
    return mask;
}

// Undoes Mask, and refuses a mask with a bit that has no flag, leaving the flags untouched. N must
// stay below 64, as a shift by the full width is undefined.
template <size_t N> bool Unmask(uint64_t mask, std::array<bool, N>& flags) {
    if (mask >> N) {
        return false;
    }
    for (size_t i = 0; i < N; ++i) {
        flags[i] = (mask >> i) & 1;
    }
    return true;
}

// Compares by index, so the same touches in another order count as changed.
bool SameTouches(const std::vector<engine::Touch>& a, const std::vector<engine::Touch>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].fingerId != b[i].fingerId || a[i].phase != b[i].phase || a[i].position.x != b[i].position.x ||
            a[i].position.y != b[i].position.y) {
            return false;
        }
    }
    return true;
}

// Decides whether the short kTouchesMoved form will do. That form carries no count, ids or phases,
// so these must match the frame before, in the same order.
bool SameFingers(const std::vector<engine::Touch>& a, const std::vector<engine::Touch>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].fingerId != b[i].fingerId || a[i].phase != b[i].phase) {
            return false;
        }
    }
    return true;
}

// Gives 0 when the frame can join a run of unchanged ones. A field left out of these comparisons
// would be lost whenever it changed alone, as its part would not be written.
uint8_t ChangesOf(const ReplayFrame& frame, const ReplayFrame& before) {
    const engine::InputState& a = frame.input;
    const engine::InputState& b = before.input;
    uint8_t bits = 0;
    if (frame.delta != before.delta) bits |= kDelta;
    // Sets one of the two touch bits and not both; ReadFrame refuses a frame that has both.
    if (!SameTouches(a.touches, b.touches)) bits |= SameFingers(a.touches, b.touches) ? kTouchesMoved : kTouches;
    if (a.mouseDown != b.mouseDown || a.mousePosition.x != b.mousePosition.x || a.mousePosition.y != b.mousePosition.y)
        bits |= kMouse;
    if (a.keysPressed != b.keysPressed || a.keysReleased != b.keysReleased || a.keysHeld != b.keysHeld) bits |= kKeys;
    if (a.padPressed != b.padPressed || a.padHeld != b.padHeld || a.padStick.x != b.padStick.x ||
        a.padStick.y != b.padStick.y)
        bits |= kPad;
    // `away` shares this bit because it travels in the top bit of the platform byte.
    if (a.platform != b.platform || a.screenWidth != b.screenWidth || a.screenHeight != b.screenHeight ||
        !(a.safeArea == b.safeArea) || frame.away != before.away)
        bits |= kScreen;
    // An ending belongs to its own frame and is not carried on, so it is tested against None and
    // not against the frame before.
    if (frame.adEnding != AdEnding::None) bits |= kAd;
    return bits;
}

// The last place of each finger and of the mouse, on both sides alike.
struct Positions {
    // Entries stay after a finger lifts, so a later touch with the same id is written from its
    // last place. An id not seen before starts from the value-initialised entry that operator[]
    // makes.
    std::map<int, engine::Vec2> fingers;
    engine::Vec2 mouse{};
};

// Writes the flag byte and then the flagged parts, in the order ReadFrame expects. A part is
// written whole: one changed key sends all three key masks.
void WriteFrame(ByteWriter& out, const ReplayFrame& frame, uint8_t bits, Positions& last) {
    const engine::InputState& in = frame.input;
    out.Byte(bits);
    if (bits & kDelta) out.Double(frame.delta);
    if (bits & kTouches) {
        out.Varint(in.touches.size());
        for (const engine::Touch& t : in.touches) {
            out.Signed(t.fingerId);
            out.Byte(static_cast<uint8_t>(t.phase));
            engine::Vec2& place = last.fingers[t.fingerId];
            WriteCoordinate(out, t.position.x, place.x);
            WriteCoordinate(out, t.position.y, place.y);
        }
    }
    // Places alone: the reader already has the touches, in this order, from the frame before.
    if (bits & kTouchesMoved) {
        for (const engine::Touch& t : in.touches) {
            engine::Vec2& place = last.fingers[t.fingerId];
            WriteCoordinate(out, t.position.x, place.x);
            WriteCoordinate(out, t.position.y, place.y);
        }
    }
    if (bits & kMouse) {
        out.Byte(in.mouseDown ? 1 : 0);
        WriteCoordinate(out, in.mousePosition.x, last.mouse.x);
        WriteCoordinate(out, in.mousePosition.y, last.mouse.y);
    }
    if (bits & kKeys) {
        out.Varint(Mask(in.keysPressed));
        out.Varint(Mask(in.keysReleased));
        out.Varint(Mask(in.keysHeld));
    }
    if (bits & kPad) {
        out.Varint(Mask(in.padPressed));
        out.Varint(Mask(in.padHeld));
        out.Float(in.padStick.x);
        out.Float(in.padStick.y);
    }
    if (bits & kScreen) {
        // The platform takes the low seven bits, so its values must stay below 128.
        out.Byte(static_cast<uint8_t>(in.platform) | (frame.away ? 0x80 : 0));
        out.Varint(static_cast<uint64_t>(in.screenWidth));
        out.Varint(static_cast<uint64_t>(in.screenHeight));
        out.Float(in.safeArea.left);
        out.Float(in.safeArea.top);
        out.Float(in.safeArea.right);
        out.Float(in.safeArea.bottom);
    }
    if (bits & kAd) out.Byte(static_cast<uint8_t>(frame.adEnding));
}

// `frame` comes in holding the frame before, and parts without a flag keep its values. The caller
// has already read the flag byte. On false the frame may be half changed, so decoding has to stop
// there.
bool ReadFrame(ByteReader& in, uint8_t bits, ReplayFrame& frame, Positions& last) {
    engine::InputState& input = frame.input;
    // Clears the ending of the frame before, which would otherwise be delivered again.
    frame.adEnding = AdEnding::None;
    if ((bits & kDelta) && !(in.Double(frame.delta) && std::isfinite(frame.delta) && frame.delta >= 0)) {
        return false;
    }
    if (bits & kTouches) {
        uint64_t count = 0;
        // The count is checked before the resize, so a bad number can't ask for a large
        // allocation.
        if (!in.Varint(count) || count > kMaxTouches) return false;
        input.touches.resize(static_cast<size_t>(count));
        for (engine::Touch& t : input.touches) {
            int64_t finger = 0;
            uint8_t phase = 0;
            // The range checks come before the casts to int and to the enum.
            if (!in.Signed(finger) || finger < 0 || finger > 1000 || !in.Byte(phase) ||
                phase > static_cast<uint8_t>(engine::TouchPhase::Cancelled)) {
                return false;
            }
            t.fingerId = static_cast<int>(finger);
            t.phase = static_cast<engine::TouchPhase>(phase);
            engine::Vec2& place = last.fingers[t.fingerId];
            if (!ReadCoordinate(in, t.position.x, place.x) || !ReadCoordinate(in, t.position.y, place.y)) return false;
        }
    }
    if (bits & kTouchesMoved) {
        if (bits & kTouches) {
            return false;
        }
        // Walks the touches left from the frame before; their ids pick the last places to step
        // from.
        for (engine::Touch& t : input.touches) {
            engine::Vec2& place = last.fingers[t.fingerId];
            if (!ReadCoordinate(in, t.position.x, place.x) || !ReadCoordinate(in, t.position.y, place.y)) return false;
        }
    }
    if (bits & kMouse) {
        uint8_t down = 0;
        if (!in.Byte(down) || down > 1) return false;
        input.mouseDown = down == 1;
        if (!ReadCoordinate(in, input.mousePosition.x, last.mouse.x) ||
            !ReadCoordinate(in, input.mousePosition.y, last.mouse.y)) {
            return false;
        }
    }
    if (bits & kKeys) {
        uint64_t pressed = 0, released = 0, held = 0;
        if (!in.Varint(pressed) || !in.Varint(released) || !in.Varint(held) || !Unmask(pressed, input.keysPressed) ||
            !Unmask(released, input.keysReleased) || !Unmask(held, input.keysHeld)) {
            return false;
        }
    }
    if (bits & kPad) {
        uint64_t pressed = 0, held = 0;
        if (!in.Varint(pressed) || !in.Varint(held) || !Unmask(pressed, input.padPressed) ||
            !Unmask(held, input.padHeld) || !in.Float(input.padStick.x) || !in.Float(input.padStick.y)) {
            return false;
        }
    }
    if (bits & kScreen) {
        uint8_t platform = 0;
        uint64_t width = 0, height = 0;
        // Width and height must be 1 to 65536, which also makes the casts to int fit.
        if (!in.Byte(platform) || (platform & 0x7f) > static_cast<uint8_t>(engine::PlatformKind::Web) || !in.Varint(width) ||
            !in.Varint(height) || width == 0 || height == 0 || width > 1 << 16 || height > 1 << 16 ||
            !in.Float(input.safeArea.left) || !in.Float(input.safeArea.top) || !in.Float(input.safeArea.right) ||
            !in.Float(input.safeArea.bottom)) {
            return false;
        }
        frame.away = (platform & 0x80) != 0;
        input.platform = static_cast<engine::PlatformKind>(platform & 0x7f);
        input.screenWidth = static_cast<int>(width);
        input.screenHeight = static_cast<int>(height);
    }
    if (bits & kAd) {
        uint8_t ending = 0;
        // 0 is refused because the flag is written just for a frame that has an ending.
        if (!in.Byte(ending) || ending == 0 || ending > static_cast<uint8_t>(AdEnding::Close)) return false;
        frame.adEnding = static_cast<AdEnding>(ending);
    }
    return true;
}

// The type byte is the variant's index: 0 for int32_t, 1 for float, 2 for string. Reordering the
// alternatives of PrefValue would change the format.
void WritePrefs(ByteWriter& out, const engine::PrefMap& prefs) {
    out.Varint(prefs.size());
    for (const auto& [key, value] : prefs) {
        out.Text(key);
        out.Byte(static_cast<uint8_t>(value.index()));
        if (const auto* i = std::get_if<int32_t>(&value)) {
            out.Signed(*i);
        } else if (const auto* f = std::get_if<float>(&value)) {
            out.Float(*f);
        } else {
            out.Text(std::get<std::string>(value));
        }
    }
}

// Replaces what the map held. On false it may keep the entries read so far.
bool ReadPrefs(ByteReader& in, engine::PrefMap& prefs) {
    uint64_t count = 0;
    if (!in.Varint(count) || count > kMaxPrefs) {
        return false;
    }
    prefs.clear();
    for (uint64_t k = 0; k < count; ++k) {
        std::string key;
        uint8_t type = 0;
        if (!in.Text(key, kMaxPrefText) || !in.Byte(type)) {
            return false;
        }
        engine::PrefValue value;
        int64_t i = 0;
        float f = 0;
        std::string text;
        // The type is tested before the read, so at most one branch takes bytes. An unknown type,
        // a failed read or an integer outside 32 bits ends in the refusal.
        if (type == 0 && in.Signed(i) && i >= INT32_MIN && i <= INT32_MAX) {
            value = static_cast<int32_t>(i);
        } else if (type == 1 && in.Float(f)) {
            value = f;
        } else if (type == 2 && in.Text(text, kMaxPrefText)) {
            value = std::move(text);
        } else {
            return false;
        }
        if (!prefs.emplace(std::move(key), std::move(value)).second) {
            return false; // a key twice
        }
    }
    return true;
}

void WriteResult(ByteWriter& out, const ReplayResult& result) {
    out.Byte(result.won ? 1 : 0);
    out.Double(result.seconds);
    out.Signed(result.damage);
    out.Varint(static_cast<uint64_t>(result.revivals));
}

// `seconds` is read straight into the result and may be set even on false; the other fields wait
// until the checks have passed.
bool ReadResult(ByteReader& in, ReplayResult& result) {
    uint8_t won = 0;
    int64_t damage = 0;
    uint64_t revivals = 0;
    if (!in.Byte(won) || won > 1 || !in.Double(result.seconds) || !in.Signed(damage) || !in.Varint(revivals) ||
        damage < -(int64_t{1} << 31) || damage >= int64_t{1} << 31 || revivals > 1000) {
        return false;
    }
    result.won = won == 1;
    result.damage = static_cast<int>(damage);
    result.revivals = static_cast<int>(revivals);
    return true;
}

} // namespace

// Writes the fields in the order DecodeBytes reads them. rulesId is not among them: EncodeText
// puts it in the header. level, fighter and revivals must not be negative, as the cast would make
// numbers the reader refuses.
std::vector<uint8_t> EncodeBytes(const Replay& r) {
    ByteWriter out;
    out.Varint(static_cast<uint64_t>(r.level));
    out.Varint(static_cast<uint64_t>(r.fighter));
    // Fixed width, since a large 64-bit seed would take up to ten bytes as a varint.
    out.Fixed64(r.seed);
    out.Varint(r.draws);
    out.Signed(r.clockUnixSeconds);
    out.Signed(r.recordedUnixSeconds);
    out.Double(r.gameTime);
    out.Double(r.realTime);
    out.Varint(r.frame);
    out.Float(r.timeScale);
    WritePrefs(out, r.prefs);
    WriteResult(out, r.result);
    out.Varint(r.frames.size());
    ReplayFrame before; // the first frame is written against a blank one
    Positions last;
    uint64_t unchanged = 0;
    // Writes the pending run as a 0 byte and its length. A changed frame, three like it and
    // another change come out as frame, 0, 3, frame.
    auto flushUnchanged = [&] {
        if (unchanged > 0) {
            out.Byte(0);
            out.Varint(unchanged);
            unchanged = 0;
        }
    };
    for (const ReplayFrame& frame : r.frames) {
        const uint8_t bits = ChangesOf(frame, before);
        if (bits == 0) {
            ++unchanged;
        } else {
            // The run comes before this frame in time, so it has to be written first.
            flushUnchanged();
            WriteFrame(out, frame, bits, last);
        }
        before = frame;
        before.adEnding = AdEnding::None;
    }
    // A replay may end in a run, which no later frame would write out.
    flushUnchanged();
    return std::move(out.Bytes());
}

// Fills `r` as it reads, so on false it may hold part of a replay. rulesId is left for the caller
// to set.
bool DecodeBytes(const std::vector<uint8_t>& bytes, Replay& r) {
    ByteReader in(bytes);
    uint64_t level = 0, fighter = 0, frames = 0;
    if (!in.Varint(level) || level > 1000 || !in.Varint(fighter) || fighter > 1000 || !in.Fixed64(r.seed) ||
        !in.Varint(r.draws) || !in.Signed(r.clockUnixSeconds) || !in.Signed(r.recordedUnixSeconds) ||
        !in.Double(r.gameTime) || !in.Double(r.realTime) || !in.Varint(r.frame) || !in.Float(r.timeScale) ||
        !ReadPrefs(in, r.prefs) || !ReadResult(in, r.result) || !in.Varint(frames) || frames > kMaxFrames) {
        return false;
    }
    r.level = static_cast<int>(level);
    r.fighter = static_cast<int>(fighter);
    r.frames.clear();
    // Starts blank, like the writer's first `before`; the two must begin equal for the differences
    // to add up.
    ReplayFrame current;
    Positions last;
    while (r.frames.size() < frames) {
        uint8_t bits = 0;
        if (!in.Byte(bits)) {
            return false;
        }
        if (bits == 0) {
            uint64_t count = 0;
            // A count of 0 is refused, so each run adds frames, and a run can't go past the
            // announced total.
            if (!in.Varint(count) || count == 0 || count > frames - r.frames.size()) {
                return false;
            }
            // A run follows its frame without that frame's ad ending, which must not be repeated.
            current.adEnding = AdEnding::None;
            r.frames.insert(r.frames.end(), static_cast<size_t>(count), current);
            continue;
        }
        if (!ReadFrame(in, bits, current, last)) {
            return false;
        }
        r.frames.push_back(current);
    }
    return in.AtEnd();
}

// Size and checksum describe the bytes before compression: Decompress needs the size to know where
// to stop, and the checksum then tests its output.
std::string EncodeText(const Replay& r) {
    const std::vector<uint8_t> raw = EncodeBytes(r);
    ByteWriter out;
    out.Fixed32(r.rulesId);
    out.Varint(raw.size());
    out.Fixed32(Checksum(raw));
    const std::vector<uint8_t> packed = Compress(raw);
    out.Bytes().insert(out.Bytes().end(), packed.begin(), packed.end());
    return std::string(kCodeMagic) + Base64UrlEncode(out.Bytes());
}

const char* RefusalMessage(Refusal refusal) {
    switch (refusal) {
    case Refusal::None:
        return "";
    case Refusal::NotAReplay:
        return "This is not a replay code.";
    case Refusal::OtherVersion:
        return "This replay was recorded with another version of Bossfall and cannot be played here.";
    case Refusal::Damaged:
        return "This replay code is damaged or incomplete.";
    }
    // Reached just for a value outside the enum.
    return "";
}

// Read `replay` in the answer only when ok is true: a refusal late in the decoding can leave it
// partly filled.
Decoded DecodeText(std::string_view code, uint32_t rulesId) {
    Decoded result;
    auto refuse = [&](Refusal why) {
        result.ok = false;
        result.refusal = why;
        result.message = RefusalMessage(why);
        return result;
    };
    // Links and chat add spaces and line breaks around a code.
    while (!code.empty() && (code.front() == ' ' || code.front() == '\n' || code.front() == '\r' || code.front() == '\t'))
        code.remove_prefix(1);
    while (!code.empty() && (code.back() == ' ' || code.back() == '\n' || code.back() == '\r' || code.back() == '\t'))
        code.remove_suffix(1);
    const std::string_view magic(kCodeMagic);
    // The three letters are tested apart from the version digit, so "BFR2" is refused as another
    // version and "XYZ1" as no replay code. A bare "BFR" also counts as another version.
    if (code.size() < 3 || code.substr(0, 3) != magic.substr(0, 3)) {
        return refuse(Refusal::NotAReplay);
    }
    if (code.size() < magic.size() || code.substr(0, magic.size()) != magic) {
        return refuse(Refusal::OtherVersion); // a replay code of another format
    }
    std::vector<uint8_t> bytes;
    if (!Base64UrlDecode(code.substr(magic.size()), bytes)) {
        return refuse(Refusal::Damaged);
    }
    ByteReader in(bytes);
    uint32_t codeRules = 0, checksum = 0;
    uint64_t rawSize = 0;
    if (!in.Fixed32(codeRules)) {
        return refuse(Refusal::Damaged);
    }
    // The size is capped at 67108864 bytes before Decompress reserves that much.
    if (!in.Varint(rawSize) || rawSize > kMaxRawBytes || !in.Fixed32(checksum)) {
        return refuse(Refusal::Damaged);
    }
    // What the reader has not used yet, counted back from the end, is the compressed part.
    const std::vector<uint8_t> packed(bytes.end() - static_cast<std::ptrdiff_t>(in.Remaining()), bytes.end());
    std::vector<uint8_t> raw;
    if (!Decompress(packed, static_cast<size_t>(rawSize), raw) || Checksum(raw) != checksum) {
        return refuse(Refusal::Damaged);
    }
    // Comes after the checksum, so a damaged body is reported as damaged whatever its rules, and
    // before DecodeBytes, so fields recorded under other rules are not read.
    if (codeRules != rulesId) {
        return refuse(Refusal::OtherVersion);
    }
    if (!DecodeBytes(raw, result.replay)) {
        return refuse(Refusal::Damaged);
    }
    result.replay.rulesId = codeRules;
    result.ok = true;
    return result;
}

} // namespace replay
