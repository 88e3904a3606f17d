#pragma once

#include "platform/core/FieldVisitor.h"
#include "platform/json/Json.h"

#include <string>

namespace Platform {

// A Ref field read from a file whose target is found once the whole file is built:
// {"ref": "Truck/HoodPoint"}, {"ref": "#id"} or {"asset": "templates/Truck.json"}, each with an
// optional "component": "TypeName".
struct PendingReference {
    RefBase* slot = nullptr;
    const RefType* type = nullptr;
    std::string path; // JSON pointer of the field
    Json value;       // the reference as written
};

} // namespace Platform
