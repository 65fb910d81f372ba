// The manager's first frame: connectivity, fetch, registry, identifiers, settings and the timed initialisation.
#include <gtest/gtest.h>

#include <stdexcept>

#include "ads/adapters/AdmobAdsController.h"
#include "ads/adapters/UnityAdsController.h"
#include "tests/ads/AdsTestSupport.h"
#include "tests/ads/LoopbackServer.h"

using namespace OrvaneStudio;
using frosting_test::AdsWorld;
using frosting_test::LinkBaseOverride;
using frosting_test::LoopbackServer;

namespace {

// Must equal what each adapter's TypeName() returns: the tests compare them with the registry and
// also build the expected "Initializing Network: " lines from them.
const char* kAdmob = "OrvaneStudio.AdmobAdsController";
const char* kUnity = "OrvaneStudio.UnityAdsController";

/// A server whose fetch answers with `body` (empty: the shipped configuration stays).
struct FetchServer {
    LoopbackServer s;
    // Initialised from s, so it has to stay declared after it. Destruction runs the other way
    // round: the override goes first, while the server still exists.
    LinkBaseOverride base{s.Base()};
    // The route keeps this and its own copy of the body, so the object must stay where it was
    // built and must not be copied or moved.
    explicit FetchServer(std::string body = "") {
        s.server.Get("/api/fetch-app-data.php", [this, body](const httplib::Request&, httplib::Response& r) {
            ++s.hits;
            r.set_content(body, "application/json");
        });
    }
};

// Keeps the registry's order, which is also the order in which the networks are initialised.
std::vector<std::string> TypeNames(const OrvaneAds& a) {
    std::vector<std::string> out;
    for (const auto& n : a.AdNetworks())
        out.push_back(n->TypeName());
    return out;
}

// Sets the banner, the two fail-overs and the mrec to None, so Placement's defaults for them can't
// add a network to the registry. The rewarded sequence isn't touched and keeps its default.
Placement OnlyInterstitials(std::vector<InterstitialAdNetwork> seq) {
    Placement p;
    p.bannerAd = BannerAdNetwork::None;
    p.interstitialAdSequence = std::move(seq);
    p.failOverInterstitialAd = InterstitialAdNetwork::None;
    p.failOverRewardedAd = RewardedVideoAdNetwork::None;
    p.mrecAd = MRECAdNetwork::None;
    return p;
}

// A real adapter except for its name and its Init(). The separate name makes it recognisable in
// the log, and the text it throws must turn up in the error line.
class ThrowingAdapter : public AdmobAdsController {
public:
    const char* TypeName() const override { return "Tests.ThrowingAdapter"; }
    void Init() override { throw std::runtime_error("sdk missing"); }
};

} // namespace

TEST(AdsStartUp, RegistryOrderAndInitialisationHalfSecondApart) {
    struct Case {
        const char* what;
        AppOpenAdNetwork appOpen;
        BannerAdNetwork banner;
        std::vector<std::string> expected;
    };
    // Both cases use the same interstitial sequence, Unity then AdMob. In the first, the app-open
    // and banner choices name AdMob before that sequence is reached, so AdMob leads; in the second
    // both are None and the sequence decides.
    const Case cases[] = {
        {"app-open AdMob first", AppOpenAdNetwork::Admob, BannerAdNetwork::Admob, {kAdmob, kUnity}},
        {"Unity Ads first", AppOpenAdNetwork::None, BannerAdNetwork::None, {kUnity, kAdmob}},
    };
    for (const auto& c : cases) {
        FetchServer server;
        AdsWorld w;
        w.ads->appOpenAd = c.appOpen;
        Placement p = OnlyInterstitials({InterstitialAdNetwork::Unity, InterstitialAdNetwork::Admob});
        p.bannerAd = c.banner;
        w.ads->placements = {p, OnlyInterstitials({})};
        engine::LogCapture log;
        w.SettleStartUp();
        // Long enough for the second network, which starts half a second after the first.
        w.engine.RunFor(2.0);
        EXPECT_EQ(TypeNames(*w.ads), c.expected) << c.what;
        int start = log.IndexOf("Initialization Start... ");
        int first = log.IndexOf(std::string("Initializing Network: ") + c.expected[0]);
        int second = log.IndexOf(std::string("Initializing Network: ") + c.expected[1]);
        // Asserted, not just expected, because these indexes are used on the lines and times
        // below; a -1 for "not found" would turn into a huge size_t.
        ASSERT_GE(start, 0) << c.what;
        ASSERT_GT(first, start) << c.what;
        ASSERT_GT(second, first) << c.what;
        // The caching line must come directly before the start line, with nothing logged in
        // between.
        EXPECT_EQ(log.IndexOf("Trying to caching ad networks"), start - 1) << c.what;
        // The adapter's own line directly follows its announcement, so Init() runs right then and
        // not after the next network has been announced.
        EXPECT_EQ(log.Lines()[size_t(first) + 1], c.expected[0] == std::string(kAdmob)
                                                      ? "AdmobAdsController Init() Called!"
                                                      : "UnityAdsController Init() Called!");
        // The wait can only end on a frame, so the gap may be off by one frame of 1/60 s: roughly
        // 0.483 to 0.517 s passes. The 1e-9 absorbs rounding.
        EXPECT_NEAR(log.Times()[size_t(second)] - log.Times()[size_t(first)], 0.5, 1.0 / 60 + 1e-9) << c.what;
    }
}

