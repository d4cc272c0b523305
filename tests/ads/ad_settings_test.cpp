// The build's ad settings (data/ads.json): the shipped file is complete, and
// a faulty one is refused with a message naming the file, the entry and the
// field.
#include "ads/ad_settings.h"
#include "core/data_folder.h"
#include "tests/app/app_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(AdLayerSettings, TheShippedFileGivesEveryUnitAndTheKeyword) {
    engine::DataReader reader = DataFolder::Current().Open("ads.json");
    engine::DataResult<AdSettings> result = LoadAdSettings(reader);
    ASSERT_TRUE(result.Ok()) << result.Error();
    const AdSettings& s = result.Get();
    // The list holds pointers, so the strings are checked in place; the rewarded ad has no test
    // unit here.
    for (const std::string* unit : {&s.interstitial.testUnit, &s.interstitial.androidUnit,
                                    &s.interstitial.iosUnit, &s.rewarded.androidUnit, &s.rewarded.iosUnit,
                                    &s.appOpen.testUnit, &s.appOpen.androidUnit, &s.appOpen.iosUnit}) {
        EXPECT_FALSE(unit->empty());
    }
    // Were the two units equal, tests that tell the test switch's choice by the unit could not see
    // a wrong one.
    EXPECT_NE(s.interstitial.testUnit, s.interstitial.androidUnit);
    EXPECT_NE(s.appOpen.testUnit, s.appOpen.androidUnit);
    EXPECT_FALSE(s.interstitial.keyword.empty());
}

// `file` is only the beginning of a JSON text, left open after the interstitial entry; `message`
// is a part of the expected error.
struct FaultCase {
    const char* file;
    const char* message;
};

TEST(AdLayerSettings, AFaultyFileIsRefusedNamingTheField) {
    // The valid rest of the file, shared by the cases, so that the interstitial entry holds the
    // only fault.
    const std::string good = R"("rewarded": {"androidUnit": "r", "iosUnit": "ri"},
        "appOpen": {"testUnit": "t", "androidUnit": "a", "iosUnit": "i", "isTest": true})";
    // In turn: a field left out, an empty string where a unit is needed, and a number in place of
    // a boolean.
    const FaultCase cases[] = {
        {R"({"interstitial": {"testUnit": "t", "androidUnit": "a", "iosUnit": "i", "isTest": true}, )",
         "field \"keyword\": missing"},
        {R"({"interstitial": {"testUnit": "", "androidUnit": "a", "iosUnit": "i", "keyword": "k", "isTest": true}, )",
         "field \"testUnit\""},
        {R"({"interstitial": {"testUnit": "t", "androidUnit": "a", "iosUnit": "i", "keyword": "k", "isTest": 1}, )",
         "field \"isTest\""},
    };
    apptest::TempFolder folder("adsettings");
    for (const FaultCase& c : cases) {
        const auto path = folder.Path() / "ads.json";
        apptest::WriteText(path, std::string(c.file) + good + "}");
        // The second argument is the name used in messages, so the expected text does not depend
        // on the temporary path.
        engine::DataReader reader(path.string(), "data/ads.json");
        engine::DataResult<AdSettings> result = LoadAdSettings(reader);
        ASSERT_FALSE(result.Ok()) << c.file;
        // rfind with position 0 can match only at the start, so this means "begins with".
        EXPECT_EQ(result.Error().rfind("data/ads.json: ", 0), 0u) << result.Error();
        EXPECT_NE(result.Error().find(c.message), std::string::npos) << result.Error();
    }
}

} // namespace
