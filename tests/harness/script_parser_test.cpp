// Script parsing: every command in its good forms, the bad lines that must be
// refused with a useful message, comments, blank lines and line numbers.
#include "harness/event_text.h"
#include "harness/script.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using namespace app;

// A parsed command in a canonical text form, so that one table can check them all.
struct Describe {
    // std::visit needs an overload for each type a command body can hold, so a new command type
    // has to get one here before the tests compile.
    std::string operator()(const SeedCommand& c) const { return "seed " + std::to_string(c.seed); }
    // Writes a blank where the script has a T, and pads each field with zeros, so the expected
    // text comes from the parsed numbers and not from an echo of the line.
    std::string operator()(const ClockCommand& c) const {
        char text[64];
        std::snprintf(text, sizeof text, "clock %04d-%02d-%02d %02d:%02d:%02d", c.time.year, c.time.month,
                      c.time.day, c.time.hour, c.time.minute, c.time.second);
        return text;
    }
    // The type is part of the text, which keeps an int 0 apart from a float 0. The brackets show
    // exactly where a key or string begins and ends, so kept inner blanks and an empty value
    // become visible: "[Fire  Mage]" and "[]".
    std::string operator()(const PrefCommand& c) const {
        if (const auto* i = std::get_if<int32_t>(&c.value)) {
            return "pref int [" + c.key + "] " + std::to_string(*i);
        }
        if (const auto* f = std::get_if<float>(&c.value)) {
            return "pref float [" + c.key + "] " + engine::FormatFloat(*f);
        }
        // Only a string is left once int32_t and float are ruled out; std::get would throw for
        // another type.
        return "pref string [" + c.key + "] [" + std::get<std::string>(c.value) + "]";
    }
    std::string operator()(const LoadCommand& c) const { return "load [" + c.scene + "]"; }
    // std::to_string prints a floating-point value with six decimals, so "wait 1.5" is expected as
    // "wait 1.500000".
    std::string operator()(const WaitCommand& c) const { return "wait " + std::to_string(c.seconds); }
    std::string operator()(const FramesCommand& c) const { return "frames " + std::to_string(c.count); }
    // The argument is printed even when the line gave none, which shows its default of 0.
    std::string operator()(const CallCommand& c) const {
        return "call [" + c.className + "] [" + c.method + "] " + std::to_string(c.argument);
    }
    // The number before the colon is the index of the payload's type in its variant. It tells
    // events with equally many fields apart: OnPlaySound gives "2:" and OnChangeBarManaMC gives
    // "4:", though both carry two integers.
    std::string operator()(const PostCommand& c) const {
        std::string text = "post " + std::string(Observer::EventName(c.event)) + " " +
                           std::to_string(c.payload.index()) + ":";
        AppendPayloadText(text, c.payload);
        return text;
    }
    std::string operator()(const TouchCommand& c) const {
        // Indexed by the numeric value of the phase, so the names have to stay in the order of
        // engine::TouchPhase.
        static const char* kPhases[] = {"began", "moved", "stationary", "ended", "cancelled"};
        char text[64];
        // %g drops trailing zeros, so 10 prints as "10" and 20.5 as "20.5". The finger is printed
        // even when the line leaves it out, which shows the default of 0.
        std::snprintf(text, sizeof text, "touch %s %g %g finger %d", kPhases[static_cast<int>(c.phase)],
                      static_cast<double>(c.pixel.x), static_cast<double>(c.pixel.y), c.finger);
        return text;
    }
    std::string operator()(const KeyCommand& c) const {
        // Uses "down" and "up" where the script says "pressed" and "released", so a swapped flag
        // shows up in the expected text.
        return std::string(c.pressed ? "key down " : "key up ") + engine::KeyName(c.key);
    }
    // Prints the insets in the order left, top, right, bottom. The row "88 0 88.5 21" has four
    // different values, so two mixed-up sides would show.
    std::string operator()(const SafeAreaCommand& c) const {
        char text[96];
        std::snprintf(text, sizeof text, "safearea %g %g %g %g", static_cast<double>(c.insets.left),
                      static_cast<double>(c.insets.top), static_cast<double>(c.insets.right),
                      static_cast<double>(c.insets.bottom));
        return text;
    }
    std::string operator()(const PrintWidgetCommand& c) const { return "print widget [" + c.name + "]"; }
    std::string operator()(const PrintWidgetsCommand&) const { return "print widgets"; }
    std::string operator()(const PlatformCommand& c) const {
        return c.platform == engine::PlatformKind::Android ? "platform android" : "platform desktop";
    }
    std::string operator()(const ScreenCommand& c) const {
        return "screen " + std::to_string(c.width) + "x" + std::to_string(c.height);
    }
    std::string operator()(const PrintPrefsCommand&) const { return "print prefs"; }
    std::string operator()(const PrintObjectCommand& c) const { return "print object [" + c.name + "]"; }
    std::string operator()(const QuitCommand&) const { return "quit"; }
    std::string operator()(const AdCommand& c) const {
        // Indexed by the numeric value of the fill, so the order has to match that enum.
        static const char* kFills[] = {"fill", "nofill", "failshow"};
        // The command has fields for three actions, and only those that belong to its action are
        // read.
        switch (c.action) {
        case AdCommand::Action::Fill:
            return std::string("ad ") + engine::ads::AdKindName(c.kind) + " " +
                   kFills[static_cast<int>(c.fill)];
        case AdCommand::Action::Latency:
            return "ad latency " + std::to_string(c.seconds);
        case AdCommand::Action::Finish:
            return c.ending == platform::ads::AdEnding::Reward ? "ad finish reward" : "ad finish close";
        }
        // Reached only if the action matches none of the cases. The text equals no expected row,
        // so such a command would fail its comparison.
        return "ad ?";
    }
};

