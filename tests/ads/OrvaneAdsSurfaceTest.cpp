// The manager's public surface: the one instance, stop gating, not-found lines, by-name forms, bounds.
#include <gtest/gtest.h>

#include "tests/ads/AdsTestSupport.h"

using namespace OrvaneStudio;
using frosting_test::AdsWorld;
using frosting_test::ShipConfiguration;

namespace {

// Checks how the ads manager behaves when no ad network can serve: which instance survives, which
// calls stay silent, and which log lines the others write. The surface tests set stopShowingAds
// before the first RunFor, so start-up registers no network, and then capture the log around the
// calls they check. Some clear the flag again afterwards, which lets show calls get as far as the
// failing network lookup. The singleton tests count live managers by walking the object tree from
// the world's roots.
int CountManagers(engine::World& world) {
    int n = 0;
    std::function<void(engine::GameObject*)> walk = [&](engine::GameObject* o) {
        // A destroyed object is skipped along with its children, so a duplicate manager already
        // marked destroyed does not count.
        if (o->IsDestroyed())
            return;
        if (o->Get<OrvaneAds>())
            ++n;
        for (int i = 0; i < o->ChildCount(); ++i)
            walk(o->Child(i));
    };
    for (auto* root : world.RootObjects())
        walk(root);
    return n;
}

// These prefixes stop inside the open color tag; each expectation adds the network name, the
// closing tag and the placement index.
const std::string kBannerNotFound = "<color=red><b>ERROR:</b></color> Couldn't find banner ad network <color=blue>";
const std::string kMrecNotFound = "<color=red><b>ERROR:</b></color> Couldn't find MREC ad network <color=blue>";
const std::string kInterNotFound =
    "<color=red><b>ERROR:</b></color> Couldn't find interstitial ad network <color=blue>";
const std::string kRewardNotFound =
    "<color=red><b>ERROR:</b></color> Couldn't find rewarded video ad network <color=blue>";

} // namespace

TEST(AdsSingleton, FirstInstanceWinsAcrossReloads) {
    engine::Engine e;
    e.scenes.SetBuildList({"First", "Other"});
    e.scenes.RegisterBuilder("First", [](engine::Engine& en) {
        auto* obj = en.world.Create("AdsManager");
        auto ads = std::make_unique<OrvaneAds>();
        ShipConfiguration(*ads);
        ads->stopShowingAds = true; // no fetch in this test
        obj->AddComponent(std::move(ads));
    });
    e.scenes.RegisterBuilder("Other", [](engine::Engine& en) { en.world.Create("Menu"); });
    e.Boot();
    e.RunFor(0.1);
    OrvaneAds* first = &OrvaneAds::Instance();
    EXPECT_EQ(&OrvaneAds::Instance(), first);
    // The manager belongs to the kept scene, not to "First", which is why loading another scene
    // leaves it alive.
    EXPECT_EQ(first->gameObject().SceneId(), engine::kKeptSceneId);
    // Scene 1 builds no manager, so the kept one must survive alone. Scene 0 runs the builder that
    // adds a second manager, twice in a row, and each time the newcomer must go and the first must
    // stay.
    for (int scene : {1, 0, 0}) {
        e.scenes.Load(scene);
        e.RunFor(0.1);
        EXPECT_EQ(CountManagers(e.world), 1) << "after loading scene " << scene;
        EXPECT_EQ(&OrvaneAds::Instance(), first);
    }
}

TEST(AdsSingleton, InstanceFindsOrCreates) {
    {
        engine::Engine e;
        OrvaneAds& made = OrvaneAds::Instance();
        EXPECT_TRUE(made.placements.empty()); // a made manager carries no configuration
        EXPECT_EQ(&OrvaneAds::Instance(), &made);
        EXPECT_EQ(CountManagers(e.world), 1);
    }
    engine::Engine e; // a new engine: the old instance went with its world
    // Counted before Instance() is called, since that call would itself create a manager.
    EXPECT_EQ(CountManagers(e.world), 0);
    OrvaneAds& fresh = OrvaneAds::Instance();
    EXPECT_EQ(CountManagers(e.world), 1);
    // Compares worlds rather than addresses, because the new manager could be allocated where the
    // old one was.
    EXPECT_EQ(&fresh.gameObject().world(), &e.world);
}

TEST(AdsSurface, StoppedAdsSilenceShowsOnly) {
    AdsWorld w;
    w.ads->stopShowingAds = true;
    w.engine.RunFor(0.1);
    // Starts after the start-up run, so the log holds only lines from the calls below.
    engine::LogCapture log;
    w.ads->ShowBanner(0);
    w.ads->ShowMREC(0);
    w.ads->ShowInterstitial(1);
    w.ads->ShowAppOpenAd();
    w.ads->ShowBanner(PlacementName::Splash);
    w.ads->ShowInterstitial(PlacementName::Loading);
    EXPECT_TRUE(log.Lines().empty());

    w.ads->HideBanner(0);
    w.ads->DestroyBanner(1);
    w.ads->HideMREC(0);
    w.ads->DestroyMREC(1);
    w.ads->ShowRewardedVideo(0, [] {});
    // The loaded queries by index return false without logging. Only the query by a name that is
    // not in the table adds a line, the last of the six expected.
    EXPECT_FALSE(w.ads->IsInterstitialLoaded(0));
    EXPECT_FALSE(w.ads->IsRewardedVideoLoaded(1));
    EXPECT_FALSE(w.ads->IsInterstitialLoaded(PlacementName::ExtraScene3));
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               kBannerNotFound + "Admob</color> at scene index 0",
                               kBannerNotFound + "Admob</color> at scene index 1",
                               kMrecNotFound + "Admob</color> at scene index 0",
                               kMrecNotFound + "Admob</color> at scene index 1",
                               kRewardNotFound + "Admob</color> at scene index 0",
                               "<color=red><b>ERROR:</b></color> Scene/Placeholder not found! <color=blue>",
                           }));
}

