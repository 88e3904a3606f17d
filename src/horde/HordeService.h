#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace Quorvane::Services {

// The horde of zombies chasing the truck. Only its designer settings exist so far; they are bound
// in the main scene's container with the other settings records.
class HordeService {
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
};

} // namespace Quorvane::Services
