#pragma once

#include "app/CommandLine.h"
#include "app/FramePacer.h"
#include "app/GlWindow.h"
#include "app/InputRecorder.h"
#include "app/InputReplay.h"
#include "app/SdlClipboard.h"
#include "app/TracedClock.h"
#include "app/WindowPlacement.h"
#include "platform/core/Clock.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quorvane {

class AutoPlayer;
class GamepadInput;
class GameHost;
class WindowGraphics;
class WindowInput;

// Plays the game in a resizable SDL2 window with an OpenGL 3.3 core context, stepping one frame per
// display refresh: vsync where the driver has it, else a sleep to the display's rate (FramePacer).
// The window opens as the player left it (WindowPlacement, saved when the window closes), the
// first time as a portrait window fitting the display; --window WxH asks for a size. F11 or
// Alt+Enter switch fullscreen. The mouse and fingers feed the input layer; losing focus or
// minimising pauses the application; Space brakes, F12 saves a screenshot into the data folder.
// Advertisements show as a skippable overlay.
// With --capture FILE the frames step by the fixed frame time instead of the wall clock and the
// last one is written to FILE (a reproducible picture of frame N with --frames N); captures open at
// 720 x 1280 unless --window says otherwise, and remember nothing.
class WindowRunner {
public:
    static constexpr int DefaultWidth = 720;
    static constexpr int DefaultHeight = 1280;
    // Seconds an advertisement plays in the window unless skipped.
    static constexpr float AdSeconds = 3.0f;

    // How frames follow time. Wall: the system clock, one frame per display refresh. Fixed: each
    // frame steps the frame time and the next starts at once (captures, benchmarks).
    enum class Pacing { Wall, Fixed };
    // How a frame left the loop.
    enum class FrameEnd { Next, Closed, Finished, Failed };

    // Captures pace Fixed, play Wall.
    // With `replay` the input, the clock and the start come from that recording: frames step by its
    // clock readings and show at its pace (with --capture as fast as they can).
    explicit WindowRunner(const CommandLine& options, const InputReplay* replay = nullptr);
    WindowRunner(const CommandLine& options, Pacing pacing);
    ~WindowRunner();
    WindowRunner(const WindowRunner&) = delete;
    WindowRunner& operator=(const WindowRunner&) = delete;

    // 0 when the player closed the window (or the frames ran out); non-zero with a message on
    // standard error when no window or GL context could be made or the assets are broken.
    int Run();

    // Run's steps, for a benchmark that times the real frame. Open: the window, the game in it, its
    // graphics and its input; false with what went wrong.
    bool Open(std::string& error);
    // With --autoplay: the automatic player, and with --capture-dir the frames of its moments.
    void StartAutoPlayer();
    // One whole frame: events, the engine's step (which draws the world), the overlays, the
    // automatic player and the buffer swap.
    FrameEnd Frame();
    // Valid once Open succeeded.
    GameHost& Host() { return *_host; }

private:
    void CaptureMoment(std::string_view moment);
    // False when the player closed the window.
    bool HandleEvents();
    InputReplay::Hooks ReplayHooks();
    void WaitForRecordedTime();
    FrameEnd AutoPlayerFrame();
    void SaveRequestedScreenshot();
    // With --capture: the last frame, drawn again, into the file.
    bool WriteLastFrame();
    void Resize();
    // The size to open at; `_placementFile` is set when the window is to remember its size.
    WindowPlacement::State ChoosePlacement();
    void SavePlacement();
    void ToggleFullscreen();
    bool WriteFrame(const std::filesystem::path& path);

    const CommandLine& _options;
    // A capture steps fixed frames so the same command gives the same picture; play follows the wall.
    Pacing _pacing;
    // Wall pacing without vsync.
    std::optional<FramePacer> _pacer;
    GlWindow _window;
    Platform::SystemClock _systemClock;
    Platform::ManualClock _manualClock;
    // What the engine reads: the clock above, its readings kept for a recording.
    std::optional<TracedClock> _tracedClock;
    const InputReplay* _replay = nullptr;
    std::size_t _replayFrame = 0;
    // When the replay's first frame was shown, on the system clock.
    double _replayWallStart = 0.0;
    // The screen size the replayed run had; the window's own size does not change it.
    int _replayWidth = 0;
    int _replayHeight = 0;
    InputRecorder _recorder;
    std::unique_ptr<GameHost> _host;
    std::unique_ptr<WindowGraphics> _graphics;
    std::unique_ptr<WindowInput> _input;
    std::unique_ptr<GamepadInput> _pads;
    std::unique_ptr<AutoPlayer> _player;
    // The moments already captured: only the first of each becomes a frame.
    std::vector<std::string> _captured;
    std::filesystem::path _placementFile;
    // The last size the window had while not fullscreen.
    WindowPlacement::State _windowed;
    int _frame = 0;
    bool _captureFailed = false;
    SdlClipboard _clipboard;
};

} // namespace Quorvane
