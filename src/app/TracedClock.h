#pragma once

#include "platform/core/Clock.h"

namespace Quorvane {

// A clock that remembers the last time it gave: a recording writes down the very readings the
// engine stepped by, and a replay hands them back on a manual clock, bit for bit.
class TracedClock final : public Platform::Clock {
public:
    explicit TracedClock(const Platform::Clock& inner) : _inner(inner) {}
    double Now() const override {
        _last = _inner.Now();
        return _last;
    }
    double Last() const { return _last; }

private:
    const Platform::Clock& _inner;
    mutable double _last = 0.0;
};

} // namespace Quorvane
