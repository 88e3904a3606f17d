#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/di/Injector.h"
#include "ui/SpatialService.h"

namespace Quorvane {

// Base of a world object that owns a screen marker: on its first frame the marker template is
// copied into the spatial service's container, following this object until it dies.
template <class T>
class SpatialView : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override {
        v("_template", _template);
        v("_static", _static);
    }
    void Inject(Platform::Injector& in) override { in(_spatialService); }

    // The marker copy; null before the first frame or once it is gone.
    T* Instance() const { return _instance.Get(); }

protected:
    void Start() override {
        const T* templ = _template.Get();
        if (templ == nullptr || _spatialService == nullptr) {
            Platform::Log::ErrorFormat("SpatialView on '{}': {}, no marker is shown", Name(),
                                       templ == nullptr ? "_template is not set" : "not injected");
            return;
        }
        T& copy = _spatialService->Create(*templ, GetTransform(), _static);
        _instance = &copy;
        OnStart(copy);
    }

    // Called once with the new copy.
    virtual void OnStart(T& instance) { (void)instance; }

private:
    Platform::Ref<T> _template;
    bool _static = false;
    Services::SpatialService* _spatialService = nullptr;
    Platform::Ref<T> _instance;
};

} // namespace Quorvane