TEST(AdsStartUp, RegistryRulesAndLookups) {
    FetchServer server;
    AdsWorld w;
    Placement p;
    p.bannerAd = BannerAdNetwork::Admob;
    // AdMob is repeated and mixed with networks that have no adapter. The repeats must collapse
    // into one registry entry and the others must be passed over without an error.
    p.interstitialAdSequence = {InterstitialAdNetwork::Admob, InterstitialAdNetwork::Admob,
                                InterstitialAdNetwork::Admob, InterstitialAdNetwork::Chartboost,
                                InterstitialAdNetwork::Applovin};
    p.failOverInterstitialAd = InterstitialAdNetwork::Admob;
    p.rewardedVideoAdSequence = {RewardedVideoAdNetwork::Admob, RewardedVideoAdNetwork::Facebook,
                                 RewardedVideoAdNetwork::Admob};
    p.failOverRewardedAd = RewardedVideoAdNetwork::Admob;
    p.mrecAd = MRECAdNetwork::Admob;
    w.ads->appOpenAd = AppOpenAdNetwork::Admob; // with the placements: AdMob named ten times
    // Copied while p is complete, then given a banner without an adapter; it serves the second
    // half of the test.
    Placement q = p;
    q.bannerAd = BannerAdNetwork::Applovin;
    w.ads->placements = {p};
    w.SettleStartUp();
    // Ten mentions of AdMob give one entry, and Chartboost, Applovin and Facebook leave none.
    EXPECT_EQ(TypeNames(*w.ads), std::vector<std::string>{kAdmob});

    OrvaneAds& a = *w.ads;
    struct Lookup {
        const char* what;
        AdNetworkBase* found;
        const char* expected; // null: nothing
    };
    // The lookups run while this array is built, so start-up has to be over by then. They must
    // give null for None, for a network without an adapter, for one that isn't registered and for
    // the bare number 7 cast to the enum.
    const Lookup lookups[] = {
        {"banner Admob", OrvaneAdsTestPeer::FindBanner(a, BannerAdNetwork::Admob), kAdmob},
        {"banner Applovin", OrvaneAdsTestPeer::FindBanner(a, BannerAdNetwork::Applovin), nullptr},
        {"banner Facebook", OrvaneAdsTestPeer::FindBanner(a, BannerAdNetwork::Facebook), nullptr},
        {"banner 7", OrvaneAdsTestPeer::FindBanner(a, BannerAdNetwork(7)), nullptr},
        {"interstitial Chartboost", OrvaneAdsTestPeer::FindInterstitial(a, InterstitialAdNetwork::Chartboost), nullptr},
        {"interstitial Unity (not registered)", OrvaneAdsTestPeer::FindInterstitial(a, InterstitialAdNetwork::Unity),
         nullptr},
        {"rewarded Facebook", OrvaneAdsTestPeer::FindRewarded(a, RewardedVideoAdNetwork::Facebook), nullptr},
        {"rewarded Admob", OrvaneAdsTestPeer::FindRewarded(a, RewardedVideoAdNetwork::Admob), kAdmob},
        {"mrec Admob", OrvaneAdsTestPeer::FindMrec(a, MRECAdNetwork::Admob), kAdmob},
        {"mrec None", OrvaneAdsTestPeer::FindMrec(a, MRECAdNetwork::None), nullptr},
        {"app-open Admob", OrvaneAdsTestPeer::FindAppOpen(a, AppOpenAdNetwork::Admob), kAdmob},
        {"app-open None", OrvaneAdsTestPeer::FindAppOpen(a, AppOpenAdNetwork::None), nullptr},
    };
    for (const auto& l : lookups) {
        if (l.expected) {
            // Stops the test before TypeName() would be called through a null pointer.
            ASSERT_NE(l.found, nullptr) << l.what;
            EXPECT_STREQ(l.found->TypeName(), l.expected) << l.what;
        } else {
            EXPECT_EQ(l.found, nullptr) << l.what;
        }
    }

    // a configuration of only the networks without adapters registers nothing
    AdsWorld other;
    // Together with the fields set on q below, this leaves no mention of AdMob or Unity that could
    // register an adapter.
    other.ads->appOpenAd = AppOpenAdNetwork::None;
    q.interstitialAdSequence = {InterstitialAdNetwork::Chartboost, InterstitialAdNetwork::Facebook};
    q.failOverInterstitialAd = InterstitialAdNetwork::Applovin;
    q.rewardedVideoAdSequence = {RewardedVideoAdNetwork::Applovin};
    q.failOverRewardedAd = RewardedVideoAdNetwork::Chartboost;
    q.mrecAd = MRECAdNetwork::None;
    other.ads->placements = {q};
    // Called directly, without running a frame, so neither the fetch nor the initialisation takes
    // part.
    OrvaneAdsTestPeer::CacheAllAdNetworks(*other.ads);
    EXPECT_TRUE(other.ads->AdNetworks().empty());
}

