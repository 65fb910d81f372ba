#include "dollcake/GamePlayManager.h"

#include <algorithm>

#include "dollcake/CakeManager.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "shell/GameManager1.h"
#include "shell/PrefKeys.h"

using namespace engine;

namespace {
constexpr float kFirstDraw = 0.5f;
constexpr float kWinChance = 0.6f;
constexpr int kWinnerLow = 70, kWinnerHigh = 79;
constexpr int kLoserLow = 60, kLoserHigh = 69;
} // namespace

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
    Engine& e = engine();
    if (Camera* cam = e.input.MainCamera())
        cam->orthographicSize =
            e.ScreenWidth() == kTabletWidth && e.ScreenHeight() == kTabletHeight ? kTabletCameraSize : kCameraSize;
    int level = Level();
    if (level != GameManager1::Instance().level)
        Log::Warning("level " + std::to_string(GameManager1::Instance().level) + " has no doll; playing level " +
                     std::to_string(level));
    for (size_t i = 0; i < Cakes.size(); ++i)
        if (Cakes[i])
            Cakes[i]->SetActive(int(i) == level);
    Scoring();
}

void GamePlayManager::Scoring() {
    Engine& e = engine();
    if (e.prefs->GetInt(PrefKeys::FirstTime) == 0) {
        randomNumber_ = kFirstDraw;
        e.prefs->SetInt(PrefKeys::FirstTime, 1);
    } else {
        randomNumber_ = e.random.Value01();
    }
    int a = e.random.RangeInclusive(kWinnerLow, kWinnerHigh);
    int b = e.random.RangeInclusive(kLoserLow, kLoserHigh);
    if (randomNumber_ < kWinChance) {
        targetScore1 = a, targetScore2 = b, WinCheck = 0;
    } else {
        targetScore2 = a, targetScore1 = b, WinCheck = 1;
    }
}

void GamePlayManager::AllCakeOff() {
    if (submitted_)
        return;
    submitted_ = true;
    StartRoutine(SubmitCharacter());
}

Routine GamePlayManager::SubmitCharacter() {
    co_await Wait(0.5);
    Log::Info("Doll cake submitted");
    if (CakeManager* m = LevelManager())
        m->LoadingShow();
}
