#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "shared/ProgressChecker.h"
#include "tests/kitchen/LayerCakeFixture.h"

using namespace engine;

namespace {

// A decoration manager as the doll scene has one: its current step is painted on or rubbed away.
class FakeDecorationStage : public ComponentT<FakeDecorationStage>, public RubbedStage {
public:
    static constexpr const char* kTypeName = "FakeDecorationStage";
    bool paints = false;
    Handle<GameObject> current;
    int done = 0;
    const GameObject* CurrentSurface() const override { return current.Get(); }
    std::optional<bool> PaintsOn(const GameObject&) const override { return paints; }
    void SurfaceDone() override { ++done; }
};

struct Surface {
    GameObject* obj = nullptr;
    ScratchCard* card = nullptr;
    ProgressChecker* checker = nullptr;
};

Surface MakeSurface(Engine& e, FakeDecorationStage* stage, ScratchMode mode) {
    Surface s;
    s.obj = e.world.Create("Surface");
    GameObject* cardObj = e.world.Create("Card", s.obj);
    cardObj->Add<SpriteRenderer>();
    s.card = cardObj->Add<ScratchCard>();
    s.card->mode = mode;
    s.card->maskWidth = s.card->maskHeight = 16;
    s.checker = s.obj->Add<ProgressChecker>();
    s.checker->cakeManager = &stage->gameObject();
    return s;
}

} // namespace

// The completion rule at its edges, once for each kind of surface: painted-on surfaces fill above 90 %, rubbed ones
// clear below 10 %; both comparisons are strict, and a surface fires once, however often it reports afterwards
// (its own fill or clear reports too).
TEST(ProgressCheckerRule, FiresOnceJustPastItsThreshold) {
    struct Case {
        bool paints;
        float progress;
        bool fires;
    };
    const Case cases[] = {
        {true, 0.90f, false},  {true, 0.9001f, true},  {true, 0.95f, true},  {true, 0.05f, false},
        {false, 0.10f, false}, {false, 0.0999f, true}, {false, 0.05f, true}, {false, 0.95f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.paints ? "painted " : "rubbed ") << c.progress);
        Engine e;
        LogCapture log;
        GameObject* owner = e.world.Create("CakeManager");
        auto* stage = owner->Add<FakeDecorationStage>();
        stage->paints = c.paints;
        Surface s = MakeSurface(e, stage, c.paints ? ScratchMode::Paint : ScratchMode::Erase);
        stage->current = s.obj;
        s.checker->EraseProgressCheck(c.progress);
        EXPECT_EQ(stage->done, c.fires ? 1 : 0);
        EXPECT_EQ(s.checker->progressCheck, c.fires);
        if (c.fires) {
            EXPECT_FLOAT_EQ(s.card->Progress(), c.paints ? 1.0f : 0.0f) << "completed at once";
            s.checker->EraseProgressCheck(c.progress);
            s.card->ResetMask();
            s.card->RubAt({0, 0});
            EXPECT_EQ(stage->done, 1) << "it fires once";
        }
    }
}

// A surface the stage is not waiting on never moves it on; its own turn works once it comes.
TEST(ProgressCheckerRule, ASurfaceThatIsNotCurrentNeverAdvancesItsStage) {
    Engine e;
    GameObject* owner = e.world.Create("CakeManager");
    auto* stage = owner->Add<FakeDecorationStage>();
    Surface first = MakeSurface(e, stage, ScratchMode::Erase);
    Surface second = MakeSurface(e, stage, ScratchMode::Erase);
    stage->current = first.obj;
    second.checker->EraseProgressCheck(0.0f);
    second.card->Clear();
    EXPECT_EQ(stage->done, 0);
    EXPECT_FALSE(second.checker->progressCheck);
    first.card->Clear(); // the card's own notification reaches its checker
    EXPECT_EQ(stage->done, 1);
    stage->current = second.obj;
    second.card->Fill();
    second.card->Clear();
    EXPECT_EQ(stage->done, 2);
}

