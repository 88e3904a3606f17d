/*
 * Gives actions an empty default description and a name lookup that accepts null, for building
 * their own.
 */
#include "UnSec/SequenceAction.h"

#include "platform/core/Object.h"

namespace UnSec {

SequenceAction::~SequenceAction() = default;

std::string SequenceAction::ListDescription() const {
    return "";
}

std::string SequenceAction::NameOf(const Platform::Object* object) {
    return object != nullptr ? object->Name() : std::string("null");
}

} // namespace UnSec
