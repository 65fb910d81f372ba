#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/audio/WavFile.h"

namespace engine {

/// Decodes a whole OGG Vorbis file held in memory to 16-bit PCM.
bool DecodeOgg(const uint8_t* data, size_t size, PcmData& pcm, std::string* error = nullptr);
/// Decodes WAV or OGG, told apart by their first bytes.
bool DecodeSound(const uint8_t* data, size_t size, PcmData& pcm, std::string* error = nullptr);
/// Reads and decodes a sound file.
bool LoadSoundFile(const std::string& path, PcmData& pcm, std::string* error = nullptr);

} // namespace engine
