/*
 * Runs the contest after the doll is finished, from building the level to eating the cake. Awake
 * sets up the level being played and draws both target scores before any play. AllCakeOff then
 * starts a chain of routines: SubmitCharacter brings the two cakes face to face, two ScoreAnimate
 * runs count side by side, and the later one to end starts AnimationBack, which shows the result.
 * AnimationBack finally sets checkDepthMask, and from then on Update turns taps into bites until
 * depthCount reaches kBites. EatAgainCake resets that count for another round, while MoveToHome
 * and MoveToLevel leave the scene.
 */
#include "dollcake/GamePlayManager.h"

#include <algorithm>
#include <string>

#include "dollcake/CakeManager.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/ScratchSurface.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneLoader.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "shared/StuckHint.h"
#include "shell/GameManager1.h"
#include "shell/PrefKeys.h"
#include "shell/Routing.h"

using namespace engine;

namespace {
// Lies below kWinChance, so the very first contest goes to the child's cake.
constexpr float kFirstDraw = 0.5f;
constexpr float kWinChance = 0.6f;
// The two ranges must not overlap: the lowest winner, 70, still beats the highest loser, 69, so
// there can be no tie.
constexpr int kWinnerLow = 70, kWinnerHigh = 79;
constexpr int kLoserLow = 60, kLoserHigh = 69;
// The stored CurrentCake is raised while it is at most this, so a 7 still becomes 8 and an 8
// stays.
constexpr int kLastCountedCake = 7;
constexpr float kVsTurn = 25.0f;
// the background dims while the scores count (a soft grey wash, not a glare)
constexpr Color kCountingTint{0.82f, 0.82f, 0.86f, 1};
constexpr Color kPlainTint{1, 1, 1, 1};
constexpr float kResultScale = 1.5f;
// a layer's cake fills the lower 65 % of its picture
constexpr float kCakeShareOfLayer = 0.65f;
constexpr const char* kMusicPlayerName = "GamePlayMusicPlayer";

// An empty handle gives the origin, so a tween towards a missing marker ends at 0, 0, 0.
Vec3 PositionOf(const Handle<GameObject>& h) {
    return h ? h->Position() : Vec3{};
}
void Play(const Handle<SoundSource>& s) {
    if (s)
        s->Play();
}
void Tint(const Handle<GameObject>& h, Color c) {
    if (h)
        if (auto* sr = h->Get<SpriteRenderer>())
            sr->color = c;
}
// Finding the word at position 0 makes this a prefix test: "Point3" passes, "MyPoint" does not.
bool IsPoint(const GameObject& o) {
    return o.Name().rfind("Point", 0) == 0;
}
// every rubbable picture under an object (the cake's layers take the bites)
void Cards(GameObject* root, std::vector<ScratchCard*>& out) {
    if (!root)
        return;
    if (auto* c = root->Get<ScratchCard>())
        out.push_back(c);
    for (int i = 0; i < root->ChildCount(); ++i)
        Cards(root->Child(i), out);
}
} // namespace

// Forces the stored level into the range of Cakes: with eight cakes a level of 9 plays as 7. The
// empty list is answered first because the clamp's upper end would be -1.
int GamePlayManager::Level() const {
    if (Cakes.empty())
        return 0;
    return std::clamp(GameManager1::Instance().level, 0, int(Cakes.size()) - 1);
}

CakeManager* GamePlayManager::LevelManager() const {
    if (Cakes.empty())
        return nullptr;
    GameObject* level = Cakes[size_t(Level())].Get();
    return level ? level->Get<CakeManager>() : nullptr;
}

