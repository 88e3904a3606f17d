// The shipped game's sound: the controls a player has, pause and focus, the engine's hum, and a run
// heard through SDL's disk driver.
#include "app/AutoPlayer.h"
#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "core/GameContext.h"
#include "core/GameViewModel.h"
#include "core/PauseService.h"
#include "platform/assets/SceneFileLoader.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/di/Container.h"
#include "platform/input/Keyboard.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "sound/SoundService.h"
#include "sound/SoundSettingsService.h"
#include "sound/SpeedLoopSound.h"
#include "support/CommandRun.h"
#include "truck/TruckService.h"
#include "truck/TruckView.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
namespace fs = std::filesystem;
using namespace Quorvane;
using Platform::Keyboard;

// Reads in binary because the same helper serves the JSON settings and the raw samples, whose
// bytes must arrive unchanged. A file that cannot be opened gives an empty string, so a search in
// it finds nothing.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the game on a manual clock and checks the mixer's state directly, except in the last test,
// which analyses the samples written by a separate process. Unlike a fixture that starts in SetUp,
// it leaves Start to the test, so options can be changed first and the game can be restarted on
// the same data folder to see what was kept. The folder's name holds the process id and the test's
// name, which keeps tests running side by side apart.
class SoundTest : public ::testing::Test {
protected:
    SoundTest()
        : data(fs::temp_directory_path() /
               ("quorvane-sound-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        options.headless = true;
        options.dataDir = data.string();
    }
    ~SoundTest() override { fs::remove_all(data); }

    // Also serves as a restart: a new host takes the place of any earlier one and reads the same
    // data folder. References taken from the old host must not be used afterwards.
    void Start() {
        host.emplace(options, clock);
        std::string error;
        ASSERT_TRUE(host->Start(error)) << error;
        Step();
    }
    // The clock moves before the host steps, so the frame sees exactly one frameTime pass. Nothing
    // else moves the clock, which makes the waits independent of the machine's speed.
    void Step() {
        clock.Advance(options.frameTime);
        host->Step();
    }
    // The condition is tested before each step and once more after the last, so a condition that
    // already holds costs no frame. At 60 frames a second, 20 seconds are about 1200 steps.
    template <class Condition>
    bool StepUntil(Condition condition, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / options.frameTime); ++i) {
            if (condition()) {
                return true;
            }
            Step();
        }
        return condition();
    }
    // The key is down for one game frame and released again, so two calls in a row count as two
    // presses and toggle the mute twice.
    void PressM() {
        Keyboard::SetPresent(true);
        Keyboard::NewFrame();
        Keyboard::KeyDown(Keyboard::Key::M);
        Step();
        Keyboard::KeyUp(Keyboard::Key::M);
        Keyboard::NewFrame();
    }
    template <class T>
    T& Resolve() {
        return host->Context().GetContainer()->Resolve<T>();
    }
    // Starts the level through the view model instead of the Play button and returns once a pause
    // is allowed. It uses EXPECT because gtest's ASSERT macros need a function that returns void.
    Services::PauseService& StartLevel() {
        auto& pause = Resolve<Services::PauseService>();
        Resolve<GameViewModel>().StartCurrentLevel();
        EXPECT_TRUE(StepUntil([&] { return pause.CanBePaused(); }, 20.0f));
        return pause;
    }

    fs::path data;
    CommandLine options;
    Platform::ManualClock clock;
    // Declared last so that it is destroyed first, before the clock and options it was built with.
    std::optional<GameHost> host;
};

