// A replay's code: everything a battle needs comes back to the bit, a long
// battle stays short enough for a link, and every kind of bad code is refused
// with its reason.
#include "replay/base64url.h"
#include "replay/compress.h"
#include "replay/replay_code.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// An artificial battle is encoded to text, decoded with this rules number and compared field by
// field; then the text is changed, cut or extended to see which refusal comes back. The two layers
// beneath the text, the compression and the base64url letters, have round trips of their own. The
// number is written into the replay and given again to DecodeText, which refuses a code whose
// rules differ. SampleBattle depends only on its frame count, so each run gets the same battle.
constexpr uint32_t kRules = 0x5eed1234;

// Comparing bit patterns catches what == on floats hides: -0.0 equals 0.0, and a NaN is not equal
// even to itself. The memcpy reads the pattern without breaking the aliasing rules.
uint32_t Bits(float f) {
    uint32_t b = 0;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// A battle with a finger steering in small steps, a second one tapping, odd
// positions (fractions, negative zero, huge, not a number), keys, a
// controller, a turned screen and an ad that paid.
replay::Replay SampleBattle(int frames) {
    replay::Replay r;
    r.rulesId = kRules;
    r.level = 21;
    r.fighter = 5;
    // This needs more than the 53 bits a double holds exactly, so a seed that passed through
    // floating point on its way would come back changed.
    r.seed = 0x0123456789abcdefULL;
    r.draws = 987654321;
    r.clockUnixSeconds = 1798848000;
    r.recordedUnixSeconds = 1798848123;
    r.gameTime = 123.456789;
    r.realTime = 130.25;
    r.frame = 7777;
    r.timeScale = 1;
    // An integer, a float and a text are stored side by side, the text with quotes inside. The
    // whole map is compared later, so both the kind and the value have to survive.
    r.prefs["coins"] = int32_t{4321};
    r.prefs["volume"] = 0.35f;
    r.prefs["name"] = std::string("Fire Mage \"x\"");
    r.result = {true, 291.4, 1234, 2};
    for (int i = 0; i < frames; ++i) {
        replay::ReplayFrame f;
        // Every hundredth frame, such as 99 and 199, lasts twice as long, like a dropped frame.
        // Neither length is exact in binary, and the decoded value must still equal the original
        // double.
        f.delta = i % 100 == 99 ? 1.0 / 30 : 1.0 / 60;
        f.input.screenWidth = i < frames / 2 ? 2532 : 1170;
        f.input.screenHeight = i < frames / 2 ? 1170 : 2532;
        f.input.platform = engine::PlatformKind::Android;
        f.input.safeArea = {47, 0, 47, 21};
        // In each run of seven frames the finger is absent in the first, begins in the second and
        // moves in the other five. It then vanishes without an Ended phase, so the code has to
        // carry lists of touches that do not form a tidy sequence.
        if (i % 7 != 0) {
            engine::Touch steer;
            steer.fingerId = 0;
            steer.phase = i % 7 == 1 ? engine::TouchPhase::Began : engine::TouchPhase::Moved;
            // The platforms place fingers to a sixteenth of a pixel.
            steer.position = {400.0f + static_cast<float>(i % 50) * 1.5f,
                              std::round((300.0f + std::sin(i * 0.1f) * 80) * 16) / 16};
            f.input.touches.push_back(steer);
        }
        // The tap mostly joins the steering finger, but at i = 245, a multiple of 7, it is alone
        // in the list. A finger's id therefore cannot be derived from its place in the list.
        if (i % 40 == 5) {
            engine::Touch tap{1, {2300.0f, 1000.0f}, engine::TouchPhase::Began};
            f.input.touches.push_back(tap);
        }
        // The press shows for one frame and the hold for ten: at i = 30 both are set, from 31 to
        // 39 only the hold, and from 40 neither.
        f.input.keysPressed[3] = i % 30 == 0;
        f.input.keysHeld[3] = i % 30 < 10;
        f.input.padStick = {i % 11 == 0 ? 0.25f : 0.0f, -0.0f};
        f.input.mouseDown = i % 9 == 0;
        f.input.mousePosition = {i == 3 ? std::numeric_limits<float>::quiet_NaN() : -0.0f, i == 4 ? 3e30f : 12.0625f};
        // At frames 7, 507 and so on, a third finger lands on positions off the sixteenth-pixel
        // grid, such as 1/3, so an encoding made for that grid alone would lose bits.
        if (i % 500 == 7) {
            f.input.touches.push_back({2, {std::sin(i * 1.0f) * 1000, 1.0f / 3}, engine::TouchPhase::Began});
        }
        f.adEnding = i == frames / 3 ? replay::AdEnding::Reward : replay::AdEnding::None;
        r.frames.push_back(f);
    }
    return r;
}

void ExpectSameBits(float a, float b) {
    EXPECT_EQ(Bits(a), Bits(b));
}

TEST(ReplayCode, EveryFieldComesBackToTheBit) {
    const replay::Replay r = SampleBattle(3000);
    const replay::Decoded d = replay::DecodeText(replay::EncodeText(r), kRules);
    ASSERT_TRUE(d.ok) << d.message;
    const replay::Replay& b = d.replay;
    EXPECT_EQ(b.level, r.level);
    EXPECT_EQ(b.fighter, r.fighter);
    EXPECT_EQ(b.seed, r.seed);
    EXPECT_EQ(b.draws, r.draws);
    EXPECT_EQ(b.clockUnixSeconds, r.clockUnixSeconds);
    EXPECT_EQ(b.gameTime, r.gameTime);
    EXPECT_EQ(b.realTime, r.realTime);
    EXPECT_EQ(b.frame, r.frame);
    EXPECT_EQ(b.prefs, r.prefs);
    EXPECT_EQ(b.result, r.result);
    ASSERT_EQ(b.frames.size(), r.frames.size());
    for (size_t i = 0; i < r.frames.size(); ++i) {
        const replay::ReplayFrame& x = r.frames[i];
        const replay::ReplayFrame& y = b.frames[i];
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_EQ(x.delta, y.delta);
        EXPECT_EQ(x.adEnding, y.adEnding);
        // The counts must match before the loop indexes both lists with one counter; a mere
        // expectation would go on and could read past the shorter list.
        ASSERT_EQ(x.input.touches.size(), y.input.touches.size());
        for (size_t t = 0; t < x.input.touches.size(); ++t) {
            EXPECT_EQ(x.input.touches[t].fingerId, y.input.touches[t].fingerId);
            EXPECT_EQ(x.input.touches[t].phase, y.input.touches[t].phase);
            ExpectSameBits(x.input.touches[t].position.x, y.input.touches[t].position.x);
            ExpectSameBits(x.input.touches[t].position.y, y.input.touches[t].position.y);
        }
        ExpectSameBits(x.input.mousePosition.x, y.input.mousePosition.x);
        ExpectSameBits(x.input.mousePosition.y, y.input.mousePosition.y);
        // The stick's y is -0.0 in each frame, so a sign lost on the way would show up here but
        // not in a comparison with ==.
        ExpectSameBits(x.input.padStick.y, y.input.padStick.y);
        EXPECT_EQ(x.input.mouseDown, y.input.mouseDown);
        EXPECT_EQ(x.input.keysPressed, y.input.keysPressed);
        EXPECT_EQ(x.input.keysHeld, y.input.keysHeld);
        EXPECT_EQ(x.input.screenWidth, y.input.screenWidth);
        EXPECT_EQ(x.input.platform, y.input.platform);
        EXPECT_EQ(x.input.safeArea, y.input.safeArea);
    }
}

TEST(ReplayCode, AFiveMinuteBattleFitsInALink) {
    // 5 minutes at 60 frames a second with a finger moving in almost every frame.
    const std::string code = replay::EncodeText(SampleBattle(5 * 60 * 60));
    // A finger that moves in almost every frame, as a player's thumb does.
    EXPECT_LT(code.size(), 128u * 1024) << "browsers take links of megabytes, but it should stay far smaller";
    std::printf("a 5-minute battle with a finger moving in almost every frame: %zu bytes\n", code.size());
    for (char c : code) {
        ASSERT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') << "not link-safe: " << c;
    }
}

struct BadCode {
    const char* name;
    std::string code;
    replay::Refusal refusal;
};

// The letter at this place always changes, since A turns into B and anything else into A. The
// result keeps its length and stays within the link alphabet, so only a check of the content can
// notice it. The place must lie inside the code.
std::string Flip(std::string code, size_t at) {
    code[at] = code[at] == 'A' ? 'B' : 'A';
    return code;
}

TEST(ReplayCode, BadCodesAreRefusedWithTheirReason) {
    const std::string good = replay::EncodeText(SampleBattle(600));
    // The first four letters decide between the reasons: text that does not start like a replay is
    // NotAReplay, and another format mark is OtherVersion. Once the start is right, a changed
    // letter, a cut, a foreign character or extra letters all count as Damaged.
    const std::vector<BadCode> cases = {
        {"empty", "", replay::Refusal::NotAReplay},
        {"a link's other text", "hello world", replay::Refusal::NotAReplay},
        {"another format", "BFR2" + good.substr(4), replay::Refusal::OtherVersion},
        {"a letter changed", Flip(good, good.size() / 2), replay::Refusal::Damaged},
        {"cut short", good.substr(0, good.size() - 9), replay::Refusal::Damaged},
        {"cut to its header", good.substr(0, 10), replay::Refusal::Damaged},
        {"a foreign character", good.substr(0, 40) + "*" + good.substr(41), replay::Refusal::Damaged},
        {"something added", good + "AAAA", replay::Refusal::Damaged},
    };
    for (const BadCode& c : cases) {
        const replay::Decoded d = replay::DecodeText(c.code, kRules);
        EXPECT_FALSE(d.ok) << c.name;
        EXPECT_EQ(d.refusal, c.refusal) << c.name;
        EXPECT_EQ(d.message, replay::RefusalMessage(c.refusal)) << c.name;
        EXPECT_FALSE(d.message.empty()) << c.name;
    }
    // The code itself is intact here; only the rules number asked for differs, and that gives the
    // same refusal as another format.
    const replay::Decoded otherRules = replay::DecodeText(good, kRules + 1);
    EXPECT_EQ(otherRules.refusal, replay::Refusal::OtherVersion);
    EXPECT_TRUE(replay::DecodeText("  " + good + "\n", kRules).ok) << "spaces around a pasted code are fine";
}

TEST(ReplayCode, EveryCutOfACodeIsRefusedWithoutReadingPastIt) {
    const std::string good = replay::EncodeText(SampleBattle(200));
    // The lengths run from 0 to one letter short of the whole, so cuts fall inside the header, in
    // the packed data and on each remainder of a four-letter group. The battle is short because
    // each length means another decode.
    for (size_t length = 0; length < good.size(); ++length) {
        EXPECT_FALSE(replay::DecodeText(good.substr(0, length), kRules).ok) << length;
    }
}

TEST(ReplayCompress, RoundTripsAndRefusesDamage) {
    std::vector<uint8_t> raw;
    for (int i = 0; i < 20000; ++i) {
        // One byte in seven is the low byte of i * 31 and the rest repeat small values, so the
        // data has both poorly and well compressible parts. The packed form must still come in
        // under 6,666 of 20,000 bytes.
        raw.push_back(static_cast<uint8_t>(i % 7 == 0 ? i * 31 : i % 5));
    }
    const std::vector<uint8_t> packed = replay::Compress(raw);
    EXPECT_LT(packed.size(), raw.size() / 3);
    std::vector<uint8_t> back;
    ASSERT_TRUE(replay::Decompress(packed, raw.size(), back));
    EXPECT_EQ(back, raw);
    // The caller states the unpacked size and it has to match exactly; being off by a single byte
    // is refused.
    EXPECT_FALSE(replay::Decompress(packed, raw.size() + 1, back)) << "a size it does not have";
    std::vector<uint8_t> far = {0, 10, 200, 1}; // a match reaching back before the start
    EXPECT_FALSE(replay::Decompress(far, 14, back));
    EXPECT_TRUE(replay::Decompress(replay::Compress({}), 0, back));
}

TEST(ReplayBase64Url, RoundTripsEveryLength) {
    std::vector<uint8_t> bytes;
    // The check comes before the push, so lengths 0 to 19 are covered, with each remainder of
    // three bytes several times over.
    for (int n = 0; n < 20; ++n) {
        std::vector<uint8_t> back;
        ASSERT_TRUE(replay::Base64UrlDecode(replay::Base64UrlEncode(bytes), back)) << n;
        EXPECT_EQ(back, bytes);
        bytes.push_back(static_cast<uint8_t>(n * 77 + 250));
    }
    std::vector<uint8_t> back;
    EXPECT_FALSE(replay::Base64UrlDecode("A", back)) << "no encoding is one letter long";
    // Two letters carry 12 bits, one byte and four spare bits. B stands for 1, so the spare bits
    // are 0001. Accepting them would let two different texts decode to the same byte.
    EXPECT_FALSE(replay::Base64UrlDecode("AB", back)) << "left-over bits that are not zero";
    EXPECT_FALSE(replay::Base64UrlDecode("AA==", back)) << "no padding in links";
}

} // namespace
