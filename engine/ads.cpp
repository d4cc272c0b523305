#include "engine/ads.h"

#include <atomic>

namespace engine::ads {

namespace {
// Atomic: a network thread may read it while the platform sets it at start-up.
std::atomic<AdNetwork*> current{nullptr};
} // namespace

const char* AdKindName(AdKind kind) {
    switch (kind) {
    case AdKind::Interstitial:
        return "interstitial";
    case AdKind::Rewarded:
        return "rewarded";
    case AdKind::AppOpen:
        return "appopen";
    }
    return "unknown";
}

AdNetwork* Network() {
    return current.load();
}

void SetNetwork(AdNetwork* network) {
    current.store(network);
}

} // namespace engine::ads