// All values are set before the first frame, because start-up is what passes them on to the
// adapters it creates.
TEST(AdsStartUp, IdentifiersAndSettingsReachTheAdapters) {
    FetchServer server;
    AdsWorld w;
    w.ads->useTestAds = false;
    w.ads->adIds.unityAdsInterstitialPlacementId = "";
    // In order: recheck after a failed load, at most 7 rechecks, 2.5 s between them. The loop at
    // the end looks for the same three values on each adapter.
    w.ads->settings = {true, 7, 2.5f};
    w.SettleStartUp();
    ASSERT_EQ(w.ads->AdNetworks().size(), 2u);
    // Relies on the shipped configuration registering AdMob first and Unity second. In another
    // order the casts give null and the assertion below stops the test before they are used.
    auto* admob = dynamic_cast<AdmobAdsController*>(w.ads->AdNetworks()[0].get());
    auto* unity = dynamic_cast<UnityAdsController*>(w.ads->AdNetworks()[1].get());
    ASSERT_TRUE(admob && unity);
    EXPECT_EQ(admob->bannerId, "admob-banner");
    EXPECT_EQ(admob->interstitialId, "admob-inter");
    EXPECT_EQ(admob->rewardedVideoId, "admob-rewarded");
    EXPECT_EQ(admob->appOpenAdId, "admob-open");
    EXPECT_EQ(admob->mrecId, "admob-mrec");
    EXPECT_FALSE(admob->isTestMode);
    EXPECT_EQ(unity->gameId, "unity-game");
    EXPECT_EQ(unity->interstitialPlacementId, ""); // the empty text replaces "Interstitial_Android"
    EXPECT_EQ(unity->rewardedVideoPlacementId, "unity-rewarded");
    EXPECT_FALSE(unity->isTestMode);
    for (const auto& n : w.ads->AdNetworks()) {
        EXPECT_TRUE(n->recheckAfterLoadFailed);
        EXPECT_EQ(n->maxRecheckCount, 7);
        EXPECT_FLOAT_EQ(n->recheckInterval, 2.5f);
    }
}

// The server stands ready with a usable document, so zero hits shows that start-up ended before
// the fetch and not that the fetch failed.
TEST(AdsStartUp, StoppedOrOfflineStartsNothing) {
    struct Case {
        const char* what;
        bool stopInScene;
        bool offline;
    };
    for (const Case& c : {Case{"stopShowingAds from the scene", true, false}, Case{"no network", false, true}}) {
        FetchServer server(R"({"hide_ads": 0, "serving_affected_version": 0})");
        AdsWorld w;
        w.ads->stopShowingAds = c.stopInScene;
        if (c.offline)
            w.engine.app.reachability = engine::NetworkReachability::NotReachable;
        engine::LogCapture log;
        w.SettleStartUp();
        w.engine.RunFor(1.0);
        EXPECT_EQ(server.s.hits, 0) << c.what;
        // In the offline case the flag was set to false above, so start-up itself raises it when
        // there is no network.
        EXPECT_TRUE(w.ads->stopShowingAds) << c.what;
        EXPECT_TRUE(w.ads->AdNetworks().empty()) << c.what;
        EXPECT_FALSE(log.Contains("Trying to caching ad networks")) << c.what;
        EXPECT_FALSE(log.Contains("Initialization Start... ")) << c.what;
    }
}

