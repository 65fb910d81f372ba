#include "engine/audio/SoundDecode.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#pragma GCC diagnostic push
#ifdef __clang__
#pragma GCC diagnostic ignored "-Wunknown-warning-option"
#endif
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmisleading-indentation"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#include "stb_vorbis.h"
#pragma GCC diagnostic pop
// stb_vorbis leaves single-letter macros behind
#undef L
#undef C
#undef R

namespace engine {

bool DecodeOgg(const uint8_t* data, size_t size, PcmData& pcm, std::string* error) {
    int channels = 0, rate = 0;
    short* out = nullptr;
    const int frames = stb_vorbis_decode_memory(data, int(size), &channels, &rate, &out);
    if (frames < 0 || !out) {
        if (error)
            *error = "not a readable OGG Vorbis stream";
        return false;
    }
    if (channels < 1 || channels > 2) {
        std::free(out);
        if (error)
            *error = "only mono or stereo OGG is supported";
        return false;
    }
    pcm.channels = channels;
    pcm.sampleRate = rate;
    pcm.samples.assign(out, out + size_t(frames) * size_t(channels));
    std::free(out);
    return true;
}

bool DecodeSound(const uint8_t* data, size_t size, PcmData& pcm, std::string* error) {
    if (size >= 4 && std::memcmp(data, "OggS", 4) == 0)
        return DecodeOgg(data, size, pcm, error);
    return DecodeWav(data, size, pcm, error);
}

bool LoadSoundFile(const std::string& path, PcmData& pcm, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error)
            *error = "cannot open the file";
        return false;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return DecodeSound(bytes.data(), bytes.size(), pcm, error);
}

} // namespace engine
