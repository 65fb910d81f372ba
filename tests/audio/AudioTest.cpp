/*
 * Drives the engine's audio with made-up clips and a stepped clock, then asks which voices still
 * play. The fixture boots an engine with an empty scene and adds a 0.5 s and a 0.25 s clip; tests
 * start voices directly by clip name or through a SoundSource, and RunFor moves time on, so the
 * expected states follow from adding up the time a voice was not held. Three kinds of hold are
 * told apart: a voice's own pause, the listener pause and lost focus. The last test leaves the
 * fixture and plays through OpenAL in real time into a file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/Engine.h"
#include "engine/audio/SoundSource.h"
#include "tests/support/Missing.h"

namespace {

using engine::Engine;
using engine::SoundSource;

// A constant level, not a wave: the clock tests need just its length, and the OpenAL test needs
// samples that are not zero. The count comes from PcmData's default rate.
engine::PcmData Tone(double seconds) {
    engine::PcmData p;
    p.samples.assign(size_t(seconds * p.sampleRate), 1000);
    return p;
}

struct AudioFixture : ::testing::Test {
    Engine e;
    void SetUp() override {
        // Scene A builds nothing; it gives Boot a scene to start with.
        e.scenes.SetBuildList({"A"});
        e.scenes.RegisterBuilder("A", [](Engine&) {});
        e.Boot();
        e.audio.AddClip("test/short", Tone(0.5));
        e.audio.AddClip("test/loop", Tone(0.25));
    }
    SoundSource* Source(const char* name, const char* clip, bool loop, bool ignorePause) {
        auto* s = e.world.Create(name)->Add<SoundSource>();
        s->clip.name = clip;
        s->loop = loop;
        s->ignoreListenerPause = ignorePause;
        return s;
    }
};

TEST_F(AudioFixture, HeadlessOpensTheSilentOutput) {
    e.audio.PlayOneShot("test/short");
    EXPECT_TRUE(e.audio.IsOpen());
    EXPECT_FALSE(e.audio.Audible());
}

TEST_F(AudioFixture, OneShotEndsAfterItsLengthLoopPlaysOnStopEnds) {
    const uint32_t once = e.audio.PlayOneShot("test/short");
    const uint32_t loop = e.audio.Play("test/loop", true, 1.0f);
    ASSERT_NE(once, 0u);
    ASSERT_NE(loop, 0u);
    // At 0.4 s the 0.5 s clip is still on, at 0.6 s it has ended; the loop has by then restarted
    // and goes on until Stop.
    e.RunFor(0.4);
    EXPECT_TRUE(e.audio.IsPlaying(once));
    e.RunFor(0.2);
    EXPECT_FALSE(e.audio.IsPlaying(once));
    e.RunFor(2.0);
    EXPECT_TRUE(e.audio.IsPlaying(loop));
    e.audio.Stop(loop);
    EXPECT_FALSE(e.audio.IsPlaying(loop));
    EXPECT_EQ(e.audio.VoiceCount(), 0u);
}

TEST_F(AudioFixture, ListenerPauseHoldsSourcesButSparesThoseThatIgnoreIt) {
    SoundSource* music = Source("Music", "test/short", false, true);
    SoundSource* effect = Source("Effect", "test/short", false, false);
    SoundSource* loop = Source("Loop", "test/loop", true, false);
    music->Play();
    effect->Play();
    loop->Play();
    e.audio.listenerPaused = true;
    e.RunFor(1.0);
    // the music ran out on its own clock; the held ones wait where they were
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_TRUE(effect->IsPlaying());
    EXPECT_TRUE(loop->IsPlaying());

    e.audio.listenerPaused = false;
    e.RunFor(0.3);
    EXPECT_TRUE(effect->IsPlaying()); // 0.5 s clip, about 0.3 s heard so far
    e.RunFor(0.3);
    EXPECT_FALSE(effect->IsPlaying());
    EXPECT_TRUE(loop->IsPlaying());
}

TEST_F(AudioFixture, LostFocusHoldsEverySoundTheMusicTooUntilItReturns) {
    SoundSource* music = Source("Music", "test/short", false, true); // spared by the listener pause, not by this
    SoundSource* effect = Source("Effect", "test/short", false, false);
    music->Play();
    effect->Play();
    const uint32_t ownPause = e.audio.PlayOneShot("test/short");
    // Held on its own before focus is lost, to show that regaining focus lifts the suspension and
    // not this pause.
    e.audio.SetPaused(ownPause, true);
    e.RunFor(0.2);
    e.app.SetFocus(false); // a hidden tab, a minimised window
    EXPECT_TRUE(e.audio.Suspended());
    e.RunFor(10.0);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_TRUE(effect->IsPlaying());
    const uint32_t late = e.audio.PlayOneShot("test/short"); // started while away: held from its first sample
    e.RunFor(1.0);
    EXPECT_TRUE(e.audio.IsPlaying(late));

    e.app.SetFocus(true);
    EXPECT_FALSE(e.audio.Suspended());
    e.RunFor(0.2);
    EXPECT_TRUE(music->IsPlaying()); // 0.4 s of its 0.5 s heard
    EXPECT_TRUE(e.audio.IsPaused(ownPause));
    e.RunFor(0.2);
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_FALSE(effect->IsPlaying());
    EXPECT_TRUE(e.audio.IsPlaying(ownPause)); // still held by its own pause
}

TEST_F(AudioFixture, PauseAndResumeKeepThePlace) {
    const uint32_t v = e.audio.PlayOneShot("test/short");
    e.RunFor(0.3);
    e.audio.SetPaused(v, true);
    EXPECT_TRUE(e.audio.IsPaused(v));
    e.RunFor(5.0);
    EXPECT_TRUE(e.audio.IsPlaying(v));
    e.audio.SetPaused(v, false);
    // 0.3 s before the pause plus 0.15 s makes 0.45 s, still inside the clip; the next 0.1 s
    // passes its end. The 5 s held count for nothing.
    e.RunFor(0.15);
    EXPECT_TRUE(e.audio.IsPlaying(v));
    e.RunFor(0.1);
    EXPECT_FALSE(e.audio.IsPlaying(v));
}

TEST_F(AudioFixture, MissingClipPlaysNothingAndIsReportedOnce) {
    engine::LogCapture log;
    EXPECT_EQ(e.audio.Play("test/none", false, 1.0f), 0u);
    EXPECT_EQ(e.audio.Play("test/none", true, 1.0f), 0u);
    int reports = 0;
    for (const auto& line : log.Lines())
        reports += line.find("No sound named test/none") != std::string::npos;
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(e.audio.VoiceCount(), 0u);
}

TEST_F(AudioFixture, BuiltSoundsLoadByName) {
    // the build makes these from the recipes in assets/
    for (const char* name : {"tap", "pop", "whoosh", "loadingAnim", "sparkle", "lock", "unlock", "music/splash",
                             "music/menu", "music/loading", "music/kitchen", "music/dollcake"}) {
        EXPECT_GT(e.audio.ClipLength(name), 0.0) << name;
    }
}

} // namespace

namespace {

// OpenAL Soft can mix into a file instead of a sound card; the test reads back what it mixed.
TEST(AudioOpenAl, PlayedClipReachesTheOutput) {
    const auto dir = std::filesystem::temp_directory_path() / "frosting_openal_test";
    std::filesystem::create_directories(dir);
    const auto conf = dir / "alsoft.conf";
    const auto out = dir / "mixed.wav";
    // A file left by an earlier run would otherwise pass for this one's output.
    std::filesystem::remove(out);
    // The temporary stream closes at the end of the statement, so the configuration is on disk
    // before OpenAL reads it.
    std::ofstream(conf) << "[general]\ndrivers=wave\n[wave]\nfile=" << out.string() << "\n";
    // Set before Open, as OpenAL Soft reads its configuration when it is set up.
    setenv("ALSOFT_CONF", conf.c_str(), 1);

    engine::Audio audio;
    audio.Open(engine::AudioOutput::OpenAl);
    if (!audio.Audible())
        FROSTING_MISSING("OpenAL's file output (no OpenAL, or it was set up earlier in this process)");
    audio.AddClip("beep", Tone(0.3));
    const uint32_t v = audio.Play("beep", false, 1.0f);
    ASSERT_NE(v, 0u);
    // OpenAL mixes on its own thread in real time, so RunFor would not help; the test really
    // waits.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    audio.Open(engine::AudioOutput::Silent); // closes the OpenAL device, which finishes the file
    unsetenv("ALSOFT_CONF");

    std::ifstream in(out, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 1000u);
    // The first 100 bytes are skipped so that the header's own values do not pass for sound.
    const bool heard = std::any_of(bytes.begin() + 100, bytes.end(), [](char c) { return c != 0; });
    EXPECT_TRUE(heard);
}

} // namespace
