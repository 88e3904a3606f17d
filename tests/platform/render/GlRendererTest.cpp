// clang-format off
#include <epoxy/gl.h>
// clang-format on

#include "platform/render/GlRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Screen.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/GlSpriteSource.h"
#include "platform/render/GlUiRenderer.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Screenshot.h"
#include "platform/render/ShaderGlobals.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiRenderer.h"
#include "support/TestWorld.h"

#include <SDL.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Platform::Vector3;
using Platform::Vector4;

// The window, the viewport and the arithmetic on the pixel buffer all use this one size, so the
// three stay in step when it changes. The portrait shape also decides how much of the road and of
// the test walls fits in the view.
constexpr int Width = 90;
constexpr int Height = 160;
// The fixture gives the ground layer a visible grey style and hides the trigger layer; tests put
// their objects on one of the two to choose between those looks.
constexpr int GroundLayer = 1;
constexpr int TriggerLayer = 8;

// Signed ints rather than bytes, so that differences between channels can go below zero before
// std::abs. Alpha is dropped.
struct Pixel {
    int r, g, b;
};

// A hidden window with a GL 3.3 core context on SDL's offscreen (EGL) driver unless the caller chose
// another; the tests skip when the machine has no GL at all.
class OffscreenContext {
public:
    // Failure is recorded, not thrown: any step that fails leaves _context null and a message in
    // _error, and callers check Ok() before they touch GL.
    OffscreenContext() {
        // The last argument 0 keeps a value that is already in the environment, which is how a
        // caller picks another driver. It has to be set before SDL's video subsystem starts, since
        // that is when the driver is chosen.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            _error = SDL_GetError();
            return;
        }
        _sdl = true;
        // SDL applies these attributes when the window and its context are created, so setting
        // them further down would have no effect on this context.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        _window = SDL_CreateWindow("render test", 0, 0, Width, Height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (_window != nullptr) {
            _context = SDL_GL_CreateContext(_window);
        }
        // Covers both a failed window and a failed context: without a window the context is never
        // attempted and stays null, so SDL's last error is the right one in either case.
        if (_context == nullptr) {
            _error = SDL_GetError();
        }
    }
    // Tears down in reverse order of creation. Each step has its own check because construction
    // may have stopped half way; _sdl, for example, can be true while the window is null.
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
    // A skip or a failed ASSERT here keeps GoogleTest from running the test body, so the tests can
    // use _camera, _road and the renderer without checking them again.
    void SetUp() override {
        if (!_gl.Ok()) {
            GTEST_SKIP() << "no OpenGL context on this machine: " << _gl.Error();
        }
        // With fog off a surface keeps the colour its material and the light give it; the fog
        // tests switch it on themselves.
        Platform::RenderSettings::Current().fog = false;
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
        // The box is 1 high and centred at y -0.5, so its top is the plane y = 0. With a length of
        // 220 around z = 100 it runs from z -10, right below the camera, to z 210.
        road.GetTransform().SetPosition(Vector3(0.0f, -0.5f, 100.0f));
        road.AddComponent<Platform::BoxCollider>().SetSize(Vector3(60.0f, 1.0f, 220.0f));
        _road = &road;
        _world.Step();
    }
    // Renders one frame and copies it into _pixels, which At() reads, so call it after each change
    // that a check should see. The error check catches GL mistakes that leave the picture intact.
    // ASSERT returns only from this function, not from the test that called it.
    void Draw() {
        _renderer.Render();
        _renderer.ReadPixels(_pixels);
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    // x from the left, y from the top, as in the image.
    Pixel At(int x, int y) const {
        // Rows are Width pixels of 4 bytes, top row first: At(45, 1) starts at byte (90 + 45) * 4
        // = 540. x and y have to lie within the image, and Draw() must have run before.
        const std::size_t i = (static_cast<std::size_t>(y) * Width + static_cast<std::size_t>(x)) * 4u;
        return {_pixels[i], _pixels[i + 1], _pixels[i + 2]};
    }
    static bool Near(const Pixel& p, const Vector4& color, int tolerance = 4) {
        // Turns each 0 to 1 channel into a rounded byte before comparing: 0.4 becomes 102, so red
        // from 98 to 106 passes at the default tolerance. Alpha plays no part.
        return std::abs(p.r - static_cast<int>(color.x * 255.0f + 0.5f)) <= tolerance &&
               std::abs(p.g - static_cast<int>(color.y * 255.0f + 0.5f)) <= tolerance &&
               std::abs(p.b - static_cast<int>(color.z * 255.0f + 0.5f)) <= tolerance;
    }
    // Blue gets more slack than red against green, so a road with a slight tint still counts. It
    // says nothing about brightness; a test that cares has to check that separately.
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

    // The order matters. The context is built first and destroyed last, so the renderer's GL
    // objects are made and freed while it exists, and the world precedes the renderer, whose
    // initialiser takes the world's scenes.
    OffscreenContext _gl;
    Testing::TestWorld _world;
    Platform::GlRenderer _renderer{_world.GetEngine().Scenes()};
    Platform::Camera* _camera = nullptr;
    Platform::GameObject* _road = nullptr;
    std::vector<std::uint8_t> _pixels;

    // A wall square to the view, its near face `distance` ahead along the centre ray, filling the middle.
    // The road goes: it crosses the centre ray about 29 m ahead and would hide farther walls.
    Platform::MeshRenderer& Wall(float distance, Platform::Material& material) {
        _road->SetActive(false);
        Platform::Transform& eye = _camera->GetTransform();
        Platform::GameObject& wall = Platform::GameObject::Create("Wall");
        // The wall is 1 thick, so its centre goes half a unit beyond the distance to leave the
        // near face exactly there.
        wall.GetTransform().SetPosition(eye.Position() + eye.Forward() * (distance + 0.5f));
        wall.GetTransform().SetRotation(eye.Rotation());
        // Growing with the distance keeps the wall the same size on screen. Its half size is 0.25
        // * distance, while a 40 degree view reaches tan(20°) = 0.36 * distance up and down and
        // 0.20 sideways at this aspect, so it spans the full width and about two thirds of the
        // height.
        wall.GetTransform().SetLocalScale(Vector3(0.5f * distance, 0.5f * distance, 1.0f));
        auto& mesh = wall.AddComponent<Platform::MeshRenderer>();
        // The renderer is given the address of the caller's material, so that material has to
        // outlive the drawing.
        mesh.SetSharedMaterial(&material);
        return mesh;
    }
    Pixel Centre() const { return At(Width / 2, Height / 2); }
};

