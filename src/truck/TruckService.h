#pragma once

#include "core/FailReason.h"
#include "platform/core/EnumInfo.h"
#include "platform/core/FieldRules.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/di/Deps.h"
#include "platform/di/ITemplateFactory.h"
#include "platform/math/Math.h"
#include "road/RoadService.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Quorvane {
class TruckController;
class TruckView;
} // namespace Quorvane

namespace Quorvane::Services {

class RoadPathService;

// Owner of the one player truck: spawns it at every level start and is where everything else
// finds it, its controller, its position and its speed.
class TruckService {
public:
    // Every tunable value of the truck, filled by the designer.
    class Settings {
    public:
        // Band of the truck's forward speed along the road.
        enum class SpeedStatus : std::int32_t {
            Reverse = -1,
            Zero = 0,
            Slow = 1,
            Speed1 = 2,
            Speed2 = 3,
        };

        // The truck's target gear.
        enum class GearsMode : std::int32_t {
            Brake = -1,
            Neutral = 0,
            Gears1 = 1,
            Gears2 = 2,
        };

        // Steering and speed control.
        class MovementSettings {
        public:
            // The forces of the speed governor, before the ground share.
            class GearsData {
            public:
                // The signed forward force for a speed band and a target gear: positive drives,
                // negative brakes. Unknown bands give 0.
                float Power(SpeedStatus current, GearsMode target) const;

                float BrakePower() const { return _brakePower; }
                float DeccelPower() const { return _deccelPower; }
                float Gears0Power() const { return _gears0Power; }
                float Gears1Power() const { return _gears1Power; }
                float Gears2Power() const { return _gears2Power; }

                template <class V>
                void Fields(V& v) {
                    v("_brakePower", _brakePower);
                    v("_deccelPower", _deccelPower);
                    v("_gears0Power", _gears0Power);
                    v("_gears1Power", _gears1Power);
                    v("_gears2Power", _gears2Power);
                }

            private:
                float _brakePower = 1.0f;
                float _deccelPower = 1.0f;
                float _gears0Power = 1.0f;
                float _gears1Power = 1.0f;
                float _gears2Power = 1.0f;
            };

            // Degrees; also the divisor that turns the steering angle into the turn input.
            float MaxSteeringAngle() const { return _maxSteeringAngle; }
            // Traffic-flow speed: top of Slow, bottom of Speed1.
            float Speed1() const { return _speed1; }
            // Overtaking speed: bottom of Speed2, the truck's nominal top speed.
            float Speed2() const { return _speed2; }
            const GearsData& Gears() const { return _gears; }

            // A preset's steering curve and top speed are deliberately not applied to the truck.
            template <class Preset>
            void Apply(const Preset&) {}

            template <class V>
            void Fields(V& v) {
                v("_maxSteeringAngle", _maxSteeringAngle);
                v("_speed1", _speed1, Platform::Positive{});
                v("_speed2", _speed2, Platform::Positive{});
                v("_gears", _gears);
            }

        private:
            float _maxSteeringAngle = 20.0f;
            float _speed1 = 0.0f;
            float _speed2 = 0.0f;
            GearsData _gears;
        };

        // Collision explosion values.
        class CollisionDeathSettings {
        public:
            // A tag whose objects can explode the truck, with its tossing force.
            class TagData {
            public:
                const std::string& Tag() const { return _tag; }
                float ExplosionForce() const { return _explosionForce; }

                template <class V>
                void Fields(V& v) {
                    v("_tag", _tag);
                    v("_explosionForce", _explosionForce);
                }

            private:
                std::string _tag = "Instakill";
                float _explosionForce = 0.0f;
            };

            float DeathImpulse() const { return _deathImpulse; }
            std::span<const TagData> TagExplForces() const { return _tagExplForces; }
            float DefaultExplosionForce() const { return _defaultExplosionForce; }
            float ExplosionRadius() const { return _ExplosionRadius; }
            float ActivateDelay() const { return _activateDelay; }
            float DeathDelay() const { return _deathDelay; }

            template <class V>
            void Fields(V& v) {
                v("_deathImpulse", _deathImpulse);
                v("_tagExplForces", _tagExplForces);
                v("_defaultExplosionForce", _defaultExplosionForce);
                v("_ExplosionRadius", _ExplosionRadius);
                v("_activateDelay", _activateDelay);
                v("_deathDelay", _deathDelay);
            }

        private:
            float _deathImpulse = 5000.0f;
            std::vector<TagData> _tagExplForces;
            float _defaultExplosionForce = 0.0f;
            float _ExplosionRadius = 0.0f;
            float _activateDelay = 0.3f;
            float _deathDelay = 2.0f;
        };

        // Losses other than collisions.
        class OthrerDeathsData {
        public:
            // Kept for the designer data; nothing reads it.
            float TriggerExplosionDelay() const { return _triggerExplosionDelay; }
            // World height below which the truck explodes with a fall.
            float ExplosionHeight() const { return _explosionHeight; }

