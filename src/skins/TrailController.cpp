/*
 * Predicts the truck's path and draws it as a line. On each frame Update gathers the truck's
 * place, yaw and lane, Lay fills `_positions` by probing the ground under each point, and the
 * result goes to the line renderer. Lay takes its probe as a function, so it can run without a
 * physics world.
 */
#include "skins/TrailController.h"

#include "platform/core/FieldRules.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/di/Injector.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/ShaderGlobals.h"
#include "truck/TruckController.h"
#include "truck/TruckView.h"

#include <cmath>

namespace Quorvane {

namespace {
// Rays start at y = 50 and end at y = -50; ground outside that range is not found and counts as
// height 0.
constexpr float RayHeight = 50.0f;
constexpr float RayLength = 100.0f;
} // namespace

void TrailController::Fields(Platform::FieldVisitor& v) {
    v("_renderer", _renderer);
    v("_points", _points);
    v("_length", _length);
    v("_materialOffsetSpeed", _materialOffsetSpeed, Platform::InRange{0.0f, 1.0f});
    v("_offset", _offset);
    v("_groundMask", _groundMask);
    v("_killMask", _killMask);
    v("_rotationCoeff", _rotationCoeff);
    v("_acc", _acc);
    v("_cross", _cross);
}

void TrailController::Inject(Platform::Injector& in) {
    in(_truckService, _truckSettings, _roadSettings);
}

void TrailController::SetPointCount(int points) {
    _points = points;
    Rebuild();
}

// A line needs two points, so smaller counts are raised to 2. `_lastPoints` records the size of
// the array, which lets Lay notice a changed `_points`.
void TrailController::Rebuild() {
    if (_points <= 1) {
        _points = 2;
    }
    _positions.assign(static_cast<std::size_t>(_points), Platform::Vector3(0.0f));
    _lastPoints = _points;
    if (Platform::LineRenderer* line = _renderer.Get()) {
        line->SetPositions(_positions);
        line->SetAlignment(Platform::LineAlignment::TransformZ);
    }
}

// Two rays down the same vertical, one per mask: the first finds the ground's height, the second
// only whether something deadly is there. Without a physics world the point is flat, harmless
// ground.
TrailController::Probe TrailController::Cast(float x, float z) const {
    Probe probe;
    Platform::PhysicsWorld* physics = Platform::PhysicsWorld::CurrentOrNull();
    if (physics == nullptr) {
        return probe;
    }
    const Platform::Vector3 from(x, RayHeight, z);
    Platform::RaycastHit hit;
    if (physics->Raycast(from, Platform::Math::Down, hit, RayLength,
                         static_cast<std::uint32_t>(_groundMask))) {
        probe.height = hit.point.y;
    }
    probe.deadly =
        physics->Raycast(from, Platform::Math::Down, RayLength, static_cast<std::uint32_t>(_killMask));
    return probe;
}

bool TrailController::Lay(const Platform::Vector3& position, float rotation, float lane, float width,
                          const ProbeFunction& probe) {
    // `_points` can also change through its field, or Lay can run before Start; the loop below
    // needs the array to match it.
    if (_points != _lastPoints) {
        Rebuild();
    }
    // The truck's lateral place in the lane's units: the road's centre line is world x = 0.
    const float current = width != 0.0f ? 2.0f * position.x / width : 0.0f;
    bool hit = false;
    for (int i = 0; i < _points; ++i) {
        auto& point = _positions[static_cast<std::size_t>(i)];
        // Past an obstacle the remaining points pile up on the last one, which ends the visible
        // line there while the point count stays the same.
        if (hit) {
            point = _positions[static_cast<std::size_t>(i - 1)];
            continue;
        }
        // With 4 points f is 0, 0.25, 0.5 and 0.75, so over a length of 30 they stand 0, 7.5, 15
        // and 22.5 ahead.
        const float f = static_cast<float>(i) / static_cast<float>(_points);
        // Eases from 0 to 1 along a sine: 0.5 at f = 0.5. The bow is 0 at the truck and fades out
        // again toward f = 1. For width 6, x = 1.5, lane -1, yaw 15 and coefficient 30, halfway
        // gives u = 0.5 - 0.75 + 0.25 = 0, the road's centre.
        const float across = (std::sin(f * Platform::Math::Pi - 0.5f * Platform::Math::Pi) + 1.0f) * 0.5f;
        const float bow = (1.0f - f) * std::sin(f * Platform::Math::Pi) * rotation / _rotationCoeff;
        const float u = current + (lane - current) * across + bow;
        const float x = width * u * 0.5f;
        const float z = position.z + f * _length;
        const Probe under = probe(x, z);
        hit = under.deadly;
        point = Platform::Vector3(x, under.height, z) + _offset;
        // The deadly point gives way to the one before it. The first point has none before it and
        // stays, so the whole line shrinks to that spot.
        if (hit && i > 0) {
            point = _positions[static_cast<std::size_t>(i - 1)];
        }
    }
    if (Platform::Transform* cross = _cross.Get()) {
        if (hit) {
            cross->SetPosition(_positions.back());
        }
        cross->GetGameObject().SetActive(hit);
    }
    return hit;
}

void TrailController::Update() {
    const TruckView* truck = _truckService != nullptr ? _truckService->Truck() : nullptr;
    Platform::LineRenderer* line = _renderer.Get();
    if (truck == nullptr || line == nullptr) {
        return; // the line keeps its last state
    }
    line->SetEnabled(true);
    if (!_cast) {
        _cast = [this](float x, float z) { return Cast(x, z); };
    }
    const TruckController* controller = truck->Controller();
    // Less the truck's width, so that its side, not its middle, meets the road's edge: 8 - 2 = 6
    // puts lane 1 at x = 3 and the truck's side at 4.
    const float width = (_roadSettings != nullptr ? _roadSettings->RoadWidth() : 0.0f) -
                        (_truckSettings != nullptr ? _truckSettings->TruckWidth() : 0.0f);
    Lay(truck->GetTransform().Position(), truck->Rotation(),
        controller != nullptr ? controller->RoadLane() : 0.0f, width, _cast);
    line->SetPositions(_positions);
    static const Platform::ShaderGlobals::Id offsetId = Platform::ShaderGlobals::PropertyToId("_Offset");
    if (Platform::Material* material = line->GetMaterial()) {
        Platform::Vector4 offset = material->GetVector(offsetId);
        // Added to the stored offset, so a change of speed alters the scroll rate without a jump.
        // `_truckService` is set here, as `truck` came from it.
        offset.x += _materialOffsetSpeed * _truckService->Velocity() * Platform::Time::DeltaTime();
        material->SetVector(offsetId, offset);
    }
}

} // namespace Quorvane
