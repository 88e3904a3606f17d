#include "UnSec/UniversalSequence.h"

#include "platform/core/FieldVisitor.h"

#include <utility>

namespace UnSec {

UniversalSequence::UniversalSequence() = default;
UniversalSequence::~UniversalSequence() = default;

void UniversalSequence::Fields(Platform::FieldVisitor& v) {
    v("_actionList", _actionList);
}

void UniversalSequence::Run(Callback callback) {
    if (_runCallback) {
        // Taken out first, so that a callback which runs the sequence again cannot be called twice.
        Callback previous = std::exchange(_runCallback, {});
        previous();
    }
    // Ends the earlier run and the action it was running where they stand.
    StopAllRoutines();
    _runRoutine = 0;
    _currentAction = nullptr;

    const std::uint64_t serial = ++_runSerial;
    _running = true;
    const Platform::RoutineId id = StartRoutine(RunActions(std::move(callback), serial));
    // The run may already be over (every action ended at once) or replaced by its own callback.
    if (_runSerial == serial && _running) {
        _runRoutine = id;
    }
}

Platform::Routine UniversalSequence::RunActions(Callback callback, std::uint64_t serial) {
    _runCallback = callback;
    // By index: an action may change the list while it runs.
    for (std::size_t i = 0; i < _actionList.size(); ++i) {
        SequenceAction* action = _actionList[i].Get();
        if (action == nullptr) {
            continue;
        }
        _currentAction = action;
        // Awaiting runs the action's routine inside this one, on this component.
        co_await action->Run();
        // A restart from inside the action cancels this run, but it is still on the stack.
        if (_runSerial != serial) {
            co_return;
        }
    }
    _currentAction = nullptr;
    _runCallback = {};
    _runRoutine = 0;
    _running = false;
    if (callback) {
        callback();
    }
}

} // namespace UnSec
