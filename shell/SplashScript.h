#pragma once
#include "shell/IntroScreen.h"

/// The first scene: the intro, the first ad calls, then the main menu.
class SplashScript : public IntroScreen<SplashScript> {
public:
    static constexpr const char* kTypeName = "SplashScript";

    /// Opens the main menu and shows the app-open ad (called when the bar is full).
    void comp();

protected:
    void BeforeDollRocks() override;
    void BeforeFill() override;
    float CakePulse() const override { return 0.95f; }
    void Filled() override { comp(); }
};
