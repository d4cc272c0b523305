/*
 * Plays the game one frame at a time by turning what is on the screen into script commands. Next
 * is the entry: it reads the screen, notes a change of scene, hands the view to the handler for
 * that scene or for a showing ad, and ends its list with one frame to run. The handlers never
 * block; they return early and are called again, so their progress lives in members such as
 * stepStart, shopStep and the finger flags. BeginBattle and EndBattle bracket a battle, and the
 * tallies kept there feed the shop decisions and the end of the run.
 */
#include "harness/autoplay/campaign.h"

#include "battle/main_character_controller.h"
#include "core/levels.h"
#include "core/prefs_keys.h"
#include "core/scene_names.h"
#include "engine/world.h"
#include "harness/autoplay/screen_reader.h"
#include "platform/host/scripted_platform.h"

#include "core/smart_pool.h"
#include "screens/coin_manager.h"

#include <malloc.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#if defined(__SANITIZE_ADDRESS__)
// From the AddressSanitizer runtime (its own heap; mallinfo does not see it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace autoplay {

namespace {

constexpr int kLastFighter = 5; // the shop's six cards: fighter 0 is owned from the start
// Bounds the dragging in one shop visit; without it a carousel with no card left to buy would be
// dragged without end.
constexpr int kMaxDrags = 6;
constexpr double kAdWatchSeconds = 1.0; // how long the player looks at an ad before it ends

// The digits of a label ("970000$", "30000 $"), or -1 without any.
int DigitsOf(const SeenWidget* widget) {
    // Other characters are skipped, separators included, so "1,250 $" gives 1250. A widget that is
    // not on the screen reads as -1 too.
    if (widget == nullptr) {
        return -1;
    }
    long long value = -1;
    for (char c : widget->text) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            value = (value < 0 ? 0 : value) * 10 + (c - '0');
            // Checked after each digit, so the long long cannot overflow however long the label
            // is.
            if (value > 2147483647) {
                return 2147483647;
            }
        }
    }
    return static_cast<int>(value);
}

// Bytes the program holds on the heap now.
size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#elif defined(__EMSCRIPTEN__)
    return static_cast<size_t>(mallinfo().uordblks); // the web build's allocator has no mallinfo2
#else
    return mallinfo2().uordblks;
#endif
}

// Growth of the heap between two visits of the same scene that a soak accepts:
// the trace's and the recorder's buffers and the allocator's own slack.
constexpr size_t kHeapSlack = 2 * 1024 * 1024;

} // namespace

// The pilot and the random stream read the options member, not the moved-from parameter; this
// works because options is declared before them in the class. The pilot gets its own seed (1 gives
// 7936), so ad outcomes and steering draw from separate streams.
Campaign::Campaign(CampaignOptions campaignOptions, engine::World& gameWorld,
                   platform::ScriptedPlatform& scripted, platform::ads::SimulatedAdNetwork& adNetwork,
                   std::FILE* reportStream)
    : options(std::move(campaignOptions)), world(gameWorld), platform(scripted), ads(adNetwork),
      report(reportStream), pilot(options.profile, options.seed * 7919 + 17), random(options.seed) {}

// A level never fought has no entry and counts as not won; an empty range gives true.
bool Campaign::AllWon() const {
    for (int level = options.firstLevel; level <= options.lastLevel; ++level) {
        const auto found = won.find(level);
        if (found == won.end() || !found->second) {
            return false;
        }
    }
    return true;
}

// stepStart may lie in the future: after stepStart = now + 3, Waited(0.8) turns true 3.8 seconds
// later.
bool Campaign::Waited(double seconds) const {
    return now - stepStart >= seconds;
}

void Campaign::SetUp(std::vector<app::CommandBody>& commands) {
    commands.push_back(app::SeedCommand{options.seed});
    commands.push_back(app::ClockCommand{{2027, 1, 4, 9, 0, 0}});
    commands.push_back(app::ScreenCommand{platform.ScreenWidth(), platform.ScreenHeight()});
    // The player holds a phone: touches, not a mouse, drive the shop's carousel.
    commands.push_back(app::PlatformCommand{engine::PlatformKind::Android});
    if (options.firstLevel > 0) {
        commands.push_back(app::PrefCommand{PrefsKeys::kIdLevel, options.firstLevel});
    }
}