// Here the stop arrives with the fetched document. Unlike a flag that is already set before the
// first frame, it doesn't end start-up, and the networks are still registered.
TEST(AdsStartUp, ServerCanStopAdsAndStartUpGoesOn) {
    FetchServer server(R"({"hide_ads": 1, "serving_affected_version": 0})");
    AdsWorld w;
    w.SettleStartUp();
    EXPECT_EQ(server.s.hits, 1);
    EXPECT_TRUE(w.ads->stopShowingAds);
    EXPECT_EQ(w.ads->AdNetworks().size(), 2u); // rewarded videos stay available
}

// The second scene is a string where an object is needed. The text is valid JSON, so it gets past
// the check that refuses malformed replies and fails only while its values are being applied.
TEST(AdsStartUp, SchemaFaultLeavesRegistryEmpty) {
    FetchServer server(R"({"app_open_ad": "None", "scenes": [{"banner_ad": "Admob"}, "oops"]})");
    AdsWorld w;
    engine::LogCapture log;
    w.SettleStartUp();
    w.engine.RunFor(1.0);
    EXPECT_TRUE(w.ads->AdNetworks().empty());
    EXPECT_EQ(w.ads->appOpenAd, AppOpenAdNetwork::None); // applied before the fault
    // Both placements exist although the second scene was never read: what was applied before the
    // fault stays and isn't rolled back.
    ASSERT_EQ(w.ads->placements.size(), 2u);
    EXPECT_EQ(w.ads->placements[0].bannerAd, BannerAdNetwork::Admob);
    EXPECT_FALSE(log.Contains("Initialization Start... "));
    // Start-up has written lines of its own; clearing them lets the next check compare the entire
    // log.
    log.Clear();
    // Placement 0 now names AdMob while the registry is empty, so the call must log an error and
    // not use a missing adapter.
    w.ads->ShowBanner(0);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"<color=red><b>ERROR:</b></color> Couldn't find banner ad network "
                                                    "<color=blue>Admob</color> at scene index 0"});
}

TEST(AdsStartUp, InitialisationErrorIsLoggedAndTheNextGoesOn) {
    AdsWorld w;
    w.ads->stopShowingAds = true; // no start-up of its own: this test drives the sequence
    // Gets the manager's first frame out of the way before the adapters are inserted by hand.
    w.engine.RunFor(0.1);
    // Inserted ahead of Unity, so the exception comes first and the test can see whether the
    // sequence carries on after it.
    OrvaneAdsTestPeer::Insert(*w.ads, std::make_unique<ThrowingAdapter>());
    OrvaneAdsTestPeer::Insert(*w.ads, std::make_unique<UnityAdsController>());
    // the network's own start never answers: only the sequence's lines are written
    w.engine.ads.ScriptInit(engine::AdSimulator::Network::Video, {engine::AdSimulator::InitAnswer::Kind::Hang, 0});
    engine::LogCapture log;
    w.ads->StartRoutine(OrvaneAdsTestPeer::InitializeAdNetworks(*w.ads));
    // Leaves room for the half-second pause between the two networks.
    w.engine.RunFor(1.5);
    // The whole log is compared, so the exception must give exactly one error line, with its text
    // at the end, and Unity's Init() must still be reached.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "Initialization Start... ",
                               "Initializing Network: Tests.ThrowingAdapter",
                               "<color=red><b>ERROR:</b></color> Exception Occured during initializing ad <color=blue>"
                               "Tests.ThrowingAdapter</color>. Exeption: sdk missing",
                               "Initializing Network: OrvaneStudio.UnityAdsController",
                               "UnityAdsController Init() Called!",
                           }));
    // An adapter whose Init() threw stays in the registry.
    EXPECT_EQ(w.ads->AdNetworks().size(), 2u);
}