// A cream coat is finished by rubbing only where its picture is opaque: dabs whose centres lie on the visible
// cream, never on the see-through corners of its square. The stage then moves on to the second coat.
TEST_F(LayerCakeFixture, CoatIsFinishedByRubbingOnlyItsVisiblePart) {
    Open();
    BringIn();
    CutBoth();
    TapColour(0);
    play->Advance(0.6);
    ScratchCard* card = CoatOf(0, 0)->Child(0)->Get<ScratchCard>();
    ScratchMask& mask = card->Mask();
    ASSERT_LT(mask.CountedCount(), mask.Width() * mask.Height() * 9 / 10) << "the coat has see-through parts";
    // world point of each texel's centre: the card is 5.2 x 1.8 units about (0, -2.2)
    auto world = [&](int x, int y) {
        return Vec2{(float(x) + 0.5f) / float(mask.Width()) * 5.2f - 2.6f,
                    (float(y) + 0.5f) / float(mask.Height()) * 1.8f - 0.9f - 2.2f};
    };
    int dabs = 0;
    for (int y = 0; y < mask.Height() && stage->zeroOrOne1 == 0; y += 6)
        for (int x = 0; x < mask.Width() && stage->zeroOrOne1 == 0; x += 6)
            if (mask.Counts(x, y)) {
                card->RubAt(world(x, y));
                ++dabs;
            }
    EXPECT_GT(dabs, 0);
    EXPECT_EQ(stage->zeroOrOne1, 1) << "the visible part was enough";
    EXPECT_FLOAT_EQ(card->Progress(), 0.0f) << "cleared: the whole coat shows";
    play->Advance(1.0);
    EXPECT_EQ(stage->step(), Scene6GameManager::Step::PickColour);
}

// The scene checker's test: a rubbed surface whose card runs the wrong way for its stage's rule can never finish,
// so it is reported; the shipped coats run the right way.
TEST_F(LayerCakeFixture, SceneCheckReportsASurfaceThatRunsTheWrongWay) {
    Open();
    const ComponentType* type = ComponentRegistry::Instance().Find("ProgressChecker");
    ASSERT_NE(type, nullptr);
    ASSERT_TRUE(type->check);
    ProgressChecker* checker = CoatOf(1, 1)->Get<ProgressChecker>();
    EXPECT_EQ(type->check(*checker), "");
    ScratchCard* card = CoatOf(1, 1)->Child(0)->Get<ScratchCard>();
    card->mode = ScratchMode::Paint;
    EXPECT_NE(type->check(*checker).find("runs up as it is rubbed"), std::string::npos) << type->check(*checker);
    card->mode = ScratchMode::Erase;
    EXPECT_EQ(type->check(*checker), "");
    checker->scene6GameManager = {};
    EXPECT_EQ(type->check(*checker), "neither stage is set");
}

// The same edge on a real cream coat of the layer cake: 10 % left is not done, just under it is.
TEST_F(LayerCakeFixture, CoatIsDoneJustBelowTenPercent) {
    Open();
    BringIn();
    CutBoth();
    TapColour(0);
    play->Advance(0.6);
    ProgressChecker* checker = CoatOf(0, 0)->Get<ProgressChecker>();
    checker->EraseProgressCheck(0.10f);
    play->Frames(1);
    EXPECT_EQ(stage->zeroOrOne1, 0);
    checker->EraseProgressCheck(0.0999f);
    EXPECT_EQ(stage->zeroOrOne1, 1);
    EXPECT_FLOAT_EQ(CoatOf(0, 0)->Child(0)->Get<ScratchCard>()->Progress(), 0.0f);
    // the second coat is not being rubbed yet: its report moves nothing
    CoatOf(0, 1)->Get<ProgressChecker>()->EraseProgressCheck(0.0f);
    play->Advance(1.0);
    EXPECT_EQ(stage->zeroOrOne1, 1);
    EXPECT_EQ(stage->step(), Scene6GameManager::Step::PickColour);
}

// The doll scene's surfaces pass the direction rule as shipped; a print whose card rubs away is reported.
TEST_F(LayerCakeFixture, SceneCheckCoversTheDollSurfaces) {
    play->Load("DollCakeGamePlay");
    play->Frames(2);
    const ComponentType* type = ComponentRegistry::Instance().Find("ProgressChecker");
    std::vector<ProgressChecker*> checkers;
    std::vector<GameObject*> todo;
    for (GameObject* r : engine->world.RootObjects())
        todo.push_back(r);
    while (!todo.empty()) {
        GameObject* o = todo.back();
        todo.pop_back();
        for (int i = 0; i < o->ChildCount(); ++i)
            todo.push_back(o->Child(i));
        if (auto* c = o->Get<ProgressChecker>(); c && c->cakeManager)
            checkers.push_back(c);
    }
    ASSERT_FALSE(checkers.empty());
    int prints = 0;
    for (ProgressChecker* c : checkers) {
        EXPECT_EQ(type->check(*c), "") << c->gameObject().Path();
        ScratchCard* card = c->gameObject().Child(0)->Get<ScratchCard>();
        if (card->mode != ScratchMode::Paint)
            continue;
        ++prints;
        card->mode = ScratchMode::Erase;
        EXPECT_NE(type->check(*c).find("mode Paint wanted"), std::string::npos) << c->gameObject().Path();
        card->mode = ScratchMode::Paint;
    }
    EXPECT_GT(prints, 0) << "the doll scene has prints to paint on";
}