// Only queues the event; the callers keep fingerDown and tapDown in step with what they send.
void Campaign::Touch(engine::TouchPhase phase, engine::Vec2 pixel, std::vector<app::CommandBody>& commands,
                     int finger) {
    commands.push_back(app::TouchCommand{phase, pixel, finger});
}

// Lifts the fingers still down, then presses and releases at the widget's centre. The lift comes
// first because the press uses finger 0, the steering finger, which must end one touch before it
// begins another. A name not on the screen does nothing and leaves stepStart alone.
void Campaign::Tap(const ScreenView& view, const std::string& name, std::vector<app::CommandBody>& commands) {
    const SeenWidget* widget = view.Widget(name);
    if (widget == nullptr) {
        return;
    }
    if (fingerDown) {
        Touch(engine::TouchPhase::Ended, fingerAt, commands);
        fingerDown = false;
    }
    if (tapDown) {
        Touch(engine::TouchPhase::Ended, tapAt, commands, 1);
        tapDown = false;
    }
    const engine::Vec2 centre = widget->rect.Center();
    Touch(engine::TouchPhase::Began, centre, commands);
    Touch(engine::TouchPhase::Ended, centre, commands);
    stepStart = now;
}

// Draws an outcome for each kind of ad: 60% fill, 20% have no fill and 20% fail when shown, so a
// draw of 0.7 gives NoFill. The latency is zero half of the time and otherwise below 4 seconds.
void Campaign::FlakyAds(std::vector<app::CommandBody>& commands) {
    if (!options.flakyAds) {
        return;
    }
    for (engine::ads::AdKind kind :
         {engine::ads::AdKind::Rewarded, engine::ads::AdKind::Interstitial, engine::ads::AdKind::AppOpen}) {
        const double r = random.Uniform();
        app::AdCommand fill;
        fill.action = app::AdCommand::Action::Fill;
        fill.kind = kind;
        fill.fill = r < 0.6 ? platform::ads::AdFill::Fill
                            : (r < 0.8 ? platform::ads::AdFill::NoFill : platform::ads::AdFill::FailShow);
        commands.push_back(fill);
    }
    app::AdCommand latency;
    latency.action = app::AdCommand::Action::Latency;
    latency.seconds = random.Uniform() < 0.5 ? 0.0 : random.Uniform() * 4;
    commands.push_back(latency);
}

void Campaign::Next(std::vector<app::CommandBody>& commands) {
    commands.clear();
    if (!setUp) {
        SetUp(commands);
        setUp = true;
        commands.push_back(app::FramesCommand{1});
        return;
    }
    const ScreenView view = ReadScreen(world, ads.IsShowing());
    now = view.realTime;
    // Entering a scene resets the timers before a handler runs. Clearing the finger flags makes
    // the first steering touch of a new battle a Began and not a Moved.
    if (view.scene != scene) {
        scene = view.scene;
        sceneStart = stepStart = now;
        fingerDown = false;
        tapDown = false;
        if (scene == SceneNames::kShop) {
            shopStep = ShopStep::Enter;
            drags = 0;
        } else if (scene == SceneNames::kGamePlay) {
            BeginBattle();
            FlakyAds(commands);
        } else if (scene == SceneNames::kMenu) {
            FlakyAds(commands);
        } else if (scene == SceneNames::kSelectLevel && options.soak) {
            // Runs before lastWallet is refreshed below, so the stored coins are compared with the
            // last balance seen before this scene.
            SoakCheck();
        }
    }
    // The soak's coin check reads the wallet; a plain run has no use for it.
    if (options.soak) {
        if (const auto* wallet = world.FindComponent<CoinManager>()) {
            lastWallet = wallet->numberCoin;
        }
    }
    if (const int coins = DigitsOf(view.Widget("txtCoin")); coins >= 0 && scene != SceneNames::kGamePlay) {
        walletSeen = coins;
    }
    // While touches wait in the queue no handler runs, so a new decision is not stacked on input
    // still to be delivered.
    if (platform.QueuedTouchCount() == 0) {
        if (view.adShowing) {
            Advertisement(commands);
        } else {
            adSince = -1;
            if (scene == SceneNames::kMenu) {
                Menu(view, commands);
            } else if (scene == SceneNames::kSelectLevel) {
                SelectLevel(view, commands);
            } else if (scene == SceneNames::kShop) {
                Shop(view, commands);
            } else if (scene == SceneNames::kGamePlay) {
                Battle(view, commands);
            }
        }
    }
    commands.push_back(app::FramesCommand{1});
}