TEST_F(GlRendererTest, SkyGradientAboveAndGreyRoadBelow) {
    Draw();
    const Platform::RenderSettings::Values& settings = Platform::RenderSettings::Current();
    EXPECT_TRUE(Near(At(Width / 2, 0), settings.skyTopColor));
    const Pixel road = At(Width / 2, Height - 4);
    EXPECT_TRUE(Grey(road)) << road.r << " " << road.g << " " << road.b;
    EXPECT_GT(road.r, 40);
    const int horizon = HorizonRow();
    // The margins keep the horizon clear of both edges; a frame that is all sky or all road would
    // fail one of them.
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
    // A negative value lowers distant points. Rows count from the top, so a lower horizon shows up
    // as a larger row number.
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
    // Two rows below the unbent horizon the middle column shows the far part of the road, where a
    // bend that grows with distance moves things most. Near rows would barely change.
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
    // Were it drawn, this 100 by 10 wall at z = 20 would stand across the road, and the horizon
    // could not be found in the upper half of the picture.
    trigger.AddComponent<Platform::BoxCollider>().SetSize(Vector3(100.0f, 10.0f, 1.0f));
    Draw();
    const int horizon = HorizonRow();
    EXPECT_LT(horizon, Height / 2) << "the trigger wall must not hide the road";
    const Vector3 view = _camera->WorldToViewportPoint(Vector3(0.0f, 1.0f, 0.0f));
    // Viewport y runs up from the bottom while image rows run down from the top, hence 1 - y: a
    // point at 0.75 of the height lies in row 40 of 160.
    const Pixel centre = At(static_cast<int>(view.x * Width), static_cast<int>((1.0f - view.y) * Height));
    EXPECT_GT(centre.r, 100);
    EXPECT_GT(centre.g, 80);
    EXPECT_LT(centre.b, 60) << "yellow mesh renderer colour, not the grey stand-in";

    mesh.SetEnabled(false);
    Draw();
    const Pixel hidden = At(static_cast<int>(view.x * Width), static_cast<int>((1.0f - view.y) * Height));
    EXPECT_TRUE(Grey(hidden)) << "a disabled renderer hides its object; the stand-in does not come back";
}

TEST_F(GlRendererTest, MeshColliderFloorShowsTheLayerColourAndIsUploadedOnce) {
    _road->SetActive(false);
    const Vector4 green(0.2f, 0.7f, 0.3f, 1.0f);
    _renderer.Draws().SetLayerStyle(GroundLayer, {true, green, {1.0f, 1.0f, 1.0f, 1.0f}, 0.0f});
    // Full ambient light and no directional light make a lit surface show its plain colour
    // whichever way it faces, so pixels can be compared with the layer colour directly.
    Platform::RenderSettings::Current().ambientColor = Vector4(1.0f);
    Platform::RenderSettings::Current().lightColor = Vector4(0.0f);
    // A floor of two chunks with the same local mesh, each its own collider; one index is bad and
    // its triangle (not the floor's) is left out.
    const Vector3 quad[] = {
        {-30.0f, 0.0f, 0.0f}, {30.0f, 0.0f, 0.0f}, {30.0f, 0.0f, 100.0f}, {-30.0f, 0.0f, 100.0f}};
    // The mesh has 4 vertices, numbered 0 to 3, so the index 9 in the last triangle refers to
    // none. The first two triangles still have to appear.
    const int triangles[] = {0, 1, 2, 0, 2, 3, 0, 3, 9};
    std::vector<Platform::GameObject*> chunks;
    // Each chunk is 100 long, so these positions cover z -20 to 80 and 80 to 180, a floor without
    // a gap from behind the camera into the distance.
    for (const float z : {-20.0f, 80.0f}) {
        Platform::GameObject& chunk = Platform::GameObject::Create("Chunk");
        chunk.SetLayer(GroundLayer);
        chunk.GetTransform().SetPosition(Vector3(0.0f, 0.0f, z));
        chunk.AddComponent<Platform::MeshCollider>().SetMesh(quad, triangles);
        chunks.push_back(&chunk);
    }
    Platform::GameObject& trigger = Platform::GameObject::Create("Zone");
    trigger.SetLayer(GroundLayer);
    auto& zone = trigger.AddComponent<Platform::MeshCollider>();
    zone.SetTrigger(true);
    const Vector3 wall[] = {{-30.0f, 0.0f, 5.0f}, {30.0f, 0.0f, 5.0f}, {0.0f, 30.0f, 5.0f}};
    zone.SetMesh(wall, std::vector<int>{0, 1, 2});
    Draw();
    const Pixel near = At(Width / 2, Height - 4);
    EXPECT_TRUE(Near(near, green, 4)) << near.r << " " << near.g << " " << near.b;
    EXPECT_TRUE(Near(At(Width / 2, 0), Platform::RenderSettings::Current().skyTopColor)) << "sky above";
    const int horizon = HorizonRow();
    // Here the returned Height is the wanted result: the floor is green, so a grey pixel could
    // only come from the trigger's wall or the box road.
    EXPECT_EQ(horizon, Height) << "no grey anywhere: the trigger and the inactive road stay hidden";
    // One upload per chunk even though their triangles are equal, because each collider is its own
    // mesh to the cache. A third entry would mean that the trigger had been uploaded too.
    EXPECT_EQ(_renderer.CachedMeshCount(), 2u);
    Draw();
    EXPECT_EQ(_renderer.CachedMeshCount(), 2u) << "drawn again from what was uploaded";

    chunks[1]->SetActive(false);
    _camera->GetGameObject().SetActive(false);
    // With the camera off nothing is drawn, so neither mesh is used while the frames pass. The
    // `<=` runs MeshIdleFrames + 1 of them, one past the limit. Render() is called directly since
    // no pixels are needed.
    for (int i = 0; i <= Platform::GlRenderer::MeshIdleFrames; ++i) {
        _renderer.Render();
    }
    EXPECT_EQ(_renderer.CachedMeshCount(), 0u) << "freed once unused for a while";
    _camera->GetGameObject().SetActive(true);
    Draw();
    // Only the first chunk is active again, hence one mesh and not two.
    EXPECT_EQ(_renderer.CachedMeshCount(), 1u);
    EXPECT_TRUE(Near(At(Width / 2, Height - 4), green, 4)) << "uploaded again when it comes back";
}

