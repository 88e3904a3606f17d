// clang-format off
// epoxy first: it must come before anything that pulls in the system GL headers.
#include <epoxy/gl.h>
// clang-format on

#include "app/WindowGraphics.h"

#include "app/GameHost.h"
#include "platform/input/Screen.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/UiPainter.h"

namespace Quorvane {

namespace {

// The stand-in look of collider-only objects, by the game's layer names: a grey road, a red truck,
// red-and-white hazards, invisible triggers, light grey for everything else.
void StyleLayers(Platform::DrawList& draws, const Platform::PhysicsSettings& physics) {
    const auto style = [&](const char* name, const Platform::LayerStyle& look) {
        const int layer = physics.NameToLayer(name);
        if (layer >= 0) {
            draws.SetLayerStyle(layer, look);
        }
    };
    style("Ground", {true, {0.42f, 0.43f, 0.46f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, 0.0f});
    style("Truck", {true, {0.86f, 0.16f, 0.13f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, 0.0f});
    style("Obstacle", {true, {0.88f, 0.12f, 0.12f, 1.0f}, {0.97f, 0.97f, 0.97f, 1.0f}, 0.6f});
    style("Trigger", {false, {}, {}, 0.0f});
}

} // namespace

WindowGraphics::WindowGraphics(GameHost& host)
    : _host(host), _world(host.GetEngine().Scenes()), _sprites(host.AssetsRoot()), _ads(host.Sdk()) {}

WindowGraphics::~WindowGraphics() {
    if (_joined) {
        _host.GetEngine().RemoveModule(_world);
    }
    _ui.SetSprites(nullptr);
}

bool WindowGraphics::Initialise(std::string& error) {
    if (!_world.Initialise(error)) {
        return false;
    }
    if (!_uiGl.Initialise(_ui, error)) {
        return false;
    }
    if (Platform::PhysicsWorld* physics = _host.Physics()) {
        StyleLayers(_world.Draws(), physics->Settings());
    }
    _ui.SetSprites(&_sprites);
    _ui.SetOverlay([this](Platform::UiPainter& painter) { _ads.Paint(painter); });
    _host.GetEngine().AddModule(_world);
    _joined = true;
    return true;
}

void WindowGraphics::Resize(int width, int height) {
    if (width > 0 && height > 0) {
        _world.SetViewport(width, height);
        Platform::Screen::SetSize(width, height);
    }
}

void WindowGraphics::DrawOverlays() {
    _uiGl.Draw(_ui.BuildFrame(), _world.Width(), _world.Height());
}

bool WindowGraphics::WritePng(const std::filesystem::path& path, std::string& error) {
    _world.ReadPixels(_pixels);
    return Platform::Screenshot::WritePng(path, _world.Width(), _world.Height(), _pixels, error);
}

} // namespace Quorvane
