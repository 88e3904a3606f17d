/*
 * Covers the way from WAV bytes to a playing source. The codec tests work on strings in memory.
 * The library tests write one good and one broken file to a temporary folder, then install a mixer
 * and an asset database into the global Audio, which the clip lookups and audio sources go
 * through. That global state is set up before each library test and cleared after it.
 */
#include "platform/audio/AudioClip.h"

#include "platform/assets/AssetDatabase.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/WavCodec.h"
#include "platform/core/GameObject.h"
#include "support/FieldSetter.h"
#include "support/TestWorld.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using Platform::WavCodec;

TEST(WavCodecTest, WhatItWritesItReadsBack) {
    // Includes both ends of the 16-bit range, where a wrong sign or a clamp would show. Six
    // samples in two channels make three frames.
    const std::vector<std::int16_t> samples{0, 1, -1, 32767, -32768, 1234};
    std::string error;
    const std::optional<WavCodec::Pcm> pcm = WavCodec::Decode(WavCodec::Encode(22050, 2, samples), error);
    ASSERT_TRUE(pcm) << error;
    EXPECT_EQ(pcm->sampleRate, 22050);
    EXPECT_EQ(pcm->channels, 2);
    EXPECT_EQ(pcm->samples, samples);
}

TEST(WavCodecTest, BrokenFilesSayWhatIsWrong) {
    const std::string good = WavCodec::Encode(22050, 1, {1, 2, 3, 4});
    std::string eightBit = good;
    // In the standard 44-byte header, offset 34 is the low byte of the bits per sample, and offset
    // 22 below is that of the channel count.
    eightBit[34] = 8;
    std::string fiveChannels = good;
    fiveChannels[22] = 5;
    struct Case {
        std::string bytes;
        const char* says;
    };
    // Cutting at 30 bytes ends inside the format chunk, whose 16-byte body starts at offset 20.
    // Cutting at 12 leaves only the RIFF/WAVE header, with no chunk at all.
    const Case cases[] = {
        {"", "not a WAV file"},
        {"OggS and some more bytes", "not a WAV file"},
        {good.substr(0, 30), "runs past the end"},
        {WavCodec::Encode(22050, 1, {}), "no samples"},
        {eightBit, "only 16-bit PCM"},
        {fiveChannels, "5 channels"},
        {good.substr(0, 12), "no format chunk"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(WavCodec::Decode(c.bytes, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

class AudioLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        _root = std::filesystem::temp_directory_path() / ("quorvane-audio-" + std::to_string(::getpid()));
        std::filesystem::create_directories(_root / "audio");
        // 2205 samples at 22050 Hz last 0.1 seconds, the duration checked below.
        Write("audio/good.wav", WavCodec::Encode(22050, 1, std::vector<std::int16_t>(2205, 9000)));
        Write("audio/broken.wav", "RIFF....WAVEjunk");
        _assets.emplace(_root);
        Platform::Audio::Install(&_mixer, &*_assets);
    }
    void TearDown() override {
        // Audio was given plain pointers to the mixer and the database, so they are withdrawn
        // before the database is destroyed.
        Platform::Audio::Install(nullptr, nullptr);
        _assets.reset();
        std::filesystem::remove_all(_root);
    }
    void Write(const std::string& path, const std::string& bytes) {
        std::ofstream(_root / path, std::ios::binary) << bytes;
    }

    std::filesystem::path _root;
    std::optional<Platform::AssetDatabase> _assets;
    Platform::AudioMixer _mixer;
};

TEST_F(AudioLibraryTest, AClipIsLoadedOnceAndABadOneIsOneErrorAndSilence) {
    Testing::LogCapture log;
    const Platform::AudioClip* clip = Platform::Audio::Clip("audio/good.wav");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), "good");
    EXPECT_FLOAT_EQ(clip->Duration(), 0.1f);
    // Getting the same pointer back shows that the second request reuses the loaded clip.
    EXPECT_EQ(Platform::Audio::Clip("audio/good.wav"), clip);

    for (const char* bad : {"audio/missing.wav", "audio/broken.wav"}) {
        SCOPED_TRACE(bad);
        log.Clear();
        EXPECT_EQ(Platform::Audio::Clip(bad), nullptr);
        // The failure has to be remembered too: a second request returns null again but adds no
        // second error.
        EXPECT_EQ(Platform::Audio::Clip(bad), nullptr);
        ASSERT_EQ(log.Count(Platform::LogLevel::Error), 1u);
        EXPECT_NE(log.Lines()[0].message.find(bad), std::string::npos) << log.Lines()[0].message;
    }
    // The log is cleared on each pass, so this looks at the broken file only. After its 12-byte
    // header come just four bytes, too few for a chunk header.
    EXPECT_TRUE(log.Contains("no format chunk"));
}

TEST_F(AudioLibraryTest, ASourceWithABadClipIsSilentAndALoopStopsWithItsObject) {
    Testing::LogCapture log;
    Testing::TestWorld world;
    Platform::GameObject& holder = Platform::GameObject::Create("Sounds");
    // The holder stays inactive while its components are added and set up, so _clip and
    // _playOnEnable are already in place when activation starts the engine sound.
    holder.SetActive(false);
    auto& silent = holder.AddComponent<Platform::AudioSource>();
    ASSERT_TRUE(Testing::SetField(silent, "_clip", "audio/missing.wav"));
    ASSERT_TRUE(Testing::SetField(silent, "_loop", true));
    auto& engine = holder.AddComponent<Platform::AudioSource>();
    ASSERT_TRUE(Testing::SetField(engine, "_clip", "audio/good.wav"));
    ASSERT_TRUE(Testing::SetField(engine, "_loop", true));
    ASSERT_TRUE(Testing::SetField(engine, "_playOnEnable", true));
    holder.SetActive(true);
    world.Step();
    silent.Play();
    EXPECT_FALSE(silent.IsPlaying());
    EXPECT_TRUE(engine.IsPlaying());
    // The one voice belongs to engine; a source without a usable clip takes none, even when
    // looped.
    EXPECT_EQ(_mixer.ActiveVoices(), 1);
    holder.SetActive(false);
    EXPECT_EQ(_mixer.ActiveVoices(), 0);
}

} // namespace