void GamePlayManager::Awake() {
    Engine& e = engine::Engine::Get();
    // the level played is the only one built: a scene switch builds one doll, not eight
    if (!CakePrefabs.empty()) {
        // Level() clamps against the size of Cakes, so the list gets its full length before the
        // level is asked for. The slots of the levels not played stay empty handles, which later
        // loops have to skip.
        Cakes.assign(CakePrefabs.size(), {});
        size_t played = size_t(Level());
        Cakes[played] = SceneLoader::Instantiate(e.world, CakePrefabs[played], AllCakes.Get());
    }
    // These resting places must be read before anything moves: SubmitCharacter puts the cakes on
    // them, and AnimationBack sends the rival and the line back to them.
    playerCakePos = PositionOf(playerCake);
    randomCakePos = PositionOf(randomCake);
    linePos = PositionOf(line);
    int level = Level();
    if (level != GameManager1::Instance().level)
        Log::Warning("level " + std::to_string(GameManager1::Instance().level) + " has no doll; playing level " +
                     std::to_string(level));
    // The rivals are found by position: the fourth child of randomCake holds one per level, in
    // level order. Reordering those children changes who the doll meets.
    if (GameObject* rivals = randomCake ? randomCake->Child(3) : nullptr)
        for (int i = 0; i < rivals->ChildCount(); ++i)
            rivals->Child(i)->SetActive(i == level);
    if (Camera* cam = e.input.MainCamera())
        cam->orthographicSize =
            e.ScreenWidth() == kTabletWidth && e.ScreenHeight() == kTabletHeight ? kTabletCameraSize : kCameraSize;
    for (size_t i = 0; i < Cakes.size(); ++i)
        if (Cakes[i])
            Cakes[i]->SetActive(int(i) == level);
    Scoring();
    std::string start = "doll_" + GameManager1::Instance().cakenumber + "_start";
    e.analytics.LogEvent(start, start, "started");
}

// Draws who wins first and the numbers after, so the higher score goes to the side already chosen.
// With a draw of 0.5, a = 74 and b = 63, the child's cake gets 74, the rival 63 and WinCheck is 0;
// a draw of 0.6 or more swaps them and sets WinCheck to 1.
void GamePlayManager::Scoring() {
    Engine& e = engine::Engine::Get();
    if (e.prefs->GetInt(PrefKeys::FirstTime) == 0) {
        randomNumber = kFirstDraw;
        e.prefs->SetInt(PrefKeys::FirstTime, 1);
    } else {
        randomNumber = e.random.Value01();
    }
    int a = e.random.RangeInclusive(kWinnerLow, kWinnerHigh);
    int b = e.random.RangeInclusive(kLoserLow, kLoserHigh);
    if (randomNumber < kWinChance) {
        targetScore1 = a, targetScore2 = b, WinCheck = 0;
    } else {
        targetScore2 = a, targetScore1 = b, WinCheck = 1;
    }
}

// Works once per scene: a second press would otherwise start a second contest over the first.
void GamePlayManager::AllCakeOff() {
    if (submitted_)
        return;
    submitted_ = true;
    Log::Info("Doll cake submitted");
    StartRoutine(SubmitCharacter());
}

void GamePlayManager::PlayContestMusic() {
    GameObject* player = engine::Engine::Get().world.FindActive(kMusicPlayerName);
    SoundSource* music = player ? player->Get<SoundSource>() : nullptr;
    if (!music || audioClip.name.empty())
        return;
    // the music switch holds here too; the old tune stops before the contest's starts
    if (engine::Engine::Get().prefs->GetInt(PrefKeys::MusicB) == 1)
        return;
    // The contest tune already playing is left to run on instead of starting over.
    if (music->clip.name == audioClip.name && music->IsPlaying())
        return;
    music->Stop();
    music->clip = audioClip;
    music->Play();
}

