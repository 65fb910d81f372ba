// Applying the ad server's document to the shipped configuration, key by key.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/ads/AdsTestSupport.h"

using namespace OrvaneStudio;
using frosting_test::AdsWorld;
using frosting_test::ConfigOf;

namespace {

// False means that a fault in the document's structure stopped the work. True does not mean that
// anything was applied: a text that is no JSON object also gives true and leaves the configuration
// alone.
bool Apply(AdsWorld& w, const std::string& doc) {
    return OrvaneAdsTestPeer::ApplyServerDocument(*w.ads, doc);
}

struct HideCase {
    const char* doc;
    const char* appVersion;
    bool shippedStop;
    bool expectedStop;
};

} // namespace

TEST(AdsLoadIds, HideAdsAgainstServingAffectedVersion) {
    // For an affected version of 0 or below, hide_ads decides alone. Otherwise it holds for the
    // named version and is reversed for the rest: with hide_ads 1 and "1.2", app 1.2 stops ads and
    // app 1.3 shows them. The bare number 1.2 does not match app "1.2", so that app gets the
    // reversed value; the server has to send the version as text.
    const HideCase cases[] = {
        {R"({"hide_ads": 1, "serving_affected_version": 0})", "1.3", false, true},
        {R"({"hide_ads": 1, "serving_affected_version": "1.2"})", "1.3", true, false},
        {R"({"hide_ads": 1, "serving_affected_version": "1.2"})", "1.2", false, true},
        {R"({"hide_ads": 0, "serving_affected_version": "1.2"})", "1.2", true, false},
        {R"({"hide_ads": 0, "serving_affected_version": "1.2"})", "1.3", false, true},
        {R"({"hide_ads": 0, "serving_affected_version": 1.2})", "1.2", false, true},
        {R"({"hide_ads": 1, "serving_affected_version": 1.2})", "1.2", true, false},
        {R"({"hide_ads": 0, "serving_affected_version": -1})", "1.2", true, false},
        {R"({"hide_ads": "2", "serving_affected_version": "0"})", "1.2", false, true},
        // absent (or null) keeps the shipped flag
        {R"({"serving_affected_version": "1.2"})", "1.3", true, true},
        {R"({"hide_ads": null})", "1.3", false, false},
    };
    for (const auto& c : cases) {
        AdsWorld w;
        w.engine.app.version = c.appVersion;
        // In the cases that carry both keys the shipped flag is the opposite of the expected one,
        // so a document that was ignored cannot pass.
        w.ads->stopShowingAds = c.shippedStop;
        EXPECT_TRUE(Apply(w, c.doc)) << c.doc;
        EXPECT_EQ(w.ads->stopShowingAds, c.expectedStop) << c.doc << " app " << c.appVersion;
    }
}

TEST(AdsLoadIds, TheAppsOwnVersionCanBeTargeted) {
    // the version the build gives the app, not one a test made up: the server must be able to name it
    const std::string own = AdsWorld().engine.app.VersionText();
    double asNumber = 0;
    ASSERT_NO_THROW(asNumber = std::stod(own));
    // Zero or less would mean every version to the server rule, so an app with such a version
    // could not be named by itself.
    ASSERT_GT(asNumber, 0) << own;
    struct Case {
        std::string doc;
        bool expectedStop;
    };
    // The raw text ends just after an opening quote mark, and the piece added behind the version
    // closes the string and the object. 999.5 stands for some other version, for which the
    // hide_ads value is reversed.
    const Case cases[] = {
        {R"({"hide_ads": 0, "serving_affected_version": ")" + own + "\"}", false},
        {R"({"hide_ads": 1, "serving_affected_version": ")" + own + "\"}", true},
        {R"({"hide_ads": 0, "serving_affected_version": "999.5"})", true},
        {R"({"hide_ads": 1, "serving_affected_version": "999.5"})", false},
    };
    for (const auto& c : cases) {
        AdsWorld w;
        EXPECT_TRUE(Apply(w, c.doc.c_str())) << c.doc;
        EXPECT_EQ(w.ads->stopShowingAds, c.expectedStop) << c.doc;
    }
}

