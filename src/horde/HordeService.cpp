/*
 * Holds the horde's members and sections and steps one aggro state machine in Update. Zombies
 * enter through AddToHorde, directly or by way of Spawn, and leave _units only when their
 * Destroyed event fires. The state is spread over _startTime, _aggroStartTime and _charging: a
 * safe time, then calm, then targeting while the truck is slow, then a charge that ChargeChain
 * finishes. Clear is the way back from a charge.
 */
#include "horde/HordeService.h"

#include "camera/CameraService.h"
#include "core/BaseCommandExtensions.h"
#include "core/StatService.h"
#include "core/TruckExplodeCommand.h"
#include "horde/HordeSection.h"
#include "horde/ZombieView.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/di/ITemplateFactory.h"
#include "platform/di/Injector.h"
#include "platform/di/ResolutionError.h"
#include "truck/TruckService.h"
#include "truck/TruckView.h"

#include <algorithm>

namespace Quorvane::Services {

// The index is not checked, so it must stay below Count(). If the current member leaves the list
// during a walk, the later ones shift down and the next step skips one.
ZombieView& HordeService::Iterator::operator*() const {
    return *_horde->_units[_index].unit.Get();
}

void HordeService::Inject(Platform::Injector& in) {
    in(_settings, _truckService, _zombieFactory, _camera, _explodeCommand, _statService);
}

void HordeService::Start() {
    // Room for the whole horde and a frame's worth of newcomers over the cap: joining allocates
    // nothing in a steady run.
    if (_settings != nullptr) {
        // A negative cap is raised to 0 first; converted to size_t as it stands, it would ask for
        // an enormous reserve.
        _units.reserve(static_cast<std::size_t>(std::max(_settings->MaxHordeSize(), 0)) + 16);
    }
}

float HordeService::Now() const {
    return Platform::Time::RealtimeSinceStartup();
}

// The subscription sits in the same entry as the section, so erasing the entry drops both
// together.
void HordeService::RegisterSection(HordeSection& section) {
    SectionEntry entry;
    entry.section = &section;
    entry.destroyed = section.Destroyed.Subscribe([this](HordeSection& s) { Section_Destroyed(s); });
    _sections.push_back(std::move(entry));
}

void HordeService::Section_Destroyed(HordeSection& section) {
    std::erase_if(_sections, [&](const SectionEntry& e) { return e.section.Get() == &section; });
}

// The member is erased before the event is raised, so subscribers already see the reduced Count().
void HordeService::Unit_Destroyed(ZombieView& unit) {
    std::erase_if(_units, [&](const Member& m) { return m.unit.Get() == &unit; });
    if (UnitRemoved.HasSubscribers()) {
        UnitRemoved.Raise();
    }
}

void HordeService::AddToHorde(ZombieView& unit) {
    if (_settings == nullptr || !_settings->Enabled()) {
        return;
    }
    AddToHorde(unit, unit.Position());
}

void HordeService::AddToHorde(ZombieView& unit, const Platform::Vector2& worldPlace) {
    if (_settings == nullptr || !_settings->Enabled()) {
        return;
    }
    // The nearest section to where the zombie stands now, before it is moved; ties to the first.
    HordeSection* nearest = nullptr;
    float best = 0.0f;
    const Platform::Vector2 position = unit.Position();
    for (const SectionEntry& entry : _sections) {
        HordeSection* section = entry.section.Get();
        if (section == nullptr) {
            continue;
        }
        const Platform::Vector2 offset = section->PlanarPosition() - position;
        // Squared distances order the sections just as true distances would, without a square
        // root.
        const float distance = glm::dot(offset, offset);
        if (nearest == nullptr || distance < best) {
            nearest = section;
            best = distance;
        }
    }
    if (nearest == nullptr) {
        if (!_reportedNoSection) {
            _reportedNoSection = true;
            Platform::Log::ErrorFormat("HordeService: zombie '{}' cannot join the horde: no HordeSection is "
                                       "registered; give the truck template its sections",
                                       unit.Name());
        }
        return;
    }

    // Only a join into an empty horde starts the safe time; later joiners do not prolong it.
    if (_units.empty()) {
        _startTime = Now();
    }
    Member member;
    member.unit = &unit;
    member.destroyed = unit.Destroyed.Subscribe([this](ZombieView& u) { Unit_Destroyed(u); });
    _units.push_back(std::move(member));
    if (unit.TakeIntoStats() && _statService != nullptr) {
        _statService->ZombieAddToHorde(1);
    }
    unit.GetTransform().SetParent(&GetTransform(), true);
    nearest->AddZombie(unit, worldPlace);
}

void HordeService::Spawn(int count, const Platform::Vector2& position, float radius) {
    const Platform::GameObject* templ = _settings != nullptr ? _settings->Template() : nullptr;
    if (templ == nullptr || _zombieFactory == nullptr) {
        Platform::Log::ErrorFormat("HordeService: cannot spawn {} zombies: {}", count,
                                   templ == nullptr ? "the horde settings have no _template"
                                                    : "not injected");
        return;
    }
    // The try block surrounds the whole loop, so the first failure ends the batch, and zombies
    // created before it stay in the horde.
    try {
        for (int i = 0; i < count; ++i) {
            ZombieView& unit = _zombieFactory->Create(*templ);
            AddToHorde(unit, position + Platform::Random::InsideUnitCircle() * radius);
        }
    } catch (const Platform::ResolutionError& error) {
        // Designer data (a template without a ZombieView): a message, not the end of the game.
        Platform::Log::ErrorFormat("HordeService: cannot spawn zombies from '{}': {}", templ->Name(),
                                   error.what());
    }
}

// The vector's y holds world z. With the truck at z 100, a world y of 92 becomes -8, and
// HordeToWorld turns -8 back into 92. Without a truck service both leave the position as it is.
Platform::Vector2 HordeService::WorldToHorde(const Platform::Vector2& position) const {
    const float truckZ = _truckService != nullptr ? _truckService->TruckPosition().z : 0.0f;
    return {position.x, position.y - truckZ};
}

Platform::Vector2 HordeService::HordeToWorld(const Platform::Vector2& position) const {
    const float truckZ = _truckService != nullptr ? _truckService->TruckPosition().z : 0.0f;
    return {position.x, position.y + truckZ};
}

void HordeService::StopAggro() {
    // The lowest finite float makes the safe-time check in Update pass at once, until a join into
    // an empty horde sets a new start.
    _startTime = -NoTime;
    Clear();
}

// Destruction takes effect at the end of the frame, so _units does not change under the loop; the
// members leave it later through Unit_Destroyed. Until then Count() still includes them.
void HordeService::Clear() {
    StopAllRoutines();
    _aggroStartTime = NoTime;
    _charging = false;
    for (const Member& member : _units) {
        if (ZombieView* unit = member.unit.Get()) {
            Platform::Destroy(unit->GetGameObject());
        }
    }
    for (const SectionEntry& entry : _sections) {
        if (HordeSection* section = entry.section.Get()) {
            section->Clear();
        }
    }
}

void HordeService::AggroSections(bool aggro) {
    for (const SectionEntry& entry : _sections) {
        if (HordeSection* section = entry.section.Get()) {
            section->Aggro(aggro, !section->CanAggro());
        }
    }
}

void HordeService::Update() {
    TruckView* truck = _truckService != nullptr ? _truckService->Truck() : nullptr;
    // Members outlive their level scene; once the truck they chased is gone or replaced (the next
    // level is loading), they and anything they were doing go too.
    const std::uint64_t truckId = truck != nullptr ? truck->InstanceId() : 0;
    // Going from no truck to a first one counts as a change too, so zombies that joined before it
    // was seen are cleared.
    if (truckId != _truckId) {
        _truckId = truckId;
        if (!_units.empty() || _charging) {
            Clear();
            return; // the members go at the end of this frame: nothing to aggro with
        }
    }
    if (_settings == nullptr || !_settings->Enabled()) {
        return;
    }
    if (truck != nullptr && truck->Finished()) {
        _aggroStartTime = NoTime;
        AggroSections(false);
        return;
    }
    // A running charge cannot be called off by speed, and the size cap below is not applied during
    // it.
    if (_charging || _units.empty()) {
        return;
    }
    const Settings::AggroData& aggro = _settings->Aggro();
    const float now = Now();
    // With a safe time of 3 and a first join at 10, updates stop here until the clock reads 13.
    if (_startTime > now - aggro.SafeTime()) {
        return;
    }
    const float speed = _truckService != nullptr ? _truckService->Velocity() : 0.0f;
    // NoTime lies beyond any clock reading, so this branch means calm.
    if (_aggroStartTime > now) {
        if (speed <= aggro.AggroSpeed()) {
            _aggroStartTime = now;
            AggroSections(true);
        }
    } else if (_aggroStartTime > now - aggro.TargetingDuration()) {
        // With the default speeds, targeting starts at 15 or less and is called off at 17 or more.
        // Between the two nothing changes, which keeps the horde from flickering on and off around
        // one speed.
        if (speed >= aggro.SafeSpeed()) {
            _aggroStartTime = NoTime;
            AggroSections(false);
        }
    } else if (truck != nullptr) {
        // The charge needs a truck to land on; without one the horde keeps targeting.
        _charging = true;
        for (const SectionEntry& entry : _sections) {
            HordeSection* section = entry.section.Get();
            if (section != nullptr && section->CanAggro()) {
                section->Charge();
            }
        }
        if (_camera != nullptr) {
            _camera->SetDeathData();
        }
        // _charging stays true after the chain ends; only Clear resets it.
        StartRoutine(ChargeChain());
    }

    // At most one member goes per update, the longest-standing first. With a cap of 80 and 83
    // members, it takes three updates if nobody joins.
    if (static_cast<int>(_units.size()) > _settings->MaxHordeSize()) {
        if (ZombieView* oldest = _units.front().unit.Get();
            oldest != nullptr && !oldest->GetGameObject().IsDestroying()) {
            Platform::Destroy(oldest->GetGameObject());
        }
    }
}

// With the default delays the truck brakes 0.5 seconds into the charge and explodes 1.5 seconds
// later. Clear stops the chain at either wait.
Platform::Routine HordeService::ChargeChain() {
    const Settings::AggroData& aggro = _settings->Aggro();
    co_await Platform::WaitForSeconds{aggro.JumpDuration()};
    // The truck is looked up again because it may have gone during the wait. The service itself
    // needs no check: a charge starts only when it has supplied a truck.
    if (TruckView* truck = _truckService->Truck()) {
        truck->SetGears(TruckView::GearsModeType::Brake);
    }
    co_await Platform::WaitForSeconds{aggro.ExplosionDelay()};
    if (_explodeCommand != nullptr) {
        Commands::BaseCommandExtensions::Execute(*_explodeCommand, true, FailReason::Slow);
    }
}

} // namespace Quorvane::Services
