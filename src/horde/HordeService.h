#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/di/IFactory.h"
#include "platform/math/Math.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform {
template <class T>
class ITemplateFactory;
}

namespace Quorvane {
class HordeSection;
class ZombieView;
namespace Commands {
class TruckExplodeCommand;
}
} // namespace Quorvane

namespace Quorvane::Services {

class CameraService;
class StatService;
class TruckService;

// Knows the whole horde: every zombie that chases the truck and the sections they run in. Decides
// from the truck's speed and real-time timers when the horde turns aggressive, calls it off, and
// charges: zombies leap onto the truck, which brakes and explodes as too slow. Horde coordinates
// are (world x, world z minus the truck's z).
class HordeService final : public Platform::Behaviour {
public:
    class Settings {
    public:
        class AggroData {
        public:
            float SafeTime() const { return _safeTime; }
            float AggroSpeed() const { return _aggroSpeed; }
            float SafeSpeed() const { return _safeSpeed; }
            float TargetingDuration() const { return _targetingDuration; }
            float JumpDuration() const { return _jumpDuration; }
            float ExplosionDelay() const { return _explosionDelay; }

            template <class V>
            void Fields(V& v) {
                v("_safeTime", _safeTime);
                v("_aggroSpeed", _aggroSpeed);
                v("_safeSpeed", _safeSpeed);
                v("_targetingDuration", _targetingDuration);
                v("_jumpDuration", _jumpDuration);
                v("_explosionDelay", _explosionDelay);
            }

        private:
            float _safeTime = 3.0f;
            float _aggroSpeed = 15.0f;
            float _safeSpeed = 17.0f;
            float _targetingDuration = 2.0f;
            float _jumpDuration = 0.5f;
            float _explosionDelay = 1.5f;
        };

        bool Enabled() const { return _enabled; }
        Platform::GameObject* Template() const { return _template.Get(); }
        float Density() const { return _density; }
        int MaxHordeSize() const { return _maxHordeSize; }
        float DestroyDistance() const { return _destroyDistance; }
        float ActivateDistance() const { return _activateDistance; }
        float AddToHordeDistance() const { return _addToHordeDistance; }
        float MaxGapDistance() const { return _maxGapDistance; }
        const AggroData& Aggro() const { return _aggro; }

        template <class V>
        void Fields(V& v) {
            v("_enabled", _enabled);
            v("_template", _template);
            v("_density", _density);
            v("_maxHordeSize", _maxHordeSize);
            v("_destroyDistance", _destroyDistance);
            v("_activateDistance", _activateDistance);
            v("_addToHordeDistance", _addToHordeDistance);
            v("_maxGapDistance", _maxGapDistance);
            v("_aggro", _aggro);
        }

    private:
        bool _enabled = false;
        Platform::Ref<Platform::GameObject> _template;
        float _density = 1.0f;
        int _maxHordeSize = 80;
        float _destroyDistance = 30.0f;
        float _activateDistance = 100.0f;
        float _addToHordeDistance = 4.0f;
        float _maxGapDistance = 0.0f;
        AggroData _aggro;
    };

    // Walks the members in joining order as ZombieView&.
    class Iterator {
    public:
        using value_type = ZombieView;
        using difference_type = std::ptrdiff_t;
        Iterator() = default;
        Iterator(const HordeService* horde, std::size_t index) : _horde(horde), _index(index) {}
        ZombieView& operator*() const;
        Iterator& operator++() {
            ++_index;
            return *this;
        }
        Iterator operator++(int) {
            Iterator old = *this;
            ++_index;
            return old;
        }
        bool operator==(const Iterator& other) const { return _index == other._index; }

    private:
        const HordeService* _horde = nullptr;
        std::size_t _index = 0;
    };

    // "No aggro" and "no safe time": the largest finite float and its negation.
    static constexpr float NoTime = 3.4028235e38f;

    HordeService() = default;

    void Inject(Platform::Injector& in) override;

    void RegisterSection(HordeSection& section);
    // Joins the zombie at its own planar position; nothing while the horde is disabled.
    void AddToHorde(ZombieView& unit);
    // Joins the zombie into the nearest section, which places it at worldPlace (planar). Without
    // any registered section the zombie does not join: it keeps standing, and the first such call
    // logs an error naming it.
    void AddToHorde(ZombieView& unit, const Platform::Vector2& worldPlace);
    // `count` new zombies from the settings' template, each joined at a random point of the circle.
    void Spawn(int count, const Platform::Vector2& position, float radius);

    Platform::Vector2 WorldToHorde(const Platform::Vector2& position) const;
    Platform::Vector2 HordeToWorld(const Platform::Vector2& position) const;

    void StopAggro();
    // Stops a pending charge chain, calms the horde, destroys every member and clears the sections.
    // Also done by the service itself when the truck it chases is gone or replaced.
    void Clear();

    int Count() const { return static_cast<int>(_units.size()); }
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, _units.size()); }
    std::size_t SectionCount() const { return _sections.size(); }

    // Aggro has begun and is neither called off nor ended by the finish.
    bool IsAggro() const { return _aggroStartTime != NoTime; }
    bool Charging() const { return _charging; }

    Platform::Event<> UnitRemoved;

protected:
    void Start() override;
    void Update() override;

private:
    struct Member {
        Platform::Ref<ZombieView> unit;
        Platform::Subscription destroyed;
    };
    struct SectionEntry {
        Platform::Ref<HordeSection> section;
        Platform::Subscription destroyed;
    };

    void Section_Destroyed(HordeSection& section);
    void Unit_Destroyed(ZombieView& unit);
    // Every section: aggro on or off; sections that may not aggro only show it.
    void AggroSections(bool aggro);
    Platform::Routine ChargeChain();
    float Now() const;

    std::vector<Member> _units;
    std::vector<SectionEntry> _sections;
    float _aggroStartTime = NoTime;
    float _startTime = 0.0f;
    bool _charging = false;
    bool _reportedNoSection = false;
    std::uint64_t _truckId = 0; // the truck the members chase; 0 for none

    // Injected.
    const Settings* _settings = nullptr;
    TruckService* _truckService = nullptr;
    Platform::ITemplateFactory<ZombieView>* _zombieFactory = nullptr;
    CameraService* _camera = nullptr;
    Platform::IFactory<Commands::TruckExplodeCommand>* _explodeCommand = nullptr;
    StatService* _statService = nullptr;
};

} // namespace Quorvane::Services