// Names match in any letter case, and a number counts as the value itself, whether bare or as
// text. A text that is neither falls back to the default of its field, so one bad word does not
// fail the document.
TEST(AdsLoadIds, EnumerationTextsByNameCaseOrNumber) {
    AdsWorld w;
    ASSERT_TRUE(Apply(w, R"({"ad_show_mechanism": "roundrobin", "app_open_ad": "nonsense", "scenes": [
        {"name": "extrascene2", "banner_ad": "admob", "banner_ad_size": "LARGEBANNER", "banner_ad_position": 5,
         "interstitial_sequence": ["unity", "7", "bogus", 1], "failover_interstitial": "Chartboost",
         "rewarded_sequence": [], "failover_rewarded": "", "mrec_ad": "Admob", "mrec_ad_position": "topleft"},
        {"banner_ad": "7", "banner_ad_size": "huge"},
        {"banner_ad": 7}]})"));
    const auto& ps = w.ads->placements;
    ASSERT_EQ(ps.size(), 3u);
    EXPECT_EQ(w.ads->adShowMechanism, AdShowMechanism::RoundRobin);
    EXPECT_EQ(w.ads->appOpenAd, AppOpenAdNetwork::Admob); // fails to parse: the default
    EXPECT_EQ(ps[0].name, PlacementName::ExtraScene2);
    EXPECT_EQ(ps[0].bannerAd, BannerAdNetwork::Admob);
    EXPECT_EQ(ps[0].bannerAdSize, BannerAdSize::LargeBanner);
    EXPECT_EQ(ps[0].bannerAdPosition, AdPosition::BottomRight);
    // Traced entry by entry: "unity" matches by name, "7" becomes the value 7, "bogus" turns into
    // the default Admob, and 1 is Admob's value. An unknown entry is replaced and not dropped, so
    // the sequence keeps its length.
    EXPECT_EQ(ps[0].interstitialAdSequence,
              (std::vector<InterstitialAdNetwork>{InterstitialAdNetwork::Unity, InterstitialAdNetwork(7),
                                                  InterstitialAdNetwork::Admob, InterstitialAdNetwork::Admob}));
    EXPECT_EQ(ps[0].failOverInterstitialAd, InterstitialAdNetwork::Chartboost);
    EXPECT_TRUE(ps[0].rewardedVideoAdSequence.empty());
    EXPECT_EQ(ps[0].failOverRewardedAd, RewardedVideoAdNetwork::Admob);
    EXPECT_EQ(ps[0].mrecAd, MRECAdNetwork::Admob);
    EXPECT_EQ(ps[0].mrecAdPosition, AdPosition::TopLeft);
    EXPECT_EQ(ps[1].bannerAd, BannerAdNetwork(7)); // the digit is the value, which no adapter serves
    EXPECT_EQ(ps[1].bannerAdSize, BannerAdSize::StandardBanner);
    EXPECT_EQ(ps[2].bannerAd, BannerAdNetwork(7));
    // A value without a name is written as its digits, which the parser above reads back as the
    // same value.
    EXPECT_EQ(MemberName(ps[1].bannerAd), "7");
}

TEST(AdsLoadIds, PlacementDefaultsForMissingKeys) {
    AdsWorld w;
    // Set to true so that the false expected below proves the new placement starts from defaults
    // and takes nothing from the shipped one at the same index.
    w.ads->placements[0].allowBannerCollabsible = true;
    ASSERT_TRUE(Apply(w, R"({"scenes": [{}]})"));
    ASSERT_EQ(w.ads->placements.size(), 1u); // the table is replaced whole
    const Placement& p = w.ads->placements[0];
    // The shipped placement was Splash, with rectangle ads from Admob. An empty entry gives
    // MainMenu and no rectangle network, while the banner and both fail-over fields default to
    // Admob.
    EXPECT_EQ(p.name, PlacementName::MainMenu);
    EXPECT_EQ(p.bannerAd, BannerAdNetwork::Admob);
    EXPECT_EQ(p.bannerAdSize, BannerAdSize::StandardBanner);
    EXPECT_EQ(p.bannerAdPosition, AdPosition::Top);
    EXPECT_FALSE(p.allowBannerCollabsible);
    EXPECT_TRUE(p.interstitialAdSequence.empty());
    EXPECT_EQ(p.failOverInterstitialAd, InterstitialAdNetwork::Admob);
    EXPECT_TRUE(p.rewardedVideoAdSequence.empty());
    EXPECT_EQ(p.failOverRewardedAd, RewardedVideoAdNetwork::Admob);
    EXPECT_EQ(p.mrecAd, MRECAdNetwork::None);
    EXPECT_EQ(p.mrecAdPosition, AdPosition::Bottom);
}