TEST_F(SoundTest, PauseAndFocusLossHoldTheEffectsAndDuckTheMusic) {
    Start();
    Platform::AudioMixer& mixer = host->Mixer();
    ASSERT_NE(mixer.Music(), nullptr);
    Services::PauseService& pause = StartLevel();
    EXPECT_FALSE(mixer.EffectsPaused());
    EXPECT_FLOAT_EQ(mixer.MusicDuck(), 1.0f);

    // No frame is stepped between a call and its checks in this test: the mixer must react at
    // once, not on the next update.
    pause.Pause();
    EXPECT_TRUE(mixer.EffectsPaused());
    EXPECT_FLOAT_EQ(mixer.MusicDuck(), 0.35f);
    pause.Resume();
    EXPECT_FALSE(mixer.EffectsPaused());
    EXPECT_FLOAT_EQ(mixer.MusicDuck(), 1.0f);

    // Losing focus pauses the game too; coming back leaves it paused, so the effects stay held.
    host->GetEngine().SendApplicationPause(true);
    EXPECT_TRUE(mixer.EffectsPaused());
    // Losing focus also pauses the game, yet the duck is 0.15 and not the pause's 0.35, so lost
    // focus takes precedence. When focus returns the pause remains, and the duck goes back to 0.35
    // instead of 1.
    EXPECT_FLOAT_EQ(mixer.MusicDuck(), 0.15f);
    host->GetEngine().SendApplicationPause(false);
    EXPECT_TRUE(pause.IsPaused());
    EXPECT_TRUE(mixer.EffectsPaused());
    EXPECT_FLOAT_EQ(mixer.MusicDuck(), 0.35f);
    pause.Resume();
    EXPECT_FALSE(mixer.EffectsPaused());
}

TEST_F(SoundTest, TheEngineHumRisesWithTheTrucksSpeed) {
    Start();
    StartLevel();
    const TruckView* truck = Resolve<Services::TruckService>().Truck();
    ASSERT_NE(truck, nullptr);
    const auto* hum = truck->GetComponentInChildren<SpeedLoopSound>();
    ASSERT_NE(hum, nullptr);
    const auto* source = hum->GetComponent<Platform::AudioSource>();
    ASSERT_NE(source, nullptr);
    const Platform::VoiceSettings* voice = host->Mixer().Settings(source->Voice());
    ASSERT_NE(voice, nullptr);
    EXPECT_TRUE(voice->loop);
    // Copied as a number, because the voice's settings are fetched again after the truck has sped
    // up.
    const float slowPitch = voice->pitch;
    ASSERT_TRUE(StepUntil([&] { return truck->ForwardSpeed() > hum->Band().MaxSpeed() * 0.6f; }, 20.0f));
    voice = host->Mixer().Settings(source->Voice());
    ASSERT_NE(voice, nullptr);
    EXPECT_GT(voice->pitch, slowPitch + 0.3f);
    // StepUntil stops without another frame once the condition holds, so the truck's speed is
    // still the one the hum was last set from and the two pitches can be compared directly.
    EXPECT_FLOAT_EQ(voice->pitch, hum->Band().Pitch(std::abs(truck->ForwardSpeed())));
}

TEST_F(SoundTest, MMutesAndTheChoiceOutlivesTheSession) {
    Start();
    EXPECT_FALSE(host->Mixer().Muted());
    PressM();
    EXPECT_TRUE(host->Mixer().Muted());
    // The file is read right after the key's single frame, so a mute is saved without the delay
    // that the sliders have. The search text includes the space after the colon and so depends on
    // how the JSON is laid out.
    EXPECT_NE(ReadFile(data / Services::SoundSettingsService::FileName).find("\"Muted\": true"),
              std::string::npos);
    host.reset();

    Start();
    EXPECT_TRUE(host->Mixer().Muted());
    // Unmuting has to survive a restart too; a game that could only store true would pass the
    // first half of this test.
    PressM();
    EXPECT_FALSE(host->Mixer().Muted());
    host.reset();
    Start();
    EXPECT_FALSE(host->Mixer().Muted());
}