TEST_F(GlRendererTest, FogTurnsTheFarRoadIntoTheFogColour) {
    Draw();
    // Has to be found before the fog goes on: once the far road takes the fog's pink, HorizonRow()
    // would no longer see it as grey.
    const int horizon = HorizonRow();
    Platform::RenderSettings::Values& settings = Platform::RenderSettings::Current();
    settings.fog = true;
    settings.fogColor = Vector4(0.9f, 0.3f, 0.6f, 1.0f);
    for (const Platform::FogMode mode :
         {Platform::FogMode::Linear, Platform::FogMode::Exponential, Platform::FogMode::ExponentialSquared}) {
        settings.fogMode = mode;
        // The linear settings and the density are all set for each mode, so the loop needs no
        // branch. Linear fog is complete from 30 m on; at density 0.2 exponential fog leaves e^-6,
        // about 0.2 percent, at that distance.
        settings.fogStartDistance = 0.0f;
        settings.fogEndDistance = 30.0f;
        settings.fogDensity = 0.2f;
        Draw();
        EXPECT_TRUE(Near(At(Width / 2, horizon + 1), settings.fogColor, 8)) << Platform::EnumName(mode);
        // Now the fog is as good as absent in all three modes: the linear end is 100 km away and
        // the density is zero, so the near road has to be grey again.
        settings.fogEndDistance = 1e5f;
        settings.fogDensity = 0.0f;
        Draw();
        EXPECT_TRUE(Grey(At(Width / 2, Height - 4))) << Platform::EnumName(mode);
    }
}

TEST_F(GlRendererTest, FogModesMatchTheirCurveAtAKnownDistance) {
    // Unlit, so the wall is pure white before fog and the pixel depends on the fog alone.
    Platform::Material white(Platform::MaterialShader::Unlit, "White");
    white.SetColor("_BaseColor", Vector4(1.0f));
    Wall(40.0f, white);
    Platform::RenderSettings::Values& settings = Platform::RenderSettings::Current();
    settings.fog = true;
    settings.fogColor = Vector4(0.0f, 0.2f, 0.4f, 1.0f);
    // `visible` is the share of the surface left at 40 m: linear (end - d) / (end - start) clamped,
    // exponential e^(-density d), exponential squared e^(-(density d)^2).
    struct Case {
        Platform::FogMode mode;
        float density, start, end;
        float visible;
    };
    // At 40 m the linear cases give (60 - 40) / 40 = 0.5 and 160 / 200 = 0.8; then -10 / 30 and 60
    // / 50, which clamp to 0 and 1. The others use density times distance: 0.02 * 40 = 0.8,
    // squared 0.64, and 0.04 * 40 = 1.6, squared 2.56.
    for (const Case c : {Case{Platform::FogMode::Linear, 0.0f, 20.0f, 60.0f, 0.5f},
                         Case{Platform::FogMode::Linear, 0.0f, 0.0f, 200.0f, 0.8f},
                         Case{Platform::FogMode::Linear, 0.0f, 0.0f, 30.0f, 0.0f},
                         Case{Platform::FogMode::Linear, 0.0f, 50.0f, 100.0f, 1.0f},
                         Case{Platform::FogMode::Exponential, 0.02f, 0.0f, 0.0f, std::exp(-0.8f)},
                         Case{Platform::FogMode::ExponentialSquared, 0.02f, 0.0f, 0.0f, std::exp(-0.64f)},
                         Case{Platform::FogMode::ExponentialSquared, 0.04f, 0.0f, 0.0f, std::exp(-2.56f)}}) {
        settings.fogMode = c.mode;
        settings.fogDensity = c.density;
        settings.fogStartDistance = c.start;
        settings.fogEndDistance = c.end;
        // FogAmount is the share of fog, the opposite of `visible`. Checking it beside the pixel
        // below holds the CPU formula and the shader to the same curve.
        EXPECT_NEAR(Platform::RenderSettings::FogAmount(settings, 40.0f), 1.0f - c.visible, 1e-5f)
            << Platform::EnumName(c.mode) << " start " << c.start << " end " << c.end;
        Draw();
        // mix() goes from the fog colour at 0 to white at 1, so half visible gives (0.5, 0.6,
        // 0.7).
        const Vector4 expected = glm::mix(settings.fogColor, Vector4(1.0f), c.visible);
        const Pixel p = Centre();
        EXPECT_TRUE(Near(p, expected, 6)) << Platform::EnumName(c.mode) << " visible " << c.visible << ": "
                                          << p.r << " " << p.g << " " << p.b;
    }
}

