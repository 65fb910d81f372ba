#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/audio/SoundDecode.h"
#include "engine/audio/WavFile.h"

namespace {

using engine::PcmData;

// Samples are interleaved, so the stereo case below with four values is two frames long.
PcmData Make(int rate, int channels, std::vector<int16_t> samples) {
    PcmData p;
    p.sampleRate = rate;
    p.channels = channels;
    p.samples = std::move(samples);
    return p;
}

TEST(WavFile, WriteThenReadGivesTheSameSamples) {
    const PcmData cases[] = {
        Make(22050, 1, {0, 1, -1, 32767, -32768, 1234, -4321}),
        Make(44100, 2, {100, -100, 200, -200}),
        Make(22050, 1, {}),
    };
    const auto path = std::filesystem::temp_directory_path() / "frosting_wav_roundtrip.wav";
    for (const auto& pcm : cases) {
        ASSERT_TRUE(engine::WriteWav(path.string(), pcm));
        PcmData back;
        std::string error;
        ASSERT_TRUE(engine::ReadWav(path.string(), back, &error)) << error;
        EXPECT_EQ(back.sampleRate, pcm.sampleRate);
        EXPECT_EQ(back.channels, pcm.channels);
        EXPECT_EQ(back.samples, pcm.samples);
    }
    std::filesystem::remove(path);
}

TEST(WavFile, SkipsUnknownOddSizedChunksAndReadsEightBit) {
    // hand-made file: a LIST chunk of odd length (padded) before an 8-bit format and its data
    std::vector<uint8_t> f = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    // Low byte first: 8000 goes out as 0x40, 0x1F, 0, 0.
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            f.push_back(uint8_t(v >> (8 * i)));
    };
    f.insert(f.end(), {'L', 'I', 'S', 'T'});
    // The size leaves out the padding byte that follows abc. A reader that did not skip the
    // padding would be one byte off and miss the format chunk.
    put32(3);
    f.insert(f.end(), {'a', 'b', 'c', 0});
    f.insert(f.end(), {'f', 'm', 't', ' '});
    put32(16);
    // PCM format and one channel, as 16-bit values; then 8000 frames and 8000 bytes a second, one
    // byte per frame and 8 bits per sample.
    f.insert(f.end(), {1, 0, 1, 0});
    put32(8000);
    put32(8000);
    f.insert(f.end(), {1, 0, 8, 0});
    f.insert(f.end(), {'d', 'a', 't', 'a'});
    put32(3);
    f.insert(f.end(), {128, 255, 0});
    PcmData pcm;
    std::string error;
    ASSERT_TRUE(engine::DecodeWav(f.data(), f.size(), pcm, &error)) << error;
    EXPECT_EQ(pcm.sampleRate, 8000);
    // 8-bit WAV samples are unsigned around 128: (v - 128) * 256 gives 0, 32512 and -32768.
    EXPECT_EQ(pcm.samples, (std::vector<int16_t>{0, 127 << 8, -128 << 8}));
}

TEST(WavFile, RejectsBrokenFiles) {
    auto good = engine::EncodeWav(Make(22050, 1, {1, 2, 3, 4}));
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    // The header still promises 8 bytes of samples, and 5 are left.
    cases.push_back({"truncated data", std::vector<uint8_t>(good.begin(), good.end() - 3)});
    auto compressed = good;
    // Offset 20 is the format tag: 12 bytes of RIFF header plus 8 of chunk header.
    compressed[20] = 3; // float format
    cases.push_back({"not PCM", compressed});
    auto noFormat = good;
    noFormat[12] = 'x'; // the format chunk is no longer recognised, so data comes first
    cases.push_back({"data before format", noFormat});
    for (const auto& c : cases) {
        PcmData pcm;
        std::string error;
        EXPECT_FALSE(engine::DecodeSound(c.bytes.data(), c.bytes.size(), pcm, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(WavFile, GarbageWithAnOggMarkIsRefused) {
    const std::vector<uint8_t> bytes = {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0};
    PcmData pcm;
    std::string error;
    EXPECT_FALSE(engine::DecodeSound(bytes.data(), bytes.size(), pcm, &error));
    EXPECT_FALSE(error.empty());
}

// A sound in the data folder that is not a file of its own (a FIFO no one writes, a device, a folder) is refused at
// once, never waited on or read without end; a missing one says so in the words the clip finder skips quietly.
TEST(SoundFile, OnlyARegularFileIsRead) {
    const std::string dir = ::testing::TempDir() + "frosting_sound_files/";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "folder.ogg");
    ASSERT_EQ(::mkfifo((dir + "fifo.ogg").c_str(), 0644), 0);
    for (const std::string& path : {dir + "fifo.ogg", std::string("/dev/zero"), dir + "folder.ogg"}) {
        PcmData pcm;
        std::string error;
        EXPECT_FALSE(engine::LoadSoundFile(path, pcm, &error)) << path;
        EXPECT_EQ(error, "is not a regular file (a FIFO, a device or a folder)") << path;
    }
    PcmData pcm;
    std::string error;
    EXPECT_FALSE(engine::LoadSoundFile(dir + "missing.ogg", pcm, &error));
    EXPECT_EQ(error, "cannot open the file");
    std::filesystem::remove_all(dir);
}

// A tenth of a second of a 440 Hz tone at 8 kHz (oggenc -q -1 of a sine): it decodes whole and still swings.
TEST(OggFile, DecodesATone) {
    std::ifstream in(std::string(FROSTING_SOURCE_DIR) + "/fuzz/corpus/ogg/tone.ogg", std::ios::binary);
    ASSERT_TRUE(in);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    PcmData pcm;
    std::string error;
    ASSERT_TRUE(engine::DecodeSound(bytes.data(), bytes.size(), pcm, &error)) << error;
    EXPECT_EQ(pcm.channels, 1);
    EXPECT_EQ(pcm.sampleRate, 8000);
    EXPECT_EQ(pcm.samples.size(), 800u);
    const auto [lo, hi] = std::minmax_element(pcm.samples.begin(), pcm.samples.end());
    EXPECT_LT(*lo, -4000);
    EXPECT_GT(*hi, 4000);
}

} // namespace
