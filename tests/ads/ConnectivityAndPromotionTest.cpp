/*
 * Checks two small components, the no-network panel and the cross-promotion card, each in an
 * engine without a real network or store. Both fixtures work alike: Make builds the objects, fills
 * the component's public fields and runs one frame so that it starts. The tests then change what
 * the component sees, such as reachability, time or a click, and step frames before they look at
 * the result. Effects are read from the engine's own records, such as quitRequested, openedURLs
 * and the captured log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/utilities/CheckInternetConnection.h"
#include "ads/utilities/CrossPromotionAdHandler.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

using namespace engine;
using OrvaneStudio::CheckInternetConnection;
using OrvaneStudio::CrossPrromotionAdHandler;

namespace {

// the no-network panel on a screen, over a two-scene build list whose first scene counts its loads
class NoNetworkPanelTest : public ::testing::Test {
protected:
    NoNetworkPanelTest() {
        e.scenes.SetBuildList({"Splash", "AdScreen"});
        e.scenes.RegisterBuilder("Splash", [this](Engine&) { ++splashLoads; });
    }
    // The fields have to be set before the frame at the end, in which the component makes its
    // first check. A second call in one test adds a new set of objects and points panel, quit and
    // retry at it; the earlier component stays alive with its own objects.
    CheckInternetConnection* Make(bool checkOnUpdate, bool canQuit = true) {
        panel = e.world.Create("NoNetwork");
        panel->SetActive(false);
        quit = e.world.Create("Quit");
        retry = e.world.Create("Retry");
        retry->SetLocalPosition({-2.3f, -2.75f, 0});
        auto* c = e.world.Create("Connection")->Add<CheckInternetConnection>();
        c->networkNotAvailablePanel = panel;
        c->quitButton = quit;
        c->retryButton = retry;
        c->checkOnUpdate = checkOnUpdate;
        c->canQuit = canQuit;
        e.Frame(kFixedStep);
        return c;
    }
    void Offline(bool off) {
        e.app.reachability = off ? NetworkReachability::NotReachable : NetworkReachability::ReachableViaLocalArea;
    }

    Engine e;
    GameObject* panel = nullptr;
    GameObject* quit = nullptr;
    GameObject* retry = nullptr;
    int splashLoads = 0;
};

TEST_F(NoNetworkPanelTest, OfflineShowsThePanelAndRetryWaitsForTheNetwork) {
    Offline(true);
    auto* c = Make(false);
    EXPECT_TRUE(panel->ActiveSelf());
    c->Retry();
    // A frame is run before the count is read, so that a scene load put off until the next frame
    // would be seen here too.
    e.Frame(kFixedStep);
    EXPECT_EQ(splashLoads, 0);
    Offline(false);
    e.Frame(kFixedStep);
    EXPECT_TRUE(panel->ActiveSelf()); // only Retry takes it away
    c->Retry();
    e.Frame(kFixedStep);
    EXPECT_EQ(splashLoads, 1);
}

// Both passes start online with the panel hidden, and the network drops after the first check.
// With checkOnUpdate off the component does not look again, so the panel stays hidden until
// something else acts.
TEST_F(NoNetworkPanelTest, ALaterDropShowsThePanelOnlyWhenCheckingEveryFrame) {
    for (bool every : {false, true}) {
        SCOPED_TRACE(every ? "every frame" : "first frame only");
        Offline(false);
        Make(every);
        EXPECT_FALSE(panel->ActiveSelf());
        Offline(true);
        e.Frame(kFixedStep);
        EXPECT_EQ(panel->ActiveSelf(), every);
    }
}

TEST_F(NoNetworkPanelTest, QuitIsOfferedOnlyWhereTheAppCanClose) {
    auto* c = Make(false, true);
    EXPECT_TRUE(quit->ActiveSelf());
    EXPECT_EQ(retry->LocalPosition().x, -2.3f); // beside Quit
    c->QuitGame();
    EXPECT_TRUE(e.app.quitRequested);

    // Both halves share one engine, so the request from the first half must be cleared or the last
    // check would fail for the wrong reason.
    e.app.quitRequested = false;
    c = Make(false, false); // a browser page would freeze
    EXPECT_FALSE(quit->ActiveSelf());
    // Without Quit the component moves Retry to x 0 and leaves its height alone, so -2.75 has to
    // survive.
    EXPECT_EQ(retry->LocalPosition().x, 0.0f); // alone in the middle
    EXPECT_EQ(retry->LocalPosition().y, -2.75f);
    c->QuitGame();
    EXPECT_FALSE(e.app.quitRequested);
}

// the panel says once, when it comes up, what it offers: the browser test reads this line
TEST_F(NoNetworkPanelTest, ThePanelLogsWhatItOffersOnceWhenItComesUp) {
    Offline(true);
    for (bool canQuit : {true, false}) {
        // Made before the component, since the line is written during the frame inside Make. The
        // component checks on every frame and a second frame follows, so a count of 1 shows that
        // the line belongs to the panel coming up and not to each check.
        LogCapture log;
        Make(true, canQuit);
        e.Frame(kFixedStep);
        ASSERT_TRUE(panel->ActiveSelf());
        const std::string line =
            canQuit ? "No network: the panel offers Retry and Quit" : "No network: the panel offers Retry alone";
        EXPECT_EQ(std::count(log.Lines().begin(), log.Lines().end(), line), 1) << line;
    }
}

// a card with a name label and a store button; addresses open without the grown-up's gate here
class CrossPromotionTest : public ::testing::Test {
protected:
    CrossPromotionTest() { e.app.parentalGate = false; }
    // With more than one game the starting index is 1, so "Game 1" on the label shows that the
    // index was used and not simply the first entry. The text "drawn" stands for what the scene
    // was saved with and tells whether the handler wrote at all.
    CrossPrromotionAdHandler* Make(int games, bool random, bool shuffle, float interval) {
        GameObject* card = e.world.Create("Card");
        name = e.world.Create("Name", card)->Add<Text>();
        name->text = "drawn";
        button = e.world.Create("Store", card)->Add<Button>();
        auto* h = card->Add<CrossPrromotionAdHandler>();
        for (int i = 0; i < games; ++i)
            h->ads.push_back({"Game " + std::to_string(i), {}, "https://store.example/game" + std::to_string(i)});
        h->randomShow = random;
        h->shuffleAds = shuffle;
        h->shuffleIntervalInSec = interval;
        h->adIndexToShow = games > 1 ? 1 : 0;
        h->appNameText = name;
        h->urlOpenerBtn = button;
        e.Frame(kFixedStep);
        return h;
    }
    // the names shown over `seconds`, one sample a frame, repeats folded
    std::vector<std::string> NamesOver(double seconds) {
        // Begins with the name already on display, and folds just neighbours: a card that goes
        // from one game to another and back gives three entries.
        std::vector<std::string> seen{name->text};
        for (double t = 0; t < seconds; t += kFixedStep) {
            e.Frame(kFixedStep);
            if (name->text != seen.back())
                seen.push_back(name->text);
        }
        return seen;
    }

    Engine e;
    Text* name = nullptr;
    Button* button = nullptr;
};

TEST_F(CrossPromotionTest, AFixedCardIsShownOnceAndNeverChanges) {
    Make(3, false, false, 3);
    EXPECT_EQ(NamesOver(10), std::vector<std::string>{"Game 1"});
}

TEST_F(CrossPromotionTest, RandomCardsChangeAtTheIntervalAndTheButtonOpensTheOneOnDisplay) {
    auto* h = Make(4, true, true, 1);
    int changes = 0;
    std::string last = name->text;
    for (int second = 0; second < 20; ++second) {
        e.RunFor(1.0);
        changes += name->text != last;
        last = name->text;
        button->Click();
        ASSERT_FALSE(e.app.openedURLs.empty());
        // The button must follow the card, so the opened address and the label are both compared
        // with the entry at the current index after each second.
        EXPECT_EQ(e.app.openedURLs.back(), h->ads[size_t(h->adIndexToShow)].url);
        EXPECT_EQ(name->text, h->ads[size_t(h->adIndexToShow)].appName);
    }
    EXPECT_GT(changes, 5);                   // random picks may repeat, but not twenty times over
    EXPECT_EQ(e.app.openedURLs.size(), 20u); // one handler, however many cards were shown
}

// An empty list must not be indexed: the label keeps its drawn text and a click opens nothing. An
// interval of zero or less turns the change off even with shuffleAds set, so the card stays at its
// starting index.
TEST_F(CrossPromotionTest, AnEmptyListOrNoIntervalIsHandled) {
    Make(0, true, true, 3);
    EXPECT_EQ(NamesOver(5), std::vector<std::string>{"drawn"});
    button->Click();
    EXPECT_TRUE(e.app.openedURLs.empty());

    for (float interval : {0.0f, -2.0f}) {
        Make(3, false, true, interval);
        EXPECT_EQ(NamesOver(5), std::vector<std::string>{"Game 1"}) << interval;
    }
}

TEST_F(CrossPromotionTest, TheStorePageGoesThroughTheGrownUpsGate) {
    e.app.parentalGate = true;
    std::vector<std::string> gated;
    // When the gate is on, the address goes to this callback. As it answers true, nothing may be
    // added to openedURLs.
    e.app.gate = [&](const std::string& url) {
        gated.push_back(url);
        return true;
    };
    Make(1, false, false, 3);
    button->Click();
    EXPECT_EQ(gated, std::vector<std::string>{"https://store.example/game0"});
    EXPECT_TRUE(e.app.openedURLs.empty());
}

} // namespace
