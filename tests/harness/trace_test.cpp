// The trace's own pieces: the time stamp rounds as printf's "%.3f" does, and
// lines still buffered when the process crashes or exits reach the file.
#include "harness/trace.h"
#include "tests/app/app_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

using apptest::TempFolder;

// 512 characters hold any double in this format: the largest has 309 digits before the point, plus
// a sign, the point, three decimals and the end mark.
std::string Printf3(double value) {
    char text[512];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

std::string Stamp(double value) {
    std::string out;
    app::AppendSeconds(out, value);
    return out;
}

TEST(TraceStampTest, RoundsAsPrintfDoes) {
    // 0.0625 is exactly halfway between 0.062 and 0.063, and its nextafter neighbours lie just to
    // either side, so ties and near ties are both covered. 9007199254740992 is 2^53, from where
    // doubles hold no fractions; 1.8e19 still fits an unsigned 64-bit integer and 3e20 does not.
    const double values[] = {0,
                             -0.0,
                             0.0005,
                             0.0015,
                             0.0625,
                             0.1875,
                             0.3125,
                             1.0625,
                             2.5,
                             1e-300,
                             4.9e-324,
                             0.9995,
                             0.99949999999999994,
                             1.0 / 60,
                             2.0 / 60,
                             59.9999,
                             1234567.0625,
                             9007199254740991.0,
                             9007199254740992.0,
                             1.8e19,
                             3e20,
                             -1.25,
                             std::nextafter(0.0625, 1.0),
                             std::nextafter(0.0625, 0.0),
                             INFINITY,
                             -INFINITY};
    for (double v : values) {
        EXPECT_EQ(Stamp(v), Printf3(v)) << "for " << v;
    }
    // A run's clock: 1/60 s added frame by frame, and arbitrary steps.
    double clock = 0;
    // Adding 1/60 repeatedly gathers rounding error, so these values differ from frame / 60.
    // ASSERT stops at the first mismatch instead of reporting thousands.
    for (int frame = 0; frame < 100000; ++frame) {
        clock += 1.0 / 60;
        ASSERT_EQ(Stamp(clock), Printf3(clock)) << "at frame " << frame;
    }
    std::mt19937_64 random(3);
    for (int i = 0; i < 100000; ++i) {
        // The upper bound steps through 1, 10 and so on up to 10^11, so every size gets its share
        // of values.
        const double v = std::uniform_real_distribution<double>(0, std::pow(10.0, i % 12))(random);
        ASSERT_EQ(Stamp(v), Printf3(v)) << "for " << v;
    }
}

// A child traces without a frame's end, then ends in the way the case says;
// the file must hold every line.
struct EndCase {
    const char* name;
    // A plain function pointer, so the lambdas given below must not capture anything.
    void (*end)();
    bool signalled;
    int code; // the signal or the exit status
};

class TraceEnd : public testing::TestWithParam<EndCase> {};

TEST_P(TraceEnd, KeepsTheLinesWrittenBefore) {
    const EndCase& c = GetParam();
    TempFolder folder("trace-end");
    const std::string path = (folder.Path() / "trace.txt").string();
    // Runs only inside EXPECT_EXIT, in the child process; the parent then reads the file the child
    // left.
    auto child = [&] {
        std::FILE* file = std::fopen(path.c_str(), "w");
        engine::FrameTime time;
        app::Trace trace(file, time);
        trace.Scene("GamePlay");
        trace.Print("object Boss active=1");
        // None of these endings unwinds the stack, std::exit included, so the trace's destructor
        // never runs and cannot be what saves the lines.
        c.end();
    };
    if (c.signalled) {
        EXPECT_EXIT(child(), testing::KilledBySignal(c.code), "");
    } else {
        EXPECT_EXIT(child(), testing::ExitedWithCode(c.code), "");
    }
    std::FILE* file = std::fopen(path.c_str(), "r");
    ASSERT_NE(file, nullptr);
    // The frame time never advances, hence 0.000; printed lines have no stamp.
    EXPECT_EQ(apptest::ReadBack(file), "0.000 scene GamePlay\nobject Boss active=1\n");
    std::fclose(file);
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Ends, TraceEnd,
                         testing::Values(EndCase{"segfault", [] { std::raise(SIGSEGV); }, true, SIGSEGV},
                                         EndCase{"abort", [] { std::abort(); }, true, SIGABRT},
                                         EndCase{"exit", [] { std::exit(3); }, false, 3}),
                         [](const testing::TestParamInfo<EndCase>& p) { return std::string(p.param.name); });

} // namespace
