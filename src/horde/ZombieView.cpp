/*
 * Drives one body through standing, running and dead phases, splitting its motion between a root
 * that moves on the plane and a visual child that carries the height. Update steps a place in
 * horde coordinates toward the target, converts it to world space and probes the ground through
 * SetPosition, which leaves the ground height in _yPos. LateUpdate then integrates the vertical
 * speed against that height, so it depends on Update having run first. Contacts subscribed to in
 * Start either set the jump speed or lead to Die, after which Update only waits for the body to
 * fall far enough behind the truck to be destroyed.
 */
#include "horde/ZombieView.h"

#include "core/StatService.h"
#include "horde/HordeSection.h"
#include "horde/Movement.h"
#include "horde/RagDollController.h"
#include "horde/TriggerDetector.h"
#include "platform/anim/Animator.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/di/Injector.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "truck/TruckService.h"
#include "ui/ZombieAlarmView.h"
#include "util/LayerMaskExtensions.h"

#include <algorithm>

namespace Quorvane {

namespace {
// The probe starts at y = 50 and is 100 long, so it finds ground between y = 50 and y = -50.
constexpr float RayHeight = 50.0f;
constexpr float RayLength = 100.0f;
// With ground at 2.0, a visual at 2.2 counts as grounded and one at 2.4 as airborne.
constexpr float GroundedTolerance = 0.3f;
constexpr float StopAccuracy = 0.01f;
// Compared with a squared length, so it stands for a step of 1e-5; a shorter one gives no usable
// facing direction.
constexpr float MinSqrStep = 1e-10f;
constexpr const char* NoStatsTag = "NoZombieStats";
} // namespace

void ZombieView::Fields(Platform::FieldVisitor& v) {
    v("_visual", _visual);
    v("_triggerDetector", _triggerDetector);
    v("_animator", _animator);
    v("_ragdoll", _ragdoll);
    v("_bloodParticle", _bloodParticle);
    v("_alarmView", _alarmView);
    v("_activateRagdoll", _activateRagdoll);
}

void ZombieView::Inject(Platform::Injector& in) {
    in(_settings, _truckService, _horde, _hordesettings, _statService);
}

Platform::Vector2 ZombieView::Position() const {
    const Platform::Vector3 p = GetTransform().Position();
    return {p.x, p.z};
}

// Without a visual the height equals _yPos, so the zombie counts as grounded.
bool ZombieView::Grounded() const {
    const Platform::Transform* visual = _visual.Get();
    const float height = visual != nullptr ? visual->LocalPosition().y : _yPos;
    return std::abs(height - _yPos) < GroundedTolerance;
}

// Without a truck service, distances are measured from world z = 0.
float ZombieView::TruckZ() const {
    return _truckService != nullptr ? _truckService->TruckPosition().z : 0.0f;
}

void ZombieView::SetSection(HordeSection* section) {
    _section = section;
}
HordeSection* ZombieView::Section() const {
    return _section.Get();
}

// Only the root moves here; the visual follows the new _yPos in the next LateUpdate. A probe that
// hits nothing puts the ground at height 0.
void ZombieView::SetPosition(const Platform::Vector2& position) {
    Platform::RaycastHit hit;
    Platform::PhysicsWorld* physics = Platform::PhysicsWorld::CurrentOrNull();
    const auto mask =
        static_cast<std::uint32_t>(_settings != nullptr ? _settings->Running().GroundMask() : 0);
    // The ground is static: the probe leaves the crowd of moving bodies around it alone.
    if (physics != nullptr && physics->RaycastStatic(Platform::Vector3(position.x, RayHeight, position.y),
                                                     Platform::Math::Down, hit, RayLength, mask)) {
        GetTransform().SetPosition(Platform::Vector3(hit.point.x, 0.0f, hit.point.z));
        _yPos = hit.point.y;
        return;
    }
    GetTransform().SetPosition(Platform::Vector3(position.x, 0.0f, position.y));
    _yPos = 0.0f;
}

// This is the only place that sets _inHorde, so Update can read the flag after AddToHorde to learn
// whether a target was handed out.
void ZombieView::SetTarget(const Platform::Vector2& target) {
    _target = target;
    _inHorde = true;
}

void ZombieView::Aggro(bool aggro) {
    if (ZombieAlarmView* alarm = _alarmView.Get()) {
        alarm->Show(aggro);
    }
}

void ZombieView::AttachTo(Platform::Transform& zombieAttachPoint) {
    if (ZombieAlarmView* alarm = _alarmView.Get()) {
        alarm->Show(false);
    }
    if (Platform::Animator* animator = _animator.Get()) {
        animator->SetTrigger("Charge");
    }
    GetTransform().SetParent(&zombieAttachPoint, true);
    if (Platform::Transform* visual = _visual.Get()) {
        visual->SetLocalPosition(Platform::Vector3(0.0f));
    }
}

void ZombieView::Start() {
    if (Platform::Animator* animator = _animator.Get()) {
        if (_inHorde) {
            // Spawned straight into the horde: it never stands, so it never passes the wake-up
            // and join checks that start a standing zombie's run.
            animator->SetEnabled(true);
            // The Animator keeps a trigger in its parameter values, so it waits there until a
            // transition uses it.
            animator->SetTrigger("Run");
        } else {
            // A standing zombie's animator sleeps until Update finds it within ActivateDistance.
            animator->SetEnabled(false);
        }
    }
    if (RagDollController* ragdoll = _ragdoll.Get()) {
        ragdoll->CollectParts();
    }
    if (_settings != nullptr) {
        _radius = Platform::Random::Range(_settings->MinRadius(), _settings->MaxRadius());
    }
    if (TriggerDetector* detector = _triggerDetector.Get()) {
        _triggerSubscription =
            detector->Triggerred.Subscribe([this](Platform::Collider& other) { Triggerred(other); });
    }
    // A zombie starting at negative z is not counted as spawned, and clearing the flag keeps Die
    // from counting its death either.
    if (GetTransform().Position().z >= 0.0f) {
        if (_statService != nullptr) {
            _statService->ZombieSpawn(1);
        }
    } else {
        _takeIntoStats = false;
    }
}

void ZombieView::Update() {
    if (_settings == nullptr || _hordesettings == nullptr || _horde == nullptr) {
        return;
    }
    const float truckZ = TruckZ();
    if (!_inHorde && !_dead) {
        // Signed distance: a zombie at z = 120 with the truck at 100 gives 20, and one already
        // passed gives a negative value, which is below any positive threshold.
        const float ahead = GetTransform().Position().z - truckZ;
        if (ahead < _hordesettings->AddToHordeDistance()) {
            // May leave the zombie outside the horde, in which case the call is repeated next
            // frame. Once it has joined, this block is no longer entered, so "Run" is set once.
            _horde->AddToHorde(*this);
            if (_inHorde) {
                if (Platform::Animator* animator = _animator.Get()) {
                    animator->SetTrigger("Run");
                }
            }
        }
        Platform::Animator* animator = _animator.Get();
        if (animator != nullptr && !animator->Enabled() && ahead < _hordesettings->ActivateDistance()) {
            animator->SetEnabled(true);
        }
    }
    if (_dead) {
        const RagDollController* ragdoll = _ragdoll.Get();
        // After death the root is no longer moved from here, so the ragdoll's own position tells
        // where the body is.
        const float bodyZ = ragdoll != nullptr ? ragdoll->Position().z : GetTransform().Position().z;
        if (truckZ - bodyZ > _hordesettings->DestroyDistance()) {
            Platform::Destroy(GetGameObject());
        }
    }
    if (!_inHorde) {
        return;
    }

    const float deltaTime = Platform::Time::DeltaTime();
    bool moved = false;
    // In the air the pursuit multiplier replaces full turning power.
    const float turnPower = Grounded() ? 1.0f : _settings->Jumping().PursuitMultiplier();
    _place = Movement::LinearMove(_place, _target, _placeDirection,
                                  _settings->Running().Speed() * _speedMultiplier, moved, deltaTime,
                                  turnPower, StopAccuracy);
    // Facing follows the real world displacement, not the step in horde coordinates, so the
    // position is taken before and after the conversion.
    const Platform::Vector2 before = Position();
    SetPosition(_horde->HordeToWorld(_place));
    const Platform::Vector2 change = Position() - before;
    if (moved && glm::dot(change, change) >= MinSqrStep) {
        Platform::Transform& root = GetTransform();
        const Platform::Quaternion look =
            Platform::Math::LookRotation(Platform::Vector3(change.x, 0.0f, change.y), Platform::Math::Up);
        // The clamp stops a long frame from turning past the goal: a rotation speed of 10 gives
        // 0.2 at 0.02 s, but 2 at 0.2 s, which becomes 1.
        root.SetRotation(Platform::Math::Lerp(
            root.Rotation(), look, std::clamp(deltaTime * _settings->Running().RotationSpeed(), 0.0f, 1.0f)));
    }
    if (Platform::Animator* animator = _animator.Get();
        animator != nullptr && animator->GetGameObject().ActiveSelf()) {
        // Evaluated again because SetPosition may have changed _yPos since the turning power was
        // chosen.
        animator->SetBool("Grounded", Grounded());
    }
}

void ZombieView::LateUpdate() {
    Platform::Transform* visual = _visual.Get();
    const float deltaTime = Platform::Time::DeltaTime();
    // A zero time step must stop here, since the climb rate below divides by it.
    if (visual == nullptr || _settings == nullptr || deltaTime <= 0.0f) {
        return;
    }
    Platform::PhysicsWorld* physics = Platform::PhysicsWorld::CurrentOrNull();
    const float gravity = physics != nullptr ? physics->Gravity().y : -9.81f;
    _ySpeed += gravity * deltaTime;
    // Rising ground carries the body up at least as fast as it rises. Only rising: on level ground
    // the same rule would hold a body that comes down within the grounded band in the air.
    if (Grounded() && _yPos > _lastYPos) {
        // Ground rising 0.1 in 0.02 s gives an upward speed of at least 5.
        _ySpeed = std::max((_yPos - _lastYPos) / deltaTime, _ySpeed);
    }
    _ySpeed = std::min(_ySpeed, _settings->Jumping().MaxYSpeed());
    const float fallen = visual->LocalPosition().y + _ySpeed * deltaTime;
    // Holds the body on the ground even when the speed cap above keeps it from climbing as fast as
    // the slope.
    const float height = std::max(_yPos, fallen);
    if (fallen <= _yPos && _ySpeed < 0.0f) {
        _ySpeed = 0.0f; // landed: a later step off a ledge falls from rest
    }
    visual->SetLocalPosition(Platform::Vector3(0.0f, height, 0.0f));
    _lastYPos = _yPos;
}

void ZombieView::Triggerred(Platform::Collider& other) {
    if (_settings == nullptr || _dead) {
        return;
    }
    const int layer = other.GetGameObject().Layer();
    // Tested before the death mask, so a layer in both masks makes the zombie jump and not die.
    if (LayerMaskExtensions::IncludesLayer(_settings->Jumping().Mask(), layer)) {
        _ySpeed = _settings->Jumping().MaxYSpeed();
        return;
    }
    if (LayerMaskExtensions::IncludesLayer(_settings->Death().Mask(), layer)) {
        Die(other);
    }
}

// Died is raised first, so its subscribers still see Dead() as false and the ragdoll not yet
// activated. This component stays enabled, because Update has to remove the body later.
void ZombieView::Die(Platform::Collider& killer) {
    if (Died.HasSubscribers()) {
        Died.Raise(*this);
    }
    _inHorde = false;
    _dead = true;
    if (TriggerDetector* detector = _triggerDetector.Get()) {
        detector->SetEnabled(false);
        if (auto* collider = detector->GetComponent<Platform::Collider>()) {
            collider->SetEnabled(false);
        }
    }
    if (Platform::Animator* animator = _animator.Get()) {
        animator->GetGameObject().SetActive(false);
    }
    RagDollController* ragdoll = _ragdoll.Get();
    if (_activateRagdoll && ragdoll != nullptr) {
        const float speed = _truckService != nullptr ? _truckService->Velocity() : 0.0f;
        Platform::Vector3 away = killer.GetTransform().Position() - ragdoll->Position();
        away = Platform::Math::Normalized(away);
        // Flattening shortens a tilted unit vector, for example (0.6, 0.8, 0) to (0.6, 0, 0), so
        // it is normalized again when passed on.
        away.y = 0.0f;
        ragdoll->Activate(_settings->Death().AfterDeathLayer(), Platform::Math::Forward * speed,
                          Platform::Math::Normalized(away));
    }
    if (const Platform::GameObject* blood = _bloodParticle.Get()) {
        const Platform::Vector3 at = ragdoll != nullptr ? ragdoll->Position() : GetTransform().Position();
        Platform::Instantiate(*blood, at, Platform::Math::Identity());
    }
    // A death counts only if the zombie is in the statistics and its killer does not carry the
    // excluding tag.
    if (_takeIntoStats && !killer.CompareTag(NoStatsTag) && _statService != nullptr) {
        _statService->ZombieDied(1);
    }
}

void ZombieView::OnDestroy() {
    // Remove has run by the time the Destroyed subscribers are called.
    if (HordeSection* section = _section.Get()) {
        section->Remove(*this);
    }
    if (Destroyed.HasSubscribers()) {
        Destroyed.Raise(*this);
    }
    if (ZombieAlarmView* alarm = _alarmView.Get()) {
        alarm->Show(false);
    }
}

} // namespace Quorvane
