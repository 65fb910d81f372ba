// The manager in scene files: its configuration fields, so the first scene ships the whole configuration.
#include <array>
#include <functional>
#include <nlohmann/json.hpp>
#include <utility>

#include "ads/OrvaneAds.h"
#include "engine/scene/ComponentRegistry.h"

namespace {
template <class E, size_t... I> constexpr auto EngineNames(std::index_sequence<I...>) {
    return std::array<engine::EnumName<E>, sizeof...(I)>{
        engine::EnumName<E>{E(I), OrvaneStudio::EnumNames<E>::names[I].data()}...};
}
// Supplies the indices, so the table is as long as the name list: three names give 0, 1 and 2.
template <class E> constexpr auto EngineNames() {
    return EngineNames<E>(std::make_index_sequence<OrvaneStudio::EnumNames<E>::names.size()>());
}
} // namespace

// scene files name the ad enumerations by the same member names the server and the push use
#define FROSTING_AD_ENUM_NAMES(E)                                                                                      \
    template <> struct engine::EnumNames<OrvaneStudio::E> {                                                            \
        static constexpr auto kNames = EngineNames<OrvaneStudio::E>();                                                 \
    }
// These specialisations must stand before the registration code below, which reads fields of these
// types. An enumeration specialised after its first use would not compile reliably.
FROSTING_AD_ENUM_NAMES(PlacementName);
FROSTING_AD_ENUM_NAMES(Platform);
FROSTING_AD_ENUM_NAMES(AdShowMechanism);
FROSTING_AD_ENUM_NAMES(BannerAdNetwork);
FROSTING_AD_ENUM_NAMES(BannerAdSize);
FROSTING_AD_ENUM_NAMES(AdPosition);
FROSTING_AD_ENUM_NAMES(InterstitialAdNetwork);
FROSTING_AD_ENUM_NAMES(RewardedVideoAdNetwork);
FROSTING_AD_ENUM_NAMES(AppOpenAdNetwork);
FROSTING_AD_ENUM_NAMES(MRECAdNetwork);
#undef FROSTING_AD_ENUM_NAMES

