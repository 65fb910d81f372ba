#pragma once
#include "engine/routine/Routine.h"
#include "shell/IntroScreen.h"

/// The loading screen every routed scene change passes through: the intro with an MREC, then an
/// interstitial and the scene that `sceneSave` names.
class Loading : public IntroScreen<Loading> {
public:
    static constexpr const char* kTypeName = "Loading";

    /// Starts the routing sequence (called when the bar is full).
    void comp();

protected:
    void BeforeFirstWait() override;
    float CakePulse() const override { return 0.85f; }
    void Filled() override { comp(); }

private:
    engine::Routine wait1();
};
