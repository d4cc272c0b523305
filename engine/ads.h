// The advertising layer: our own stand-in for a mobile ad SDK. Game code asks
// the network to initialise, loads interstitial, rewarded and app-open ads by
// unit id, and shows them.
//
//   ads::AdNetwork* network = ads::Network();            // nullptr when the build has none
//   network->Initialize([] { /* ready */ });
//   network->LoadInterstitial(unitId, ads::AdRequest{{"game"}},
//       [](std::shared_ptr<ads::InterstitialAd> ad, std::optional<ads::AdError> error) {
//           MainThreadQueue::Post([=] { /* keep `ad` or report `error` */ });
//       });
//   ad->OnAdFullScreenContentClosed = [] { MainThreadQueue::Post(...); };
//   if (ad->CanShow()) ad->Show();
//
// Threads: every callback (initialisation, load completion, reward, and the
// ad events) may run on a thread of the network, never assume the main
// thread. Hand the work to MainThreadQueue before touching game state. Set an
// ad's event handlers on the main thread before Show() and leave them alone
// while it is shown.
//
// Lifetime: an ad is shared between the game and the network; Destroy()
// releases what it holds on the network side, after which CanShow() is false
// and no more events come. The network set with SetNetwork() must outlive its
// use (the platform owns it).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine::ads {

struct AdRequest {
    std::vector<std::string> keywords;
};

struct AdError {
    std::string message;
};

struct Reward {
    std::string type;
    double amount = 0;
};

// What an ad earned, in millionths of the currency.
struct AdValue {
    int64_t valueMicros = 0;
    std::string currencyCode;
};

// The network's description of the response that served an ad.
struct ResponseInfo {
    std::string text;
};

enum class ScreenOrientation { Landscape, Portrait };

// What every full-screen ad has. The event handlers are called by the network
// (on its own thread, see above); an empty handler is skipped.
class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;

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
    virtual void Show() = 0;
};

class RewardedAd : public FullScreenAd {
public:
    // onReward runs when the viewer has earned the reward.
    virtual void Show(std::function<void(const Reward&)> onReward) = 0;
};

class AppOpenAd : public FullScreenAd {
public:
    virtual void Show() = 0;
};

// A load completes with an ad, or with no ad and an error.
template <class Ad> using LoadCallback = std::function<void(std::shared_ptr<Ad>, std::optional<AdError>)>;

class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    virtual void Initialize(std::function<void()> onComplete) = 0;
    virtual void LoadInterstitial(const std::string& unitId, const AdRequest& request,
                                  LoadCallback<InterstitialAd> onLoaded) = 0;
    virtual void LoadRewarded(const std::string& unitId, const AdRequest& request,
                              LoadCallback<RewardedAd> onLoaded) = 0;
    virtual void LoadAppOpen(const std::string& unitId, ScreenOrientation orientation,
                             const AdRequest& request, LoadCallback<AppOpenAd> onLoaded) = 0;
};

// The network the game uses; nullptr until the platform sets one.
AdNetwork* Network();
void SetNetwork(AdNetwork* network);

} // namespace engine::ads
