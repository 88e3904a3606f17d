#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/di/ITemplateFactory.h"
#include "platform/math/Math.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/LineRenderer.h"

namespace Quorvane {

namespace Services {
class DriftService;
}

// A skid mark under one wheel: while the truck drifts with this wheel on the ground, a line grows
// by one point per frame on the ground below the view. A wheel that leaves the ground ends its
// mark; landing again in the same drift starts a new one. Marks stay until their scene goes.
class DriftView final : public Platform::Behaviour {
public:
    // Template object in, its line renderer out.
    using Factory = Platform::ITemplateFactory<Platform::LineRenderer>;

    static constexpr float RayHeight = 50.0f;
    static constexpr float RayLength = 100.0f;

    void Fields(Platform::FieldVisitor& v) override;
    void Inject(Platform::Injector& in) override;

    // The mark being drawn; null between marks.
    Platform::LineRenderer* CurrentLine() const { return _currentLine.Get(); }

protected:
    void Update() override;

private:
    void _driftService_DriftStarted();
    void _driftService_DriftEnded();
    bool WheelGrounded() const;
    void AddPoint(Platform::LineRenderer& line);

    // Designer.
    Platform::Ref<Platform::GameObject> _lineTemplate;
    Platform::Ref<Platform::WheelCollider> _wheelCollider;
    Platform::Vector3 _offset{0.0f, 0.2f, -0.2f};
    int _groundMask = 0;

    // Injected.
    Services::DriftService* _driftService = nullptr;
    Factory* _factory = nullptr;

    Platform::Ref<Platform::LineRenderer> _currentLine;
};

} // namespace Quorvane
