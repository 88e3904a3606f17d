#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace Platform {

class Behaviour;

// What a suspended routine waits for. The scheduler polls it once per frame after Update.
struct RoutineWait {
    enum class Kind { None, NextFrame, GameTime, RealTime, While, Until };
    Kind kind = Kind::None;
    std::uint64_t frame = 0; // frame in which the wait began: every wait lasts at least to the next frame
    double until = 0.0;
    void* predicateObject = nullptr;
    bool (*predicate)(void*) = nullptr;
};

// A C++20 coroutine run by the engine on a behaviour (Behaviour::StartRoutine). Starting it runs
// it at once up to its first wait. Awaiting another Routine runs that one inside this one; when
// the inner routine ends without waiting, the outer goes on in the same frame.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        RoutineWait wait;
        promise_type* child = nullptr;  // inner routine being awaited
        promise_type* parent = nullptr; // outer routine to resume when this one ends
        bool done = false;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept {
                promise_type& self = h.promise();
                self.done = true;
                if (promise_type* parent = self.parent) {
                    parent->child = nullptr;
                    return Handle::from_promise(*parent);
                }
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        // Frames come from a pool so that starting routines in steady state allocates nothing.
        static void* operator new(std::size_t size);
        static void operator delete(void* pointer, std::size_t size);
    };

    Routine() = default;
    explicit Routine(Handle handle) : _handle(handle) {}
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool Valid() const { return static_cast<bool>(_handle); }
    bool Done() const { return !_handle || _handle.promise().done; }
    Handle Release() { return std::exchange(_handle, {}); }

    // Awaiting a routine from another routine.
    bool await_ready() const noexcept { return Done(); }
    std::coroutine_handle<> await_suspend(Handle outer) noexcept {
        outer.promise().child = &_handle.promise();
        _handle.promise().parent = &outer.promise();
        return _handle; // run the inner routine now, up to its first wait
    }
    void await_resume() noexcept {}

private:
    void Destroy() {
        if (_handle) {
            _handle.destroy();
            _handle = {};
        }
    }
    Handle _handle;
};

namespace Detail {
std::uint64_t CurrentFrame();
double CurrentGameTime();
double CurrentRealTime();

struct WaitAwaiterBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};
} // namespace Detail

// Waits a number of seconds of game time: stands still while the time scale is 0.
struct WaitForSeconds : Detail::WaitAwaiterBase {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    void await_suspend(Routine::Handle h) const noexcept;
};

// Waits a number of seconds of real time: runs on during pause.
struct WaitForSecondsRealtime : Detail::WaitAwaiterBase {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
    void await_suspend(Routine::Handle h) const noexcept;
};

// Waits until the next frame.
struct NextFrame : Detail::WaitAwaiterBase {
    void await_suspend(Routine::Handle h) const noexcept;
};

namespace Detail {
template <class Predicate, RoutineWait::Kind WaitKind>
struct PredicateAwaiter : WaitAwaiterBase {
    explicit PredicateAwaiter(Predicate p) : predicate(std::move(p)) {}
    Predicate predicate;
    void await_suspend(Routine::Handle h) noexcept {
        RoutineWait& wait = h.promise().wait;
        wait.kind = WaitKind;
        wait.frame = CurrentFrame();
        wait.predicateObject = &predicate;
        wait.predicate = [](void* object) -> bool { return static_cast<bool>((*static_cast<Predicate*>(object))()); };
    }
};
} // namespace Detail

// Waits while the predicate is true, checked once per frame from the next frame on.
template <class Predicate>
auto WaitWhile(Predicate predicate) {
    return Detail::PredicateAwaiter<Predicate, RoutineWait::Kind::While>(std::move(predicate));
}

// Waits until the predicate is true, checked once per frame from the next frame on.
template <class Predicate>
auto WaitUntil(Predicate predicate) {
    return Detail::PredicateAwaiter<Predicate, RoutineWait::Kind::Until>(std::move(predicate));
}

} // namespace Platform