TEST_F(GlRendererTest, SkyboxShowsTopHorizonAndBottomColoursAndTheSun) {
    _road->SetActive(false);
    Platform::Material sky(Platform::MaterialShader::Skybox, "Sky");
    sky.SetColor("_TopColor", Vector4(0.1f, 0.2f, 0.9f, 1.0f));
    sky.SetColor("_HorizonColor", Vector4(0.9f, 0.6f, 0.3f, 1.0f));
    sky.SetColor("_BottomColor", Vector4(0.2f, 0.5f, 0.1f, 1.0f));
    // The settings now point at a material that lives on this test's stack; the pointer is put
    // back to null further down, before `sky` is destroyed.
    Platform::RenderSettings::Current().skybox = &sky;
    struct Case {
        float pitch;
        const char* colour;
    };
    // A positive pitch tips the camera down, as in the fixture's 12 degrees, so -90 looks straight
    // up at the top colour and 90 straight down at the bottom one.
    for (const Case c :
         {Case{-90.0f, "_TopColor"}, Case{0.0f, "_HorizonColor"}, Case{90.0f, "_BottomColor"}}) {
        _camera->GetTransform().SetRotation(Platform::Math::Euler(c.pitch, 0.0f, 0.0f));
        Draw();
        EXPECT_TRUE(Near(Centre(), sky.GetColor(c.colour), 4)) << c.colour;
    }
    // Looking against the light: the sun disc.
    Platform::RenderSettings::Current().lightDirection = Vector3(0.0f, 0.0f, -1.0f);
    sky.SetColor("_SunColor", Vector4(1.0f, 1.0f, 0.8f, 1.0f));
    sky.SetFloat("_SunSize", 5.0f);
    _camera->GetTransform().SetRotation(Platform::Math::Identity());
    Draw();
    EXPECT_TRUE(Near(Centre(), sky.GetColor("_SunColor"), 4));
    // No skybox: the settings' gradient, as before.
    Platform::RenderSettings::Current().skybox = nullptr;
    Draw();
    EXPECT_TRUE(Near(At(Width / 2, 0), Platform::RenderSettings::Current().skyTopColor));
}

TEST_F(GlRendererTest, PropertyBlockColourShowsAndDissolveRemovesTheWall) {
    Platform::Material shared(Platform::MaterialShader::Dissolve, "Crate");
    shared.SetColor("_BaseColor", Vector4(0.9f, 0.1f, 0.1f, 1.0f));
    Platform::MeshRenderer& wall = Wall(20.0f, shared);
    Platform::RenderSettings::Current().ambientColor = Vector4(1.0f);
    Platform::RenderSettings::Current().lightColor = Vector4(0.0f);
    // The wall is hidden for one frame to record what lies behind it. Later frames are compared
    // with that picture pixel by pixel, so the camera and the sky must not change from here on.
    wall.GetGameObject().SetActive(false);
    Draw();
    const std::vector<std::uint8_t> behind = _pixels;
    wall.GetGameObject().SetActive(true);
    // The share of the middle of the view (all wall at 20 m) that differs from the sky behind it.
    const auto covered = [&] {
        int changed = 0;
        int total = 0;
        for (int y = Height / 4; y < 3 * Height / 4; ++y) {
            // The total is counted in the loop header, so a `break` in the channel loop cannot
            // skip it, and that same `break` keeps a pixel that differs in several channels from
            // counting twice.
            for (int x = 4; x < Width - 4; ++x, ++total) {
                const std::size_t i =
                    (static_cast<std::size_t>(y) * Width + static_cast<std::size_t>(x)) * 4u;
                for (std::size_t k = 0; k < 3; ++k) {
                    if (std::abs(_pixels[i + k] - behind[i + k]) > 3) {
                        ++changed;
                        break;
                    }
                }
            }
        }
        return static_cast<float>(changed) / static_cast<float>(total);
    };
    Draw();
    EXPECT_TRUE(Near(Centre(), shared.GetColor("_BaseColor"), 4));
    EXPECT_FLOAT_EQ(covered(), 1.0f);

    Platform::MaterialPropertyBlock block;
    block.SetColor("_BaseColor", Vector4(0.1f, 0.2f, 0.9f, 1.0f));
    // The block overrides the material's colour for this renderer's slot 0 and leaves `shared`
    // red.
    wall.SetPropertyBlock(block, 0);
    Draw();
    EXPECT_TRUE(Near(Centre(), Vector4(0.1f, 0.2f, 0.9f, 1.0f), 4));

    // GetMaterial() gives the renderer a copy of its own to change; the last check of the test
    // reads `shared` to prove that it stayed at 0.
    wall.GetMaterial()->SetFloat("_Dissolve", 0.5f);
    Draw();
    // Half of each face goes, so a pixel shows the sky only where front and back face both went.
    const float half = covered();
    // Front and back both miss a given pixel in 0.5 * 0.5 = 0.25 of cases, which leaves about 0.75
    // covered. The wide bounds allow for the two patterns not being independent.
    EXPECT_GT(half, 0.65f) << "half dissolved keeps about three quarters of the box in view";
    EXPECT_LT(half, 0.85f);
    wall.GetMaterial()->SetFloat("_Dissolve", 1.0f);
    Draw();
    EXPECT_FLOAT_EQ(covered(), 0.0f) << "fully dissolved, only the sky behind shows";
    EXPECT_FLOAT_EQ(shared.GetFloat("_Dissolve"), 0.0f)
        << "the renderer's own copy changed, not the shared one";
}

