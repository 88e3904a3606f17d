/*
 * Polls the drift state and the wheel each frame to start, extend or end a line. Starting only
 * creates an empty line; its first point is added in the next frame that still qualifies.
 */
#include "truck/DriftView.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Transform.h"
#include "platform/di/Injector.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/LineRenderer.h"
#include "truck/DriftService.h"

namespace Quorvane {

void DriftView::Fields(Platform::FieldVisitor& v) {
    v("_lineTemplate", _lineTemplate);
    v("_wheelCollider", _wheelCollider);
    v("_offset", _offset);
    v("_groundMask", _groundMask);
}

void DriftView::Inject(Platform::Injector& in) {
    in(_driftService, _factory);
}

bool DriftView::WheelGrounded() const {
    const Platform::WheelCollider* wheel = _wheelCollider.Get();
    return wheel != nullptr && wheel->IsGrounded();
}

void DriftView::Update() {
    const bool marking = _driftService != nullptr && _driftService->IsDrifting() && WheelGrounded();
    if (Platform::LineRenderer* line = _currentLine.Get()) {
        if (marking) {
            AddPoint(*line);
        } else {
            _driftService_DriftEnded();
        }
    }
    if (!_currentLine && marking) {
        _driftService_DriftStarted();
    }
}

// Appends a point below the view. The ray starts at y = 50 and reaches down to y = -50; if it hits
// nothing the ground height is taken as 0. With an offset of 0.2, a hit at 1.5 puts the point at
// 1.7 and a miss at 0.2.
void DriftView::AddPoint(Platform::LineRenderer& line) {
    const Platform::Vector3 position = GetTransform().Position();
    line.GetTransform().SetPosition(position);
    const int count = line.PositionCount() + 1;
    // The count must grow first, so that the index count - 1 exists when the point is written.
    line.SetPositionCount(count);
    float height = 0.0f;
    Platform::RaycastHit hit;
    if (Platform::PhysicsWorld* physics = Platform::PhysicsWorld::CurrentOrNull();
        physics != nullptr &&
        physics->Raycast(Platform::Vector3(position.x, RayHeight, position.z), Platform::Math::Down, hit,
                         RayLength, static_cast<std::uint32_t>(_groundMask))) {
        height = hit.point.y;
    }
    line.SetPosition(count - 1,
                     Platform::Vector3(position.x + _offset.x, height + _offset.y, position.z + _offset.z));
}

// Called from Update rather than by the service's event, since the wheel's contact matters too.
void DriftView::_driftService_DriftStarted() {
    const Platform::GameObject* original = _lineTemplate.Get();
    if (original == nullptr || _factory == nullptr) {
        return;
    }
    Platform::LineRenderer& line = _factory->Create(*original);
    // Drops any points copied from the template, because AddPoint appends after the existing ones.
    line.SetPositionCount(0);
    line.SetAlignment(Platform::LineAlignment::TransformZ);
    _currentLine = &line;
}

void DriftView::_driftService_DriftEnded() {
    // Only lets go of the line; the mark itself stays in the scene.
    _currentLine = nullptr;
}

} // namespace Quorvane
