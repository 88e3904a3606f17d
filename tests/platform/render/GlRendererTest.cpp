// clang-format off
#include <epoxy/gl.h>
// clang-format on

#include "platform/render/GlRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ShaderGlobals.h"
#include "support/TestWorld.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Platform::Vector3;
using Platform::Vector4;

constexpr int Width = 90;
constexpr int Height = 160;
constexpr int GroundLayer = 1;
constexpr int TriggerLayer = 8;

struct Pixel {
    int r, g, b;
};

// A hidden window with a GL 3.3 core context on SDL's offscreen (EGL) driver unless the caller chose
// another; the tests skip when the machine has no GL at all.
class OffscreenContext {
public:
    OffscreenContext() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            _error = SDL_GetError();
            return;
        }
        _sdl = true;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        _window = SDL_CreateWindow("render test", 0, 0, Width, Height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (_window != nullptr) {
            _context = SDL_GL_CreateContext(_window);
        }
        if (_context == nullptr) {
            _error = SDL_GetError();
        }
    }
    ~OffscreenContext() {
        if (_context != nullptr) {
            SDL_GL_DeleteContext(_context);
        }
        if (_window != nullptr) {
            SDL_DestroyWindow(_window);
        }
        if (_sdl) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }
    bool Ok() const { return _context != nullptr; }
    const std::string& Error() const { return _error; }

private:
    bool _sdl = false;
    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    std::string _error;
};

// A road box running ahead along +z on the ground layer, under a camera that looks along it from
// behind and above, tilted down enough that the top of the view is sky and the bottom road.
class GlRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!_gl.Ok()) {
            GTEST_SKIP() << "no OpenGL context on this machine: " << _gl.Error();
        }
        Platform::RenderSettings::Reset();
        Platform::RenderSettings::Current().fog = false;
        Platform::ShaderGlobals::ResetValues();
        std::string error;
        ASSERT_TRUE(_renderer.Initialise(error)) << error;
        _renderer.SetViewport(Width, Height);
        _renderer.Draws().SetLayerStyle(GroundLayer,
                                        {true, {0.4f, 0.4f, 0.4f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, 0.0f});
        _renderer.Draws().SetLayerStyle(TriggerLayer, {false, {}, {}, 0.0f});

        Platform::GameObject& eye = Platform::GameObject::Create("Camera");
        eye.GetTransform().SetPosition(Vector3(0.0f, 6.0f, -10.0f));
        eye.GetTransform().SetRotation(Platform::Math::Euler(12.0f, 0.0f, 0.0f));
        _camera = &eye.AddComponent<Platform::Camera>();
        _camera->SetFieldOfView(40.0f);

        Platform::GameObject& road = Platform::GameObject::Create("Road");
        road.SetLayer(GroundLayer);
        road.GetTransform().SetPosition(Vector3(0.0f, -0.5f, 100.0f));
        road.AddComponent<Platform::BoxCollider>().SetSize(Vector3(60.0f, 1.0f, 220.0f));
        _world.Step();
    }
    void TearDown() override {
        Platform::RenderSettings::Reset();
        Platform::ShaderGlobals::ResetValues();
    }

    void Draw() {
        _renderer.Render();
        _renderer.ReadPixels(_pixels);
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    // x from the left, y from the top, as in the image.
    Pixel At(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * Width + static_cast<std::size_t>(x)) * 4u;
        return {_pixels[i], _pixels[i + 1], _pixels[i + 2]};
    }
    static bool Near(const Pixel& p, const Vector4& color, int tolerance = 4) {
        return std::abs(p.r - static_cast<int>(color.x * 255.0f + 0.5f)) <= tolerance &&
               std::abs(p.g - static_cast<int>(color.y * 255.0f + 0.5f)) <= tolerance &&
               std::abs(p.b - static_cast<int>(color.z * 255.0f + 0.5f)) <= tolerance;
    }
    static bool Grey(const Pixel& p) { return std::abs(p.r - p.g) <= 12 && std::abs(p.g - p.b) <= 20; }
    // The first image row from the top that shows the road in the middle column.
    int HorizonRow() const {
        for (int y = 0; y < Height; ++y) {
            if (Grey(At(Width / 2, y))) {
                return y;
            }
        }
        return Height;
    }

    OffscreenContext _gl;
    Testing::TestWorld _world;
    Platform::GlRenderer _renderer{_world.GetEngine().Scenes()};
    Platform::Camera* _camera = nullptr;
    std::vector<std::uint8_t> _pixels;
};