// A busy little scene under a strong bend: rows of small boxes in four colours (property blocks),
// some half dissolved, striped stand-ins, spheres, see-through panes overlapping at different
// depths, things behind and beside the camera, and (returned) the middle of a magenta box that
// only the bend brings into the view, where it then shows.
Vector3 BuildCrowd(Platform::Material& lit, Platform::Material& dissolve, Platform::Material& glass,
                   const Platform::Camera& camera) {
    const Vector4 colours[] = {{0.9f, 0.2f, 0.2f, 1.0f},
                               {0.2f, 0.8f, 0.3f, 1.0f},
                               {0.2f, 0.3f, 0.9f, 1.0f},
                               {0.9f, 0.8f, 0.2f, 1.0f}};
    for (int i = 0; i < 60; ++i) {
        Platform::GameObject& part = Platform::GameObject::Create("Part");
        // Ten columns by six rows: i % 10 sets x from -6 to 5.7 and i / 10 sets z from 8 to 23.
        // Part 27, for example, stands in column 7 of row 2, at x 3.1 and z 14.
        part.GetTransform().SetPosition(Vector3(-6.0f + 1.3f * static_cast<float>(i % 10), 0.6f,
                                                8.0f + 3.0f * static_cast<float>(i / 10)));
        part.GetTransform().SetRotation(Platform::Math::Euler(0.0f, 17.0f * static_cast<float>(i), 0.0f));
        part.GetTransform().SetLocalScale(Vector3(0.5f, 1.2f, 0.4f));
        auto& mesh = part.AddComponent<Platform::MeshRenderer>();
        // The divisors 7, 5 and 4 for material, mesh and colour share no factor, so the traits
        // fall in many combinations. Instancing then has to sort mixed neighbours into groups
        // without mixing up their colours.
        mesh.SetSharedMaterial(i % 7 == 3 ? &dissolve : &lit);
        if (i % 5 == 4) {
            mesh.SetMesh(Platform::PrimitiveType::Sphere);
        }
        Platform::MaterialPropertyBlock block;
        block.SetColor("_BaseColor", colours[i % 4]);
        mesh.SetPropertyBlock(block);
    }
    for (int i = 0; i < 4; ++i) {
        Platform::GameObject& pane = Platform::GameObject::Create("Pane");
        // Each pane is 2 nearer to the camera than the one before and shifted by 1, so the 3 wide
        // panes overlap. Blending depends on the order, so the picture changes if they are not
        // drawn from far to near.
        pane.GetTransform().SetPosition(
            Vector3(-1.5f + static_cast<float>(i), 2.0f, 14.0f - 2.0f * static_cast<float>(i)));
        pane.GetTransform().SetLocalScale(Vector3(3.0f, 3.0f, 0.1f));
        auto& mesh = pane.AddComponent<Platform::MeshRenderer>();
        mesh.SetSharedMaterial(&glass);
        Platform::MaterialPropertyBlock block;
        block.SetColor("_BaseColor", Vector4(Vector3(colours[i]), 0.5f));
        mesh.SetPropertyBlock(block);
    }
    // The first box stands ahead of the camera, the second far to its left and the third behind
    // it, so culling has something to keep and something to drop.
    for (const Vector3 at :
         {Vector3(3.0f, 1.0f, 4.0f), Vector3(-40.0f, 1.0f, 30.0f), Vector3(0.0f, 1.0f, -30.0f)}) {
        Platform::GameObject& block = Platform::GameObject::Create("Striped");
        block.SetLayer(GroundLayer);
        block.GetTransform().SetPosition(at);
        block.AddComponent<Platform::BoxCollider>().SetSize(Vector3(2.0f));
    }
    // Where the shader moves a point 150 m ahead and up the view: the box starts where that move
    // ends up there.
    const Platform::Transform& eye = camera.GetTransform();
    const Vector3 target = eye.Position() + eye.Forward() * 150.0f + eye.Up() * 30.0f;
    // The bend measures distance along the view with its tilt removed, so the downward component
    // goes and the rest is made unit length again.
    const Vector3 flat = glm::normalize(Vector3(eye.Forward().x, 0.0f, eye.Forward().z));
    // The bend moves points only up, down or sideways, at right angles to `flat`. The distance
    // ahead is therefore the same before and after the move, and a curve worked out at the target
    // is also right for the box's starting place.
    const float ahead = glm::dot(target - eye.Position(), flat);
    const float curve = ahead * ahead * Platform::GlRenderer::BendScale;
    Platform::GameObject& far = Platform::GameObject::Create("BentIn");
    // Takes the shader's move away from the target in advance. The factors -1 and 1.5 have to
    // equal the _Bend and _BendH the calling test sets; with other values the box would not land
    // on the returned point.
    far.GetTransform().SetPosition(
        target - (Platform::Math::Up * -1.0f + glm::cross(Platform::Math::Up, flat) * 1.5f) * curve);
    far.GetTransform().SetLocalScale(Vector3(6.0f));
    auto& mesh = far.AddComponent<Platform::MeshRenderer>();
    mesh.SetSharedMaterial(&lit);
    Platform::MaterialPropertyBlock block;
    block.SetColor("_BaseColor", Vector4(1.0f, 0.0f, 1.0f, 1.0f));
    mesh.SetPropertyBlock(block);
    return target;
}