Routine GamePlayManager::SubmitCharacter() {
    StuckHint::Scene().Busy();
    co_await Wait(0.5);
    CakeManager* m = LevelManager();
    if (m)
        m->LoadingShow();
    // the child's doll cake goes over to the contest as it stands
    if (m && m->Cake && playerCake) {
        // The cake has to change parent before AllCakes is switched off below, or it would vanish
        // with the level. Its local transform is reset so that playerCake alone decides its place
        // and size, and as a child of playerCake its layers are found by Cards when the eating
        // starts.
        GameObject* cake = m->Cake.Get();
        cake->SetParent(playerCake.Get(), false);
        cake->SetLocalPosition({0, 0, 0});
        cake->SetLocalScale({1, 1, 1});
        cake->SetSiblingIndex(0);
    }
    // the overlay belongs to the level's room, which goes now: it moves out first, to stay over the change
    if (GameObject* overlay = m ? m->Loading.Get() : nullptr; overlay && AllCakes) {
        overlay->SetParent(AllCakes->Parent(), true);
        overlay->SetSiblingIndex(1 << 20); // last: drawn over the contest
    }
    if (AllCakes)
        AllCakes->SetActive(false);
    if (ComparisonScene)
        ComparisonScene->SetActive(true);
    if (playerCake) {
        playerCake->SetPosition(playerCakePos);
        Tweens::Scale(playerCake.Get(), 1.0f, 0);
    }
    if (randomCake)
        randomCake->SetPosition(randomCakePos);
    co_await Wait(2.2);

    PlayContestMusic();
    Tweens::Move(line.Get(), PositionOf(lineRef), 0.5f).Ease(Ease::Linear);
    co_await Wait(0.5);
    Tweens::Scale(vs.Get(), 1.0f, 0.5f);
    co_await Wait(0.5);
    Tweens::Rotate(vs.Get(), {0, 0, kVsTurn}, 0.5f);
    co_await Wait(0.5);
    // The turn before this one has ended at +25 degrees, so the endless yoyo swings between +25
    // and -25. The id lets AnimationBack stop it.
    Tweens::Rotate(vs.Get(), {0, 0, -kVsTurn}, 0.6f).Ease(Ease::Linear).Loops(-1, LoopType::Yoyo).Id("VsRotate");
    Tweens::Move(playerCake.Get(), PositionOf(playerCakeRef), 0.5f);
    co_await Wait(0.3);
    Tweens::Move(randomCake.Get(), PositionOf(randomCakeRef), 0.5f);
    Tweens::ScaleXYZ(score1Pop.Get(), {1, 1, 1}, 0.5f).Ease(Ease::OutBack);
    Tweens::ScaleXYZ(score2Pop.Get(), {1, 1, 1}, 0.5f).Ease(Ease::OutBack);
    Tint(BG, kCountingTint);
    co_await Wait(0.3);

    // Set before either count starts, since each run takes one off at its end and the one that
    // reaches zero starts AnimationBack.
    countingLeft_ = 2;
    // Red, score2 and the rival belong together, as do blue, score1 and the child's cake below.
    // The number shown is the first child of each score's pop-up.
    StartRoutine(ScoreAnimate(red.Get(), randomCake.Get(), score2Pop.Get(), targetScore2, &currentScore2,
                              score2Pop ? score2Pop->Child(0) : nullptr));
    StartRoutine(ScoreAnimate(blue.Get(), playerCake.Get(), score1Pop.Get(), targetScore1, &currentScore1,
                              score1Pop ? score1Pop->Child(0) : nullptr));
}

// Visits the start object's "Point" children in turn: the spark appears on one, flies to the
// pop-up, and that point's share of the score is counted up one by one.
Routine GamePlayManager::ScoreAnimate(ParticleEffect* particleSystem, GameObject* start, GameObject* end,
                                      int targetScore, int* currentScore, GameObject* scoreText) {
    // The routine lives across many waits, so it holds handles, which can be tested again after
    // each wait, rather than the raw pointers passed in.
    Handle<ParticleEffect> spark = particleSystem;
    Handle<GameObject> to = end, label = scoreText;
    std::vector<Handle<GameObject>> points;
    if (start)
        for (int i = 0; i < start->ChildCount(); ++i)
            if (IsPoint(*start->Child(i)))
                points.push_back(start->Child(i));
    // The floor of 1 keeps the division below valid when there are no points; the loop is then
    // skipped and nothing is counted.
    int count = std::max(1, int(points.size()));
    // the shown score ends exactly on its target: the rest of the share goes to the first points
    int share = targetScore / count, extra = targetScore % count;
    for (int i = 0; i < int(points.size()); ++i) {
        if (spark && points[size_t(i)]) {
            spark->gameObject().SetPosition(points[size_t(i)]->Position());
            spark->Play();
        }
        Play(scoreRelease);
        co_await Wait(0.2);
        if (spark)
            Tweens::Move(&spark->gameObject(), PositionOf(to), 0.5f);
        // The flight takes 0.5 seconds of this wait, so the spark has arrived before it stops and
        // the numbers start to move.
        co_await Wait(0.7);
        if (spark)
            spark->Stop();
        Play(scoreCollect);
        // For a target of 74 over five points, share is 14 and extra is 4: the first four points
        // add 15 each and the last adds 14, which makes 74.
        int n = share + (i < extra ? 1 : 0);
        for (int k = 0; k < n; ++k) {
            if (scoreCount && !scoreCount->IsPlaying())
                scoreCount->Play();
            *currentScore += 1;
            if (label)
                if (auto* t = label->Get<Text>())
                    t->SetText(std::to_string(*currentScore));
            co_await Wait(0.01);
        }
        co_await Wait(n * 0.01);
    }
    co_await Wait(share * 0.01 + 0.7 + 0.5);
    // The win picture is swapped only when the rival wins; otherwise it keeps the sprite it
    // already has. Both runs come through here, and doing it twice changes nothing.
    if (WinCheck == 1) {
        if (win)
            if (auto* sr = win->Get<SpriteRenderer>())
                sr->sprite = winOrlose;
        Log::Info("player2 won");
    } else {
        Log::Info("player1 won");
    }
    // the result shows once, when both scores have counted up
    if (--countingLeft_ == 0)
        StartRoutine(AnimationBack());
}

