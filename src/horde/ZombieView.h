#pragma once

#include "horde/HordeService.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/di/ITemplateFactory.h"
#include "platform/math/Math.h"

namespace Platform {
class Animator;
class Collider;
class Transform;
} // namespace Platform

namespace Quorvane {

class HordeSection;
class RagDollController;
class TriggerDetector;
class ZombieAlarmView;

namespace Services {
class HordeService;
class StatService;
class TruckService;
} // namespace Services

// One zombie: stands until the truck comes near, joins the horde and chases the point its section
// hands it, hugging the ground and jumping over obstacles; dies as a ragdoll on a deadly contact.
// The root stays at height 0; the visual child carries the height above the ground.
class ZombieView final : public Platform::Behaviour {
public:
    class Settings {
    public:
        // The record's name is spelled as the designers' files know it.
        class RunningSetings {
        public:
            int GroundMask() const { return _groundMask; }
            float Speed() const { return _speed; }
            float RotationSpeed() const { return _rotationSpeed; }
            Platform::Vector2 Skew() const { return _skew; }

            template <class V>
            void Fields(V& v) {
                v("_groundMask", _groundMask);
                v("_speed", _speed);
                v("_rotationSpeed", _rotationSpeed);
                v("_skew", _skew);
            }

        private:
            int _groundMask = 0;
            float _speed = 0.0f;
            float _rotationSpeed = 0.0f;
            Platform::Vector2 _skew{0.0f};
        };

        class JumpingSettings {
        public:
            int Mask() const { return _mask; }
            float MaxYSpeed() const { return _maxYSpeed; }
            float PursuitMultiplier() const { return _pursuitMultiplier; }

            template <class V>
            void Fields(V& v) {
                v("_mask", _mask);
                v("_maxYSpeed", _maxYSpeed);
                v("_pursuitMultiplier", _pursuitMultiplier);
            }

        private:
            int _mask = 0;
            float _maxYSpeed = 0.0f;
            float _pursuitMultiplier = 0.0f;
        };

        class DeathSettings {
        public:
            int Mask() const { return _mask; }
            int AfterDeathLayer() const { return _afterDeathLayer; }

            template <class V>
            void Fields(V& v) {
                v("_mask", _mask);
                v("_afterDeathLayer", _afterDeathLayer);
            }

        private:
            int _mask = 0;
            int _afterDeathLayer = 0;
        };

        float MinRadius() const { return _minRadius; }
        float MaxRadius() const { return _maxRadius; }
        const RunningSetings& Running() const { return _running; }
        const JumpingSettings& Jumping() const { return _jumping; }
        const DeathSettings& Death() const { return _death; }

        template <class V>
        void Fields(V& v) {
            v("_minRadius", _minRadius);
            v("_maxRadius", _maxRadius);
            v("_running", _running);
            v("_jumping", _jumping);
            v("_death", _death);
        }

    private:
        float _minRadius = 0.0f;
        float _maxRadius = 0.0f;
        RunningSetings _running;
        JumpingSettings _jumping;
        DeathSettings _death;
    };

    // Copies a zombie template (the horde's spawns); the copy is injected like a scene object.
    using Factory = Platform::ITemplateFactory<ZombieView>;

    void Fields(Platform::FieldVisitor& v) override;
    void Inject(Platform::Injector& in) override;

    // Planar world position: ground ray from height 50 down, at most 100 m, against GroundMask.
    void SetPosition(const Platform::Vector2& position);
    void SetPlace(const Platform::Vector2& place) { _place = place; }
    // Also marks the zombie as running with the horde.
    void SetTarget(const Platform::Vector2& target);
    void SetSpeedMultiplier(float multiplier) { _speedMultiplier = multiplier; }
    void Aggro(bool aggro);
    // Leaps onto an attach point: the root becomes its child, the visual drops to the root.
    void AttachTo(Platform::Transform& zombieAttachPoint);

    float Radius() const { return _radius; }
    // Planar position (world x, world z) of the root.
    Platform::Vector2 Position() const;
    const Platform::Vector2& Place() const { return _place; }
    const Platform::Vector2& Target() const { return _target; }
    bool Grounded() const;
    bool InHorde() const { return _inHorde; }
    bool Dead() const { return _dead; }
    bool TakeIntoStats() const { return _takeIntoStats; }
    float YSpeed() const { return _ySpeed; }
    float SpeedMultiplier() const { return _speedMultiplier; }

    // The section simulating this zombie's point; it is told directly when the zombie dies.
    void SetSection(HordeSection* section);
    HordeSection* Section() const;

    Platform::Event<ZombieView&> Destroyed;
    Platform::Event<ZombieView&> Died;

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Triggerred(Platform::Collider& other);
    void Die(Platform::Collider& killer);
    float TruckZ() const;

    // Designer.
    Platform::Ref<Platform::Transform> _visual;
    Platform::Ref<TriggerDetector> _triggerDetector;
    Platform::Ref<Platform::Animator> _animator;
    Platform::Ref<RagDollController> _ragdoll;
    Platform::Ref<Platform::GameObject> _bloodParticle;
    Platform::Ref<ZombieAlarmView> _alarmView;
    bool _activateRagdoll = true;

    Platform::Vector2 _place{0.0f};
    Platform::Vector2 _target{0.0f};
    bool _inHorde = false;
    bool _dead = false;
    bool _takeIntoStats = true;
    float _radius = 0.0f;
    Platform::Vector2 _placeDirection{0.0f};
    float _yPos = 0.0f;
    float _lastYPos = 0.0f;
    float _ySpeed = 0.0f;
    float _speedMultiplier = 1.0f;
    Platform::Ref<HordeSection> _section;
    Platform::Subscription _triggerSubscription;

    // Injected.
    const Settings* _settings = nullptr;
    Services::TruckService* _truckService = nullptr;
    Services::HordeService* _horde = nullptr;
    const Services::HordeService::Settings* _hordesettings = nullptr;
    Services::StatService* _statService = nullptr;
};

} // namespace Quorvane
