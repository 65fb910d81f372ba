/*
 * Converts PcmData to 16-bit PCM WAV bytes and back, reading and writing each field in
 * little-endian order. Decoding walks the RIFF chunks, needs the format before the samples, and
 * finishes at the first data chunk. WriteWav and ReadWav add the file access around these
 * conversions. When reading or decoding fails, the reason goes into the error string if the caller
 * passed one.
 */
#include "engine/audio/WavFile.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "engine/core/SmallFile.h"

namespace engine {

namespace {

// writes little-endian fields into a buffer sized up front (no growth, so no compiler sees a write past its end)
uint8_t* Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        *p++ = uint8_t(v >> (8 * i));
    return p;
}
uint8_t* Put16(uint8_t* p, uint16_t v) {
    *p++ = uint8_t(v);
    *p++ = uint8_t(v >> 8);
    return p;
}
// The array type admits only four-character literals; their closing zero is not written.
uint8_t* PutTag(uint8_t* p, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i)
        *p++ = uint8_t(tag[i]);
    return p;
}
uint32_t Get32(const uint8_t* p) {
    // The top byte is widened to unsigned first, since 128 or more shifted by 24 would not fit a
    // signed int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t Get16(const uint8_t* p) {
    return uint16_t(p[0] | (p[1] << 8));
}

bool Fail(std::string* error, const char* why) {
    if (error)
        *error = why;
    return false;
}

} // namespace

std::vector<uint8_t> EncodeWav(const PcmData& pcm) {
    constexpr uint32_t kHeaderBytes = 44;
    const uint32_t dataBytes = uint32_t(pcm.samples.size() * 2);
    std::vector<uint8_t> out(kHeaderBytes + size_t(dataBytes));
    uint8_t* p = out.data();
    p = PutTag(p, "RIFF");
    // The RIFF size leaves out its own tag and size field: 100 samples give 36 + 200 = 236.
    p = Put32(p, kHeaderBytes - 8 + dataBytes);
    p = PutTag(p, "WAVE");
    p = PutTag(p, "fmt ");
    p = Put32(p, 16);
    p = Put16(p, 1); // PCM
    p = Put16(p, uint16_t(pcm.channels));
    p = Put32(p, uint32_t(pcm.sampleRate));
    // Bytes per second: 48000 Hz stereo gives 48000 * 2 * 2 = 192000.
    p = Put32(p, uint32_t(pcm.sampleRate * pcm.channels * 2));
    p = Put16(p, uint16_t(pcm.channels * 2));
    p = Put16(p, 16);
    p = PutTag(p, "data");
    p = Put32(p, dataBytes);
    for (int16_t s : pcm.samples)
        p = Put16(p, uint16_t(s));
    return out;
}

bool WriteWav(const std::string& path, const PcmData& pcm) {
    const auto bytes = EncodeWav(pcm);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The close comes first so that it happens even after a short write; buffered bytes may also
    // fail only here.
    return std::fclose(f) == 0 && written;
}

bool DecodeWav(const uint8_t* data, size_t size, PcmData& pcm, std::string* error) {
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return Fail(error, "not a RIFF WAVE file");
    int bits = 0;
    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= size) {
        const uint32_t chunk = Get32(data + at + 4);
        const uint8_t* body = data + at + 8;
        // The loop condition keeps this subtraction from wrapping, while adding a huge chunk size
        // to the offset could overflow a 32-bit size_t.
        if (chunk > size - at - 8)
            return Fail(error, "chunk runs past the end of the file");
        if (std::memcmp(data + at, "fmt ", 4) == 0) {
            if (chunk < 16)
                return Fail(error, "format chunk too short");
            if (Get16(body) != 1)
                return Fail(error, "only PCM sound is supported");
            // These go straight into pcm, so a failure further on leaves them changed.
            pcm.channels = Get16(body + 2);
            pcm.sampleRate = int(Get32(body + 4));
            bits = Get16(body + 14);
            if ((bits != 8 && bits != 16) || pcm.channels < 1 || pcm.channels > 2 || pcm.sampleRate <= 0)
                return Fail(error, "only 8- or 16-bit mono or stereo PCM is supported");
            haveFormat = true;
        } else if (std::memcmp(data + at, "data", 4) == 0) {
            if (!haveFormat)
                return Fail(error, "sound data before its format");
            pcm.samples.clear();
            if (bits == 16) {
                // An odd last byte is dropped: 5 bytes give 2 samples.
                pcm.samples.resize(chunk / 2);
                for (size_t i = 0; i < pcm.samples.size(); ++i)
                    pcm.samples[i] = int16_t(Get16(body + 2 * i));
            } else {
                pcm.samples.resize(chunk);
                // 8-bit samples are unsigned around 128: 128 becomes 0, 0 becomes -32768 and 255
                // becomes 32512.
                for (size_t i = 0; i < chunk; ++i)
                    pcm.samples[i] = int16_t((int(body[i]) - 128) << 8);
            }
            return true;
        }
        // A 5-byte chunk moves on by 8 + 5 + 1 = 14; without the padding byte the next tag would
        // be misread.
        at += 8 + chunk + (chunk & 1); // chunks are padded to even sizes
    }
    return Fail(error, "no sound data");
}

bool ReadWav(const std::string& path, PcmData& pcm, std::string* error) {
    std::string bytes;
    if (!ReadDataFile(path, bytes))
        return Fail(error, "cannot open the file");
    return DecodeWav(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), pcm, error);
}

} // namespace engine
