// The ad server's configuration document, as the ad manager applies it at start-up: any reply either applies or
// leaves the shipped configuration, and never crashes.
#include <memory>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "tests/ads/AdsTestSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    frosting_fuzz::QuietLog();
    static auto* world = new frosting_test::AdsWorld(); // lives for the run: an engine per input is slow
    frosting_test::ShipConfiguration(*world->ads);
    OrvaneStudio::OrvaneAdsTestPeer::ApplyServerDocument(*world->ads, std::string(frosting_fuzz::Text(data, size)));
    // what was applied is pushed back to the server in the same document form
    (void)OrvaneStudio::OrvaneAdsTestPeer::GenerateAppDataJson(*world->ads);
    return 0;
}
