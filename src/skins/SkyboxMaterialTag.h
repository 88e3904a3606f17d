#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "skins/GameSkinsService.h"

namespace Quorvane::Controllers {

// Makes the current skin's material for `_materialTag` the view's skybox, from its first frame on
// and after every skin change. It subscribes once injected and stays subscribed for the service's
// life (it lives in the main scene with it).
class SkyboxMaterialTag final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;
    void Inject(Platform::Injector& in) override;
    // For a test without a container.
    void Inject(Services::GameSkinsService* service);

    void SkinChanged(const Services::GameSkinsService::Settings::SkinData* skin);

protected:
    void Start() override;

private:
    Platform::Ref<MaterialTag> _materialTag;
    Services::GameSkinsService* _service = nullptr;
    Platform::Subscription _subscription;
};

} // namespace Quorvane::Controllers
