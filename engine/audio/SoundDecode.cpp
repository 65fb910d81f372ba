#include "engine/audio/SoundDecode.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <math.h> // before the pow cap below: stb_vorbis includes it again
#include <mutex>
#include <vector>

#include "engine/core/SmallFile.h"

// stb_vorbis counts a codebook's lookup values with pow() and casts the result to int; a damaged header with a
// great many dimensions makes it infinite and the cast undefined. Capped far above any codebook's entry count
// (under 2^24) and below what an int holds, every comparison it makes comes out as before.
static double CappedVorbisPow(double x, double y) {
    constexpr double kCap = 1e9;
    const double p = std::pow(x, y);
    return p < kCap ? p : kCap;
}
#define pow CappedVorbisPow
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
#undef pow
// stb_vorbis leaves single-letter macros behind
#undef L
#undef C
#undef R

namespace engine {

namespace {

// stb_vorbis sets a stream up inside a buffer we hand it, so a damaged stream that fails half-way through its
// setup cannot leak what it had allocated (with its own mallocs it does). The buffer grows until the setup fits.
constexpr size_t kFirstArenaBytes = 256 * 1024;
constexpr size_t kMaxArenaBytes = 64 * 1024 * 1024;
// the longest sound we take: ten minutes of stereo at 48 kHz (a tiny file of silence can decode to far more)
constexpr size_t kMaxSamples = size_t(48000) * 2 * 600;
constexpr int kChunkFrames = 4096;

/// The comment header (the stream's second packet) put together from its pages; false when the pages end first
/// or are not Ogg pages.
bool CommentPacket(const uint8_t* d, size_t n, std::vector<uint8_t>& out) {
    constexpr size_t kPageHeader = 27;
    int packet = 0;
    std::vector<uint8_t> current;
    size_t at = 0;
    while (at + kPageHeader <= n) {
        if (std::memcmp(d + at, "OggS", 4) != 0)
            return false;
        const size_t segments = d[at + kPageHeader - 1];
        if (at + kPageHeader + segments > n)
            return false;
        const uint8_t* lacing = d + at + kPageHeader;
        size_t body = at + kPageHeader + segments;
        for (size_t i = 0; i < segments; ++i) {
            const size_t len = lacing[i];
            if (body + len > n)
                return false;
            current.insert(current.end(), d + body, d + body + len);
            body += len;
            if (len < 255) { // a short segment ends the packet
                if (packet == 1) {
                    out = std::move(current);
                    return true;
                }
                ++packet;
                current.clear();
            }
        }
        at = body;
    }
    return false;
}

/// stb_vorbis trusts the comment count of the comment header: a count larger than the header can hold makes its
/// list allocation fail, and its clean-up then walks the missing list. The header must hold what it counts.
bool CommentsFit(const std::vector<uint8_t>& p) {
    auto get32 = [&](size_t at) {
        return uint32_t(p[at]) | uint32_t(p[at + 1]) << 8 | uint32_t(p[at + 2]) << 16 | uint32_t(p[at + 3]) << 24;
    };
    constexpr size_t kTag = 7; // 3 "vorbis"
    if (p.size() < kTag + 4 || p[0] != 3 || std::memcmp(p.data() + 1, "vorbis", 6) != 0)
        return false;
    size_t at = kTag;
    const uint32_t vendor = get32(at);
    at += 4;
    if (vendor > p.size() - at || p.size() - at - vendor < 4)
        return false;
    at += vendor;
    const uint32_t count = get32(at);
    at += 4;
    for (uint32_t i = 0; i < count; ++i) {
        if (p.size() - at < 4)
            return false;
        const uint32_t len = get32(at);
        at += 4;
        if (len > p.size() - at)
            return false;
        at += len;
    }
    return true;
}

/// One decoded sample as 16 bits: clipped to full scale, silence for what is not a number.
int16_t FloatToSample(float f) {
    if (!(f == f))
        return 0;
    const float scaled = std::clamp(f, -1.0f, 1.0f) * 32767.0f;
    return int16_t(std::lround(scaled));
}

bool OggFail(std::string* error, const char* why) {
    if (error)
        *error = why;
    return false;
}

} // namespace

bool DecodeOgg(const uint8_t* data, size_t size, PcmData& pcm, std::string* error) {
    if (size > size_t(INT32_MAX))
        return OggFail(error, "not a readable OGG Vorbis stream");
    std::vector<uint8_t> comments;
    if (!CommentPacket(data, size, comments) || !CommentsFit(comments))
        return OggFail(error, "not a readable OGG Vorbis stream");
    // room for the comment list from the start (eight bytes an entry, at most one entry for four header bytes),
    // so its allocation never fails
    // stb_vorbis keeps one CRC table for every stream and fills it again each time a stream opens: sounds decoded
    // ahead on a worker and on the main thread at once would write it together, so one stream decodes at a time
    static std::mutex vorbisLock;
    std::lock_guard lock(vorbisLock);
    std::vector<char> arena(kFirstArenaBytes + 2 * comments.size());
    stb_vorbis* v = nullptr;
    for (;;) {
        stb_vorbis_alloc alloc{arena.data(), int(arena.size())};
        int err = 0;
        v = stb_vorbis_open_memory(data, int(size), &err, &alloc);
        if (v || err != VORBIS_outofmem || arena.size() >= kMaxArenaBytes)
            break;
        arena.assign(arena.size() * 2, 0);
    }
    if (!v)
        return OggFail(error, "not a readable OGG Vorbis stream");
    const stb_vorbis_info info = stb_vorbis_get_info(v);
    if (info.channels < 1 || info.channels > 2) {
        stb_vorbis_close(v);
        return OggFail(error, "only mono or stereo OGG is supported");
    }
    std::vector<int16_t> samples;
    // decoded as floats and turned into 16 bits here: a damaged stream can decode to any float (huge, infinite,
    // not a number), and stb_vorbis's own 16-bit conversion overflows on those
    std::vector<float> chunk(size_t(kChunkFrames) * size_t(info.channels));
    bool tooLong = false;
    for (;;) {
        const int frames = stb_vorbis_get_samples_float_interleaved(v, info.channels, chunk.data(), int(chunk.size()));
        if (frames <= 0)
            break;
        const size_t n = size_t(frames) * size_t(info.channels);
        if (samples.size() + n > kMaxSamples) {
            tooLong = true;
            break;
        }
        for (size_t i = 0; i < n; ++i)
            samples.push_back(FloatToSample(chunk[i]));
    }
    stb_vorbis_close(v);
    if (tooLong)
        return OggFail(error, "OGG sound longer than ten minutes");
    if (info.sample_rate < 1 || info.sample_rate > uint32_t(INT32_MAX))
        return OggFail(error, "not a readable OGG Vorbis stream");
    pcm.channels = info.channels;
    pcm.sampleRate = int(info.sample_rate);
    pcm.samples = std::move(samples);
    return true;
}

bool DecodeSound(const uint8_t* data, size_t size, PcmData& pcm, std::string* error) {
    if (size >= 4 && std::memcmp(data, "OggS", 4) == 0)
        return DecodeOgg(data, size, pcm, error);
    return DecodeWav(data, size, pcm, error);
}

bool LoadSoundFile(const std::string& path, PcmData& pcm, std::string* error) {
    // a sound is a file of its own size: a FIFO or a device in the data folder is refused, never waited on
    constexpr size_t kMostSoundBytes = size_t(64) << 20;
    std::string bytes, why;
    if (!ReadSmallFile(path, kMostSoundBytes, bytes, why)) {
        if (error) // a file that is not there (the next name may be) is not worth a warning
            *error = why.rfind("cannot be read", 0) == 0 ? "cannot open the file" : why;
        return false;
    }
    return DecodeSound(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), pcm, error);
}

} // namespace engine