struct GoodLine {
    // The text as it stands in a script, and below it what Describe must print for the parsed
    // command.
    const char* line;
    const char* parsed;
};

TEST(ScriptParser, ReadsEveryCommand) {
    // Besides one plain form per command, the rows fix the edges of the syntax. Tabs and leading
    // blanks separate words, and a final carriage return is dropped. A # opens a comment only
    // after a blank and outside quotes, so "a#b" and "Fire Mage #2" stay whole. Numbers go to the
    // ends of their types: 18446744073709551615 for the seed and -2147483648 for an int. A pref
    // string may be left empty, while a pref int without a value is refused.
    const GoodLine cases[] = {
        {"seed 42", "seed 42"},
        {"  seed 18446744073709551615   # the largest", "seed 18446744073709551615"},
        {"seed\t0", "seed 0"},
        {"clock 2024-02-29T23:59:59", "clock 2024-02-29 23:59:59"},
        {"clock 2000-01-01T00:00:00", "clock 2000-01-01 00:00:00"},
        {"pref int SelectManageridLevel 4", "pref int [SelectManageridLevel] 4"},
        {"pref int K -2147483648", "pref int [K] -2147483648"},
        {"pref float SoundManagernumberMusic 0.1", "pref float [SoundManagernumberMusic] 0.1"},
        {"pref float K 0", "pref float [K] 0"},
        {"pref string timestart 7:9:5:30", "pref string [timestart] [7:9:5:30]"},
        {"pref string name   Fire  Mage   # who", "pref string [name] [Fire  Mage]"},
        {"pref string name a#b", "pref string [name] [a#b]"},
        {"pref string timestart", "pref string [timestart] []"},
        {"pref string q \"as is\"", "pref string [q] [\"as is\"]"},
        {"load GamePlay", "load [GamePlay]"},
        {"wait 0", "wait 0.000000"},
        {"wait 1.5", "wait 1.500000"},
        {"frames 0", "frames 0"},
        {"frames 120", "frames 120"},
        {"call MainCharacterManager.BtnSkill 4", "call [MainCharacterManager] [BtnSkill] 4"},
        {"call PopupPause.ClickBtnPause", "call [PopupPause] [ClickBtnPause] 0"},
        {"call A.B -3", "call [A] [B] -3"},
        {"post OnSkillMainCharacter 500", "post OnSkillMainCharacter 1: 500"},
        {"post OnPlaySound 1 1", "post OnPlaySound 2: 1 1"},
        {"post OnChangeBarHpMC 50 100", "post OnChangeBarHpMC 3: 50 100"},
        {"post OnChangeBarManaMC 5 10", "post OnChangeBarManaMC 4: 5 10"},
        {"post OnChangeBarHPBoss 7 9", "post OnChangeBarHPBoss 5: 7 9"},
        {"post OnDieBoss", "post OnDieBoss 0:"},
        {"post OnDieMainCharacter  # no payload", "post OnDieMainCharacter 0:"},
        {"post OnDragCardCharacter \"Fire Mage #2\" 100 1 2 3 4",
         "post OnDragCardCharacter 6: \"Fire Mage #2\" 100 1 2 3 4"},
        {"post OnDragCardCharacter \"say \\\"hi\\\"\" 0 0 0 0 0",
         "post OnDragCardCharacter 6: \"say \\\"hi\\\"\" 0 0 0 0 0"},
        {"post OnDragCardCharacter Knight 0 0 0 0 0", "post OnDragCardCharacter 6: \"Knight\" 0 0 0 0 0"},
        {"touch began 10 20.5", "touch began 10 20.5 finger 0"},
        {"touch moved 0 0", "touch moved 0 0 finger 0"},
        {"touch stationary 1 2", "touch stationary 1 2 finger 0"},
        {"touch ended 1919 1079", "touch ended 1919 1079 finger 0"},
        {"touch began 10 20 1", "touch began 10 20 finger 1"},
        {"touch ended 10 20 9  # the last finger", "touch ended 10 20 finger 9"},
        {"key released Escape", "key up Escape"},
        {"key released Home", "key up Home"},
        {"key pressed Escape", "key down Escape"},
        {"key pressed Left", "key down Left"},
        {"key released W", "key up W"},
        {"key pressed 5", "key down 5"},
        {"key pressed P", "key down P"},
        {"safearea 0 0 0 0", "safearea 0 0 0 0"},
        {"safearea 88 0 88.5 21", "safearea 88 0 88.5 21"},
        {"print widget btnPause", "print widget [btnPause]"},
        {"print widget Shadow Popup", "print widget [Shadow Popup]"},
        {"print widgets", "print widgets"},
        {"platform android", "platform android"},
        {"platform desktop", "platform desktop"},
        {"screen 1280 720", "screen 1280x720"},
        {"print prefs", "print prefs"},
        {"print object Singleton - EventDispatcher", "print object [Singleton - EventDispatcher]"},
        {"print object Boss  # the first boss", "print object [Boss]"},
        {"quit", "quit"},
        {"quit\r", "quit"},
        {"ad rewarded nofill", "ad rewarded nofill"},
        {"ad interstitial failshow", "ad interstitial failshow"},
        {"ad appopen fill  # again", "ad appopen fill"},
        {"ad latency 2.9", "ad latency 2.900000"},
        {"ad latency 0", "ad latency 0.000000"},
        {"ad finish reward", "ad finish reward"},
        {"ad finish close", "ad finish close"},
    };
    for (const GoodLine& c : cases) {
        Command command;
        std::string error;
        // An ASSERT, because a refused line leaves no command worth describing; it ends the table
        // at that row. The comparison after it is an EXPECT, so a wrong description still lets the
        // later rows run.
        ASSERT_EQ(ParseLine(c.line, command, error), LineKind::Command) << c.line << ": " << error;
        EXPECT_EQ(std::visit(Describe{}, command.body), c.parsed) << c.line;
    }
}

