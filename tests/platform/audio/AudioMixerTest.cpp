/*
 * Tests the mixer without an audio device by pulling frames from it and measuring them. Clips hold
 * a constant level, so an output sample shows the gain applied at that moment. Mix returns sound
 * to inspect, while Advance is used where only the passing of time matters. Gain changes are
 * spread over some frames, so tests mix past the ramp before they measure. Voices are followed
 * through the handles that Play returns.
 */
#include "platform/audio/AudioMixer.h"

#include "platform/audio/AudioClip.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

namespace {

using Platform::AudioClip;
using Platform::AudioMixer;
using Platform::VoiceHandle;
using Platform::VoiceSettings;

// A constant level is easiest to measure: what comes out is gain x level exactly.
AudioClip Dc(float seconds, std::int16_t level = 16000, int rate = AudioMixer::SampleRate) {
    // The cast drops the fraction: 0.01 seconds at 22050 Hz is 220.5, which gives 220 frames.
    const auto frames = static_cast<std::size_t>(seconds * static_cast<float>(rate));
    return AudioClip("dc", rate, 1, std::vector<std::int16_t>(frames, level));
}

std::vector<std::int16_t> MixFrames(AudioMixer& mixer, std::size_t frames) {
    // Output is interleaved stereo, so frame n has its left sample at 2n and its right one at 2n +
    // 1.
    std::vector<std::int16_t> out(frames * 2);
    mixer.Mix(out);
    return out;
}

// Loops by default, so a voice leaves the pool only when it is stopped or stolen, not because its
// clip ran out.
VoiceSettings Priority(int priority, bool loop = true) {
    VoiceSettings settings;
    settings.priority = priority;
    settings.loop = loop;
    return settings;
}

TEST(AudioMixerTest, AFullPoolGivesTheLeastImportantOldestVoiceToAnEqualOrMoreImportantSound) {
    const AudioClip clip = Dc(0.1f);
    struct Case {
        const char* name;
        std::vector<int> playing; // priorities, oldest first, filling the pool
        int incoming;
        int stolenIndex; // -1: the new sound is refused
    };
    const Case cases[] = {
        {"lowest goes", {50, 10, 30}, 40, 1},
        {"equal priority: oldest of the lowest goes", {10, 20, 10}, 10, 0},
        {"everything more important: refused", {50, 60, 70}, 40, -1},
        {"higher takes the oldest lowest", {200, 5, 5}, 255, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pool is exactly as large as the list of playing sounds, so the next Play must steal
        // a voice or be refused.
        AudioMixer mixer(static_cast<int>(c.playing.size()));
        std::vector<VoiceHandle> handles;
        for (int priority : c.playing) {
            handles.push_back(mixer.Play(clip, Priority(priority)));
            ASSERT_TRUE(handles.back().IsValid());
        }
        const VoiceHandle added = mixer.Play(clip, Priority(c.incoming));
        EXPECT_EQ(added.IsValid(), c.stolenIndex >= 0);
        for (std::size_t i = 0; i < handles.size(); ++i) {
            // Only the stolen voice may have stopped. With {10, 20, 10} and an incoming 10, the
            // lowest priority is held by voices 0 and 2, and voice 0 is older. With stolenIndex -1
            // no index matches, so all must still play.
            EXPECT_EQ(mixer.IsPlaying(handles[i]), static_cast<int>(i) != c.stolenIndex) << "voice " << i;
        }
        EXPECT_EQ(mixer.ActiveVoices(), static_cast<int>(c.playing.size()));
        EXPECT_EQ(mixer.StolenCount(), c.stolenIndex >= 0 ? 1u : 0u);
        EXPECT_EQ(mixer.RefusedCount(), c.stolenIndex >= 0 ? 0u : 1u);
    }
}

TEST(AudioMixerTest, AOneShotFreesItsVoiceAtItsEndAndAStaleHandleChangesNothing) {
    const AudioClip clip = Dc(0.01f); // 220 frames
    AudioMixer mixer(1);
    const VoiceHandle first = mixer.Play(clip, Priority(1, false));
    // One frame more than the clip holds.
    mixer.Advance(221);
    EXPECT_FALSE(mixer.IsPlaying(first));
    const VoiceHandle second = mixer.Play(clip, Priority(1, true));
    // Both handles name the same slot, so the index alone cannot tell them apart; the calls below
    // check that the old handle is still recognised as stale.
    EXPECT_EQ(second.index, first.index);
    mixer.SetVolume(first, 0.0f); // the slot's new voice must not hear it
    mixer.Stop(first);
    ASSERT_TRUE(mixer.IsPlaying(second));
    EXPECT_FLOAT_EQ(mixer.Settings(second)->volume, 1.0f);
}

TEST(AudioMixerTest, VolumePanAndPitchShapeTheOutput) {
    const AudioClip clip = Dc(1.0f, 16000);
    AudioMixer mixer;
    VoiceSettings settings = Priority(1);
    settings.volume = 0.5f;
    settings.pan = 1.0f;
    mixer.Play(clip, settings);
    const std::vector<std::int16_t> out = MixFrames(mixer, 64);
    EXPECT_NEAR(out[0], 0, 1);    // hard right: nothing on the left
    EXPECT_NEAR(out[1], 8000, 2); // half of the level on the right
    // Samples 126 and 127 are the last of the 64 frames, so the gain must hold through the whole
    // buffer.
    EXPECT_NEAR(out[126], 0, 1);
    EXPECT_NEAR(out[127], 8000, 2);

    // Twice the pitch plays a one-shot in half the time.
    AudioMixer fast;
    VoiceSettings doubled = Priority(1, false);
    doubled.pitch = 2.0f;
    const VoiceHandle voice = fast.Play(clip, doubled);
    // At double pitch the 22050-frame clip lasts 11025 output frames. The checks fall at 11015 and
    // 11035, ten frames either side of the end.
    fast.Advance(static_cast<std::size_t>(AudioMixer::SampleRate / 2 - 10));
    EXPECT_TRUE(fast.IsPlaying(voice));
    fast.Advance(20);
    EXPECT_FALSE(fast.IsPlaying(voice));
}

TEST(AudioMixerTest, PausedEffectsAreSilentAndHoldTheirPlaceWhileTheMusicPlaysOn) {
    const AudioClip effect = Dc(0.05f, 10000); // 1102 frames
    const AudioClip music = Dc(1.0f, 8000);
    AudioMixer mixer;
    const VoiceHandle voice = mixer.Play(effect, Priority(1, false));
    mixer.PlayMusic(music, 0.0f);
    mixer.SetEffectsPaused(true);
    const std::vector<std::int16_t> paused = MixFrames(mixer, 4000); // longer than the one-shot
    // A centred sound reaches each side at sqrt(2)/2 of its level, so 8000 comes out as about
    // 5657.
    const auto musicOnly = static_cast<int>(std::lrint(8000 * std::numbers::sqrt2 / 2));
    // Index 4000 is the left sample of frame 2000, well past the 1102 frames the effect would have
    // lasted if the pause had not held it.
    EXPECT_NEAR(paused[4000], musicOnly, 2);
    EXPECT_TRUE(mixer.IsPlaying(voice));

    mixer.SetEffectsPaused(false);
    MixFrames(mixer, 600); // ramps back up over one call
    const std::vector<std::int16_t> resumed = MixFrames(mixer, 100);
    const auto both = static_cast<int>(std::lrint((8000 + 10000) * std::numbers::sqrt2 / 2));
    // Music and effect add up before the centre gain: 18000 gives about 12728.
    EXPECT_NEAR(resumed[0], both, 3);
    // The effect has now had 600 + 100 + 1000 frames since the pause ended, more than its 1102, so
    // it must be over. Only 600 had gone by at the check above, so it was still sounding there.
    MixFrames(mixer, 1000);
    EXPECT_FALSE(mixer.IsPlaying(voice));
}

TEST(AudioMixerTest, MuteSilencesEverythingAndKeepsTheVolumes) {
    const AudioClip clip = Dc(1.0f);
    AudioMixer mixer;
    mixer.SetEffectsVolume(0.5f);
    mixer.Play(clip, Priority(1));
    mixer.PlayMusic(clip, 0.0f);
    mixer.SetMuted(true);
    // Muting fades out instead of cutting off, so these frames are thrown away before silence is
    // demanded.
    MixFrames(mixer, 600); // the ramp down
    for (const std::int16_t sample : MixFrames(mixer, 200)) {
        ASSERT_EQ(sample, 0);
    }
    EXPECT_FLOAT_EQ(mixer.EffectsVolume(), 0.5f);
    mixer.SetMuted(false);
    MixFrames(mixer, 600);
    // The exact level does not matter here, only that sound has returned.
    EXPECT_GT(MixFrames(mixer, 1)[0], 1000);
}

TEST(AudioMixerTest, MusicFadesInOutAndDucks) {
    const AudioClip music = Dc(0.5f, 10000);
    AudioMixer mixer;
    const int full = static_cast<int>(std::lrint(10000 * std::numbers::sqrt2 / 2));
    mixer.PlayMusic(music, 1.0f);
    // The fade starts from silence, so the first frame must be close to zero.
    EXPECT_LT(std::abs(MixFrames(mixer, 1)[0]), 50);
    MixFrames(mixer, AudioMixer::SampleRate / 2); // half way in
    // About 11026 of the 22050 fade frames have passed, so the gain is near one half. The
    // tolerance of a twentieth allows for the exact position in the fade.
    EXPECT_NEAR(MixFrames(mixer, 1)[0], full / 2, full / 20);
    MixFrames(mixer, AudioMixer::SampleRate); // in, and looping past the clip's end
    EXPECT_NEAR(MixFrames(mixer, 1)[0], full, 2);

    mixer.SetMusicDuck(0.25f);
    // Waits for the whole duck time plus a margin, so the reduced level has settled.
    MixFrames(mixer, static_cast<std::size_t>(AudioMixer::DuckTime * AudioMixer::SampleRate) + 600);
    EXPECT_NEAR(MixFrames(mixer, 1)[0], full / 4, 3);
    mixer.SetMusicDuck(1.0f);

    mixer.StopMusic(0.5f);
    // The music counts as gone as soon as it is told to stop, although its sound may still be
    // fading. The mix below runs for a second, twice the fade, before checking for silence.
    EXPECT_EQ(mixer.Music(), nullptr);
    MixFrames(mixer, AudioMixer::SampleRate);
    EXPECT_EQ(MixFrames(mixer, 1)[0], 0);
}

TEST(AudioMixerTest, ClipsAtAnotherRateKeepTheirDuration) {
    // Holds 22050 frames at 44100 Hz, which must last 11025 frames at the mixer's rate. The checks
    // fall at 11020 and 11030.
    const AudioClip clip = Dc(0.5f, 1000, 44100);
    AudioMixer mixer;
    const VoiceHandle voice = mixer.Play(clip, Priority(1, false));
    mixer.Advance(AudioMixer::SampleRate / 2 - 5);
    EXPECT_TRUE(mixer.IsPlaying(voice));
    mixer.Advance(10);
    EXPECT_FALSE(mixer.IsPlaying(voice));
}

} // namespace