// The first frame of an ad only starts its clock; after kAdWatchSeconds the ad is told how to end.
// The reward goes only to a rewarded ad that Battle asked for by setting watching. adSince returns
// to -1 so that the next ad is timed from its own start.
void Campaign::Advertisement(std::vector<app::CommandBody>& commands) {
    if (adSince < 0) {
        adSince = now;
        fingerDown = false; // the ad takes the screen; the fingers are lifted
        tapDown = false;
        return;
    }
    if (now - adSince < kAdWatchSeconds) {
        return;
    }
    const auto kind = ads.ShowingKind();
    app::AdCommand finish;
    finish.action = app::AdCommand::Action::Finish;
    finish.ending = kind == engine::ads::AdKind::Rewarded && watching ? platform::ads::AdEnding::Reward
                                                                      : platform::ads::AdEnding::Close;
    commands.push_back(finish);
    adSince = -1;
}

// The first call stores the baseline and later calls compare with it, not with the visit before,
// so a small leak on each visit adds up until it passes the slack. A lastWallet of -1 means no
// wallet has been seen, and the coin comparison is skipped.
void Campaign::SoakCheck() {
    const size_t objects = world.ObjectCount();
    const size_t heap = HeapInUse();
    const int stored = world.Prefs().GetInt(PrefsKeys::kNumberCoin, 1000000);
    std::fprintf(report, "soak objects=%zu heap=%zu reusedWhileActive=%llu coins=%d wallet=%d\n", objects,
                 heap, static_cast<unsigned long long>(Pool::ReusedWhileActive()), stored, lastWallet);
    if (soakChecks++ == 0) {
        firstObjects = objects;
        firstHeap = heap;
    } else {
        if (objects != firstObjects) {
            soakFailures.push_back("live objects at the level select: " + std::to_string(objects) +
                                   ", first " + std::to_string(firstObjects));
        }
        if (heap > firstHeap + kHeapSlack) {
            soakFailures.push_back("heap at the level select: " + std::to_string(heap) + " bytes, first " +
                                   std::to_string(firstHeap));
        }
    }
    if (Pool::ReusedWhileActive() != 0) {
        soakFailures.push_back("a pool handed out an active copy");
    }
    if (lastWallet >= 0 && stored != lastWallet) {
        soakFailures.push_back("stored coins " + std::to_string(stored) + " differ from the wallet's " +
                               std::to_string(lastWallet));
    }
}

// EndBattle clears shopVisited, so a finished visit is not repeated before the next battle ends.
// An unknown price is worth a look at once; with a price of 30000 and 20000 coins seen, the player
// waits for more coins or for three wins.
bool Campaign::ShopDue() const {
    if (shopVisited || nextFighter > kLastFighter) {
        return false;
    }
    // The player looks in again when the coins seen allow the price seen, and
    // every few levels anyway, since wins pay coins that the menus do not show.
    const auto price = priceSeen.find(nextFighter);
    return price == priceSeen.end() || walletSeen >= price->second || levelsSinceShop >= 3;
}

// The shop is tried before play. The pause is renewed even when neither button could be tapped, so
// the next try comes 3.8 seconds later.
void Campaign::Menu(const ScreenView& view, std::vector<app::CommandBody>& commands) {
    if (!Waited(0.8)) {
        return;
    }
    if (ShopDue() && view.Tappable("btnShop")) {
        Tap(view, "btnShop", commands);
    } else if (view.Tappable("btnPlay")) {
        Tap(view, "btnPlay", commands);
    }
    stepStart = now + 3; // the scene changes after the fade; no second tap meanwhile
}

// Tap sets stepStart to now, so the longer pause has to be set after it. With no visit due,
// nothing is queued here.
void Campaign::SelectLevel(const ScreenView& view, std::vector<app::CommandBody>& commands) {
    if (Waited(0.6) && ShopDue() && view.Tappable("btnShop")) {
        Tap(view, "btnShop", commands);
        stepStart = now + 3;
    }
}

