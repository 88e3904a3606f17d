/*
 * Picks each frame whether one particle effect should play, from the sign of the truck's boost.
 * Without a truck the effect is told to stop, and without an effect no camera stress is triggered
 * either.
 */
#include "truck/BoostView.h"

#include "platform/core/FieldVisitor.h"
#include "platform/di/Injector.h"
#include "platform/render/ParticleSystem.h"
#include "truck/TruckService.h"
#include "truck/TruckView.h"

namespace Quorvane {

void BoostView::Fields(Platform::FieldVisitor& v) {
    v("_particleSystem", _particleSystem);
    v("_stressInducer", _stressInducer);
    v("_showWhenPositive", _showWhenPositive);
    v("_showWhenNegative", _showWhenNegative);
}

void BoostView::Inject(Platform::Injector& in) {
    in(_truck);
}

void BoostView::Update() {
    Platform::ParticleSystem* effect = _particleSystem.Get();
    if (effect == nullptr) {
        return;
    }
    const TruckView* truck = _truck != nullptr ? _truck->Truck() : nullptr;
    const bool show = truck != nullptr && ((_showWhenPositive && truck->PositiveBoost()) ||
                                           (_showWhenNegative && truck->NegativeBoost()));
    // SetPlaying is called with false too, so its result alone can't trigger the stress; show must
    // also be true.
    if (effect->SetPlaying(show) && show) {
        if (StressInducer* stress = _stressInducer.Get()) {
            stress->Activate();
        }
    }
}

} // namespace Quorvane
