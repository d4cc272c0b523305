/*
 * Maps each ad kind to a fixed lower-case word, with "unknown" for values outside the enum.
 */
#include "engine/ads.h"

namespace engine::ads {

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

} // namespace engine::ads
