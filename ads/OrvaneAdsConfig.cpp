// The manager's configuration against the ad server: applying the fetched document, building the pushed one.
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "ads/OrvaneAds.h"
#include "ads/ServerCommunicator.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"

namespace OrvaneStudio {

using engine::Log;
using nlohmann::json;

namespace {

// Shared start of the errors that go with returning false from ApplyServerDocument. A reply that
// is not a JSON object has its own text, because it counts as no reply at all.
constexpr const char* kMalformed = "<color=red><b>ERROR:</b></color> Malformed ad configuration from the server: ";

/// A key is present when it exists and is not null.
const json* Present(const json& object, const char* key) {
    // Any node may be passed in: if "ids" arrives as a text or a number, the lookups inside it
    // find nothing and the identifiers stay as they were.
    if (!object.is_object())
        return nullptr;
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return nullptr;
    // The pointer leads into the parsed document and is good only while that document lives.
    return &*it;
}

// Without a precision argument, to_chars writes the fewest digits that read back to the same
// double, whatever the locale: a JSON number 1.40 becomes "1.4".
std::string ShortestText(double v) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string();
}

/// A value's text: a string as it is, a number as its decimal text; anything else (and nothing) reads empty.
std::string Text(const json* value) {
    if (!value)
        return {};
    switch (value->type()) {
    case json::value_t::string:
        return value->get_ref<const std::string&>();
    case json::value_t::number_integer:
        return std::to_string(value->get<int64_t>());
    case json::value_t::number_unsigned:
        return std::to_string(value->get<uint64_t>());
    case json::value_t::number_float:
        return ShortestText(value->get<double>());
    // Booleans become words, which ParseInt does not take: "hide_ads": true refuses the document,
    // while 1 and "1" are both accepted.
    case json::value_t::boolean:
        return value->get<bool>() ? "true" : "false";
    default:
        return {};
    }
}

// Needed because from_chars does not skip leading blanks and the parsers below insist on reading
// up to the last character. The result is a view into the caller's text, so that text must outlive
// it.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The whole text must be one number in range: " +1 " gives 1, while "1x", "1.0" and an empty text
// fail. The plus is removed by hand because from_chars does not accept it. Use out only after
// true, since "1x" has already stored 1 in it when the end check fails.
bool ParseInt(std::string_view s, int32_t& out) {
    s = Trim(s);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

// Same rules as ParseInt, for decimals. "1.4" passes, but in "1.4.1" reading stops at the second
// dot, the end check fails and the result is false.
bool ParseFloat(std::string_view s, double& out) {
    s = Trim(s);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // "nan" and "inf" read as numbers, but no version is called that
    return !s.empty() && ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

// A missing or null key reaches ParseEnum as an empty text. The fallback is taken whenever
// ParseEnum yields no value, so a misspelt name is neither logged nor a reason to refuse the
// document.
template <class E> E EnumOr(const json& object, const char* key, E fallback) {
    return ParseEnum<E>(Text(Present(object, key))).value_or(fallback);
}

/// Reads a sequence of network names; false when the key is present but not an array.
template <class E> bool ReadSequence(const json& object, const char* key, std::vector<E>& out) {
    // Cleared before any check, so the caller gets an empty sequence both for a missing key and on
    // failure.
    out.clear();
    const json* seq = Present(object, key);
    if (!seq)
        return true;
    if (!seq->is_array())
        return false;
    out.reserve(seq->size());
    // An entry that names no known network becomes Admob instead of being dropped, so length and
    // positions match the document: three entries with an unreadable second one still give three,
    // the second being Admob.
    for (const json& entry : *seq)
        out.push_back(ParseEnum<E>(Text(&entry)).value_or(E::Admob));
    return true;
}

// Unlike the Present lookups, a missing or null key empties the field. Once a network's block is
// in the document, each identifier read from it replaces the shipped one, so the block has to be
// complete.
void ReadId(const json& network, const char* key, std::string& field) {
    auto it = network.is_object() ? network.find(key) : network.end();
    field = (network.is_object() && it != network.end()) ? Text(&*it) : std::string();
}

json Names(const auto& sequence) {
    // Made an array up front, so that an empty sequence goes out as [] and not as null.
    json out = json::array();
    for (auto v : sequence)
        out.push_back(MemberName(v));
    return out;
}

} // namespace

bool OrvaneAds::LoadIdsFromServer() {
    std::string id = bundleIdentifier.empty() ? engine::Engine::Get().app.BundleIdentifier() : bundleIdentifier;
    std::string text = ServerCommunicator::GetNetworkIdsJson(id, MemberName(platform));
    // No reply is not a failure: true lets start-up go on with the shipped configuration. False is
    // kept for a document that breaks the schema.
    if (text.empty())
        return true;
    return ApplyServerDocument(text);
}

// Writes straight into the manager's fields, section by section, with no rollback. If "scenes"
// turns out malformed, the flags and networks read before it are already changed, and "ids" is not
// reached.
bool OrvaneAds::ApplyServerDocument(const std::string& text) {
    // a NUL is never part of a document: whatever follows one is garbage, and so is the whole reply
    json doc = text.find('\0') == std::string::npos
                   ? json::parse(std::string_view(text), nullptr, /*allow_exceptions=*/false)
                   : json(json::value_t::discarded);
    if (doc.is_discarded() || !doc.is_object()) {
        // like an empty reply: the shipped configuration stays and start-up goes on with it
        Log::Error("<color=red><b>ERROR:</b></color> The ad server's reply is not a JSON object; keeping the "
                   "shipped configuration");
        return true;
    }

    // Without "hide_ads" the version key is ignored and stopShowingAds keeps its value. With it,
    // the version becomes mandatory: a missing one reads as empty text, fails ParseFloat and
    // refuses the document.
    if (const json* hide = Present(doc, "hide_ads")) {
        const json* versionNode = Present(doc, "serving_affected_version");
        int32_t h = 0;
        double v = 0;
        if (!ParseInt(Text(hide), h) || !ParseFloat(Text(versionNode), v)) {
            Log::Error(std::string(kMalformed) + "\"hide_ads\" or \"serving_affected_version\" is not a number");
            return false;
        }
        // only a text can name this app's version: a number never equals it
        bool sameVersion = versionNode && versionNode->is_string() &&
                           versionNode->get_ref<const std::string&>() == engine::Engine::Get().app.VersionText();
        // A version of 0 or below singles out no version, so "hide_ads" then applies as it stands.
        bool anotherVersion = v > 0 && !sameVersion;
        // The flag holds for the named version and is inverted for the others. For an app at
        // "1.4": hide 1 with "1.4" stops ads, hide 1 with "1.3" does not, hide 0 with "1.3" stops
        // them, and hide 0 with "0" does not.
        stopShowingAds = (h != 0) != anotherVersion;
    }

    // The outer check separates two cases: an absent key keeps the shipped mechanism, while a
    // present but unknown name resets it to Priority. The app-open network below works the same
    // way, with Admob as its fallback.
    if (Present(doc, "ad_show_mechanism"))
        adShowMechanism = EnumOr(doc, "ad_show_mechanism", AdShowMechanism::Priority);
    if (Present(doc, "app_open_ad"))
        appOpenAd = EnumOr(doc, "app_open_ad", AppOpenAdNetwork::Admob);

    if (const json* scenes = Present(doc, "scenes")) {
        if (!scenes->is_array()) {
            Log::Error(std::string(kMalformed) + "\"scenes\" is not an array");
            return false;
        }
        // The shipped table is replaced as a whole, not merged, and an empty array leaves no
        // placements. Entry i of "scenes" becomes placement i, so the order in the document
        // decides what callers that pass an index get.
        placements.assign(scenes->size(), Placement{});
        for (size_t i = 0; i < scenes->size(); ++i) {
            const json& s = (*scenes)[i];
            if (!s.is_object()) {
                Log::Error(std::string(kMalformed) + "placement " + std::to_string(i) + " is not an object");
                return false;
            }
            Placement& p = placements[i];
            // Entries with unknown names all become MainMenu. Names may therefore repeat, and a
            // lookup by name finds the first of them.
            p.name = EnumOr(s, "name", PlacementName::MainMenu);
            p.bannerAd = EnumOr(s, "banner_ad", BannerAdNetwork::Admob);
            p.bannerAdSize = EnumOr(s, "banner_ad_size", BannerAdSize::StandardBanner);
            p.bannerAdPosition = EnumOr(s, "banner_ad_position", AdPosition::Top);
            // No key of the document sets this, so a fetched table turns it off even where the
            // shipped placement had it on.
            p.allowBannerCollabsible = false;
            if (!ReadSequence(s, "interstitial_sequence", p.interstitialAdSequence)) {
                Log::Error(std::string(kMalformed) + "placement " + std::to_string(i) +
                           ": \"interstitial_sequence\" is not an array");
                return false;
            }
            p.failOverInterstitialAd = EnumOr(s, "failover_interstitial", InterstitialAdNetwork::Admob);
            if (!ReadSequence(s, "rewarded_sequence", p.rewardedVideoAdSequence)) {
                Log::Error(std::string(kMalformed) + "placement " + std::to_string(i) +
                           ": \"rewarded_sequence\" is not an array");
                return false;
            }
            p.failOverRewardedAd = EnumOr(s, "failover_rewarded", RewardedVideoAdNetwork::Admob);
            // The fallback is None here, whereas a missing banner or failover network becomes
            // Admob: a medium rectangle has to be asked for by name.
            p.mrecAd = EnumOr(s, "mrec_ad", MRECAdNetwork::None);
            p.mrecAdPosition = EnumOr(s, "mrec_ad_position", AdPosition::Bottom);
        }
    }

    // Networks without a block keep their shipped identifiers, so a document may replace those of
    // one network alone.
    if (const json* ids = Present(doc, "ids")) {
        if (const json* n = Present(*ids, "Admob")) {
            ReadId(*n, "app_id", adIds.admobAppId);
            ReadId(*n, "ad_unit_banner", adIds.admobBannerId);
            ReadId(*n, "ad_unit_interstitial", adIds.admobInterstitialId);
            ReadId(*n, "ad_unit_rewarded", adIds.admobRewardedVideoId);
            ReadId(*n, "ad_unit_mrec", adIds.admobMrecId);
            ReadId(*n, "ad_unit_app_open", adIds.admobAppOpenId);
        }
        if (const json* n = Present(*ids, "Unity")) {
            ReadId(*n, "app_id", adIds.unityAdsGameId);
            ReadId(*n, "ad_unit_interstitial", adIds.unityAdsInterstitialPlacementId);
            ReadId(*n, "ad_unit_rewarded", adIds.unityAdsRewardedPlacementId);
        }
        if (const json* n = Present(*ids, "Applovin"))
            ReadId(*n, "sdk_key", adIds.applovinSdkKey);
        if (const json* n = Present(*ids, "Facebook")) {
            ReadId(*n, "app_id", adIds.facebookAppId);
            ReadId(*n, "ad_unit_banner", adIds.facebookBannerId);
            ReadId(*n, "ad_unit_interstitial", adIds.facebookInterstitialId);
            ReadId(*n, "ad_unit_rewarded", adIds.facebookRewardedVideoId);
        }
        if (const json* n = Present(*ids, "Chartboost")) {
            ReadId(*n, "app_id", adIds.chartboostAppId);
            ReadId(*n, "app_signature", adIds.chartboostAppSignature);
        }
    }
    return true;
}

// The keys here are not those ApplyServerDocument reads ("placements" against "scenes",
// "appOpenAd" against "app_open_ad"), so a pushed document fed back to it would change nothing. A
// renamed key has to be handled on each side separately.
std::string OrvaneAds::GenerateAppDataJson() const {
    using ojson = nlohmann::ordered_json;
    // The ordered type writes keys in the order they are assigned, so moving the lines below
    // changes the text that is pushed.
    ojson doc;
    doc["appName"] = appName;
    doc["bundleIdentifier"] = bundleIdentifier;
    doc["appleId"] = appleId;
    doc["platform"] = MemberName(platform);
    doc["adShowMechanism"] = MemberName(adShowMechanism);
    doc["stopShowingAds"] = stopShowingAds;
    doc["useTestAds"] = useTestAds;
    doc["appOpenAd"] = MemberName(appOpenAd);
    ojson list = ojson::array();
    for (const Placement& p : placements) {
        ojson o;
        o["name"] = MemberName(p.name);
        o["bannerAd"] = MemberName(p.bannerAd);
        o["bannerAdSize"] = MemberName(p.bannerAdSize);
        o["bannerAdPosition"] = MemberName(p.bannerAdPosition);
        o["allowBannerCollabsible"] = p.allowBannerCollabsible;
        o["interstitialAdSequence"] = Names(p.interstitialAdSequence);
        o["failOverInterstitialAd"] = MemberName(p.failOverInterstitialAd);
        o["rewardedVideoAdSequence"] = Names(p.rewardedVideoAdSequence);
        o["failOverRewardedAd"] = MemberName(p.failOverRewardedAd);
        o["mrecAd"] = MemberName(p.mrecAd);
        o["mrecAdPosition"] = MemberName(p.mrecAdPosition);
        list.push_back(std::move(o));
    }
    doc["placements"] = std::move(list);
    ojson s;
    s["retryAfterFailingToLoadAd"] = settings.retryAfterFailingToLoadAd;
    s["maxRetryCount"] = settings.maxRetryCount;
    // through the float's shortest text, so 0.1f goes out as 0.1 rather than 0.100000001490116
    double interval = 0;
    char buf[32];
    // The value must go in as a float: widened to double first, its shortest text would show the
    // extra digits again. Reading "0.1" back as a double gives the number that prints as 0.1.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, settings.retryInterval);
    // If the conversion fails, the interval goes out as 0.
    if (ec == std::errc())
        std::from_chars(buf, end, interval);
    s["retryInterval"] = interval;
    doc["settings"] = std::move(s);
    ojson ids;
    ids["admobAppId"] = adIds.admobAppId;
    ids["admobAppOpenId"] = adIds.admobAppOpenId;
    ids["admobBannerId"] = adIds.admobBannerId;
    ids["admobInterstitialId"] = adIds.admobInterstitialId;
    ids["admobRewardedVideoId"] = adIds.admobRewardedVideoId;
    ids["admobMrecId"] = adIds.admobMrecId;
    ids["unityAdsGameId"] = adIds.unityAdsGameId;
    ids["unityAdsInterstitialPlacementId"] = adIds.unityAdsInterstitialPlacementId;
    ids["unityAdsRewardedPlacementId"] = adIds.unityAdsRewardedPlacementId;
    ids["applovinSdkKey"] = adIds.applovinSdkKey;
    ids["facebookAppId"] = adIds.facebookAppId;
    ids["facebookBannerId"] = adIds.facebookBannerId;
    ids["facebookInterstitialId"] = adIds.facebookInterstitialId;
    ids["facebookRewardedVideoId"] = adIds.facebookRewardedVideoId;
    ids["facebookMrecId"] = adIds.facebookMrecId;
    ids["chartboostAppId"] = adIds.chartboostAppId;
    ids["chartboostAppSignature"] = adIds.chartboostAppSignature;
    doc["adIds"] = std::move(ids);
    // texts from the scene may hold broken UTF-8: replace it rather than throw
    return doc.dump(4, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace OrvaneStudio
