#pragma once

#include "platform/math/Math.h"

namespace Quorvane {

// A zombie of the horde. Only its designer settings exist so far; they are bound in the main
// scene's container with the other settings records.
class ZombieView {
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
};

} // namespace Quorvane
