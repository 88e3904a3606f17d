#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace Platform {
class Text;
}

namespace Quorvane {

namespace Services {
class StatService;
}

// The name of the chunk the truck is in.
class CurrentChunkView final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;
    void Inject(Platform::Injector& in) override;

protected:
    void Update() override;

private:
    Platform::Ref<Platform::Text> _text;
    Services::StatService* _statService = nullptr;
};

} // namespace Quorvane