TEST(AdsLoadIds, IdsPerNetworkKey) {
    AdsWorld w;
    // A copy, because applying the document changes the manager's identifiers in place.
    AdIds shipped = w.ads->adIds;
    // A network that is listed has its identifiers replaced as a group, so a key left out loses
    // its shipped value. A network that is absent or null keeps what was shipped. To change one
    // identifier, the server must therefore send the others of that network as well.
    ASSERT_TRUE(Apply(w, R"({"ids": {
        "Admob": {"app_id": "a1", "ad_unit_banner": "b1", "ad_unit_interstitial": 42, "ad_unit_rewarded": "r1",
                  "ad_unit_app_open": "o1"},
        "Applovin": {"sdk_key": "k"},
        "Facebook": {"app_id": "f", "ad_unit_mrec": "ignored"},
        "Chartboost": null}})"));
    const AdIds& ids = w.ads->adIds;
    EXPECT_EQ(ids.admobAppId, "a1");
    EXPECT_EQ(ids.admobBannerId, "b1");
    EXPECT_EQ(ids.admobInterstitialId, "42"); // a number reads as its decimal text
    EXPECT_EQ(ids.admobRewardedVideoId, "r1");
    EXPECT_EQ(ids.admobAppOpenId, "o1");
    EXPECT_EQ(ids.admobMrecId, "");                        // listed but missing: emptied
    EXPECT_EQ(ids.unityAdsGameId, shipped.unityAdsGameId); // no "Unity": shipped values stay
    EXPECT_EQ(ids.unityAdsInterstitialPlacementId, shipped.unityAdsInterstitialPlacementId);
    EXPECT_EQ(ids.unityAdsRewardedPlacementId, shipped.unityAdsRewardedPlacementId);
    EXPECT_EQ(ids.applovinSdkKey, "k");
    EXPECT_EQ(ids.facebookAppId, "f");
    EXPECT_EQ(ids.facebookBannerId, "");
    EXPECT_EQ(ids.facebookMrecId, shipped.facebookMrecId); // never set from the document
    EXPECT_EQ(ids.chartboostAppId, shipped.chartboostAppId);
}

// Nothing is rolled back on a fault: the keys read before it stay applied and the later ones are
// not reached. The shipped mechanism is Priority, so RoundRobin after the call shows that reading
// got past that key.
TEST(AdsLoadIds, SchemaFaultsStopWithWhatWasApplied) {
    struct Case {
        const char* doc;
        const char* line;
        bool mechanismApplied; // "hide_ads" is read before "ad_show_mechanism", "scenes" after it
    };
    const std::string prefix = "<color=red><b>ERROR:</b></color> Malformed ad configuration from the server: ";
    // Once hide_ads is present, serving_affected_version must be there too, and hide_ads must be
    // whole, so 1.5 is refused. "nan" and "inf" are texts that the standard number parsers accept,
    // which is why they need cases of their own. Placements are counted from 0 in the message, so
    // the 5 in [{}, 5] is placement 1.
    const Case cases[] = {
        {R"({"ad_show_mechanism": "RoundRobin", "hide_ads": "yes", "serving_affected_version": 0})",
         "\"hide_ads\" or \"serving_affected_version\" is not a number", false},
        {R"({"ad_show_mechanism": "RoundRobin", "hide_ads": 1})",
         "\"hide_ads\" or \"serving_affected_version\" is not a number", false},
        {R"({"ad_show_mechanism": "RoundRobin", "hide_ads": 1.5, "serving_affected_version": 0})",
         "\"hide_ads\" or \"serving_affected_version\" is not a number", false},
        {R"({"hide_ads": 0, "serving_affected_version": "nan"})",
         "\"hide_ads\" or \"serving_affected_version\" is not a number", false},
        {R"({"hide_ads": 0, "serving_affected_version": "inf"})",
         "\"hide_ads\" or \"serving_affected_version\" is not a number", false},
        {R"({"hide_ads": 0, "serving_affected_version": "-Infinity"})",
         "\"hide_ads\" or \"serving_affected_version\" is not a number", false},
        {R"({"ad_show_mechanism": "RoundRobin", "scenes": {"name": "Splash"}})", "\"scenes\" is not an array", true},
        {R"({"ad_show_mechanism": "RoundRobin", "scenes": [{}, 5]})", "placement 1 is not an object", true},
        {R"({"ad_show_mechanism": "RoundRobin", "scenes": [{"interstitial_sequence": "Admob"}]})",
         "placement 0: \"interstitial_sequence\" is not an array", true},
        {R"({"ad_show_mechanism": "RoundRobin", "scenes": [{"rewarded_sequence": {}}]})",
         "placement 0: \"rewarded_sequence\" is not an array", true},
    };
    for (const auto& c : cases) {
        AdsWorld w;
        // Made after the world, so just the lines written while the document is applied are
        // searched.
        engine::LogCapture log;
        EXPECT_FALSE(Apply(w, c.doc)) << c.doc;
        EXPECT_TRUE(log.Contains(prefix + c.line)) << c.doc;
        EXPECT_EQ(w.ads->adShowMechanism, c.mechanismApplied ? AdShowMechanism::RoundRobin : AdShowMechanism::Priority)
            << c.doc;
    }
}

