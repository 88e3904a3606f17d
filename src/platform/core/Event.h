#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

namespace Platform {

class Subscription;

namespace Detail {
class EventCoreBase {
public:
    virtual ~EventCoreBase() = default;
    virtual void Unsubscribe(std::uint64_t id) = 0;
};
} // namespace Detail

// Ends a subscription when it is destroyed or reset, so a holder can never be called after its death.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<Detail::EventCoreBase> core, std::uint64_t id)
        : _core(std::move(core)), _id(id) {}
    Subscription(Subscription&& other) noexcept
        : _core(std::move(other._core)), _id(std::exchange(other._id, 0)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            _core = std::move(other._core);
            _id = std::exchange(other._id, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        if (auto core = _core.lock(); core && _id != 0) {
            core->Unsubscribe(_id);
        }
        _core.reset();
        _id = 0;
    }
    bool Active() const { return _id != 0 && !_core.expired(); }

private:
    std::weak_ptr<Detail::EventCoreBase> _core;
    std::uint64_t _id = 0;
};

// Multicast callback. Subscribers may subscribe or unsubscribe while it is raised: new ones are
// called from the next raise on, removed ones are not called again.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : _core(std::make_shared<Core>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Subscription Subscribe(Handler handler) {
        const std::uint64_t id = _core->Add(std::move(handler));
        return Subscription(_core, id);
    }

    // The core is held for the call: a listener may destroy the event's owner.
    void Raise(Args... args) const {
        const std::shared_ptr<Core> core = _core;
        core->Raise(args...);
    }
    void operator()(Args... args) const { Raise(args...); }

    bool HasSubscribers() const { return _core->Count() > 0; }
    std::size_t SubscriberCount() const { return _core->Count(); }
    void Clear() { _core->Clear(); }

private:
    class Core final : public Detail::EventCoreBase {
    public:
        std::uint64_t Add(Handler handler) {
            const std::uint64_t id = ++_nextId;
            _entries.push_back(Entry{id, std::move(handler), true});
            ++_count;
            return id;
        }

        void Unsubscribe(std::uint64_t id) override {
            for (Entry& entry : _entries) {
                if (entry.id == id && entry.alive) {
                    entry.alive = false;
                    --_count;
                    _dirty = true;
                    break;
                }
            }
            Compact();
        }

        void Clear() {
            for (Entry& entry : _entries) {
                entry.alive = false;
            }
            _count = 0;
            _dirty = true;
            Compact();
        }

        void Raise(Args... args) {
            if (_count == 0) {
                return;
            }
            ++_raising;
            // Handlers added while raising wait for the next raise; removed ones stay in place (dead)
            // until the outermost raise ends, so a handler may unsubscribe itself safely.
            const std::size_t n = _entries.size();
            for (std::size_t i = 0; i < n; ++i) {
                if (_entries[i].alive) {
                    _entries[i].handler(args...);
                }
            }
            --_raising;
            Compact();
        }

        std::size_t Count() const { return _count; }

    private:
        struct Entry {
            std::uint64_t id;
            Handler handler;
            bool alive = true;
        };

        void Compact() {
            if (_raising > 0 || !_dirty) {
                return;
            }
            std::erase_if(_entries, [](const Entry& e) { return !e.alive; });
            _dirty = false;
        }

        std::deque<Entry> _entries; // stable addresses: a handler may subscribe while it runs
        std::uint64_t _nextId = 0;
        std::size_t _count = 0;
        int _raising = 0;
        bool _dirty = false;
    };

    std::shared_ptr<Core> _core;
};

} // namespace Platform
