#pragma once

#include "platform/anim/Ease.h"
#include "platform/anim/TweenHandle.h"
#include "platform/core/Component.h"
#include "platform/core/EngineModule.h"
#include "platform/core/Object.h"
#include "platform/math/Math.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Platform {

class Engine;

// Runs the tweens of one engine. It lives as a component on a hidden object that survives scene
// loads and dies with the engine, and steps every tween at the start of each frame (BeginFrame),
// in the order they were started, with that frame's game or unscaled time step; so a routine
// waiting on a tween resumes in the frame the tween ends. Game code goes through Tween.
//
// Tweens sit in a pool of slots that only grows past its high-water mark: steady-state frames
// allocate nothing (std::function may allocate when a tween is started).
class TweenRunner final : public Component, public EngineModule {
public:
    using FloatSetter = std::function<void(float)>;
    using VectorSetter = std::function<void(const Vector3&)>;

    TweenRunner();
    ~TweenRunner() override;

    // The current engine's runner, created on first use.
    static TweenRunner& Current();
    // The current engine's runner if it has one; never creates it.
    static TweenRunner* CurrentOrNull();

    TweenHandle StartFloat(const Object* key, float from, float to, float duration, FloatSetter setter);
    TweenHandle StartVector(const Object* key, const Vector3& from, const Vector3& to, float duration,
                            VectorSetter setter);
    // Stops every tween on the key, with no callbacks; returns how many there were.
    int Kill(const Object* key);
    bool IsTweening(const Object* key) const;
    std::size_t ActiveCount() const;
    std::size_t PoolSize() const { return _slots.size(); }

    // One step of every tween that was running when the step began.
    void Tick(float deltaTime, float unscaledDeltaTime);
    void BeginFrame() override;

private:
    friend class TweenHandle;

    struct Slot {
        std::uint32_t serial = 1;
        bool active = false;
        bool keyed = false;
        bool vector = false;
        bool unscaled = false;
        Ease ease = Ease::Linear;
        ObjectHandle key;
        Vector3 from{0.0f};
        Vector3 to{0.0f};
        float duration = 0.0f;
        double elapsed = 0.0;
        FloatSetter floatSetter;
        VectorSetter vectorSetter;
        std::function<void()> onComplete;
    };
    struct Running {
        std::uint32_t slot;
        std::uint32_t serial;
    };

    TweenHandle Start(const Object* key, const Vector3& from, const Vector3& to, float duration, bool vector);
    bool IsLive(std::uint32_t slot, std::uint32_t serial) const;
    Slot& SlotAt(std::uint32_t slot) { return *_slots[slot]; }
    std::uint32_t Acquire();
    // Ends a tween at once; its callbacks are released after the current step (one may be running).
    void Retire(std::uint32_t slot);
    void Release(std::uint32_t slot);

    Engine* _engine = nullptr;
    // Slots stay where they are when the pool grows: a running setter may start new tweens.
    std::vector<std::unique_ptr<Slot>> _slots;
    std::vector<std::uint32_t> _free;
    std::vector<Running> _running;
    std::vector<std::uint32_t> _retiredDuringTick;
    bool _ticking = false;
};

} // namespace Platform
