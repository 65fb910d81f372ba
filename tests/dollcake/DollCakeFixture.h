#pragma once
#include <array>
#include <string>

#include "dollcake/Accessories.h"
#include "dollcake/CakeManager.h"
#include "dollcake/GamePlayManager.h"
#include "kitchen/ProgressChecker.h"
#include "engine/render/ScratchSurface.h"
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

    int level_ = 0;
};