struct BadLine {
    const char* line;
    const char* message; // a part of the error
};

TEST(ScriptParser, RefusesBadLinesWithAMessage) {
    // Many rows sit just past a limit that a good line reaches: seed 18446744073709551616, int
    // 2147483648, 5184001 frames, finger 10. Dates are checked against the calendar, so 29
    // February is refused in 2023 but read in 2024. Words are case-sensitive, as "Seed" and the
    // key "w" show. "nan" needs its own care in the parser, since it compares false with both ends
    // of a range.
    const BadLine cases[] = {
        {"jump 3", "unknown command \"jump\""},
        {"Seed 3", "unknown command \"Seed\""},
        {"seed", "usage: seed N"},
        {"seed 1 2", "usage: seed N"},
        {"seed -1", "not a whole number"},
        {"seed 1.5", "not a whole number"},
        {"seed 18446744073709551616", "not a whole number"},
        {"clock 2024-02-30T00:00:00", "not a UTC date and time"},
        {"clock 2023-02-29T12:00:00", "not a UTC date and time"},
        {"clock 2024-03-07T24:00:00", "not a UTC date and time"},
        {"clock 2024-3-7T09:05:30", "not a UTC date and time"},
        {"clock 2024-03-07T09:05:30Z", "not a UTC date and time"},
        {"clock 2024-03-07 09:05:30", "usage: clock"},
        {"clock", "usage: clock"},
        {"pref", "usage: pref"},
        {"pref int", "usage: pref"},
        {"pref int K", "usage: pref"},
        {"pref bool K 1", "unknown value type: \"bool\""},
        {"pref int K 2147483648", "not a 32-bit integer: \"2147483648\""},
        {"pref int K 1.5", "not a 32-bit integer"},
        {"pref int K 1 2", "usage: pref"},
        {"pref float K abc", "not a 32-bit float"},
        {"pref float K 1e50", "not a 32-bit float"},
        {"load", "usage: load SCENE"},
        {"load Menu Shop", "usage: load SCENE"},
        {"wait", "usage: wait SECONDS"},
        {"wait -1", "not a number of seconds"},
        {"wait soon", "not a number of seconds"},
        {"wait inf", "not a number of seconds"},
        {"wait nan", "not a number of seconds"},
        {"frames -1", "not a number of frames"},
        {"frames 1.5", "not a number of frames"},
        {"wait 86400.5", "not a number of seconds (0 to 86400)"},
        {"wait 1e300", "not a number of seconds (0 to 86400)"},
        {"frames 5184001", "not a number of frames (0 to 5184000)"},
        {"frames 9223372036854775807", "not a number of frames (0 to 5184000)"},
        {"call", "usage: call Class.Method [INT]"},
        {"call PopupPause", "not Class.Method"},
        {"call .ClickBtnPause", "not Class.Method"},
        {"call PopupPause.", "not Class.Method"},
        {"call A.B.C", "not Class.Method"},
        {"call A.B four", "not a 32-bit integer"},
        {"call A.B 1 2", "usage: call"},
        {"post", "usage: post"},
        {"post OnNothing", "unknown event: \"OnNothing\""},
        {"post OnPlaySound 1", "OnPlaySound takes 2 fields (idSpeaker idSound), got 1"},
        {"post OnPlaySound 1 1 1", "takes 2 fields"},
        {"post OnDieBoss 1", "OnDieBoss takes 0 fields, got 1"},
        {"post OnChangeCoin", "OnChangeCoin takes 1 field (value), got 0"},
        {"post OnChangeCoin lots", "field value is not a 32-bit integer: \"lots\""},
        {"post OnDragCardCharacter \"Knight 0 0 0 0 0", "missing closing quote"},
        {"post OnDragCardCharacter \"Kn\"ight 0 0 0 0 0", "must end at its closing quote"},
        {"post OnDragCardCharacter Knight 0 0 zero 0 0", "field valueDefence is not a 32-bit integer"},
        {"touch pressed 1 2", "unknown touch phase"},
        {"touch cancelled 1 2", "unknown touch phase"},
        {"touch began 1", "usage: touch"},
        {"touch began x 2", "not a pixel coordinate"},
        {"touch began 1 inf", "not a pixel coordinate"},
        {"touch began 1 2 10", "not a finger from 0 to 9"},
        {"touch began 1 2 -1", "not a finger from 0 to 9"},
        {"touch began 1 2 one", "not a finger from 0 to 9"},
        {"touch began 1 2 0 0", "usage: touch"},
        {"key held Escape", "usage: key pressed|released"},
        {"key released", "usage: key pressed|released"},
        {"key released Space", "unknown key: \"Space\""},
        {"key pressed w", "unknown key: \"w\""},
        {"key pressed 6", "unknown key: \"6\""},
        {"safearea 1 2 3", "usage: safearea"},
        {"safearea 1 2 3 -4", "not an inset in pixels"},
        {"safearea 1 2 nan 4", "not an inset in pixels"},
        {"print widget", "usage: print"},
        {"print widgets all", "usage: print"},
        {"platform web", "unknown platform: \"web\""},
        {"platform", "usage: platform"},
        {"screen 0 600", "not a size in pixels"},
        {"screen 800", "usage: screen W H"},
        {"screen 800 wide", "not a size in pixels"},
        {"print", "usage: print"},
        {"print stuff", "unknown thing to print"},
        {"print prefs now", "usage: print"},
        {"print object", "usage: print"},
        {"print object   # nothing", "usage: print"},
        {"quit now", "usage: quit"},
        {"ad", "usage: ad"},
        {"ad rewarded", "usage: ad"},
        {"ad banner fill", "unknown kind of ad: \"banner\""},
        {"ad rewarded full", "unknown fill: \"full\""},
        {"ad latency -1", "not a number of seconds"},
        {"ad latency soon", "not a number of seconds"},
        {"ad finish skip", "unknown ending: \"skip\""},
        {"ad finish reward now", "usage: ad"},
    };
    for (const BadLine& c : cases) {
        Command command;
        std::string error;
        ASSERT_EQ(ParseLine(c.line, command, error), LineKind::Error) << c.line;
        // Looks for a part of the message only, so the wording around it may change without
        // touching the table.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.line << " gave: " << error;
    }
}