            template <class V>
            void Fields(V& v) {
                v("_triggerExplosionDelay", _triggerExplosionDelay);
                v("_explosionHeight", _explosionHeight);
            }

        private:
            float _triggerExplosionDelay = 1.0f;
            float _explosionHeight = -20.0f;
        };

        // Drift detection.
        class DriftData {
        public:
            float MinAngle() const { return _minAngle; }
            float MinSpeed() const { return _minSpeed; }
            float Stress() const { return _stress; }
            float HapticFreq() const { return _hapticFreq; }

            template <class V>
            void Fields(V& v) {
                v("_minAngle", _minAngle);
                v("_minSpeed", _minSpeed);
                v("_stress", _stress);
                v("_hapticFreq", _hapticFreq);
            }

        private:
            float _minAngle = 5.0f;
            float _minSpeed = 40.0f;
            float _stress = 0.1f;
            float _hapticFreq = 0.1f;
        };

        // The template object (its root carries a TruckView); null until the designer sets it.
        Platform::GameObject* Template() const { return _template.Get(); }
        float BaitDistance() const { return _baitDistance; }
        // Added in world axes to the spawn point.
        const Platform::Vector3& SpawnOffset() const { return _spawnOffset; }
        float TruckWidth() const { return _truckWidth; }
        const MovementSettings& Movement() const { return _movement; }
        const CollisionDeathSettings& CollisionDeath() const { return _collisionDeath; }
        const OthrerDeathsData& OtherDeaths() const { return _otherDeaths; }
        const DriftData& Drift() const { return _drift; }

        // A movement preset changes only the bait distance.
        template <class Preset>
        void Apply(const Preset& preset) {
            _baitDistance = preset.BaitDistance();
            _movement.Apply(preset);
        }

        template <class V>
        void Fields(V& v) {
            v("_template", _template,
              Platform::Required{"the truck template, e.g. {\"asset\": \"templates/Truck.json\"}"});
            v("_baitDistance", _baitDistance);
            v("_spawnOffset", _spawnOffset);
            v("_truckWidth", _truckWidth);
            v("_movement", _movement);
            v("_collisionDeath", _collisionDeath);
            v("_otherDeaths", _otherDeaths);
            v("_drift", _drift);
        }

    private:
        Platform::Ref<Platform::GameObject> _template;
        float _baitDistance = 5.0f;
        Platform::Vector3 _spawnOffset{0.0f};
        float _truckWidth = 0.0f;
        MovementSettings _movement;
        CollisionDeathSettings _collisionDeath;
        OthrerDeathsData _otherDeaths;
        DriftData _drift;
    };

    using Dependencies = Platform::Deps<const Settings, const RoadService::Settings,
                                        Platform::ITemplateFactory<TruckView>, RoadPathService>;
    TruckService(const Settings& settings, const RoadService::Settings& roadSettings,
                 Platform::ITemplateFactory<TruckView>& factory, RoadPathService& roadPathService);
    TruckService(const TruckService&) = delete;
    TruckService& operator=(const TruckService&) = delete;

    // A new truck for the current level, at the start of the registered road path, moved into the
    // level scene so that it dies with the level. Target gear Brake until the launch.
    void Spawn();
    // A new truck at a world position (plus the spawn offset), facing +z, left where the factory put it.
    void Spawn(const Platform::Vector3& position);
    // Deactivates the truck; it stays the current truck.
    void Remove();
    void Explode(float explosionForce, FailReason failReason);
    void ActivateWinObjects();

    // The truck root's world position; zero without a truck.
    Platform::Vector3 TruckPosition() const;
    // Length of the truck's velocity, vertical part included; 0 without a truck.
    float Velocity() const;
    // Null before the first spawn and once the truck's level is gone.
    TruckView* Truck() const;
    TruckController* Controller() const;
    void SetController(TruckController* controller);

    const Settings& GetSettings() const { return _settings; }

private:
    // Replaces the current truck with a fresh copy of the template; null (and an error in the log)
    // when the template is missing or cannot make a truck.
    TruckView* CreateTruck();

    Platform::Ref<TruckController> _controller;
    Platform::Ref<TruckView> _truckView;
    const Settings& _settings;
    const RoadService::Settings& _roadSettings;
    Platform::ITemplateFactory<TruckView>& _factory;
    RoadPathService& _roadPathService;
};

} // namespace Quorvane::Services

template <>
struct Platform::EnumInfo<Quorvane::Services::TruckService::Settings::SpeedStatus> {
    static constexpr std::array entries{EnumEntry{-1, "Reverse"}, EnumEntry{0, "Zero"}, EnumEntry{1, "Slow"},
                                        EnumEntry{2, "Speed1"}, EnumEntry{3, "Speed2"}};
};

template <>
struct Platform::EnumInfo<Quorvane::Services::TruckService::Settings::GearsMode> {
    static constexpr std::array entries{EnumEntry{-1, "Brake"}, EnumEntry{0, "Neutral"},
                                        EnumEntry{1, "Gears1"}, EnumEntry{2, "Gears2"}};
};
