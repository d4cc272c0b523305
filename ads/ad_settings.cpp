/*
 * Turns the ad settings JSON into one AdSettings value that the ad controllers share.
 * LoadAdSettings copies three sections field by field and leaves the outcome to the reader's
 * Finish; AdSettings::Get runs it on ads.json.
 */
#include "ads/ad_settings.h"

#include "core/data_folder.h"
#include "core/data_table.h"

#include <utility>

engine::DataResult<AdSettings> LoadAdSettings(engine::DataReader& reader) {
    engine::DataObject root = reader.Root();
    AdSettings settings;

    engine::DataObject interstitial = root.Object("interstitial");
    settings.interstitial.testUnit = interstitial.NonEmptyString("testUnit");
    settings.interstitial.androidUnit = interstitial.NonEmptyString("androidUnit");
    settings.interstitial.iosUnit = interstitial.NonEmptyString("iosUnit");
    settings.interstitial.keyword = interstitial.NonEmptyString("keyword");
    settings.interstitial.isTest = interstitial.Bool("isTest");

    // This section has neither a test unit nor a switch, so a rewarded ad has one unit per
    // platform.
    engine::DataObject rewarded = root.Object("rewarded");
    settings.rewarded.androidUnit = rewarded.NonEmptyString("androidUnit");
    settings.rewarded.iosUnit = rewarded.NonEmptyString("iosUnit");

    engine::DataObject appOpen = root.Object("appOpen");
    settings.appOpen.testUnit = appOpen.NonEmptyString("testUnit");
    settings.appOpen.androidUnit = appOpen.NonEmptyString("androidUnit");
    settings.appOpen.iosUnit = appOpen.NonEmptyString("iosUnit");
    settings.appOpen.isTest = appOpen.Bool("isTest");

    return reader.Finish(std::move(settings));
}

const AdSettings& AdSettings::Get() {
    // The first call initialises this static, even if several threads arrive together; later calls
    // return the same object.
    static const AdSettings settings = ReadShippedFile("ads.json", LoadAdSettings);
    return settings;
}
