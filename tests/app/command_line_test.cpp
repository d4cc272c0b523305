// The command line: the options a run may give and the mistakes that stop it.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using app::CommandLine;
using app::ParseCommandLine;

// Calls ParseCommandLine directly on lists of arguments, without the program's name and without
// starting the program. A good list returns true and fills the CommandLine; a bad one returns
// false and leaves a message in the error string. The first two tests check the fields after good
// lists, and the last goes through a table of bad lists and looks for a part of each message.
TEST(CommandLine, NoOptionsMeansTheDesktopGameWithDefaults) {
    CommandLine line;
    std::string error;
    ASSERT_TRUE(ParseCommandLine({}, line, error)) << error;
    EXPECT_FALSE(line.headless);
    EXPECT_FALSE(line.help);
    // The value options are optionals, so these lines check that nothing was given, which differs
    // from an empty string; the table of mistakes shows that empty names are refused.
    EXPECT_FALSE(line.script);
    EXPECT_FALSE(line.saveDir);
    EXPECT_FALSE(line.dataDir);
    EXPECT_FALSE(line.seed);
    EXPECT_FALSE(line.step);
}

TEST(CommandLine, ReadsEveryOption) {
    CommandLine line;
    std::string error;
    // --headless comes after other options and before --script to show that the order is free. The
    // seed is 2^64 - 1, the largest unsigned 64-bit value, which a signed or floating-point
    // reading would not keep.
    ASSERT_TRUE(
        ParseCommandLine({"--save-dir", "/tmp/save", "--data-dir", "/tmp/data", "--seed",
                          "18446744073709551615", "--step", "0.02", "--headless", "--script", "demo.script"},
                         line, error))
        << error;
    EXPECT_TRUE(line.headless);
    EXPECT_EQ(line.script, "demo.script");
    EXPECT_EQ(line.saveDir, "/tmp/save");
    EXPECT_EQ(line.dataDir, "/tmp/data");
    EXPECT_EQ(line.seed, 18446744073709551615ull);
    EXPECT_DOUBLE_EQ(line.step.value_or(0), 0.02);

    // As the value of --script a lone dash is accepted, while on its own it is an unexpected
    // argument in the table below.
    ASSERT_TRUE(ParseCommandLine({"--headless", "--script", "-"}, line, error)) << error;
    EXPECT_EQ(line.script, "-");
    ASSERT_TRUE(ParseCommandLine({"--help"}, line, error)) << error;
    EXPECT_TRUE(line.help);
    // --help lifts the rule that --headless needs --script; without it this list would be refused.
    ASSERT_TRUE(ParseCommandLine({"--headless", "--help"}, line, error)) << error;
    ASSERT_TRUE(ParseCommandLine({"--script", "later-on-the-desktop.script"}, line, error)) << error;
    // The same CommandLine has been through headless parses above, so this also shows that a parse
    // does not keep the flag of an earlier one.
    EXPECT_FALSE(line.headless);
    ASSERT_TRUE(ParseCommandLine({"--headless", "--script", "a", "--audio-out", "a.wav"}, line, error))
        << error;
    EXPECT_EQ(line.audioOut, "a.wav");
    // --data-dir is the one option that may stand beside --render-audio; the table below has
    // --seed refused there.
    ASSERT_TRUE(ParseCommandLine({"--render-audio", "clips", "--data-dir", "d"}, line, error)) << error;
    EXPECT_EQ(line.renderAudio, "clips");
}

struct BadCommandLine {
    std::vector<std::string> args;
    const char* message;
};

TEST(CommandLine, RefusesBadOptions) {
    // The step rows sit around the range 0.0001 to 1: 0.00009 is just under it and 1.5 over it.
    // "nan" has its own row because every ordered comparison with it is false, so a test for too
    // small or too large alone would let it pass. The row of 5000 nines expects the message to
    // quote the beginning of the value and then dots, not the whole of it.
    const BadCommandLine cases[] = {
        {{"--headless"}, "--headless needs --script"},
        {{"--headless", "--seed", "3"}, "--headless needs --script"},
        {{"--script"}, "option --script needs a value"},
        {{"--headless", "--script", ""}, "--script needs a file name"},
        {{"--save-dir"}, "option --save-dir needs a value"},
        {{"--save-dir", ""}, "--save-dir needs a folder name"},
        {{"--data-dir"}, "option --data-dir needs a value"},
        {{"--data-dir", ""}, "--data-dir needs a folder name"},
        {{"--seed", "-1"}, "--seed needs a whole number"},
        {{"--seed", "x"}, "--seed needs a whole number"},
        {{"--seed"}, "option --seed needs a value"},
        {{"--step", "0"}, "--step needs a number of seconds from 0.0001 to 1"},
        {{"--step", "-0.5"}, "--step needs a number of seconds from 0.0001 to 1"},
        {{"--step", "inf"}, "--step needs a number of seconds from 0.0001 to 1"},
        {{"--step", "nan"}, "--step needs a number of seconds from 0.0001 to 1"},
        {{"--step", "fast"}, "--step needs a number of seconds from 0.0001 to 1"},
        {{"--step", "0.00009"}, "--step needs a number of seconds from 0.0001 to 1"},
        {{"--step", "1.5"}, "--step needs a number of seconds from 0.0001 to 1"},
        {{"--step", "1e300"}, "--step needs a number of seconds from 0.0001 to 1"},
        {{"--step", std::string(5000, '9')}, "not \"9999999999999999999999999999999999999999...\""},
        {{"--bogus"}, "unknown option --bogus"},
        {{"--headless", "--script", "a", "b"}, "unexpected argument \"b\""},
        {{"-"}, "unexpected argument \"-\""},
        {{"--script", "a", "--audio-out", "a.wav"}, "--audio-out needs --headless --script FILE"},
        {{"--headless", "--script", "a", "--audio-out"}, "option --audio-out needs a value"},
        {{"--headless", "--script", "a", "--audio-out", ""}, "--audio-out needs a file name"},
        {{"--headless", "--script", "a", "--audio-report"}, "--audio-report goes with --audio-out FILE.wav"},
        {{"--render-audio", ""}, "--render-audio needs a folder name"},
        {{"--render-audio", "clips", "--seed", "3"},
         "--render-audio DIR takes no other option than --data-dir"},
    };
    for (const BadCommandLine& c : cases) {
        // A new line and error for each case, so a message left by an earlier case cannot satisfy
        // a later one.
        CommandLine line;
        std::string error;
        EXPECT_FALSE(ParseCommandLine(c.args, line, error)) << c.message;
        // A search for a part, so the parser may put more words around the expected text.
        EXPECT_NE(error.find(c.message), std::string::npos) << "expected " << c.message << ", got " << error;
    }
}

} // namespace
