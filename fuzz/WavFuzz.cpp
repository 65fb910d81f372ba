// The WAV reader: any bytes either decode to sane sound or are refused with a reason.
#include <cstdlib>

#include "engine/audio/WavFile.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::PcmData pcm;
    std::string error;
    if (engine::DecodeWav(data, size, pcm, &error)) {
        if (pcm.channels < 1 || pcm.channels > 2 || pcm.sampleRate <= 0 || pcm.samples.size() > size)
            std::abort();
    } else if (error.empty()) {
        std::abort(); // a refusal always says why
    }
    return 0;
}
