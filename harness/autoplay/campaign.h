// The autoplay campaign: a player that starts from a fresh save and plays the
// levels in order through the screens, as a person would. It taps the menu's
// play button, visits the shop before a level when the coins it has seen
// allow the next fighter (dragging the carousel to it, buying and selecting
// it), fights with a BattlePilot, answers the revival dialog by watching the
// simulated video, and leaves a lost battle by the replay button. Everything
// it does is a script command (touches, frames, ad outcomes), so a recorder
// can write the run as a script that replays to the same trace.
//
// After each battle it prints a report line on its report stream:
//   level N won|lost fighter=F time=S damage=D revivals=R coins=C
// (time: seconds of play; damage: health the fighter lost; coins: the stored
// balance after the bonus). These figures come from the game's state, not
// from what the player sees: they are the harness's, not the player's.
//
//   autoplay::Campaign campaign(options, game.GetWorld(), game.Scripted(), game.Services().Ads(), stdout);
//   while (!campaign.Done()) { campaign.Next(commands); run them }
//
// Lifetime: holds the world, the scripted platform and the ad network by reference; they outlive it.
#pragma once

#include "core/levels.h"
#include "engine/random.h"
#include "harness/autoplay/battle_pilot.h"
#include "harness/autoplay/skill_profile.h"
#include "harness/script.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace engine {
class World;
}
namespace platform {
class ScriptedPlatform;
namespace ads {
class SimulatedAdNetwork;
}
} // namespace platform

namespace autoplay {

struct CampaignOptions {
    int firstLevel = 0;
    int lastLevel = Levels::kLastLevel;
    SkillProfile profile;
    uint64_t seed = 1;
    bool flakyAds = false;     // the ad network fails at random (no fill, failed shows, late loads)
    int attemptsPerLevel = 3;  // losses of one level before the campaign gives up
    int revivalsPerBattle = 5; // videos watched in one battle before the player gives up
    double maxBattleSeconds = 900;
    bool soak = false; // check the run's health between battles (see SoakFailures)
};

struct BattleReport {
    int level = 0;
    bool won = false;
    int fighter = 0;
    double seconds = 0;
    int damage = 0;
    int revivals = 0;
    int coins = 0;
};

class Campaign {
public:
    Campaign(CampaignOptions options, engine::World& world, platform::ScriptedPlatform& platform,
             platform::ads::SimulatedAdNetwork& ads, std::FILE* report);

    // The commands of the next frame: the input to queue, then `frames 1`.
    // The first call also returns the run's set-up (seed, clock, screen, level).
    void Next(std::vector<app::CommandBody>& commands);
    bool Done() const { return done; }
    // True when every level of the range was won.
    bool AllWon() const;
    const std::vector<BattleReport>& Reports() const { return reports; }
    // With `soak`: what went wrong, one text each. Checked at every entry to
    // the level select (the same scene in the same state each time): the
    // live objects are as many as at the first entry, the heap has not grown
    // by more than a bound, no pool handed out an active copy, and the
    // stored coins equal the wallet's balance.
    const std::vector<std::string>& SoakFailures() const { return soakFailures; }

private:
    enum class ShopStep { Enter, Settle, Buy, Select, Leave, Gone };

    void SetUp(std::vector<app::CommandBody>& commands);
    void Menu(const ScreenView& view, std::vector<app::CommandBody>& commands);
    void SelectLevel(const ScreenView& view, std::vector<app::CommandBody>& commands);
    bool ShopDue() const;
    void Drag(const ScreenView& view, std::vector<app::CommandBody>& commands);
    void Shop(const ScreenView& view, std::vector<app::CommandBody>& commands);
    void Battle(const ScreenView& view, std::vector<app::CommandBody>& commands);
    void Advertisement(std::vector<app::CommandBody>& commands);
    void BeginBattle();
    void EndBattle(bool won);
    void Tap(const ScreenView& view, const std::string& widget, std::vector<app::CommandBody>& commands);
    void Touch(engine::TouchPhase phase, engine::Vec2 pixel, std::vector<app::CommandBody>& commands,
               int finger = 0);
    void FlakyAds(std::vector<app::CommandBody>& commands);
    void SoakCheck();
    bool Waited(double seconds) const;

    CampaignOptions options;
    engine::World& world;
    platform::ScriptedPlatform& platform;
    platform::ads::SimulatedAdNetwork& ads;
    std::FILE* report;
    BattlePilot pilot;
    engine::RandomStream random;
    bool setUp = false;
    bool done = false;

    std::string scene;
    double sceneStart = 0;
    double stepStart = 0; // when the current step of a screen began
    double now = 0;

    // What the player remembers between screens.
    int walletSeen = -1;
    int nextFighter = 1;
    std::map<int, int> priceSeen;
    bool shopVisited = false;
    int levelsSinceShop = 0;
    ShopStep shopStep = ShopStep::Enter;
    int drags = 0;

    // The battle under way.
    bool inBattle = false;
    BattleReport battle;
    double battleStart = 0;
    int lastHealth = 0;
    bool fingerDown = false;
    engine::Vec2 fingerAt{};
    bool tapDown = false; // the second thumb is on a skill button
    engine::Vec2 tapAt{};
    bool watching = false; // a revival video was asked for
    bool noticeSeen = false;
    double adSince = -1;
    int videosRefused = 0;
    double dialogSeen = -1;
    std::map<int, int> losses;
    std::map<int, bool> won;
    std::vector<BattleReport> reports;
    std::vector<std::string> soakFailures;
    size_t firstObjects = 0;
    size_t firstHeap = 0;
    int lastWallet = -1;
    int soakChecks = 0;
};

} // namespace autoplay