// Clears the contest away in steps, each wait leaving the tween before it time to play, then
// brings the child's cake to the middle, shows the result and opens the eating.
Routine GamePlayManager::AnimationBack() {
    co_await Wait(0.5);
    Tweens::Move(line.Get(), linePos, 0.5f).Ease(Ease::Linear);
    co_await Wait(0.5);
    // The swing loops without end, so it has to be killed by its id; shrinking the sign would not
    // stop it.
    Tweens::Kill("VsRotate");
    Tweens::Scale(vs.Get(), 0.0f, 0.5f);
    co_await Wait(0.5);
    Tweens::Move(randomCake.Get(), randomCakePos, 0.5f);
    co_await Wait(0.5);
    Tweens::ScaleXYZ(score1Pop.Get(), {0, 0, 0}, 0.5f).Ease(Ease::OutBack);
    Tweens::ScaleXYZ(score2Pop.Get(), {0, 0, 0}, 0.5f).Ease(Ease::OutBack);
    Tint(BG, kPlainTint);
    co_await Wait(0.3);
    Tweens::Move(playerCake.Get(), PositionOf(playerCakeRefCenter), 0.5f);
    Tweens::Scale(playerCake.Get(), kResultScale, 0.5f);
    co_await Wait(0.5);
    Tweens::Scale(win.Get(), 1.0f, 0.5f).Ease(Ease::OutBack);
    co_await Wait(0.3);
    // The winning sound is kept for the child's victory, while the particles under the result play
    // either way.
    if (WinCheck == 0)
        Play(gameWon);
    if (win && win->Child(0))
        if (auto* p = win->Child(0)->Get<ParticleEffect>())
            p->Play();
    co_await Wait(1.0);
    Tweens::Scale(Home.Get(), 1.0f, 0.5f).Ease(Ease::OutBack);
    co_await Wait(0.2);
    Tweens::Scale(win.Get(), 0.0f, 0.3f).Ease(Ease::OutBack);
    co_await Wait(0.2);
    // "tap the cake", and again whenever the child stops eating
    Handle<GameObject> tapToEat = TapToEat;
    // The callbacks are handed over and may run later, so they capture handles and test them. The
    // last one reports the number of bites as the child's progress.
    Handle<GamePlayManager> self(this);
    StuckHint::Scene().Waiting(
        TapToEat.Get(),
        [tapToEat] {
            if (!tapToEat)
                return;
            tapToEat->SetActive(true);
            Tweens::Scale(tapToEat.Get(), 1.0f, 0.5f).Ease(Ease::OutBack);
        },
        [self] { return self ? float(self->depthCount) : 0.0f; });
    co_await Wait(0.2);
    // Opened last, so taps during the result animation do not count as bites.
    checkDepthMask = true;
    Log::Info("Eating allowed");
}