TEST_F(SoundTest, ThePauseScreensSlidersAndToggleSetTheSoundAndAreKept) {
    Start();
    StartLevel();
    // Searches all loaded scenes, as the level's scene is loaded beside the main one. The pause
    // screen's controls are found and used although the game is not paused.
    const auto find = [&](const char* path) -> Platform::GameObject* {
        Platform::SceneManager& scenes = host->GetEngine().Scenes();
        for (std::size_t i = 0; i < scenes.SceneCount(); ++i) {
            if (auto* found =
                    Platform::SceneFileLoader::FindByPath(scenes.GetSceneAt(i).RootObjects(), path)) {
                return found;
            }
        }
        return nullptr;
    };
    auto* music = find("Canvas/Screens/PauseScreen/Music");
    auto* effects = find("Canvas/Screens/PauseScreen/Effects");
    auto* mute = find("Canvas/Screens/PauseScreen/Mute");
    ASSERT_TRUE(music != nullptr && effects != nullptr && mute != nullptr);
    auto& musicSlider = *music->GetComponent<Platform::Slider>();
    auto& muteToggle = *mute->GetComponent<Platform::Toggle>();
    EXPECT_FLOAT_EQ(musicSlider.Value(), Services::SoundSettingsService::DefaultMusicVolume);

    musicSlider.SetValue(0.2f);
    effects->GetComponent<Platform::Slider>()->SetValue(0.4f);
    EXPECT_FLOAT_EQ(host->Mixer().MusicVolume(), 0.2f);
    EXPECT_FLOAT_EQ(host->Mixer().EffectsVolume(), 0.4f);
    const fs::path file = data / Services::SoundSettingsService::FileName;
    // Also shows that nothing before this point has written the file, so what is read after the
    // wait comes from the sliders.
    EXPECT_FALSE(fs::exists(file)) << "a dragged slider is saved once it rests";
    // The division is cut down to whole frames; the two extra steps make up for that and carry the
    // game past the moment of saving.
    for (int i = 0; i < static_cast<int>(Services::SoundService::SaveDelay / options.frameTime) + 2; ++i) {
        Step();
    }
    // Matches the start of the number, so a float written with more digits, such as 0.200000003,
    // is accepted as well.
    EXPECT_NE(ReadFile(file).find("\"MusicVolume\": 0.2"), std::string::npos) << ReadFile(file);

    muteToggle.SetIsOn(true);
    EXPECT_TRUE(host->Mixer().Muted());
    PressM();
    EXPECT_FALSE(host->Mixer().Muted());
    EXPECT_FALSE(muteToggle.IsOn()) << "the toggle follows M";

    // The slider and toggle references belong to the host that ends here, so the kept values are
    // read from the new host's mixer.
    host.reset();
    Start();
    EXPECT_FLOAT_EQ(host->Mixer().MusicVolume(), 0.2f);
    EXPECT_FLOAT_EQ(host->Mixer().EffectsVolume(), 0.4f);
}

