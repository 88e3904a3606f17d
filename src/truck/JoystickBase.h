#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerUpHandler.h"
#include "truck/KeySteering.h"

#include <string_view>

namespace Platform {
class CanvasGroup;
class RectTransform;
} // namespace Platform

namespace Quorvane {

class TruckController;
class TruckView;

namespace Services {
class TruckService;
}

// What both steering controls share: a track (`_body`) with a knob (`_stick`) on a canvas group
// that shows while a finger is down, `_width` pixels of finger travel, the truck they steer, and
// the release that leaves the truck's target where the truck really is, so it stops turning there.
class JoystickBase : public Platform::Behaviour,
                     public Platform::IPointerDownHandler,
                     public Platform::IDragHandler,
                     public Platform::IPointerUpHandler {
public:
    void Fields(Platform::FieldVisitor& v) override;
    void Inject(Platform::Injector& in) override;

    // A finger: shows the control and remembers where it went down, then handles it as a drag.
    void OnPointerDown(const Platform::PointerEventData& eventData) final;
    void OnDrag(const Platform::PointerEventData& eventData) final;
    void OnPointerUp(const Platform::PointerEventData& eventData) final;

    // Held steering keys: a finger the control presses itself mid-screen and holds the keys'
    // ramped value (KeySteering) times `_width` aside, released with the keys. A real finger wins:
    // while one is down the keys are ignored, and keys still held when it lifts start a new ramp.
    const KeySteering& Keys() const { return _keys; }

    // Raised on every drag, the touch-down's included.
    Platform::Event<> Touched;

    float Width() const { return _width; }
    void SetWidth(float width) { _width = width; }

protected:
    // `kind` names the control in its errors; `activated` is the flag every control of that kind
    // shares: set when one is enabled, cleared when one is disabled.
    JoystickBase(std::string_view kind, float width, bool& activated)
        : _kind(kind), _activated(activated), _width(width) {}

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // The keys' finger; each control's Update calls it first.
    void Update() override;

    // What a finger at screen x does, whether a real one or the keys'.
    virtual void Press(float x);
    virtual void Drag(float x) = 0;
    virtual void Release();

    // Null while there is no truck to steer.
    TruckController* Controller() const;
    const TruckView* Truck() const;
    // The track is the inner `_width` plus the knob, so the knob's centre travels exactly `_width`.
    // Null when either is missing.
    Platform::RectTransform* FitTrack() const;
    Platform::RectTransform* Stick() const;

    // The screen x where the finger went down.
    float _startX = 0.0f;

private:
    std::string_view _kind;
    bool& _activated;
    Platform::Ref<Platform::RectTransform> _body;
    Platform::Ref<Platform::RectTransform> _stick;
    Platform::Ref<Platform::CanvasGroup> _canvasGroup;
    float _width;
    Services::TruckService* _truckService = nullptr;
    enum class Finger { None, Pointer, Keys };
    Finger _finger = Finger::None;
    KeySteering _keys;
    // Where the keys' finger went down.
    float _keysX = 0.0f;

    void SetShown(bool shown) const;
};

} // namespace Quorvane
