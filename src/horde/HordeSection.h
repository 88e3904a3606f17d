#pragma once

#include "horde/HordeService.h"
#include "horde/ZombieView.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/math/Math.h"

#include <cstddef>
#include <vector>

namespace Quorvane {

class ZombieAttachPoint;

// A rectangle of the horde, sized by its local scale (x wide, z deep) and centred on its position,
// in horde coordinates. It simulates one point per zombie that roams inside it and is pushed away
// from its neighbours; each zombie chases its point. Surplus zombies go on to linked sections that
// are emptier for their target density; in a charge its zombies leap onto the truck's attach points.
class HordeSection final : public Platform::Behaviour {
public:
    // A zombie's simulated point in the section.
    class MovingData {
    public:
        MovingData() = default;
        MovingData(const Platform::Vector2& position, const Platform::Vector2& target)
            : Position(position), Target(target) {}

        // Due when its time has passed (real time).
        bool NextRoamPoint() const;
        // true: due at once; false: due again in 0.2 to 0.4 s.
        void SetNextRoamPoint(bool next);

        Platform::Vector2 Position{0.0f};  // horde coordinates
        Platform::Vector2 Target{0.0f};    // relative to the section centre, inside the rectangle
        Platform::Vector2 Direction{0.0f}; // carried by LinearMove
        Platform::Vector2 PushAwayForce{0.0f};

    private:
        float _nextRoamTime = 0.0f;
    };

    void Fields(Platform::FieldVisitor& v) override;
    void Inject(Platform::Injector& in) override;

    // Takes the zombie: its point starts near the centre; the zombie is placed at worldPlace.
    void AddZombie(ZombieView& unit, const Platform::Vector2& worldPlace);
    void Aggro(bool aggro, bool fake);
    // Sends zombies onto every free attach point, each after a random 0 to 0.5 s.
    void Charge();
    // place in horde coordinates; strictly inside.
    bool IsInside(const Platform::Vector2& place) const;
    void Clear();
    // Drops the zombie's entry (its object is being destroyed).
    void Remove(ZombieView& unit);

    bool CanAggro() const { return _canAggro; }
    bool IsAggro() const { return _isAggro; }
    bool IsCharge() const { return _isCharge; }
    float Width() const;
    float Height() const;
    float Square() const { return Width() * Height(); }
    float TargetDensity() const;
    float Density() const;
    float Density1() const;
    std::size_t UnitCount() const { return _units.size(); }
    // The simulated point of a member; null for a zombie this section does not hold.
    const MovingData* DataOf(const ZombieView& unit) const;
    // Planar world position (world x, world z) of the centre.
    Platform::Vector2 PlanarPosition() const;
    Platform::Vector2 Centre() const;

    Platform::Event<HordeSection&> Destroyed;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Entry {
        Platform::Ref<ZombieView> unit;
        MovingData data;
    };

    Platform::Routine AddUnitToPoint(Platform::Ref<ZombieAttachPoint> point);
    void PassOn();
    void MovePoints(const Platform::Vector2& centre, float deltaTime);
    void Roam(float deltaTime);
    std::size_t TakeEntry(std::size_t index);

    // Designer.
    float _dencityMultiplier = 1.0f;
    float _speedMultiplier = 1.0f;
    bool _canAggro = true;
    std::vector<Platform::Ref<HordeSection>> _outgoingLinks;
    std::vector<Platform::Ref<ZombieAttachPoint>> _attachPoints;

    bool _isAggro = false;
    bool _isCharge = false;
    std::vector<Entry> _units;

    // Injected.
    Services::HordeService* _horde = nullptr;
    const Services::HordeService::Settings* _hordeSettings = nullptr;
    const ZombieView::Settings* _settings = nullptr;
};

} // namespace Quorvane
