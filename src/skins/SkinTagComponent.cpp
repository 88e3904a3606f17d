#include "skins/SkinTagComponent.h"

#include "platform/core/FieldVisitor.h"
#include "platform/di/Injector.h"

namespace Quorvane::Controllers {

void SkinTagComponent::Fields(Platform::FieldVisitor& v) {
    v("_materialTag", _materialTag);
}

void SkinTagComponent::Inject(Platform::Injector& in) {
    // A scene opened without the main scene's skins (a tool, a test world) keeps its authored look.
    _service = in.GetContainer().TryResolve<Services::GameSkinsService>();
}

void SkinTagComponent::Start() {
    if (_service == nullptr) {
        return;
    }
    _subscription = _service->SkinChanged.Subscribe(
        [this](const Services::GameSkinsService::Settings::SkinData* skin) { SkinChanged(skin); });
    SkinChanged(_service->Skin());
}

void SkinTagComponent::OnDestroy() {
    _subscription.Reset();
}

void SkinTagComponent::SkinChanged(const Services::GameSkinsService::Settings::SkinData* skin) {
    if (_service != nullptr && _service->Enabled() && !IsDestroying() && skin != nullptr) {
        Dress(*skin);
    }
}

} // namespace Quorvane::Controllers
