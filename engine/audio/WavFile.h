#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Decoded sound samples: 16-bit, interleaved when there is more than one channel.
struct PcmData {
    int sampleRate = 22050;       ///< samples a second per channel
    int channels = 1;             ///< 1 mono, 2 stereo
    std::vector<int16_t> samples; ///< interleaved by channel
    /// Length in seconds.
    double Duration() const {
        return channels > 0 && sampleRate > 0 ? double(samples.size()) / channels / sampleRate : 0.0;
    }
};

/// Writes 16-bit PCM as a RIFF WAVE file; false when the file cannot be written.
bool WriteWav(const std::string& path, const PcmData& pcm);
/// Encodes 16-bit PCM as the bytes of a RIFF WAVE file.
std::vector<uint8_t> EncodeWav(const PcmData& pcm);
/// Reads a RIFF WAVE file of 8- or 16-bit PCM; false (and `error` set) for anything else.
bool ReadWav(const std::string& path, PcmData& pcm, std::string* error = nullptr);
/// Decodes the bytes of a RIFF WAVE file of 8- or 16-bit PCM.
bool DecodeWav(const uint8_t* data, size_t size, PcmData& pcm, std::string* error = nullptr);

} // namespace engine