TEST(ScriptParser, SkipsBlankAndCommentLines) {
    // The lone "\r" is what a blank line leaves in a file with Windows line breaks once it is
    // split at "\n".
    for (const char* line : {"", "   ", "\t", "# a comment", "   # indented comment", "#", "\r"}) {
        Command command;
        std::string error;
        // Empty is a result of its own, neither a command nor an error, so the error text must
        // stay untouched.
        EXPECT_EQ(ParseLine(line, command, error), LineKind::Empty) << "[" << line << "]";
        EXPECT_TRUE(error.empty());
    }
}

TEST(ScriptParser, KeepsTheLineNumberOfEveryCommand) {
    const std::string text = "# set-up\n"
                             "\n"
                             "seed 1\r\n"
                             "   # waiting\n"
                             "wait 2\n"
                             "print prefs"; // no line break at the end
    Script script;
    ScriptError error;
    ASSERT_TRUE(ParseScript(text, script, error)) << error.message;
    // Has to be an ASSERT, since the lines below index the commands.
    ASSERT_EQ(script.commands.size(), 3u);
    EXPECT_EQ(script.commands[0].line, 3);
    EXPECT_EQ(script.commands[1].line, 5);
    EXPECT_EQ(script.commands[2].line, 6);
    EXPECT_TRUE(std::holds_alternative<PrintPrefsCommand>(script.commands[2].body));
}

