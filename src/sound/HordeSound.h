#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/FieldVisitor.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Platform {
class AudioClip;
}

namespace Quorvane {

namespace Services {
class HordeService;
}

// The horde's groans: one of the variants at a time from a member picked at random, panned by the
// side of the screen the member is on. The more zombies chase, the more often one groans:
// `_groansPerZombie` a second each, at most `_maxGroansPerSecond`. Counted on game time, so a pause
// stops them. Its picks come from a generator of its own, never the game's.
class HordeSound final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override {
        v("_groans", _groanPaths);
        v("_groansPerZombie", _groansPerZombie);
        v("_maxGroansPerSecond", _maxGroansPerSecond);
        v("_volume", _volume);
        v("_pitchJitter", _pitchJitter);
        v("_priority", _priority);
    }
    void Inject(Platform::Injector& in) override;

    // Groans a second for a horde of `members`.
    float Rate(int members) const;

protected:
    void Awake() override;
    void Update() override;

private:
    // 0..1 from the generator.
    float Next();
    void Groan();

    std::vector<std::string> _groanPaths;
    float _groansPerZombie = 0.15f;
    float _maxGroansPerSecond = 3.0f;
    float _volume = 0.5f;
    float _pitchJitter = 0.12f;
    int _priority = 60;
    std::vector<const Platform::AudioClip*> _groans;
    Services::HordeService* _horde = nullptr;
    float _due = 0.0f;
    std::uint32_t _state = 0x9e3779b9u;
};

} // namespace Quorvane
