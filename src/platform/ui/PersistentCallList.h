#pragma once

#include "platform/ui/PersistentCall.h"

#include <string>
#include <vector>

namespace Platform {

class Component;
class FieldVisitor;

// The designer-bound calls of a control's event, invoked in order. A call whose target is gone or
// whose operation is not registered logs one error (naming the owner's object path, the target
// type and the operation) and is skipped; the others still run.
class PersistentCallList {
public:
    std::vector<PersistentCall> calls;

    void Fields(FieldVisitor& v);

    void Invoke() const { Invoke(nullptr); }
    // The owner only names the control in error messages.
    void Invoke(const Component* owner) const;

    // True when every call has a live target and a registered operation; otherwise the first
    // problem, worded as Invoke would log it.
    bool Check(std::string& problem) const { return Check(problem, nullptr); }
    bool Check(std::string& problem, const Component* owner) const;
};

} // namespace Platform
