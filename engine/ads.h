// The advertising layer: our own stand-in for a mobile ad SDK. Game code
// initialises the network, loads interstitial, rewarded and app-open ads by
// unit id with a request (optional keywords), asks whether a loaded ad can be
// shown, shows it and destroys it; the ad tells what happens through its
// event handlers (paid, impression, click, full-screen opened, closed, failed
// to open). A rewarded ad also calls the reward callback given to Show().
//
//   engine::ads::AdNetwork* network = GetWorld().Ads();   // the world's; nullptr when the platform gave none
//   network->Initialize([](const engine::ads::InitializationStatus&) { /* network thread */ });
//   network->LoadInterstitial(unitId, engine::ads::AdRequest{{"game"}},
//       [](std::shared_ptr<engine::ads::InterstitialAd> ad, std::optional<engine::ads::AdError> error) {
//           engine::MainThreadQueue::Post([ad, error] { /* keep `ad` or report `error` */ });
//       });
//   ad->OnAdFullScreenContentClosed = [] { engine::MainThreadQueue::Post(...); };
//   if (ad->CanShow()) ad->Show();
//
// Threads: every callback (initialisation, load completion, reward, and the ad
// events) runs on a thread of the network, never on the main thread. Hand the
// work to MainThreadQueue before touching game state; the world runs it at the
// start of the next frame. Everything else (Initialize, the loads, CanShow,
// Show, Destroy, setting the handlers) is called on the main thread. The
// handlers in force when Show() is called are the ones that hear the events
// of that showing; changing them later does not reach the network thread.
//
// Lifetime: an ad is shared between the game and the network (keep it in a
// std::shared_ptr); dropping the last reference releases it. Destroy()
// releases what it holds on the network side at once: CanShow() is false
// afterwards and no more events or rewards come. The network a world is given
// (World::SetAds) must outlive its use (the platform owns it); an ad that
// outlives its network can no longer be shown.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine::ads {

enum class AdKind { Interstitial, Rewarded, AppOpen };

// "interstitial", "rewarded" or "appopen" (the scenario runner's words).
const char* AdKindName(AdKind kind);

struct AdRequest {
    std::vector<std::string> keywords;
};

// Why a load or a showing failed.
struct AdError {
    int code = 0;
    std::string message;
};

// What the viewer of a rewarded ad earned.
struct Reward {
    std::string type;
    double amount = 0;
};

// What a showing earned: `value` in millionths of the currency, as the network reports it.
struct AdValue {
    int64_t value = 0;
    std::string currencyCode;
};

// The network's description of the response that served an ad.
struct ResponseInfo {
    std::string text;
};

// What Initialize() reports when it is done.
struct InitializationStatus {
    bool ready = true;
    std::string description;
};

enum class ScreenOrientation { Landscape, Portrait };

// What every full-screen ad has. An empty handler is skipped.
class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;

    virtual AdKind Kind() const = 0;
    // True while the ad is loaded, not yet shown and not destroyed.
    virtual bool CanShow() const = 0;
    virtual void Destroy() = 0;
    virtual ResponseInfo GetResponseInfo() const = 0;

    std::function<void(const AdValue&)> OnAdPaid;
    std::function<void()> OnAdImpressionRecorded;
    std::function<void()> OnAdClicked;
    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void(const AdError&)> OnAdFullScreenContentFailed;
};

class InterstitialAd : public FullScreenAd {
public:
    AdKind Kind() const override { return AdKind::Interstitial; }
    // An ad that cannot be shown reports OnAdFullScreenContentFailed.
    virtual void Show() = 0;
};

class RewardedAd : public FullScreenAd {
public:
    AdKind Kind() const override { return AdKind::Rewarded; }
    // onReward runs (on the network thread) when the viewer has earned the
    // reward, before the closed event.
    virtual void Show(std::function<void(const Reward&)> onReward) = 0;
};

class AppOpenAd : public FullScreenAd {
public:
    AdKind Kind() const override { return AdKind::AppOpen; }
    virtual void Show() = 0;
};

// A load completes with an ad and no error, or with no ad and an error.
template <class Ad> using LoadCallback = std::function<void(std::shared_ptr<Ad>, std::optional<AdError>)>;

class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    // Starts the network; onComplete runs once it is ready.
    virtual void Initialize(std::function<void(const InitializationStatus&)> onComplete) = 0;
    virtual void LoadInterstitial(const std::string& unitId, const AdRequest& request,
                                  LoadCallback<InterstitialAd> onLoaded) = 0;
    virtual void LoadRewarded(const std::string& unitId, const AdRequest& request,
                              LoadCallback<RewardedAd> onLoaded) = 0;
    virtual void LoadAppOpen(const std::string& unitId, ScreenOrientation orientation,
                             const AdRequest& request, LoadCallback<AppOpenAd> onLoaded) = 0;
};

} // namespace engine::ads
