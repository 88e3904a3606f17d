#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "truck/TruckService.h"

namespace Platform {
class Image;
class Text;
} // namespace Platform

namespace Quorvane {

// The HUD's speed gauge: the truck's speed in whole units, a first bar filling up to Speed2 and a
// second bar for the overspeed beyond it.
class TruckSpeedView final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;
    void Inject(Platform::Injector& in) override;

protected:
    void Update() override;

private:
    Platform::Ref<Platform::Image> _image;
    Platform::Ref<Platform::Image> _image2;
    Platform::Ref<Platform::Text> _text;

    Services::TruckService* _truck = nullptr;
    const Services::TruckService::Settings* _settings = nullptr;

    // The number on the label, so it is only rewritten when it changes.
    long long _shownSpeed = 0;
    bool _shown = false;
};

} // namespace Quorvane