void Campaign::Drag(const ScreenView& view, std::vector<app::CommandBody>& commands) {
    // One box up along the vertical carousel, at the cards' column.
    float x = 0.8f * static_cast<float>(view.screenWidth);
    if (!view.cards.empty()) {
        x = 0;
        for (engine::Vec2 card : view.cards) {
            x += card.x;
        }
        x /= static_cast<float>(view.cards.size());
    }
    // At a height of 1080 the finger goes from y 702 through 567 to 432, one box of 270; other
    // heights scale in proportion.
    const float box = 270.0f * static_cast<float>(view.screenHeight) / 1080.0f;
    const float from = 0.65f * static_cast<float>(view.screenHeight);
    Touch(engine::TouchPhase::Began, {x, from}, commands);
    Touch(engine::TouchPhase::Moved, {x, from - box * 0.5f}, commands);
    Touch(engine::TouchPhase::Moved, {x, from - box}, commands);
    // Repeating the last position leaves the finger at rest when it lifts.
    Touch(engine::TouchPhase::Moved, {x, from - box}, commands);
    Touch(engine::TouchPhase::Ended, {x, from - box}, commands);
    ++drags;
    stepStart = now;
}

// Takes at most one step per frame. Enter and Settle look for a buy button and drag one box
// further while there is none; a purchase goes through Buy and Select, and both outcomes end in
// Leave. Gone waits for the scene to change.
void Campaign::Shop(const ScreenView& view, std::vector<app::CommandBody>& commands) {
    switch (shopStep) {
    case ShopStep::Enter:
    case ShopStep::Settle:
        if (!Waited(shopStep == ShopStep::Enter ? 1.4 : 0.8)) {
            return;
        }
        if (view.Tappable("btnBuy")) {
            shopStep = ShopStep::Buy;
        } else if (drags < kMaxDrags) {
            Drag(view, commands);
            shopStep = ShopStep::Settle;
        } else {
            shopStep = ShopStep::Leave;
        }
        return;
    case ShopStep::Buy: {
        const int price = DigitsOf(view.Widget("txtPrice"));
        // Remembered even when it is too dear, because ShopDue weighs later coins against it.
        if (price >= 0) {
            priceSeen[nextFighter] = price;
        }
        if (price >= 0 && walletSeen >= price) {
            Tap(view, "btnBuy", commands);
            shopStep = ShopStep::Select;
        } else {
            shopStep = ShopStep::Leave;
        }
        return;
    }
    case ShopStep::Select:
        if (!Waited(0.5)) {
            return;
        }
        // nextFighter moves on only when the select button could be pressed.
        if (view.Tappable("btnSelect")) {
            Tap(view, "btnSelect", commands);
            ++nextFighter;
        }
        shopStep = ShopStep::Leave;
        return;
    case ShopStep::Leave:
        if (Waited(0.5) && view.Tappable("btnBack")) {
            Tap(view, "btnBack", commands);
            shopVisited = true;
            levelsSinceShop = 0;
            shopStep = ShopStep::Gone;
        }
        return;
    case ShopStep::Gone:
        return;
    }
}

// Clears what the last battle left behind. A lastHealth of -1 marks that no health has been read,
// so the first reading is not taken for damage.
void Campaign::BeginBattle() {
    inBattle = true;
    battle = {};
    battle.level = PrefsKeys::GetIdLevel(world.Prefs());
    battle.fighter = world.Prefs().GetInt(PrefsKeys::kIdSelectCard, 0);
    battleStart = now;
    lastHealth = -1;
    watching = false;
    videosRefused = 0;
    dialogSeen = -1;
    noticeSeen = false;
    pilot.Reset();
}