// Level 8 with a player who never steers ends in a crash. The run is played once here to find the
// frame of the explosion, then by the game through SDL's disk driver, muted from frame 60 to 180.
TEST_F(SoundTest, ADiskRunHearsTheCrashAndNothingWhileMuted) {
    constexpr int MuteFrom = 60;
    constexpr int MuteTo = 180;
    options.level = "Level8";
    options.seed = 1;
    options.presses = {{Keyboard::Key::M, MuteFrom}, {Keyboard::Key::M, MuteTo}};
    std::string error;
    host.emplace(options, clock);
    ASSERT_TRUE(host->Start(error)) << error;
    // The player needs somewhere to write its lines, and this test does not read them. The
    // temporary file disappears when it is closed.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> lines(std::tmpfile(), &std::fclose);
    AutoPlayer player(host->Context(), 1, lines.get(), AutoPlayer::Hands::Idle);
    Keyboard::SetPresent(true);
    int crashFrame = -1;
    // The limit ends the loop even if the player never finishes; the check on crashFrame below
    // then fails if no explosion was seen.
    for (int frame = 0; frame < 3000 && !player.Done(); ++frame) {
        clock.Advance(options.frameTime);
        // As the headless runner plays it.
        options.PressKeys(frame, true);
        host->Step();
        options.PressKeys(frame, false);
        Keyboard::NewFrame();
        ASSERT_TRUE(player.Frame(error)) << error;
        // With --level the level scene comes first and brings the main scene and its container.
        Platform::Container* container = host->Context().GetContainer();
        // In the first frames there may be no container, no truck or no explosion yet, so each
        // lookup depends on the one before it.
        const TruckView* truck =
            container != nullptr ? container->Resolve<Services::TruckService>().Truck() : nullptr;
        const Platform::Transform* explosion =
            truck != nullptr ? truck->GetTransform().Find("Explosion") : nullptr;
        // The explosion stays active for more than one frame, and the test for a negative value
        // keeps the first.
        if (crashFrame < 0 && explosion != nullptr && explosion->GetGameObject().ActiveSelf()) {
            crashFrame = frame;
        }
    }
    ASSERT_GT(crashFrame, MuteTo + 60) << "the crash must come well after the mute";
    host.reset();
    // The second run uses the same folder and must start as this one did, without the sound
    // settings saved by its two key presses.
    fs::remove_all(data);

    const fs::path output = data.string() + ".raw";
    // Level, seed, idle hands and key frames are the same as above, which is what lets crashFrame,
    // found in this process, be used as a position in the other one's recording.
    const Testing::CommandResult run = Testing::RunQuorvane(
        fmt::format("--headless --audio --autoplay=idle --level Level8 --seed 1 --press M@{} "
                    "--press M@{} --data-dir {}",
                    MuteFrom, MuteTo, data.string()),
        false, "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + output.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("\"reason\":\"Collision\""), std::string::npos) << run.output;
    const std::string bytes = ReadFile(output);
    fs::remove(output);
    // Two bytes make one 16-bit sample, and an odd byte at the end is dropped.
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);

    // A paced device waits for the game, so its stream is the game's sound without gaps, after the
    // whole device buffers of silence SDL_mixer may play before the output is hooked in. The game's
    // own first samples (the music fading in) are zero for less than one buffer.
    constexpr std::size_t BufferSamples = 2 * 512;
    std::size_t first = 0;
    while (first < samples.size() && samples[first] == 0) {
        ++first;
    }
    // Goes back to the start of the buffer holding the first sound, since the zeros just before it
    // belong to the game. If the first sample that is not zero is number 2500, the stream starts
    // at 2048.
    first -= first % BufferSamples;
    const double perFrame = Platform::AudioMixer::SampleRate * options.frameTime;
    // Turns a game frame into an index. The doubling for two channels comes after rounding to a
    // whole number, so the index falls on the start of a stereo pair. With 800 sample pairs a
    // frame, frame 60 is 96000 samples after first.
    const auto at = [&](double frame) { return first + 2 * static_cast<std::size_t>(frame * perFrame); };
    // The end is cut to the recording, and an empty range gives 0 instead of dividing by zero.
    const auto rms = [&](double fromFrame, double toFrame) {
        double sum = 0.0;
        const std::size_t begin = at(fromFrame);
        const std::size_t end = std::min(at(toFrame), samples.size());
        for (std::size_t i = begin; i < end; ++i) {
            sum += static_cast<double>(samples[i]) * samples[i];
        }
        return end > begin ? std::sqrt(sum / static_cast<double>(end - begin)) : 0.0;
    };
    // Must come before the measurements: the loop over the muted part indexes the samples without
    // a bound of its own and relies on the recording reaching past the crash.
    ASSERT_GT(samples.size(), at(crashFrame + 45)) << "the output stops before the crash";
    EXPECT_GT(rms(20, MuteFrom - 5), 500.0) << "the engine and the music play before the mute";
    std::size_t loud = 0;
    // Covers frames 62 to 178, leaving two frames at either end for the key press to take effect.
    // Every sample between must be exactly zero, not just quiet.
    for (std::size_t i = at(MuteFrom + 2); i < at(MuteTo - 2); ++i) {
        loud += samples[i] != 0 ? 1 : 0;
    }
    EXPECT_EQ(loud, 0u) << "samples that are not silent while muted";
    // Louder than the run usually is: the median of its half seconds between the mute and the crash.
    std::vector<double> levels;
    // Half-second windows that stay clear of both the unmuting and the crash. With a crash at
    // frame 300 they start at 190, 220 and 250; one from 280 would end at 310, past the limit of
    // 295.
    for (int frame = MuteTo + 10; frame + 30 <= crashFrame - 5; frame += 30) {
        levels.push_back(rms(frame, frame + 30));
    }
    ASSERT_GE(levels.size(), 2u);
    std::sort(levels.begin(), levels.end());
    // The middle value keeps a single loud half second from raising the level that the crash is
    // compared with. For an even count this takes the upper of the two middle values.
    const double usual = levels[levels.size() / 2];
    const double crash = rms(crashFrame, crashFrame + 15); // the explosion's first quarter second
    EXPECT_GT(crash, 1.8 * usual) << "around the crash " << crash << ", usually " << usual;
}

} // namespace