// Culling and instancing leave every pixel as it was; coarse meshes leave the picture as it was.
TEST_F(GlRendererTest, ShortcutsLeaveTheFrameAsItWas) {
    Platform::Material lit(Platform::MaterialShader::Lit, "Lit");
    Platform::Material dissolve(Platform::MaterialShader::Dissolve, "Dissolve");
    dissolve.SetFloat("_Dissolve", 0.4f);
    Platform::Material glass(Platform::MaterialShader::Transparent, "Glass");
    _renderer.Draws().SetLayerStyle(GroundLayer,
                                    {true, {0.4f, 0.4f, 0.4f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, 0.7f});
    const Vector3 bentIn = BuildCrowd(lit, dissolve, glass, *_camera);
    // These two values are written into BuildCrowd's position for the magenta box, so change them
    // in both places.
    Platform::ShaderGlobals::SetGlobalFloat("_Bend", -1.0f);
    Platform::ShaderGlobals::SetGlobalFloat("_BendH", 1.5f);
    _world.Step();

    // The flags are, in order, culling, instancing and coarse meshes. With all three off each item
    // is drawn by itself at full detail, and this frame is the reference for the rest of the test.
    _renderer.SetShortcuts({false, false, false});
    Draw();
    const std::vector<std::uint8_t> reference = _pixels;
    const std::size_t everything = _renderer.Draws().Items().size();
    const int separateDraws = _renderer.MeshDrawCalls();
    EXPECT_EQ(separateDraws, static_cast<int>(everything));
    // No bend is applied here by hand: the point returned by BuildCrowd is where the box ends up
    // after the bend, so it projects straight to the pixel.
    const Vector3 view = _camera->WorldToViewportPoint(bentIn);
    const Pixel there = At(static_cast<int>(view.x * Width), static_cast<int>((1.0f - view.y) * Height));
    EXPECT_TRUE(there.r > 150 && there.g < 60 && there.b > 150)
        << "the bent-in box shows where the bend puts it";

    // The share of pixels that differ from the reference by more than a rounding step.
    const auto changed = [&] {
        int count = 0;
        for (std::size_t i = 0; i < _pixels.size(); i += 4) {
            for (std::size_t k = 0; k < 3; ++k) {
                if (std::abs(_pixels[i + k] - reference[i + k]) > 8) {
                    ++count;
                    break;
                }
            }
        }
        return static_cast<float>(count) / static_cast<float>(Width * Height);
    };
    _renderer.SetShortcuts({true, false, false});
    Draw();
    // Must match byte for byte. A cull that ignored the bend would drop the magenta box, whose
    // unbent place is outside the view.
    EXPECT_TRUE(_pixels == reference) << "culled: changed " << changed();
    // Being below `everything - 2` means that at least three items went, so dropping only the two
    // striped boxes outside the view is not enough to pass.
    EXPECT_LT(_renderer.Draws().Items().size(), everything - 2) << "what is behind and beside goes";
    EXPECT_LT(_renderer.MeshDrawCalls(), separateDraws);

    _renderer.SetShortcuts({false, true, false});
    Draw();
    EXPECT_TRUE(_pixels == reference) << "instanced: changed " << changed();
    EXPECT_LT(_renderer.MeshDrawCalls(), 12) << "a draw per mesh and shader, each pane on its own";

    _renderer.SetShortcuts({true, true, true});
    Draw();
    // Coarse spheres may differ a little along their edges, so this frame gets a limit instead of
    // an exact match: 1 percent of 90 * 160 pixels is 144.
    EXPECT_LT(changed(), 0.01f) << "coarse meshes look as the fine ones do";
}

// A crowd moving from frame to frame is one draw per mesh, and its instances fit in the buffer
// the first frame made: it grows for a bigger crowd and never shrinks.
TEST_F(GlRendererTest, InstanceBufferGrowsOnlyWithTheCrowd) {
    Platform::Material lit(Platform::MaterialShader::Lit, "Lit");
    std::vector<Platform::GameObject*> crowd;
    // New parts stay at the origin until move() runs, so each add() is followed by a move() before
    // drawing. The list only grows, which keeps the first 40 parts at the same indices.
    const auto add = [&](int count) {
        for (int i = 0; i < count; ++i) {
            Platform::GameObject& part = Platform::GameObject::Create("Part");
            part.GetTransform().SetLocalScale(Vector3(0.4f, 1.0f, 0.4f));
            part.AddComponent<Platform::MeshRenderer>().SetSharedMaterial(&lit);
            crowd.push_back(&part);
        }
    };
    const auto move = [&](int frame) {
        for (std::size_t i = 0; i < crowd.size(); ++i) {
            // Rows of ten, shifted by 0.1 along z per frame, so the instance data differs each
            // time while the number of instances stays the same.
            crowd[i]->GetTransform().SetPosition(
                Vector3(-3.0f + 0.6f * static_cast<float>(i % 10), 0.5f,
                        6.0f + 1.5f * static_cast<float>(i / 10) + 0.1f * static_cast<float>(frame)));
        }
    };
    add(40);
    move(0);
    Draw();
    const std::size_t capacity = _renderer.InstanceCapacity();
    EXPECT_GE(capacity, 41u);
    EXPECT_EQ(_renderer.MeshDrawCalls(), 1)
        << "without a bend the road is a coarse box like the crowd: one draw";
    for (int frame = 1; frame < 10; ++frame) {
        move(frame);
        Draw();
        EXPECT_EQ(_renderer.InstanceCapacity(), capacity) << "frame " << frame;
    }
    add(100);
    move(10);
    Draw();
    const std::size_t grown = _renderer.InstanceCapacity();
    // The 41 instances from before and 100 new parts.
    EXPECT_GE(grown, 141u);
    EXPECT_EQ(_renderer.MeshDrawCalls(), 1);
    // Switches off the 100 added parts, which brings the crowd back to its first size; the buffer
    // has to keep its larger capacity all the same.
    for (std::size_t i = 40; i < crowd.size(); ++i) {
        crowd[i]->SetActive(false);
    }
    Draw();
    EXPECT_EQ(_renderer.InstanceCapacity(), grown) << "kept for when the crowd comes back";
}

TEST_F(GlRendererTest, BendMovesLinesAndParticlesWithTheWorld) {
    _road->SetActive(false);
    const Platform::Transform& eye = _camera->GetTransform();
    // A point on the centre ray, so an object placed there covers the middle pixel as long as
    // nothing bends it.
    const Vector3 far = eye.Position() + eye.Forward() * 60.0f;
    // Where the vertex shader moves `far`: the road's square law along the flattened view.
    const Vector3 flat = glm::normalize(Vector3(eye.Forward().x, 0.0f, eye.Forward().z));
    const float ahead = glm::dot(far - eye.Position(), flat);
    const float curve = ahead * ahead * Platform::GlRenderer::BendScale;
    const Vector3 right = glm::cross(Platform::Math::Up, flat);
    const auto shows = [](const Pixel& p, int channel) {
        const int values[3] = {p.r, p.g, p.b};
        for (int k = 0; k < 3; ++k) {
            // The wanted channel has to reach 200 and the other two must stay at 60 or less, so
            // neither the sky nor a blend of colours passes for the line or the particle.
            if (k == channel ? values[k] < 200 : values[k] > 60) {
                return false;
            }
        }
        return true;
    };
    struct Case {
        bool particle;
        const char* global;
        float value;
    };
    for (const Case c : {Case{false, "_Bend", -1.0f}, Case{false, "_BendH", 1.0f}, Case{true, "_Bend", -1.0f},
                         Case{true, "_BendH", 1.0f}}) {
        const std::string what = std::string(c.particle ? "particle " : "line ") + c.global;
        Platform::GameObject& object = Platform::GameObject::Create("Bent");
        int channel = 0;
        if (c.particle) {
            object.GetTransform().SetPosition(far);
            auto& particles = object.AddComponent<Platform::ParticleSystem>();
            // Steady emission is off and a single burst at time 0 gives exactly one particle. With
            // no speed and no spawn radius it stays on `far`, where the checks expect it.
            particles.SetEmissionRate(0.0f);
            particles.Bursts().push_back({0.0f, 1});
            particles.SetStartSpeed(0.0f);
            particles.SetShapeRadius(0.0f);
            particles.SetStartSize(2.0f);
            particles.SetStartColor(Vector4(0.0f, 1.0f, 0.0f, 1.0f));
            particles.Play();
            // A short step is needed for the burst to fire; until then there is no particle to
            // draw.
            particles.Simulate(0.02f);
            ASSERT_EQ(particles.ParticleCount(), 1);
            channel = 1;
        } else {
            auto& line = object.AddComponent<Platform::LineRenderer>();
            // Two points 1 m either side of `far` along z. With a width of 2 the line covers the
            // middle pixel about as generously as the particle of size 2 does.
            const Vector3 points[] = {far - Vector3(0.0f, 0.0f, 1.0f), far + Vector3(0.0f, 0.0f, 1.0f)};
            line.SetPositions(points);
            line.SetWidth(2.0f, 2.0f);
            line.SetStartColor(Vector4(1.0f, 0.0f, 0.0f, 1.0f));
            line.SetEndColor(Vector4(1.0f, 0.0f, 0.0f, 1.0f));
        }
        // Removes the bend left by the case before, so that the first frame shows the object in
        // its plain place.
        Platform::ShaderGlobals::ResetValues();
        Draw();
        EXPECT_TRUE(shows(Centre(), channel)) << what << ": unbent, in the middle of the view";

        Platform::ShaderGlobals::SetGlobalFloat(c.global, c.value);
        Draw();
        EXPECT_FALSE(shows(Centre(), channel)) << what << ": moved out of the middle";
        // _Bend moves points along world up and _BendH to the right of the view, both by value
        // times curve. A value of -1 for _Bend therefore lowers the object, and it must appear at
        // this point and not merely leave the middle.
        const Vector3 moved =
            far + (std::string(c.global) == "_Bend" ? Platform::Math::Up : right) * (c.value * curve);
        const Vector3 view = _camera->WorldToViewportPoint(moved);
        const Pixel there = At(static_cast<int>(view.x * Width), static_cast<int>((1.0f - view.y) * Height));
        EXPECT_TRUE(shows(there, channel)) << what << ": drawn where the world bends it to";
        // Objects stay in the world between cases; left active, this one would still cover the
        // middle when the next case is checked.
        object.SetActive(false);
    }
}

// Pictures for the UI come from PNG files under sprites/, uploaded once each.
TEST(GlSpriteSourceTest, LoadsEachPictureOnceAndRefusesWhatItCannotRead) {
    OffscreenContext gl;
    if (!gl.Ok()) {
        GTEST_SKIP() << "no OpenGL context on this machine: " << gl.Error();
    }
    // The process id gives each run its own folder, so runs at the same time do not remove one
    // another's files.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("quorvane-sprites-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "sprites" / "icons");
    const std::uint8_t red[3 * 2 * 4] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255,
                                         255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    std::string error;
    ASSERT_TRUE(Platform::Screenshot::WritePng(root / "sprites" / "icons" / "red.png", 3, 2, red, error))
        << error;
    { std::ofstream(root / "sprites" / "broken.png") << "not a picture"; }
    // Capturing starts before the sprite source exists, so it sees each message that the lookups
    // below produce.
    Testing::LogCapture log;
    {
        // The inner scope ends the sprite source, and with it its use of the folder, while the
        // context still exists and before the folder is removed.
        Platform::GlSpriteSource sprites(root);
        Platform::ISpriteSource::Sprite first;
        ASSERT_TRUE(sprites.Find("icons/red.png", first));
        EXPECT_NE(first.texture, nullptr);
        EXPECT_EQ(first.size, Platform::Vector2(3.0f, 2.0f));
        Platform::ISpriteSource::Sprite again;
        ASSERT_TRUE(sprites.Find("icons/red.png", again));
        // The same texture pointer and a loaded count of 1 show that the second lookup was
        // answered from memory and not by reading the file again.
        EXPECT_EQ(again.texture, first.texture);
        EXPECT_EQ(sprites.LoadedCount(), 1u);

        struct Case {
            const char* name;
            const char* logged;
        };
        // Three ways to fail: no such file, a file that is no PNG, and a name that climbs out of
        // the sprites folder. The first two are logged by path, the last by the name as it was
        // asked for.
        for (const Case& bad :
             {Case{"missing.png", "sprites/missing.png"}, Case{"broken.png", "sprites/broken.png"},
              Case{"../../etc/passwd", "sprite '../../etc/passwd'"}}) {
            SCOPED_TRACE(bad.name);
            Platform::ISpriteSource::Sprite none;
            EXPECT_FALSE(sprites.Find(bad.name, none));
            EXPECT_TRUE(log.Contains(bad.logged));
        }
        const std::size_t errors = log.Count(Platform::LogLevel::Error);
        Platform::ISpriteSource::Sprite none;
        // The failure is remembered like a success: the answer is still false, but the count of
        // errors stays put. Without that, a UI asking each frame would fill the log.
        EXPECT_FALSE(sprites.Find("missing.png", none));
        EXPECT_EQ(log.Count(Platform::LogLevel::Error), errors) << "a failed picture is reported once";
    }
    std::filesystem::remove_all(root);
}

// The UI over the world: rectangles land where their anchors put them on the screen, group
// opacity blends, and what lies outside every graphic keeps the world's pixels.
TEST(GlUiRendererTest, DrawsTheCanvasOverTheFrameWithItsGroupOpacity) {
    // Declared before the UI renderer, so it is destroyed after it and the renderer's GL objects
    // go while their context exists.
    OffscreenContext gl;
    if (!gl.Ok()) {
        GTEST_SKIP() << "no OpenGL context on this machine: " << gl.Error();
    }
    Testing::TestWorld world;
    Platform::Screen::SetSize(Width, Height);
    Platform::GameObject& root = Platform::GameObject::Create("Canvas");
    root.AddComponent<Platform::RectTransform>();
    // The reference is twice the screen in both directions, so layout units are not pixels here.
    // Panels that landed in the right place only at a scale of 1 would be caught.
    root.AddComponent<Platform::Canvas>().SetReferenceResolution(
        Platform::Vector2(Width * 2.0f, Height * 2.0f));
    const auto panel = [&](const char* name, Platform::Vector2 min, Platform::Vector2 max,
                           const Vector4& color) -> Platform::GameObject& {
        Platform::GameObject& object = Platform::GameObject::Create(name);
        object.GetTransform().SetParent(&root.GetTransform(), false);
        auto& rect = object.AddComponent<Platform::RectTransform>();
        rect.SetAnchorMin(min);
        rect.SetAnchorMax(max);
        // With no size beyond the anchors, a panel fills exactly the part of the canvas between
        // them, whatever the canvas scale: {0.5, 0.5} to {1, 1} is the top right quarter.
        rect.SetSizeDelta(Platform::Vector2(0.0f));
        object.AddComponent<Platform::Image>().SetColor(color);
        return object;
    };
    panel("Left", {0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f, 0.0f, 1.0f});
    Platform::GameObject& faded = panel("Faded", {0.5f, 0.5f}, {1.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f});
    faded.AddComponent<Platform::CanvasGroup>().SetAlpha(0.5f);
    world.Step();

    Platform::UiRenderer ui;
    Platform::GlUiRenderer renderer;
    std::string error;
    ASSERT_TRUE(renderer.Initialise(ui, error)) << error;
    glViewport(0, 0, Width, Height);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f); // the world: plain green
    glClear(GL_COLOR_BUFFER_BIT);
    renderer.Draw(ui.BuildFrame(), Width, Height);
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // Remembered so that the second frame can show whether the buffers were reused.
    const std::size_t bufferBytes = renderer.BufferBytes();

    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(Width) * Height * 4);
    glReadPixels(0, 0, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run from the bottom.
    const auto at = [&](int x, int yFromTop) {
        // Flips the row to match coordinates counted from the top: yFromTop 0 reads the last GL
        // row, 159 of 0 to 159.
        const std::size_t i = (static_cast<std::size_t>(Height - 1 - yFromTop) * Width + x) * 4u;
        return Pixel{pixels[i], pixels[i + 1], pixels[i + 2]};
    };
    const auto near = [](const Pixel& p, int r, int g, int b) {
        return std::abs(p.r - r) <= 3 && std::abs(p.g - g) <= 3 && std::abs(p.b - b) <= 3;
    };
    EXPECT_TRUE(near(at(Width / 4, Height / 2), 255, 0, 0)) << "the left half is the red panel";
    // Half of blue's 255 over half of green's 255 gives about 128 in each. Full blue here would
    // mean that the group's opacity never reached the image.
    EXPECT_TRUE(near(at(3 * Width / 4, Height / 4), 0, 128, 128)) << "half-faded blue over green, top right";
    EXPECT_TRUE(near(at(3 * Width / 4, 3 * Height / 4), 0, 255, 0)) << "no graphic: the world shows";

    // A second frame of the same UI needs no bigger buffers.
    renderer.Draw(ui.BuildFrame(), Width, Height);
    // An equal size means that drawing refills its buffers; if each frame added to them, the
    // number would have grown.
    EXPECT_EQ(renderer.BufferBytes(), bufferBytes);
}

} // namespace
