#pragma once

#include "core/FailReason.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/di/IFactory.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "truck/TruckService.h"

#include <string>
#include <vector>

namespace Platform {
class MeshRenderer;
class Rigidbody;
} // namespace Platform

namespace Quorvane {

namespace Commands {
class LoseCommand;
}

namespace Services {
class CameraService;
}

// The one explosion sequence of the truck, whatever blew it up: the truck goes limp (designer
// centre of mass undone, Neutral), the camera turns to its death placement, the effect shows and
// the truck is tossed away from the force point; ActivateDelay seconds later the burnt model swaps
// in and DeathDelay seconds after the explosion the run is lost. Nothing guards against a second
// explosion: each one tosses again and starts its own pair of timed steps.
class TruckExplosionController final : public Platform::Behaviour {
public:
    // A material swap of the burnt look: the renderer draws with the material from then on.
    class TextureData {
    public:
        void Replace() const;

        template <class V>
        void Fields(V& v) {
            v("_renderer", _renderer);
            v("_material", _material);
        }

    private:
        Platform::Ref<Platform::MeshRenderer> _renderer;
        Platform::Ref<Platform::Material> _material;
    };

    void Fields(Platform::FieldVisitor& v) override;
    void Inject(Platform::Injector& in) override;

    // Reached through TruckView::Explode, which refuses once the truck has finished.
    void Explode(float explosionForce, Services::FailReason failReason);
    // The burnt-model swap: disables, deactivates, activates, then replaces materials, each list in
    // order.
    void SwitchObjects();

protected:
    void Awake() override;

private:
    void Lose(Services::FailReason failReason);

    // Designer.
    Platform::Ref<Platform::Transform> _explosionForcePoint;
    Platform::Ref<Platform::GameObject> _explosion;
    std::vector<Platform::Ref<Platform::Behaviour>> _disable;
    std::vector<Platform::Ref<Platform::GameObject>> _disableObjects;
    std::vector<Platform::Ref<Platform::GameObject>> _enable;
    std::vector<TextureData> _texturesReplace;

    // Injected.
    Services::TruckService* _truck = nullptr;
    const Services::TruckService::Settings* _settings = nullptr;
    Services::CameraService* _camera = nullptr;
    Platform::IFactory<Commands::LoseCommand>* _loseCommand = nullptr;

    // The body on this object, which the tossing force pushes.
    Platform::Ref<Platform::Rigidbody> _rigidbody;
};

} // namespace Quorvane
