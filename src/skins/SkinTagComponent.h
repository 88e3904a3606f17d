#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "skins/GameSkinsService.h"

namespace Quorvane::Controllers {

// What a tag component on a scene object shares: its `_materialTag`, the skin service it follows
// and the subscription. On its first frame it subscribes and dresses its object in the current
// skin; it follows every later change until it is destroyed. Skins off (or no service in the scene's
// container): the object keeps its authored look.
class SkinTagComponent : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;
    void Inject(Platform::Injector& in) override;
    // For a test without a container.
    void Inject(Services::GameSkinsService* service) { _service = service; }

    const MaterialTag* Tag() const { return _materialTag.Get(); }
    void SetTag(MaterialTag* tag) { _materialTag = tag; }

    void SkinChanged(const Services::GameSkinsService::Settings::SkinData* skin);

protected:
    void Start() override;
    void OnDestroy() override;
    // Puts the skin's entry for the tag on the object.
    virtual void Dress(const Services::GameSkinsService::Settings::SkinData& skin) = 0;

private:
    Platform::Ref<MaterialTag> _materialTag;
    Services::GameSkinsService* _service = nullptr;
    Platform::Subscription _subscription;
};

} // namespace Quorvane::Controllers