void GamePlayManager::Update() {
    Input& input = engine::Engine::Get().input;
    // taps on the buttons are not bites
    if (input.PrimaryDown() && checkDepthMask && depthCount < kBites && !input.IsPointerOverInterface())
        AddMask(input.PointerWorldPoint());
}

// Rubs each layer that contains the point, so where layers overlap one bite goes through all of
// them.
void GamePlayManager::Bite(Vec2 at) {
    std::vector<ScratchCard*> cards;
    Cards(playerCake.Get(), cards);
    for (ScratchCard* c : cards)
        if (c->Contains(at))
            c->RubAt(at);
}

// Moves a tap to the nearest spot on the cake: it is clamped into each layer's usable rectangle,
// and the closest result wins. Without any layer to test, the tap comes back unchanged.
Vec2 GamePlayManager::OnTheCake(Vec2 at) const {
    std::vector<ScratchCard*> cards;
    Cards(playerCake.Get(), cards);
    Vec2 best = at;
    float bestDistance = -1;
    // the crumbs' middle stays far enough in for the whole crumbs picture to lie on the layer
    Vec2 half{0, 0};
    if (depthMask)
        if (auto* sr = depthMask->Get<SpriteRenderer>())
            half = {sr->size.x * depthMask->LocalScale().x / 2, sr->size.y * depthMask->LocalScale().y / 2};
    for (ScratchCard* c : cards) {
        auto* sr = c->gameObject().Get<SpriteRenderer>();
        if (!sr)
            continue;
        // a layer's picture has its cake in the lower part; above it is air for the decoration
        Bounds b = sr->WorldBounds();
        Vec2 lo = b.Min().xy(), hi = b.Max().xy();
        // For a picture from y = 0 to 4 the top drops to 2.6; with crumbs 1 high, a tap at 3.5
        // then lands on 2.1.
        hi.y = lo.y + (hi.y - lo.y) * kCakeShareOfLayer;
        // The margin is capped at half the layer, since crumbs larger than the layer would
        // otherwise push the clamp's lower end above its upper one.
        float mx = std::min(half.x, (hi.x - lo.x) / 2), my = std::min(half.y, (hi.y - lo.y) / 2);
        Vec2 p{std::clamp(at.x, lo.x + mx, hi.x - mx), std::clamp(at.y, lo.y + my, hi.y - my)};
        float d = (p.x - at.x) * (p.x - at.x) + (p.y - at.y) * (p.y - at.y);
        // Squared distances are enough for comparing, and -1 marks that no layer has been tried
        // yet. On a tie the earlier layer stays.
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = p;
        }
    }
    return best;
}

void GamePlayManager::AddMask(Vec3 tapped) {
    if (depthCount >= kBites)
        return;
    Vec2 at = OnTheCake(tapped.xy());
    Vec3 pos{at.x, at.y, tapped.z};
    Bite(at);
    Play(biteSound);
    if (depthMask && depthMaskParent) {
        // The crumbs go under depthMaskParent because EatAgainCake clears them by destroying all
        // of its children.
        GameObject* crumbs = engine::Engine::Get().world.Clone(*depthMask, depthMaskParent.Get());
        crumbs->SetActive(true);
        crumbs->SetPosition({pos.x, pos.y, 0});
    }
    depthCount += 1;
    if (TapToEat && depthCount == 1)
        Tweens::Scale(TapToEat.Get(), 0.0f, 0.3f);
    // The count rises by one and further bites are refused at kBites, so this ending runs once per
    // round.
    if (depthCount == kBites) {
        StuckHint::Scene().Busy(false);
        Tweens::Scale(EatAgain.Get(), 1.0f, 0.5f).Ease(Ease::OutBack);
        Tweens::Scale(NextCake.Get(), 1.0f, 0.5f).Ease(Ease::OutBack);
        if (CakeManager* m = LevelManager())
            for (auto& p : m->endingParticle)
                if (p)
                    p->Play();
        Log::Info("Cake eaten up");
    }
}

