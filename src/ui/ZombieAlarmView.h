#pragma once

#include "platform/anim/Animator.h"
#include "platform/core/Ref.h"
#include "ui/SpatialView.h"

namespace Quorvane {

// The aggro marker over a zombie: hidden until the zombie turns on the truck, then shown until
// its "End" animation takes it down.
class ZombieAlarmView final : public SpatialView<Platform::Animator> {
public:
    // true: shows the marker unless it is already showing (its animation is not restarted);
    // false: plays its "End".
    void Show(bool show);

protected:
    void OnStart(Platform::Animator& instance) override;

private:
    Platform::Ref<Platform::Animator> _instance;
};

} // namespace Quorvane