// Covers broken text, an object cut off before its closing brace, and valid JSON of another type.
// The cut-off one begins with a proper hide_ads key, which must not be applied. Unlike a fault
// inside an object, this returns true.
TEST(AdsLoadIds, NotAnObjectKeepsEverything) {
    for (const char* doc :
         {"not json", R"({"hide_ads": 1, "serving_affected_version": 0)", "[1, 2]", "\"text\"", "12"}) {
        AdsWorld w;
        // ConfigOf copies the fields into a tuple, so this snapshot does not change along with the
        // manager. A new configuration field has to be added there, or a change to it would go
        // unnoticed here.
        auto before = ConfigOf(*w.ads);
        engine::LogCapture log;
        EXPECT_TRUE(Apply(w, doc)) << doc;
        EXPECT_EQ(ConfigOf(*w.ads), before) << doc;
        EXPECT_TRUE(log.Contains("<color=red><b>ERROR:</b></color> The ad server's reply is not a JSON object; keeping "
                                 "the shipped configuration"));
    }
}

TEST(AdsPushDocument, MembersInOrderWithEnumerationNames) {
    AdsWorld w;
    // The value 9 has no name in the enumeration, so it must come out as the text "9" beside the
    // named "Unity".
    w.ads->placements[1].interstitialAdSequence = {InterstitialAdNetwork::Unity, InterstitialAdNetwork(9)};
    std::string doc = OrvaneAdsTestPeer::GenerateAppDataJson(*w.ads);
    // The ordered variant keeps the members as they stand in the text. The plain json type sorts
    // keys by name, which would make the order checks below meaningless.
    auto parsed = nlohmann::ordered_json::parse(doc);
    std::vector<std::string> keys;
    for (auto& [k, v] : parsed.items())
        keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"appName", "bundleIdentifier", "appleId", "platform", "adShowMechanism",
                                              "stopShowingAds", "useTestAds", "appOpenAd", "placements", "settings",
                                              "adIds"}));
    // Searched in the raw text, since parsing throws the white space away. It fixes a line break
    // and four spaces before the first member.
    EXPECT_NE(doc.find("\n    \"appName\": \"Frosting\""), std::string::npos) << "indented";
    EXPECT_EQ(parsed["platform"], "Google");
    EXPECT_EQ(parsed["adShowMechanism"], "Priority");
    EXPECT_EQ(parsed["appOpenAd"], "Admob");
    EXPECT_EQ(parsed["stopShowingAds"], false);
    const auto& p0 = parsed["placements"][0];
    std::vector<std::string> pkeys;
    for (auto& [k, v] : p0.items())
        pkeys.push_back(k);
    EXPECT_EQ(pkeys,
              (std::vector<std::string>{"name", "bannerAd", "bannerAdSize", "bannerAdPosition",
                                        "allowBannerCollabsible", "interstitialAdSequence", "failOverInterstitialAd",
                                        "rewardedVideoAdSequence", "failOverRewardedAd", "mrecAd", "mrecAdPosition"}));
    EXPECT_EQ(p0["name"], "Splash");
    EXPECT_EQ(p0["bannerAdPosition"], "Bottom");
    EXPECT_EQ(parsed["placements"][1]["interstitialAdSequence"], nlohmann::ordered_json::parse(R"(["Unity", "9"])"));
    // 1.5 has an exact binary form, so the float setting compares equal to the double in the
    // document. A value such as 0.1 would not.
    EXPECT_EQ(parsed["settings"]["retryInterval"], 1.5);
    EXPECT_EQ(parsed["settings"]["maxRetryCount"], 3);
    // The count catches an identifier that was added to or dropped from the document, so it has to
    // change together with the list.
    EXPECT_EQ(parsed["adIds"].size(), 17u);
    EXPECT_EQ(parsed["adIds"].begin().key(), "admobAppId");
    EXPECT_EQ(parsed["adIds"]["unityAdsGameId"], "unity-game");
}