// Accepted only after the cake is eaten up. It removes the crumbs, restores the rubbed layers and
// sets the count back, which lets Update take bites again.
void GamePlayManager::EatAgainCake() {
    if (!checkDepthMask || depthCount < kBites)
        return;
    if (depthMaskParent)
        for (int i = depthMaskParent->ChildCount() - 1; i >= 0; --i)
            engine::Engine::Get().world.Destroy(depthMaskParent->Child(i));
    std::vector<ScratchCard*> cards;
    Cards(playerCake.Get(), cards);
    for (ScratchCard* c : cards)
        c->ResetMask();
    depthCount = 0;
    checkDepthMask = true;
    // NextCake is left in view, so the child can move on in the middle of a second helping.
    Tweens::Scale(EatAgain.Get(), 0.0f, 0.5f).Ease(Ease::OutBack);
}

// Shares leaving_ with MoveToLevel, so whichever exit is pressed first is the one taken. The level
// and the stored cake count stay as they are.
void GamePlayManager::MoveToHome() {
    if (leaving_)
        return;
    leaving_ = true;
    engine::Engine::Get().analytics.LogEvent("doll_end", "doll_end", "completed");
    Routing::GoThroughLoading(Routing::ToMenu);
}

void GamePlayManager::MoveToLevel() {
    if (leaving_)
        return;
    leaving_ = true;
    std::string end = "doll_" + GameManager1::Instance().cakenumber + "_end";
    engine::Engine::Get().analytics.LogEvent(end, end, "completed");
    int current = engine::Engine::Get().prefs->GetInt(PrefKeys::CurrentCake);
    if (current <= kLastCountedCake)
        engine::Engine::Get().prefs->SetInt(PrefKeys::CurrentCake, current + 1);
    // after the last doll the first comes round again
    int levels = std::max(1, int(Cakes.size()));
    // With eight cakes, level 7 leads to (7 + 1) % 8 = 0. The floor of 1 above keeps the remainder
    // valid when Cakes is empty.
    GameManager1::Instance().level = (Level() + 1) % levels;
    Routing::GoThroughLoading(Routing::ToKitchen);
}

namespace {

// Only scene references and assets are registered as fields; running state such as depthCount,
// WinCheck and the scores is left out.
engine::Registration<GamePlayManager> gamePlayManagerRegistration([](auto& r) {
    using G = GamePlayManager;
    r.Field("Cakes", &G::Cakes)
        .Field("CakePrefabs", &G::CakePrefabs)
        .Field("AllCakes", &G::AllCakes)
        .Field("playerCake", &G::playerCake)
        .Field("randomCake", &G::randomCake)
        .Field("line", &G::line)
        .Field("vs", &G::vs)
        .Field("playerCakeRef", &G::playerCakeRef)
        .Field("randomCakeRef", &G::randomCakeRef)
        .Field("playerCakeRefCenter", &G::playerCakeRefCenter)
        .Field("lineRef", &G::lineRef)
        .Field("score1Pop", &G::score1Pop)
        .Field("score2Pop", &G::score2Pop)
        .Field("win", &G::win)
        .Field("ComparisonScene", &G::ComparisonScene)
        .Field("Home", &G::Home)
        .Field("NextCake", &G::NextCake)
        .Field("EatAgain", &G::EatAgain)
        .Field("TapToEat", &G::TapToEat)
        .Field("depthMask", &G::depthMask)
        .Field("depthMaskParent", &G::depthMaskParent)
        .Field("BG", &G::BG)
        .Field("winOrlose", &G::winOrlose)
        .Field("blue", &G::blue)
        .Field("red", &G::red)
        .Field("audioClip", &G::audioClip)
        .Field("scoreRelease", &G::scoreRelease)
        .Field("scoreCollect", &G::scoreCollect)
        .Field("scoreCount", &G::scoreCount)
        .Field("gameWon", &G::gameWon)
        .Field("biteSound", &G::biteSound);
    r.Op("AllCakeOff", &G::AllCakeOff)
        .Op("Scoring", &G::Scoring)
        .Op("EatAgainCake", &G::EatAgainCake)
        .Op("MoveToHome", &G::MoveToHome)
        .Op("MoveToLevel", &G::MoveToLevel);
});

} // namespace