namespace OrvaneStudio {

namespace {

using engine::FieldReader;
using engine::Json;

/// Reads a record written as an object of its fields; unknown keys are reported, missing ones keep their value.
template <class R> class RecordReader {
public:
    // Hides the member's type M behind one function signature, so text, number, enumeration and
    // list fields can share one vector. Only the pointer `name` is kept, so it must outlive the
    // reader; the callers pass literals. Returning the reader lets the calls be chained.
    template <class M> RecordReader& Field(const char* name, M R::*member) {
        fields_.push_back(
            {name, [member](R& rec, const Json& j, FieldReader& r) { engine::detail::Read(j, r, rec.*member); }});
        return *this;
    }
    // Walks the keys of the JSON rather than the known fields, which is how unknown keys come to
    // light. With {"maxRetryCount": 5, "foo": 1} the settings reader sets the count to 5, reports
    // "foo" and leaves the retry interval as it was.
    void Read(const Json& j, FieldReader& r, R& out) const {
        if (!j.is_object()) {
            r.Error("expected an object of fields");
            return;
        }
        for (auto it = j.begin(); it != j.end(); ++it) {
            const Entry* e = nullptr;
            for (const auto& f : fields_)
                if (it.key() == f.name)
                    e = &f;
            // Enter and Leave must stay paired on both branches, so that a value is read, or an
            // error raised, under its own key. One bad key does not stop the others from being
            // read.
            r.Enter(std::string_view(it.key()));
            if (e)
                e->read(out, it.value(), r);
            else
                r.Error("unknown field '" + it.key() + "'");
            r.Leave();
        }
    }

private:
    struct Entry {
        const char* name;
        std::function<void(R&, const Json&, FieldReader&)> read;
    };
    std::vector<Entry> fields_;
};

// Built on the first call and shared from then on, so it does not depend on the order in which
// static objects are initialised. The strings are the keys used in scene files: renaming one makes
// existing scenes report an unknown field.
const RecordReader<Placement>& PlacementReader() {
    static const RecordReader<Placement> reader = [] {
        RecordReader<Placement> r;
        r.Field("name", &Placement::name)
            .Field("bannerAd", &Placement::bannerAd)
            .Field("bannerAdSize", &Placement::bannerAdSize)
            .Field("bannerAdPosition", &Placement::bannerAdPosition)
            .Field("allowBannerCollabsible", &Placement::allowBannerCollabsible)
            .Field("interstitialAdSequence", &Placement::interstitialAdSequence)
            .Field("failOverInterstitialAd", &Placement::failOverInterstitialAd)
            .Field("rewardedVideoAdSequence", &Placement::rewardedVideoAdSequence)
            .Field("failOverRewardedAd", &Placement::failOverRewardedAd)
            .Field("mrecAd", &Placement::mrecAd)
            .Field("mrecAdPosition", &Placement::mrecAdPosition);
        return r;
    }();
    return reader;
}

const RecordReader<Settings>& SettingsReader() {
    static const RecordReader<Settings> reader = [] {
        RecordReader<Settings> r;
        r.Field("retryAfterFailingToLoadAd", &Settings::retryAfterFailingToLoadAd)
            .Field("maxRetryCount", &Settings::maxRetryCount)
            .Field("retryInterval", &Settings::retryInterval);
        return r;
    }();
    return reader;
}

// Identifiers of networks that start-up creates no adapter for are listed too, so a scene that
// carries them loads without unknown-field errors.
const RecordReader<AdIds>& AdIdsReader() {
    static const RecordReader<AdIds> reader = [] {
        RecordReader<AdIds> r;
        r.Field("admobAppId", &AdIds::admobAppId)
            .Field("admobAppOpenId", &AdIds::admobAppOpenId)
            .Field("admobBannerId", &AdIds::admobBannerId)
            .Field("admobInterstitialId", &AdIds::admobInterstitialId)
            .Field("admobRewardedVideoId", &AdIds::admobRewardedVideoId)
            .Field("admobMrecId", &AdIds::admobMrecId)
            .Field("unityAdsGameId", &AdIds::unityAdsGameId)
            .Field("unityAdsInterstitialPlacementId", &AdIds::unityAdsInterstitialPlacementId)
            .Field("unityAdsRewardedPlacementId", &AdIds::unityAdsRewardedPlacementId)
            .Field("applovinSdkKey", &AdIds::applovinSdkKey)
            .Field("facebookAppId", &AdIds::facebookAppId)
            .Field("facebookBannerId", &AdIds::facebookBannerId)
            .Field("facebookInterstitialId", &AdIds::facebookInterstitialId)
            .Field("facebookRewardedVideoId", &AdIds::facebookRewardedVideoId)
            .Field("facebookMrecId", &AdIds::facebookMrecId)
            .Field("chartboostAppId", &AdIds::chartboostAppId)
            .Field("chartboostAppSignature", &AdIds::chartboostAppSignature);
        return r;
    }();
    return reader;
}

// Adapts a reader of OrvaneAds to the engine's signature, which passes a plain Component. The cast
// is unchecked: it holds because these fields are attached only to the type whose create function
// makes an OrvaneAds.
engine::FieldInfo RecordField(const char* name, const char* kind,
                              std::function<void(OrvaneAds&, const Json&, FieldReader&)> read) {
    return {name, kind,
            [read](engine::Component& c, const Json& j, FieldReader& r) { read(static_cast<OrvaneAds&>(c), j, r); }};
}

// The value is never of interest; initialising it runs the registration during static
// initialisation. If this file goes into a static library, the linker may drop it when nothing
// refers to it, and the component would then be unknown.
const bool registered = [] {
    engine::ComponentType type;
    type.name = OrvaneAds::kTypeName;
    type.create = [] { return std::unique_ptr<engine::Component>(new OrvaneAds()); };
    engine::TypeBuilder<OrvaneAds> b(type);
    b.Field("appName", &OrvaneAds::appName)
        .Field("bundleIdentifier", &OrvaneAds::bundleIdentifier)
        .Field("appleId", &OrvaneAds::appleId)
        .Field("platform", &OrvaneAds::platform)
        .Field("adShowMechanism", &OrvaneAds::adShowMechanism)
        .Field("stopShowingAds", &OrvaneAds::stopShowingAds)
        .Field("useTestAds", &OrvaneAds::useTestAds)
        .Field("appOpenAd", &OrvaneAds::appOpenAd);
    type.fields.push_back(
        RecordField("placements", "a list of placements", [](OrvaneAds& a, const Json& j, FieldReader& r) {
            // The first callback replaces the whole list with n default placements and the second
            // fills entry i. A scene's list therefore never merges with earlier entries: two
            // objects give two placements, with keys left out at their Placement defaults.
            engine::detail::ReadArray(
                j, r, [&a](size_t n) { a.placements.assign(n, Placement{}); },
                [&a, &r](size_t i, const Json& e) { PlacementReader().Read(e, r, a.placements[i]); });
        }));
    // Settings and identifiers are read into the existing members, so keys left out keep the
    // values the new component started with.
    type.fields.push_back(
        RecordField("settings", "an object of retry settings",
                    [](OrvaneAds& a, const Json& j, FieldReader& r) { SettingsReader().Read(j, r, a.settings); }));
    type.fields.push_back(
        RecordField("adIds", "an object of network identifiers",
                    [](OrvaneAds& a, const Json& j, FieldReader& r) { AdIdsReader().Read(j, r, a.adIds); }));
    // Must come last: `type` is moved away here, so a field added afterwards would not be
    // registered.
    engine::ComponentRegistry::Instance().Add(std::move(type));
    return true;
}();

} // namespace

} // namespace OrvaneStudio