TEST(ScriptParser, NamesTheFirstBadLine) {
    const std::string text = "# comment\n"
                             "\n"
                             "frames 1\n"
                             "\n"
                             "frames one\n"
                             "jump\n";
    Script script;
    ScriptError error;
    ASSERT_FALSE(ParseScript(text, script, error));
    EXPECT_EQ(error.line, 5);
    // Fixes the whole format: place, command, reason with its range, the offending word in quotes,
    // then the usage.
    EXPECT_EQ(FormatScriptError(error), "script:5: frames: not a number of frames (0 to 5184000): \"one\" "
                                        "(usage: frames N)");
}

// Together with the refused 86400.5 seconds and 5184001 frames, this shows that both limits are
// themselves allowed.
TEST(ScriptParser, TheLargestWaitsAndFramesStillRead) {
    Script script;
    ScriptError error;
    EXPECT_TRUE(ParseScript("wait 86400\nframes 5184000\n", script, error)) << error.message;
}

TEST(ScriptParser, HugeScriptsLinesAndWordsAreRefusedWithAShortExcerpt) {
    Script script;
    ScriptError error;
    // The prefix "pref string K " adds 14 bytes to a value that already fills the limit, so the
    // line is 14 bytes too long. A pref string takes free text, so nothing but its length is wrong
    // with it.
    const std::string longLine = "pref string K " + std::string(kMaxLineBytes, 'x') + "\n";
    ASSERT_FALSE(ParseScript("frames 1\n" + longLine, script, error));
    EXPECT_EQ(error.line, 2);
    EXPECT_NE(error.message.find("line longer than 16384 bytes"), std::string::npos);
    // The line has over 16000 bytes, so a bound of 200 shows that the message does not quote it in
    // full.
    EXPECT_LT(FormatScriptError(error).size(), 200u);

    std::string huge;
    // Each round adds 9 bytes, so the loop stops 1 to 9 bytes above the limit. The lines are all
    // valid, which leaves the size as the only reason to refuse the script.
    while (huge.size() <= kMaxScriptBytes) {
        huge += "frames 1\n";
    }
    ASSERT_FALSE(ParseScript(huge, script, error));
    EXPECT_EQ(FormatScriptError(error), "script: the script is larger than 4 MB");

    // 5000 bytes stay below the line limit of 16384, so this line and the two after it get past
    // the length check and fail on the word itself. They take three different ways to an error: an
    // unknown command, a bad number and a bad payload field.
    ASSERT_FALSE(ParseScript(std::string(5000, 'j') + "\n", script, error));
    EXPECT_LT(FormatScriptError(error).size(), 200u) << "an unknown command is quoted short";
    ASSERT_FALSE(ParseScript("frames " + std::string(5000, '9') + "\n", script, error));
    EXPECT_LT(FormatScriptError(error).size(), 200u) << "a bad word is quoted short";
    ASSERT_FALSE(ParseScript("post OnChangeCoin " + std::string(5000, '7') + "\n", script, error));
    EXPECT_LT(FormatScriptError(error).size(), 200u) << "a bad payload field is quoted short";
}

TEST(ScriptParser, AnEmptyScriptHasNoCommands) {
    Script script;
    ScriptError error;
    EXPECT_TRUE(ParseScript("", script, error));
    // The same script object is used for both calls and must be empty after the second one, where
    // comments and line breaks were read but gave no command.
    EXPECT_TRUE(ParseScript("\n\n# only comments\n", script, error));
    EXPECT_TRUE(script.commands.empty());
}

} // namespace
