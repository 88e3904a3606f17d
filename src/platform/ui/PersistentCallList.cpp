/*
 * Runs or checks the calls bound to a control. Both paths go through Resolve, which finds the live
 * target and its registered operation or words the reason it can't. Invoke logs that reason and
 * carries on with the next call, while Check hands the first one back and runs nothing.
 */
#include "platform/ui/PersistentCallList.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/ui/MethodRegistry.h"

#include <fmt/format.h>

namespace Platform {

namespace {

std::string TypeNameOf(const Component& component) {
    const std::string_view registered = ComponentRegistry::Current().NameOf(component);
    if (!registered.empty()) {
        return std::string(registered);
    }
    return RefType{&typeid(component), false, nullptr, nullptr}.Name();
}

// Prepends each ancestor's name: "Button" becomes "Panel/Button", then "Canvas/Panel/Button".
std::string ObjectPath(const GameObject& object) {
    std::string path = object.Name();
    for (const Transform* t = object.GetTransform().Parent(); t != nullptr; t = t->Parent()) {
        path = t->GetGameObject().Name() + "/" + path;
    }
    return path;
}

std::string_view ArgumentText(PersistentArgument argument) {
    switch (argument) {
    case PersistentArgument::None:
        return "";
    case PersistentArgument::Int:
        return "int";
    case PersistentArgument::Float:
        return "float";
    case PersistentArgument::String:
        return "string";
    case PersistentArgument::Bool:
        return "bool";
    }
    // Reached only by a value outside the enumeration.
    return "?";
}

std::string OwnerText(const Component* owner) {
    if (owner == nullptr) {
        return "A bound call";
    }
    return fmt::format("{} '{}'", TypeNameOf(*owner), ObjectPath(owner->GetGameObject()));
}

// The operation to run for a call, or null with the reason in `problem`.
const MethodRegistry::Entry* Resolve(const PersistentCall& call, const Component* owner,
                                     std::string& problem) {
    const std::string operation = fmt::format("{}({})", call.method, ArgumentText(call.argument));
    Component* target = call.target.Get();
    // A target already being destroyed counts as gone, even though the reference still yields it.
    if (target == nullptr || target->IsDestroying()) {
        problem = fmt::format("{}: the target of '{}' is {}", OwnerText(owner), operation,
                              call.target.WasAssigned() ? "destroyed" : "not set");
        return nullptr;
    }
    const MethodRegistry& registry = MethodRegistry::Global();
    const MethodRegistry::Entry* entry = registry.Find(*target, call.method, call.argument);
    if (entry == nullptr) {
        problem =
            fmt::format("{}: {} has no operation '{}'", OwnerText(owner), TypeNameOf(*target), operation);
        // Tells a wrong argument kind apart from an unknown name, for example "StartLevel(int)"
        // bound where only a string version is registered.
        if (registry.HasName(*target, call.method)) {
            problem += " (it has one of that name with another argument)";
        }
    }
    return entry;
}

} // namespace

void PersistentCallList::Fields(FieldVisitor& v) {
    v("_calls", calls);
}

void PersistentCallList::Invoke(const Component* owner) const {
    // By index and by copy: an operation may change the list (a view rebinding its buttons).
    for (std::size_t i = 0; i < calls.size(); ++i) {
        // The size is read again on each pass, so calls appended by an operation also run in this
        // loop.
        const PersistentCall call = calls[i];
        std::string problem;
        if (const MethodRegistry::Entry* entry = Resolve(call, owner, problem)) {
            // Copied because the entry lives in the registry's vector; an operation that registers
            // or unregisters others could move or destroy it while it runs.
            const auto invoke = entry->invoke;
            invoke(*call.target.Get(), call);
        } else {
            Log::Error(problem, owner);
        }
    }
}

bool PersistentCallList::Check(std::string& problem, const Component* owner) const {
    for (const PersistentCall& call : calls) {
        if (Resolve(call, owner, problem) == nullptr) {
            return false;
        }
    }
    // Resolve leaves the text alone on success, so whatever the caller passed in is cleared here.
    problem.clear();
    return true;
}

} // namespace Platform