TEST(AdsSurface, NotFoundLinesWithNoNetworkRegistered) {
    AdsWorld w;
    w.ads->stopShowingAds = true;
    w.engine.RunFor(0.1);
    w.ads->stopShowingAds = false; // ads run, but start-up registered nothing
    w.ads->placements[0].bannerAd = BannerAdNetwork::None;
    w.ads->placements[1].interstitialAdSequence = {InterstitialAdNetwork::Unity, InterstitialAdNetwork::Facebook};
    w.ads->appOpenAd = AppOpenAdNetwork::Admob;
    struct Case {
        const char* what;
        std::function<void()> call;
        std::vector<std::string> lines;
    };
    // The cases share one manager and run in order, so a case that changes adShowMechanism sets it
    // back to Priority before it ends.
    const Case cases[] = {
        {"banner None", [&] { w.ads->ShowBanner(0); }, {kBannerNotFound + "None</color> at scene index 0"}},
        {"banner by name",
         [&] { w.ads->ShowBanner(PlacementName::Loading); },
         {kBannerNotFound + "Admob</color> at scene index 1"}},
        {"banner by unknown name", [&] { w.ads->ShowBanner(PlacementName::Gameplay); }, {}},
        {"MREC", [&] { w.ads->ShowMREC(1); }, {kMrecNotFound + "Admob</color> at scene index 1"}},
        {"interstitial priority",
         [&] { w.ads->ShowInterstitial(1); },
         {kInterNotFound + "Unity</color> at scene index 1", kInterNotFound + "Facebook</color> at scene index 1"}},
        {"interstitial round robin",
         [&] {
             // With two entries and the counter at 0, the calls pick Unity, Facebook and Unity,
             // and the counter goes 1, 0, 1. Each call reports only its own entry, unlike
             // Priority, which reports both.
             w.ads->adShowMechanism = AdShowMechanism::RoundRobin;
             w.ads->ShowInterstitial(1);
             w.ads->ShowInterstitial(1);
             w.ads->ShowInterstitial(1);
             w.ads->adShowMechanism = AdShowMechanism::Priority;
         },
         {kInterNotFound + "Unity</color> at scene index 1", kInterNotFound + "Facebook</color> at scene index 1",
          kInterNotFound + "Unity</color> at scene index 1"}},
        {"interstitial other mechanism: failover only",
         [&] {
             // The value 2 matches neither Priority nor RoundRobin, so the sequence is not read at
             // all.
             w.ads->adShowMechanism = AdShowMechanism(2);
             w.ads->ShowInterstitial(1);
             w.ads->adShowMechanism = AdShowMechanism::Priority;
         },
         {}},
        {"rewarded by name",
         [&] { w.ads->ShowRewardedVideo(PlacementName::Splash); },
         {kRewardNotFound + "Admob</color> at scene index 0"}},
        {"app-open",
         [&] { w.ads->ShowAppOpenAd(); },
         {"<color=red><b>ERROR:</b></color> Couldn't find app-open ad network <color=blue>Admob</color>"}},
        {"loads with nothing registered",
         [&] {
             w.ads->LoadInterstitial();
             w.ads->LoadRewardedVideo();
         },
         {}},
    };
    for (const auto& c : cases) {
        engine::LogCapture log;
        c.call();
        EXPECT_EQ(log.Lines(), c.lines) << c.what;
    }
    // Only the three round-robin calls move the counter, from 0 to 1; the Priority calls and the
    // call with mechanism 2 leave it alone.
    EXPECT_EQ(w.ads->roundRobinInterstitialAdIndex, 1);
}

TEST(AdsSurface, IndexOutsideTheTableReadsNothing) {
    AdsWorld w;
    w.ads->stopShowingAds = true;
    w.engine.RunFor(0.1);
    w.ads->stopShowingAds = false;
    engine::LogCapture log;
    // One index below the table, the first one past its two entries, and one far beyond.
    for (int index : {-1, 2, 1000}) {
        w.ads->ShowBanner(index);
        w.ads->HideBanner(index);
        w.ads->DestroyBanner(index);
        w.ads->ShowMREC(index);
        w.ads->HideMREC(index);
        w.ads->DestroyMREC(index);
        w.ads->ShowInterstitial(index);
        w.ads->ShowRewardedVideo(index);
        EXPECT_FALSE(w.ads->IsInterstitialLoaded(index));
        EXPECT_FALSE(w.ads->IsRewardedVideoLoaded(index));
    }
    // A call that went on with a bad index and reported a missing network would fail here.
    for (const auto& line : log.Lines())
        EXPECT_NE(line.find("outside the placements table"), std::string::npos) << line;
}

TEST(AdsSurface, VersionAndNotifications) {
    EXPECT_STREQ(OrvaneAds::CURRENT_VERSION, "1.4.1");
    int calls = 0;
    uint64_t id = OrvaneAds::OnInterstitialAdShown.Add([&] { ++calls; });
    OrvaneAds::OnInterstitialAdShown();
    // The notification is static and outlives this test, while the handler captures a local.
    // Removing it by id prevents a later raise from touching a dead variable, and the second raise
    // here proves it is gone.
    OrvaneAds::OnInterstitialAdShown.Remove(id);
    OrvaneAds::OnInterstitialAdShown();
    EXPECT_EQ(calls, 1);
}
