#pragma once
#include <array>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dollcake/Accessories.h"
#include "dollcake/CakeManager.h"
#include "dollcake/GamePlayManager.h"
#include "engine/core/Paths.h"
#include "engine/input/InputScript.h"
#include "engine/render/ScratchSurface.h"
#include "shared/ProgressChecker.h"
#include "shell/PrefKeys.h"
#include "tests/shell/ShellFixture.h"

/// The real doll-cake scene, opened on a level with the saved cakes a test seeds.
class DollCakeFixture : public ShellFixture {
public:
    /// Nine pictures of one saved cake, tier by tier: cream, frosting, decoration.
    using SavedCake = std::array<int, 9>;

    /// Stores a cake the way the kitchen saves it, as the next cake number.
    void SaveCake(const SavedCake& pictures) {
        int n = prefs().GetInt(PrefKeys::BakeCakeTotal);
        for (int k = 0; k < 9; ++k)
            prefs().SetInt(PrefKeys::BakeCake(k / 3, k % 3, n), pictures[size_t(k)]);
        prefs().SetInt(PrefKeys::BakeCakeTotal, n + 1);
    }

protected:
    /// Opens the scene on `level` and lets the first tool come in.
    void Open(int level) {
        level_ = level;
        GameManager1::Instance().level = level;
        play->Load("DollCakeGamePlay");
        play->Advance(0.8);
    }
    std::string L() const { return "AllCakes/Level" + std::to_string(level_); }
    std::string P(const std::string& rest) const { return L() + "/" + rest; }
    CakeManager* Manager() const { return play->Get<CakeManager>(L()); }
    /// Completes the surface being worked as rubbing would (a print fills, the rest clears) and lets the next
    /// step come in.
    void FinishSurface(double settle = 0.8) {
        engine::GameObject* s = Manager()->CurrentObject();
        ASSERT_NE(s, nullptr);
        auto* card = s->Child(0)->Get<engine::ScratchCard>();
        if (Manager()->CurrentEntry()->scratchObjectsType == ScratchObjectsType::Overlay)
            card->Fill();
        else
            card->Clear();
        play->Advance(settle);
    }
    /// Picks the painting colour C<k> once the colours have shown themselves, and lets the brush come in.
    void PickColour(int k) {
        play->Advance(3.2);
        play->Tap(P("SidePanel/Viewport/Colours/C" + std::to_string(k)));
        play->Advance(1.5);
    }
    /// Unwraps, paints the bodice and the skirt (colours 0 and 3) and paints both prints on.
    void ToAccessories() {
        FinishSurface();
        PickColour(0);
        PaintOnToAccessories();
    }
    /// With the bodice's colour chosen: paints the bodice, the skirt in colour 3 and both prints on.
    void PaintOnToAccessories() {
        FinishSurface();
        PickColour(3);
        FinishSurface();
        FinishSurface();
        FinishSurface(1.2);
    }
    /// World centre of a dress part under the doll's overlays ("Bodice", "Skirt").
    engine::Vec2 Part(const std::string& name) const {
        return play->Object(P("Doll/Overlays/" + name))->Position().xy();
    }
    /// Stamps on the doll (wherever she sits now).
    int Stamps() const { return Manager()->character->Find("Stamps")->ChildCount(); }
    int Count(const std::string& part) const {
        int n = 0;
        for (const auto& l : play->Log().Lines())
            n += l.find(part) != std::string::npos;
        return n;
    }

    /// Opens `level` and plays its shipped script up to and including the press on Submit; returns that press's
    /// time after the scene opened.
    double PlayToSubmit(int level) {
        level_ = level;
        GameManager1::Instance().level = level;
        play->Load("DollCakeGamePlay");
        std::ifstream file(engine::ScenesDir() + "/DollCake" + std::to_string(level) + ".script");
        std::stringstream text;
        text << file.rdbuf();
        std::vector<engine::ScriptAction> actions;
        std::string error;
        EXPECT_TRUE(engine::ParseInputScript(text.str(), actions, error)) << error;
        double submitAt = 0;
        std::vector<engine::ScriptAction> kept;
        for (const auto& a : actions) {
            if (a.kind == engine::ScriptAction::Kind::Screenshot)
                continue;
            kept.push_back(a);
            if (a.kind == engine::ScriptAction::Kind::TapObject && a.text.find("/Submit") != std::string::npos) {
                submitAt = a.time;
                break;
            }
        }
        auto player = std::make_shared<engine::InputScriptPlayer>(std::move(kept));
        engine->input.feed = [player](engine::Engine& e) { player->Step(e); };
        play->Advance(submitAt + 0.2);
        return submitAt;
    }
    GamePlayManager* Tasting() const { return play->Get<GamePlayManager>("GamePlay"); }
    /// Plays to Submit and on until the child may eat.
    void ToEating(int level) {
        PlayToSubmit(level);
        for (int i = 0; i < 30 * 60 && !Tasting()->EatingAllowed(); ++i)
            play->Frames(1);
        ASSERT_TRUE(Tasting()->EatingAllowed());
    }
    /// Covered share of every layer of the child's cake, summed.
    float CakeLeft() const {
        float left = 0;
        engine::GameObject* cake = Manager()->Cake.Get();
        for (int t = 0; t < 3; ++t)
            for (int k = 0; k < 3; ++k)
                left += cake->Child(t)->Child(k)->Get<engine::ScratchCard>()->Progress();
        return left;
    }

    int level_ = 0;
};

/// The fixture for a table of cases: one fresh game each.
template <class Case> class DollCakeCases : public DollCakeFixture, public ::testing::WithParamInterface<Case> {};
