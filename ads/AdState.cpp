/*
 * Maps ad formats and event kinds to fixed display texts. The returned pointers are string
 * literals, so callers may keep them and must not free them.
 */
#include "ads/AdState.h"

namespace OrvaneStudio {

const char* AdFormatName(AdFormat format) {
    switch (format) {
    case AdFormat::Banner:
        return "Banner";
    case AdFormat::Mrec:
        return "MREC";
    case AdFormat::Interstitial:
        return "Interstitial";
    case AdFormat::Rewarded:
        return "Rewarded";
    case AdFormat::AppOpen:
        return "AppOpen";
    }
    // Reached only by a number cast to the type without a matching enumerator. The switch has no
    // default label, so a compiler's switch warning can point out an enumerator added later.
    return "Unknown";
}

const char* AdEventKindName(AdEventKind kind) {
    switch (kind) {
    case AdEventKind::LoadAsked:
        return "load asked";
    case AdEventKind::Loaded:
        return "loaded";
    case AdEventKind::LoadFailed:
        return "load failed";
    case AdEventKind::Retry:
        return "retry";
    case AdEventKind::Shown:
        return "shown";
    case AdEventKind::ShowFailed:
        return "show failed";
    case AdEventKind::Closed:
        return "closed";
    case AdEventKind::Reward:
        return "reward";
    case AdEventKind::Expired:
        return "expired";
    case AdEventKind::Refused:
        return "refused";
    case AdEventKind::Skipped:
        return "skipped";
    case AdEventKind::Focus:
        return "focus";
    }
    return "unknown";
}

} // namespace OrvaneStudio
