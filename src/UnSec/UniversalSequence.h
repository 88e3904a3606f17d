#pragma once

#include "UnSec/SequenceAction.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace UnSec {

// Runs its actions one after the other, each to the end of its routine, then calls back. All of
// it runs as routines on this component: the first action starts in the same frame as Run, and an
// action that ends at once lets the next one start in the same frame.
class UniversalSequence final : public Platform::Behaviour {
public:
    using Callback = std::function<void()>;

    UniversalSequence();
    ~UniversalSequence() override;

    void Fields(Platform::FieldVisitor& v) override;

    // Starts the sequence from its first action. A run still in progress is cut short where it
    // stands, and its callback is called first. The callback may be empty.
    void Run(Callback callback = {});

    // The action running now; null when idle.
    SequenceAction* CurrentAction() const { return _currentAction.Get(); }
    bool IsRunning() const { return _running; }

    const std::vector<Platform::Ref<SequenceAction>>& ActionList() const { return _actionList; }

private:
    Platform::Routine RunActions(Callback callback, std::uint64_t serial);

    // Designer data: the steps in order; empty entries are skipped.
    std::vector<Platform::Ref<SequenceAction>> _actionList;

    // Run time.
    Platform::Ref<SequenceAction> _currentAction;
    Callback _runCallback;
    Platform::RoutineId _runRoutine = 0;
    // Tells a run that has been replaced while it was still on the stack to stop at once.
    std::uint64_t _runSerial = 0;
    bool _running = false;
};

} // namespace UnSec
