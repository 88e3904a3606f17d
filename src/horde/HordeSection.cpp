/*
 * Simulates a crowd of points in a rectangle and has each living zombie chase its own point. Each
 * frame Update first hands at most one zombie to a linked section, then moves the points towards
 * their goals and gathers the pushes from neighbours, and last shifts the goals and gives the
 * zombies their targets. Goals are offsets from the section centre while points are absolute horde
 * coordinates, so when the centre moves the points must travel after it. Charge works beside this
 * through routines that take zombies out of the same list.
 */
#include "horde/HordeSection.h"

#include "horde/Movement.h"
#include "horde/ZombieAttachPoint.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/di/Injector.h"

#include <algorithm>

namespace Quorvane {

bool HordeSection::MovingData::NextRoamPoint() const {
    return _nextRoamTime < Platform::Time::RealtimeSinceStartup();
}

void HordeSection::MovingData::SetNextRoamPoint(bool next) {
    const float now = Platform::Time::RealtimeSinceStartup();
    // The due test is a strict comparison, so a time of exactly now would not count yet; one
    // second earlier does.
    _nextRoamTime = next ? now - 1.0f : now + Platform::Random::Range(0.2f, 0.4f);
}

void HordeSection::Fields(Platform::FieldVisitor& v) {
    v("_dencityMultiplier", _dencityMultiplier);
    v("_speedMultiplier", _speedMultiplier);
    v("_canAggro", _canAggro);
    v("_outgoingLinks", _outgoingLinks);
    v("_attachPoints", _attachPoints);
}

void HordeSection::Inject(Platform::Injector& in) {
    in(_horde, _hordeSettings, _settings);
}

void HordeSection::Awake() {
    if (_hordeSettings != nullptr) {
        _units.reserve(static_cast<std::size_t>(std::max(_hordeSettings->MaxHordeSize(), 0)) + 16);
    }
    if (_horde != nullptr) {
        _horde->RegisterSection(*this);
    }
}

void HordeSection::OnDestroy() {
    if (Destroyed.HasSubscribers()) {
        Destroyed.Raise(*this);
    }
}

float HordeSection::Width() const {
    return GetTransform().LocalScale().x;
}
float HordeSection::Height() const {
    return GetTransform().LocalScale().z;
}

float HordeSection::TargetDensity() const {
    return (_hordeSettings != nullptr ? _hordeSettings->Density() : 0.0f) * _dencityMultiplier;
}
float HordeSection::Density() const {
    return static_cast<float>(_units.size()) / (Width() * Height());
}
// The density with one zombie fewer: 11 zombies on 10 by 5 give 0.22 from Density and 0.2 here.
float HordeSection::Density1() const {
    return (static_cast<float>(_units.size()) - 1.0f) / (Width() * Height());
}

Platform::Vector2 HordeSection::PlanarPosition() const {
    const Platform::Vector3 p = GetTransform().Position();
    return {p.x, p.z};
}

Platform::Vector2 HordeSection::Centre() const {
    return _horde != nullptr ? _horde->WorldToHorde(PlanarPosition()) : PlanarPosition();
}

bool HordeSection::IsInside(const Platform::Vector2& place) const {
    const Platform::Vector2 d = place - Centre();
    const float halfWidth = Width() * 0.5f;
    const float halfHeight = Height() * 0.5f;
    return d.x > -halfWidth && d.x < halfWidth && d.y > -halfHeight && d.y < halfHeight;
}

const HordeSection::MovingData* HordeSection::DataOf(const ZombieView& unit) const {
    for (const Entry& entry : _units) {
        if (entry.unit.Get() == &unit) {
            return &entry.data;
        }
    }
    return nullptr;
}

void HordeSection::AddZombie(ZombieView& unit, const Platform::Vector2& worldPlace) {
    const float r1 = Platform::Random::Range(-0.5f, 0.5f);
    const float r2 = Platform::Random::Range(-0.5f, 0.5f);
    // The random values reach 0.5 and are halved again, so the offset stays within a quarter of
    // each side: at most 2.5 either way for a width of 10.
    const Platform::Vector2 offset(Width() * r1 * 0.5f, Height() * r2 * 0.5f);
    const Platform::Vector2 centre = Centre();
    Entry entry;
    entry.unit = &unit;
    entry.data = MovingData(centre + offset, offset);
    _units.push_back(entry);
    unit.SetSection(this);

    unit.SetPosition(worldPlace);
    unit.SetPlace(_horde != nullptr ? _horde->WorldToHorde(worldPlace) : worldPlace);
    unit.SetTarget(centre + offset);
    unit.SetSpeedMultiplier(Platform::Random::Range(0.5f, 1.5f));
    // The newcomer takes on this section's lasting state, which a fake Aggro call leaves
    // untouched.
    unit.Aggro(_isAggro);
}

void HordeSection::Remove(ZombieView& unit) {
    std::erase_if(_units, [&](const Entry& e) { return e.unit.Get() == &unit; });
}

// Later entries shift down by one, so pointers and indices to them are stale after this call; both
// callers read the unit before it.
std::size_t HordeSection::TakeEntry(std::size_t index) {
    _units.erase(_units.begin() + static_cast<std::ptrdiff_t>(index));
    return index;
}

void HordeSection::Aggro(bool aggro, bool fake) {
    if (!fake) {
        _isAggro = aggro;
    }
    for (const Entry& entry : _units) {
        if (ZombieView* unit = entry.unit.Get()) {
            unit->Aggro(aggro);
        }
    }
}

void HordeSection::Charge() {
    _isCharge = true;
    for (const Platform::Ref<ZombieAttachPoint>& point : _attachPoints) {
        if (point && !point->Filled()) {
            StartRoutine(AddUnitToPoint(point));
        }
    }
}

// The section can change during the wait, so the zombie is picked only afterwards. The point is
// passed by value because the coroutine outlives the loop in Charge that starts it.
Platform::Routine HordeSection::AddUnitToPoint(Platform::Ref<ZombieAttachPoint> point) {
    co_await Platform::WaitForSeconds{Platform::Random::Range(0.0f, 0.5f)};
    if (_units.empty()) {
        co_return;
    }
    const auto index = static_cast<std::size_t>(Platform::Random::Range(0, static_cast<int>(_units.size())));
    ZombieView* unit = _units[index].unit.Get();
    TakeEntry(index);
    if (unit == nullptr) {
        co_return;
    }
    unit->SetSection(nullptr);
    if (ZombieAttachPoint* target = point.Get(); target != nullptr && _hordeSettings != nullptr) {
        target->Receive(*unit, _hordeSettings->Aggro().JumpDuration());
    }
}

void HordeSection::Clear() {
    _isAggro = false;
    _isCharge = false;
    for (const Platform::Ref<ZombieAttachPoint>& point : _attachPoints) {
        if (point) {
            point->Clear();
        }
    }
}

void HordeSection::Update() {
    if (_horde == nullptr || _settings == nullptr) {
        return;
    }
    PassOn();
    const float deltaTime = Platform::Time::DeltaTime();
    MovePoints(Centre(), deltaTime);
    Roam(deltaTime);
}

// Only a zombie whose real position lies inside the rectangle may leave, which keeps one still on
// its way here from being passed along before it arrives.
void HordeSection::PassOn() {
    std::size_t inside = _units.size();
    for (std::size_t i = 0; i < _units.size(); ++i) {
        const ZombieView* unit = _units[i].unit.Get();
        if (unit != nullptr && IsInside(_horde->WorldToHorde(unit->Position()))) {
            inside = i;
            break;
        }
    }
    if (inside == _units.size()) {
        return;
    }
    // A later link must undercut the ratio the best one so far leaves behind.
    float ratio = Density1() / TargetDensity();
    HordeSection* best = nullptr;
    for (const Platform::Ref<HordeSection>& link : _outgoingLinks) {
        HordeSection* section = link.Get();
        if (section == nullptr) {
            continue;
        }
        // The comparison starts from this section's ratio after giving one away. For two sections
        // of equal size and target, 11 against 9 zombies compares 10 with 9 and passes one; 11
        // against 10 compares 10 with 10 and passes none, so zombies do not swing back and forth.
        if (section->Density() / section->TargetDensity() < ratio) {
            ratio = section->Density1() / section->TargetDensity();
            best = section;
        }
    }
    if (best == nullptr) {
        return;
    }
    ZombieView* unit = _units[inside].unit.Get();
    TakeEntry(inside);
    unit->SetSection(nullptr);
    unit->Aggro(false);
    // AddZombie gives it a new point and the new section's aggro state; its present position is
    // passed in, so it does not jump.
    best->AddZombie(*unit, unit->Position());
}

void HordeSection::MovePoints(const Platform::Vector2& centre, float deltaTime) {
    const ZombieView::Settings::RunningSetings& running = _settings->Running();
    for (Entry& entry : _units) {
        const ZombieView* unit = entry.unit.Get();
        if (unit == nullptr || unit->Dead()) {
            continue;
        }
        MovingData& data = entry.data;
        Platform::Vector2 push{0.0f};
        for (const Entry& other : _units) {
            const ZombieView* neighbour = other.unit.Get();
            if (neighbour == nullptr) {
                continue;
            }
            // Each overlapping neighbour adds a unit vector whatever the depth, so two on opposite
            // sides cancel out. Dead neighbours still push, as only missing ones are skipped.
            if (Platform::Math::Distance(other.data.Position, data.Position) <
                neighbour->Radius() + unit->Radius()) {
                push += Platform::Math::Normalized(data.Position - other.data.Position);
            }
        }
        data.PushAwayForce = push;
        const Platform::Vector2 goal = centre + data.Target;
        const float turnPower = unit->Grounded() ? 1.0f : _settings->Jumping().PursuitMultiplier();
        bool moved = false;
        data.Position =
            Movement::LinearMove(data.Position, goal, data.Direction, running.Speed() * _speedMultiplier,
                                 moved, deltaTime, turnPower, 0.01f);
        // A point that has come to rest is due at once, so Roam picks a new goal in this same
        // frame rather than waiting out the timer.
        if (!moved) {
            data.SetNextRoamPoint(true);
        }
    }
}

void HordeSection::Roam(float deltaTime) {
    const ZombieView::Settings::RunningSetings& running = _settings->Running();
    const float halfWidth = Width() * 0.5f;
    const float halfHeight = Height() * 0.5f;
    for (Entry& entry : _units) {
        ZombieView* unit = entry.unit.Get();
        if (unit == nullptr || unit->Dead()) {
            continue;
        }
        MovingData& data = entry.data;
        if (data.NextRoamPoint()) {
            data.SetNextRoamPoint(false);
            data.Target += Platform::Random::InsideUnitCircle() * running.Skew();
        }
        data.Target += data.PushAwayForce * running.Speed() * deltaTime;
        // Wandering and pushes can carry the goal past the edge; clamping keeps it in the
        // rectangle, x from -5 to 5 for a width of 10. std::clamp needs a lower bound not above
        // the upper, so the scale must not be negative.
        data.Target.x = std::clamp(data.Target.x, -halfWidth, halfWidth);
        data.Target.y = std::clamp(data.Target.y, -halfHeight, halfHeight);
        unit->SetTarget(data.Position);
    }
}

} // namespace Quorvane
