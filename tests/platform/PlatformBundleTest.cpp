// A backend's bundle reaches the engine whole: each piece is the one the engine uses.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ads/adapters/AdmobAdsController.h"
#include "ads/adapters/UnityAdsController.h"
#include "engine/Engine.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/Platform.h"

using namespace engine;

namespace {

// Both calls return a null request: the bundle test only compares this client's address and never
// sends anything through it.
class NoRequests final : public HttpClient {
public:
    std::unique_ptr<HttpRequest> Get(const std::string&, int) override { return nullptr; }
    std::unique_ptr<HttpRequest> PostForm(const std::string&, const HttpFormFields&, int) override { return nullptr; }
};

} // namespace

TEST(PlatformBundle, TheEngineUsesEveryPieceItWasGiven) {
    // The counter and the list are declared before the engine because the bundle's lambdas hold
    // references to them; locals are destroyed in reverse order, so both outlive it.
    int devicesOpened = 0;
    std::vector<std::string> links;
    Platform platform;
    platform.soundDevice = [&] {
        ++devicesOpened;
        return MakeSilentDevice();
    };
    auto http = std::make_unique<NoRequests>();
    // The raw address is taken before the move, which leaves the unique_ptr null but keeps the
    // object where it is, so it can be compared later.
    HttpClient* givenHttp = http.get();
    platform.http = std::move(http);
    auto prefs = std::make_unique<MemoryPreferences>();
    Preferences* givenPrefs = prefs.get();
    platform.prefs = std::move(prefs);
    platform.openLink = [&](const std::string& url) { links.push_back(url); };

    Engine e({}, std::move(platform));
    EXPECT_EQ(devicesOpened, 0) << "the sound output opens on the first sound, not before";
    e.audio.PlayOneShot("tap");
    // The second sound has to reuse the open device: the count stays at 1 after two plays.
    e.audio.PlayOneShot("tap");
    EXPECT_EQ(devicesOpened, 1);
    EXPECT_EQ(&e.Http(), givenHttp);
    EXPECT_EQ(&HttpClient::Default(), givenHttp);
    EXPECT_EQ(e.prefs.get(), givenPrefs);
    EXPECT_TRUE(e.app.OpenURLPastGate("https://example.org/a"));
    EXPECT_EQ(links, std::vector<std::string>{"https://example.org/a"});
}

TEST(PlatformBundle, HeadlessRunsAreSilentAndKeepProgressInTheGivenFile) {
    std::string file = ::testing::TempDir() + "platform-bundle-prefs.json";
    // A file left by an earlier run could already hold the 3 and let the last check pass without a
    // write.
    std::remove(file.c_str());
    AppOptions options;
    options.headless = true;
    options.prefs = file;
    Platform platform = HeadlessPlatform(options);
    EXPECT_FALSE(platform.soundDevice) << "no sound device headless";
    EXPECT_FALSE(platform.openLink) << "no browser to hand addresses to";
    ASSERT_TRUE(platform.http);
    {
        // The inner scope destroys this engine before the next one opens the same file, so the two
        // never hold it together.
        Engine e({}, std::move(platform));
        e.audio.PlayOneShot("tap");
        EXPECT_FALSE(e.audio.Audible());
        e.prefs->SetInt("CurrentCake", 3);
    }
    // The first bundle was moved away, so a new one is built from the same options. A lost write
    // would read back as the default 0, not 3.
    Engine reread({}, HeadlessPlatform(options));
    EXPECT_EQ(reread.prefs->GetInt("CurrentCake", 0), 3);
    std::remove(file.c_str());
}

// A phone build's SDK bridges come in the bundle: the adapters reach them, and the simulated networks hear nothing.
TEST(PlatformBundle, TheAdAdaptersTalkToTheBundlesAdSdks) {
    Platform platform;
    auto mobile = std::make_unique<AdSimulator>();
    auto video = std::make_unique<AdSimulator>();
    // References to the simulators themselves stay good after the unique_ptrs are moved into the
    // bundle.
    AdSimulator& givenMobile = *mobile;
    AdSimulator& givenVideo = *video;
    platform.mobileAds = std::move(mobile);
    platform.videoAds = std::move(video);
    // The adapters are handed no engine, so it is built before they are initialised.
    Engine e({}, std::move(platform));
    OrvaneStudio::AdmobAdsController admob;
    OrvaneStudio::UnityAdsController unity;
    admob.Init();
    unity.Init();
    EXPECT_FALSE(givenMobile.Calls().empty());
    EXPECT_FALSE(givenVideo.Calls().empty());
    EXPECT_TRUE(e.ads.Calls().empty());
}