// Clearing inBattle makes a result count once even if its popup stays up for several frames.
// Losses add up per level over the whole run: with attemptsPerLevel at 3, the third loss of a
// level ends it. Both results allow a new shop visit, but only wins count towards levelsSinceShop.
void Campaign::EndBattle(bool battleWon) {
    inBattle = false;
    battle.won = battleWon;
    battle.seconds = now - battleStart;
    battle.coins = world.Prefs().GetInt(PrefsKeys::kNumberCoin, 1000000);
    reports.push_back(battle);
    std::fprintf(report, "level %d %s fighter=%d time=%.1f damage=%d revivals=%d coins=%d\n", battle.level,
                 battleWon ? "won" : "lost", battle.fighter, battle.seconds, battle.damage, battle.revivals,
                 battle.coins);
    std::fflush(report);
    if (battleWon) {
        won[battle.level] = true;
        if (battle.level >= options.lastLevel) {
            done = true;
        }
    } else if (++losses[battle.level] >= options.attemptsPerLevel) {
        done = true;
    }
    shopVisited = false;
    if (battleWon) {
        ++levelsSinceShop;
    }
}

// Books the damage and the result, then serves the first that applies: the replay button, the
// revival dialog or the fight.
void Campaign::Battle(const ScreenView& view, std::vector<app::CommandBody>& commands) {
    if (inBattle) {
        if (const auto* fighter = world.FindComponent<MainCharacterController>()) {
            // Only drops are summed, and healing does not pay damage back: health of 100, 70, 90,
            // 60 gives 30 + 30 = 60.
            if (lastHealth >= 0 && fighter->statHP < lastHealth) {
                battle.damage += lastHealth - fighter->statHP;
            }
            lastHealth = fighter->statHP;
        }
        if (view.Widget("popupWin") != nullptr) {
            EndBattle(true);
        } else if (view.Widget("popupLose") != nullptr) {
            EndBattle(false);
        } else if (now - battleStart > options.maxBattleSeconds) {
            EndBattle(false);
            done = true; // the player gives up
        }
    }
    if (view.Tappable("btnReplay")) {
        if (Waited(1.5)) {
            Tap(view, "btnReplay", commands);
            stepStart = now + 3;
        }
        return;
    }
    const bool notice = view.Widget("txtThongBao") != nullptr;
    // Counts a notice once when it appears, not in each frame it stays up.
    if (notice && !noticeSeen) {
        ++videosRefused;
    }
    noticeSeen = notice;
    if (view.Tappable("btnRevivel")) {
        // The steering finger is lifted in a frame of its own, before the dialog is timed or
        // tapped.
        if (fingerDown) {
            Touch(engine::TouchPhase::Ended, fingerAt, commands);
            fingerDown = false;
            return;
        }
        if (dialogSeen < 0) {
            dialogSeen = now;
        }
        // After a tap dialogSeen lies 1.5 seconds ahead, so a reviveAfter of 1 allows the next try
        // after 2.5 seconds.
        if (now - dialogSeen < options.profile.reviveAfter || notice) {
            return;
        }
        if (battle.revivals < options.revivalsPerBattle && videosRefused < 3) {
            Tap(view, "btnRevivel", commands);
            watching = true;
            dialogSeen = now + 1.5; // a refused video is tried again a little later
        } else {
            Tap(view, "btnSkipResu", commands);
            watching = false;
        }
        return;
    }
    if (watching) {
        ++battle.revivals; // the dialog has gone: the video paid the revival
        watching = false;
        dialogSeen = -1;
        // Starting from zero again makes the limit of three refusals count per revival, not per
        // battle.
        videosRefused = 0;
    }
    if (!inBattle || !view.fighterSeen) {
        return;
    }
    const BattleMove move = pilot.Decide(view);
    // The tapping thumb (finger 1) presses a skill button for one frame while
    // the steering thumb (finger 0) stays on the battlefield.
    if (tapDown) {
        // The release comes before another press, so a skill the pilot picks in this frame is
        // dropped.
        Touch(engine::TouchPhase::Ended, tapAt, commands, 1);
        tapDown = false;
    } else if (move.tapSkill >= 0) {
        if (const SeenWidget* button = view.Widget("btnSkill" + std::to_string(move.tapSkill))) {
            tapAt = button->rect.Center();
            Touch(engine::TouchPhase::Began, tapAt, commands, 1);
            tapDown = true;
        }
    }
    // Without a steer nothing is sent, and a finger already down stays where it was.
    if (move.steer) {
        Touch(fingerDown ? engine::TouchPhase::Moved : engine::TouchPhase::Began, move.finger, commands);
        fingerDown = true;
        fingerAt = move.finger;
    }
}

} // namespace autoplay
