// The build's advertising settings, read from data/ads.json: the unit
// identifiers of every kind of ad (test and production, per platform), the
// keyword that every interstitial request carries, and whether the scenes'
// interstitial and app-open controllers load from their test units.
//
//   const AdSettings& settings = AdSettings::Get();   // read once; a fault stops the program
//   network->LoadRewarded(settings.rewarded.androidUnit, {}, ...);
//
// Every unit and the keyword must be non-empty text; the two switches are
// true or false. Tests read other files with LoadAdSettings().
//
// Lifetime: Get() reads the file on first use and keeps it for the run.
#pragma once

#include "engine/data_reader.h"

#include <string>

struct AdSettings {
    struct Interstitial {
        std::string testUnit;
        std::string androidUnit;
        std::string iosUnit;
        std::string keyword;
        bool isTest = false; // the scenes' controller loads from testUnit
    };
    struct Rewarded {
        std::string androidUnit;
        std::string iosUnit;
    };
    struct AppOpen {
        std::string testUnit;
        std::string androidUnit;
        std::string iosUnit;
        bool isTest = false; // the scenes' manager loads from testUnit
    };

    Interstitial interstitial;
    Rewarded rewarded;
    AppOpen appOpen;

    // data/ads.json of the build's data folder, read on first use.
    static const AdSettings& Get();
};

// Reads and checks the settings of one file.
engine::DataResult<AdSettings> LoadAdSettings(engine::DataReader& reader);
