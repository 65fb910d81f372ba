/*
 * Hands out fresh buffer and voice ids and plays nothing, so callers run the same way without a
 * sound output.
 */
#include "engine/audio/AudioDevice.h"

namespace engine {

namespace {

class SilentDevice final : public AudioDevice {
public:
    uint32_t CreateBuffer(const PcmData&) override { return ++lastBuffer_; }
    void DestroyBuffer(uint32_t) override {}
    uint32_t StartVoice(uint32_t, bool, float) override { return ++lastVoice_; }
    void StopVoice(uint32_t) override {}
    void PauseVoice(uint32_t, bool) override {}
    void SetVoiceGain(uint32_t, float) override {}
    bool Audible() const override { return false; }

private:
    // Raised before it is returned, so the first id is 1 and 0 keeps its meaning of none.
    uint32_t lastBuffer_ = 0;
    uint32_t lastVoice_ = 0;
};

} // namespace

std::unique_ptr<AudioDevice> MakeSilentDevice() {
    return std::make_unique<SilentDevice>();
}

} // namespace engine
