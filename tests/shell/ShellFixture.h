#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/ServerCommunicator.h"
#include "engine/Engine.h"
#include "engine/scene/SceneLoader.h"
#include "shell/GameManager1.h"
#include "tests/support/Play.h"

/// A fresh app start on the real scenes: empty preferences, an ad server that refuses, fixed 60 fps steps.
class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override {
        GameManager1::Instance().ResetForNewRun();
        engine = std::make_unique<engine::Engine>();
        // online, but the ad server refuses at once: the shipped configuration serves
        OrvaneStudio::ServerCommunicator::SetLinkBase("http://127.0.0.1:9/");
        play = std::make_unique<frosting::test::Play>(*engine);
    }
    void TearDown() override {
        play.reset();
        engine.reset();
        OrvaneStudio::ServerCommunicator::SetLinkBase(FROSTING_AD_SERVER);
    }
    /// Boots into the first scene, as the app does.
    void Boot() { engine->Boot(); }
    /// Game time (3 decimals) of the first log line equal to `line` at or after index `from`, or -1.
    double TimeOf(const std::string& line, int from = 0) const {
        int i = play->Log().IndexOf(line, from);
        return i < 0 ? -1.0 : play->Log().Times()[size_t(i)];
    }
    engine::Preferences& prefs() { return *engine->prefs; }

    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<frosting::test::Play> play;
};