TEST_F(GlRendererTest, SkyGradientAboveAndGreyRoadBelow) {
    Draw();
    const Platform::RenderSettings::Values& settings = Platform::RenderSettings::Current();
    EXPECT_TRUE(Near(At(Width / 2, 0), settings.skyTopColor));
    const Pixel road = At(Width / 2, Height - 4);
    EXPECT_TRUE(Grey(road)) << road.r << " " << road.g << " " << road.b;
    EXPECT_GT(road.r, 40);
    const int horizon = HorizonRow();
    EXPECT_GT(horizon, 5);
    EXPECT_LT(horizon, Height - 20);
    // Just above the horizon the sky has moved most of the way to its bottom colour.
    const Pixel low = At(Width / 2, horizon - 2);
    EXPECT_GT(low.r, At(Width / 2, 0).r);
    // The camera's aspect follows the viewport.
    EXPECT_FLOAT_EQ(_camera->Aspect(), static_cast<float>(Width) / static_cast<float>(Height));
}

TEST_F(GlRendererTest, BendSinksTheHorizonAndCurvesTheRoadSideways) {
    Draw();
    const int straight = HorizonRow();
    Platform::ShaderGlobals::SetGlobalFloat("_Bend", -0.3f);
    Draw();
    EXPECT_GT(HorizonRow(), straight + 3) << "the far road should drop away";

    // A narrow road: bent sideways, its far end leaves the centre of the view.
    Platform::ShaderGlobals::ResetValues();
    Platform::GameObject& narrow = Platform::GameObject::Create("Narrow");
    narrow.SetLayer(GroundLayer);
    narrow.GetTransform().SetPosition(Vector3(0.0f, 0.1f, 100.0f));
    auto& mesh = narrow.AddComponent<Platform::MeshRenderer>();
    mesh.SetColor(Vector4(0.1f, 0.2f, 0.9f, 1.0f));
    narrow.GetTransform().SetLocalScale(Vector3(2.0f, 0.2f, 200.0f));
    const int y = straight + 2;
    Draw();
    EXPECT_GT(At(Width / 2, y).b, 150);
    Platform::ShaderGlobals::SetGlobalFloat("_BendH", 0.5f);
    Draw();
    EXPECT_LT(At(Width / 2, y).b, 150) << "the far end should swing aside";
}

TEST_F(GlRendererTest, MeshRendererReplacesTheStandInAndTriggersStayHidden) {
    Platform::GameObject& block = Platform::GameObject::Create("Block");
    block.SetLayer(GroundLayer);
    block.GetTransform().SetPosition(Vector3(0.0f, 1.0f, 0.0f));
    block.AddComponent<Platform::BoxCollider>().SetSize(Vector3(3.0f, 2.0f, 3.0f));
    auto& mesh = block.AddComponent<Platform::MeshRenderer>();
    mesh.SetColor(Vector4(0.9f, 0.8f, 0.1f, 1.0f));
    block.GetTransform().SetLocalScale(Vector3(3.0f, 2.0f, 3.0f));

    Platform::GameObject& trigger = Platform::GameObject::Create("Finish");
    trigger.SetLayer(TriggerLayer);
    trigger.GetTransform().SetPosition(Vector3(0.0f, 5.0f, 20.0f));
    trigger.AddComponent<Platform::BoxCollider>().SetSize(Vector3(100.0f, 10.0f, 1.0f));
    Draw();
    const int horizon = HorizonRow();
    EXPECT_LT(horizon, Height / 2) << "the trigger wall must not hide the road";
    const Vector3 view = _camera->WorldToViewportPoint(Vector3(0.0f, 1.0f, 0.0f));
    const Pixel centre = At(static_cast<int>(view.x * Width), static_cast<int>((1.0f - view.y) * Height));
    EXPECT_GT(centre.r, 100);
    EXPECT_GT(centre.g, 80);
    EXPECT_LT(centre.b, 60) << "yellow mesh renderer colour, not the grey stand-in";

    mesh.SetEnabled(false);
    Draw();
    const Pixel hidden = At(static_cast<int>(view.x * Width), static_cast<int>((1.0f - view.y) * Height));
    EXPECT_TRUE(Grey(hidden)) << "a disabled renderer hides its object; the stand-in does not come back";
}

TEST_F(GlRendererTest, FogTurnsTheFarRoadIntoTheFogColour) {
    Draw();
    const int horizon = HorizonRow();
    Platform::RenderSettings::Values& settings = Platform::RenderSettings::Current();
    settings.fog = true;
    settings.fogColor = Vector4(0.9f, 0.3f, 0.6f, 1.0f);
    for (const Platform::FogMode mode :
         {Platform::FogMode::Linear, Platform::FogMode::Exponential, Platform::FogMode::ExponentialSquared}) {
        settings.fogMode = mode;
        settings.fogStartDistance = 0.0f;
        settings.fogEndDistance = 30.0f;
        settings.fogDensity = 0.2f;
        Draw();
        EXPECT_TRUE(Near(At(Width / 2, horizon + 1), settings.fogColor, 8)) << Platform::EnumName(mode);
        settings.fogEndDistance = 1e5f;
        settings.fogDensity = 0.0f;
        Draw();
        EXPECT_TRUE(Grey(At(Width / 2, Height - 4))) << Platform::EnumName(mode);
    }
}

} // namespace
