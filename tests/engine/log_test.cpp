/*
 * Checks where log lines go with a sink set, with none and with the default one; the sink is
 * shared by the whole process, so each case has to mind what another left behind.
 */
#include "engine/log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

namespace {

using engine::Log;
using engine::LogLevel;

TEST(LogTest, SinkGetsLevelAndTextAndEmptySinkDrops) {
    std::vector<std::pair<LogLevel, std::string>> seen;
    Log::SetSink([&](LogLevel level, const std::string& text) { seen.emplace_back(level, text); });
    Log::Info("loaded");
    Log::Error("failed");
    Log::SetSink(nullptr);
    Log::Info("dropped"); // nothing to call, nothing breaks
    // The first sink writes into a local vector, so a sink without captures takes over before
    // later tests log.
    Log::SetSink([](LogLevel, const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); });

    const std::vector<std::pair<LogLevel, std::string>> expected = {{LogLevel::Info, "loaded"},
                                                                    {LogLevel::Error, "failed"}};
    EXPECT_EQ(seen, expected);
}

TEST(LogTest, DefaultSinkWritesEachLineToStderr) {
    // A fresh process, so no earlier test has replaced the sink.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Both anchors matter: the two lines must be all that reaches stderr.
    EXPECT_EXIT(
        {
            Log::Info("first");
            Log::Error("second");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "^first\nsecond\n$");
}

} // namespace
