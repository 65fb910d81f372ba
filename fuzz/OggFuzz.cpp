// The OGG Vorbis reader (and the sniffing of DecodeSound): any bytes decode or are refused, never crash.
#include <cstdlib>

#include "engine/audio/SoundDecode.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::PcmData pcm;
    std::string error;
    if (engine::DecodeSound(data, size, pcm, &error)) {
        if (pcm.channels < 1 || pcm.channels > 2 || pcm.sampleRate <= 0)
            std::abort();
    } else if (error.empty()) {
        std::abort();
    }
    return 0;
}
