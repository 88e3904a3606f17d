/*
 * Owns the running tweens and steps them once per frame. A tween lives in a pooled slot, and a
 * Running entry pairs the slot's index with its serial; retiring a tween raises the serial, so old
 * entries and handles stop matching. Start kills the key's earlier tweens, takes a slot and
 * appends an entry, and Tick walks the entries in that order. Callbacks may start or kill tweens
 * during the walk, so slots are released and stale entries erased after it.
 */
#include "platform/anim/TweenRunner.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

#include <algorithm>

namespace Platform {

namespace {
constexpr std::uint32_t InitialSlots = 64;
// Seconds of slack at the end: with a duration of 0.5, an elapsed time of 0.499995 already counts
// as finished.
constexpr double TimeEpsilon = 1e-5;

// Held as a Ref, so it reads null after the runner has been destroyed.
Ref<TweenRunner>& Instance() {
    static Ref<TweenRunner> instance;
    return instance;
}
} // namespace

TweenRunner::TweenRunner() {
    _slots.reserve(InitialSlots);
    _free.reserve(InitialSlots);
    _running.reserve(InitialSlots);
    _retiredDuringTick.reserve(InitialSlots);
    for (std::uint32_t i = 0; i < InitialSlots; ++i) {
        _slots.push_back(std::make_unique<Slot>());
    }
    // Lowest slot first.
    for (std::uint32_t i = InitialSlots; i > 0; --i) {
        _free.push_back(i - 1);
    }
}

TweenRunner::~TweenRunner() {
    // Null unless Current() attached the runner to an engine.
    if (_engine != nullptr) {
        _engine->RemoveModule(*this);
    }
}

TweenRunner* TweenRunner::CurrentOrNull() {
    Engine* engine = Engine::CurrentOrNull();
    TweenRunner* runner = Instance().Get();
    // The engine is compared as well, so a runner belonging to another engine is not handed out.
    return engine != nullptr && runner != nullptr && runner->_engine == engine ? runner : nullptr;
}

TweenRunner& TweenRunner::Current() {
    if (TweenRunner* runner = CurrentOrNull()) {
        return *runner;
    }
    Engine& engine = Engine::Current();
    GameObject& host = GameObject::Create("[Tweens]", &engine.Scenes().DontDestroyOnLoadScene());
    TweenRunner& runner = host.AddComponent<TweenRunner>();
    runner._engine = &engine;
    engine.AddModule(runner);
    Instance() = &runner;
    return runner;
}

// --- starting and stopping ------------------------------------------------------------------

TweenHandle TweenRunner::StartFloat(const Object* key, float from, float to, float duration,
                                    FloatSetter setter) {
    // A float travels in the x component, so both kinds of tween share Start and its bookkeeping.
    TweenHandle handle = Start(key, Vector3(from, 0.0f, 0.0f), Vector3(to, 0.0f, 0.0f), duration, false);
    SlotAt(handle._slot).floatSetter = std::move(setter);
    return handle;
}

TweenHandle TweenRunner::StartVector(const Object* key, const Vector3& from, const Vector3& to,
                                     float duration, VectorSetter setter) {
    TweenHandle handle = Start(key, from, to, duration, true);
    SlotAt(handle._slot).vectorSetter = std::move(setter);
    return handle;
}

TweenHandle TweenRunner::Start(const Object* key, const Vector3& from, const Vector3& to, float duration,
                               bool vector) {
    if (key != nullptr) {
        // Done before a slot is taken: outside a step, the slot freed last is the first to be
        // reused, under its new serial.
        Kill(key);
    }
    const std::uint32_t index = Acquire();
    Slot& slot = SlotAt(index);
    slot.active = true;
    slot.keyed = key != nullptr;
    slot.key = key != nullptr ? key->Handle() : ObjectHandle{};
    slot.vector = vector;
    // Slots are reused, so the settings of the previous tween must be reset; the setters and the
    // callback were cleared by Release.
    slot.unscaled = false;
    slot.ease = Ease::Linear;
    slot.from = from;
    slot.to = to;
    slot.duration = duration;
    slot.elapsed = 0.0;
    _running.push_back(Running{index, slot.serial});
    return TweenHandle(*this, index, slot.serial);
}

std::uint32_t TweenRunner::Acquire() {
    if (_free.empty()) {
        // The new slot goes straight to the caller, not through the free list. Slots are held by
        // pointer, so Slot references stay good when the vector grows.
        _slots.push_back(std::make_unique<Slot>());
        return static_cast<std::uint32_t>(_slots.size() - 1);
    }
    const std::uint32_t index = _free.back();
    _free.pop_back();
    return index;
}

// Ends a tween at once for handles and queries, while its slot may become free later. A second
// call on a retired slot does nothing, which keeps an index from entering the free list twice.
void TweenRunner::Retire(std::uint32_t index) {
    Slot& slot = SlotAt(index);
    if (!slot.active) {
        return;
    }
    slot.active = false;
    // Wrapping skips 0, the serial of a default-constructed handle.
    if (++slot.serial == 0) {
        slot.serial = 1;
    }
    // The setter of this very slot may be running; clearing it now would destroy the function
    // during its own call.
    if (_ticking) {
        _retiredDuringTick.push_back(index);
    } else {
        Release(index);
    }
}

void TweenRunner::Release(std::uint32_t index) {
    Slot& slot = SlotAt(index);
    // Drops whatever the functions captured, rather than holding it until the slot is reused.
    slot.floatSetter = nullptr;
    slot.vectorSetter = nullptr;
    slot.onComplete = nullptr;
    _free.push_back(index);
}

int TweenRunner::Kill(const Object* key) {
    if (key == nullptr) {
        return 0;
    }
    const ObjectHandle handle = key->Handle();
    int killed = 0;
    for (std::size_t i = 0; i < _running.size(); ++i) {
        const Running entry = _running[i];
        const Slot& slot = SlotAt(entry.slot);
        // A slot killed and reused between steps has two entries, say with serials 7 and 8, until
        // the next Tick. Only the one matching the slot's serial counts, so the tween is not
        // counted twice.
        if (slot.active && slot.serial == entry.serial && slot.keyed && slot.key == handle) {
            Retire(entry.slot);
            ++killed;
        }
    }
    return killed;
}

bool TweenRunner::IsTweening(const Object* key) const {
    if (key == nullptr) {
        return false;
    }
    const ObjectHandle handle = key->Handle();
    return std::any_of(_running.begin(), _running.end(), [&](const Running& entry) {
        const Slot& slot = *_slots[entry.slot];
        return slot.active && slot.serial == entry.serial && slot.keyed && slot.key == handle;
    });
}

std::size_t TweenRunner::ActiveCount() const {
    // Counts slots rather than entries, because _running may still hold entries of ended tweens.
    return static_cast<std::size_t>(std::count_if(
        _slots.begin(), _slots.end(), [](const std::unique_ptr<Slot>& slot) { return slot->active; }));
}

bool TweenRunner::IsLive(std::uint32_t slot, std::uint32_t serial) const {
    // The range check comes first, as the other two tests read the slot.
    return slot < _slots.size() && _slots[slot]->active && _slots[slot]->serial == serial;
}

// --- stepping -------------------------------------------------------------------------------

void TweenRunner::BeginFrame() {
    Tick(Time::DeltaTime(), Time::UnscaledDeltaTime());
}

// Steps the tweens that were present at the start, in starting order. Liveness is tested before
// the step, after the setter and again by the final cleanup, since callbacks can change the runner
// in between.
void TweenRunner::Tick(float deltaTime, float unscaledDeltaTime) {
    _ticking = true;
    // Tweens started by the callbacks below wait for the next step.
    const std::size_t count = _running.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Copied, because a tween started in a callback may reallocate _running.
        const Running entry = _running[i];
        Slot& slot = SlotAt(entry.slot);
        if (!slot.active || slot.serial != entry.serial) {
            continue; // killed since the last step (its slot may already serve another tween)
        }
        // The key is looked up by handle, so a destroyed object is never touched; a tween without
        // a key passes.
        const auto keyAlive = [&] { return !slot.keyed || Object::Resolve(slot.key) != nullptr; };
        if (!keyAlive()) {
            Retire(entry.slot);
            continue;
        }
        slot.elapsed += static_cast<double>(slot.unscaled ? unscaledDeltaTime : deltaTime);
        // Frame steps summed in floating point fall short of the duration they add up to, as
        // routine waits do; written so that a duration of 0 (or NaN) ends at the first step.
        const bool finished = !(slot.elapsed + TimeEpsilon < static_cast<double>(slot.duration));
        // Finishing skips the division, which a duration of 0 could not take. With duration 2,
        // elapsed 0.5 and InQuad, progress 0.25 eases to 0.0625, so a float from 10 to 20 is set
        // to 10.625.
        const float eased =
            finished
                ? 1.0f
                : EaseValue(slot.ease, static_cast<float>(slot.elapsed / static_cast<double>(slot.duration)));
        // The last step lands exactly on the end value, whatever the curve's rounding.
        if (slot.vector) {
            if (slot.vectorSetter) {
                slot.vectorSetter(finished ? slot.to : slot.from + (slot.to - slot.from) * eased);
            }
        } else if (slot.floatSetter) {
            slot.floatSetter(finished ? slot.to.x : slot.from.x + (slot.to.x - slot.from.x) * eased);
        }
        // The setter may have killed this tween or destroyed its key.
        if (!slot.active || slot.serial != entry.serial) {
            continue;
        }
        if (!keyAlive()) {
            Retire(entry.slot);
            continue;
        }
        if (finished) {
            // Taken out and the tween retired before the call, so inside the callback its handle
            // already reads done, and a new tween on the same key does not find this one to kill.
            std::function<void()> complete = std::move(slot.onComplete);
            Retire(entry.slot);
            if (complete) {
                complete();
            }
        }
    }
    _ticking = false;
    // No callback of this step is running any more, so the functions can be cleared and the slots
    // offered for reuse.
    for (const std::uint32_t index : _retiredDuringTick) {
        Release(index);
    }
    _retiredDuringTick.clear();
    // Tweens started during the step are live and stay for the next one; finished and killed ones
    // leave the list here.
    std::erase_if(_running, [this](const Running& entry) { return !IsLive(entry.slot, entry.serial); });
}

} // namespace Platform
