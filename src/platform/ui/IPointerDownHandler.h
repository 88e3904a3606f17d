#pragma once

#include "platform/ui/PointerEventData.h"

namespace Platform {

// For UI components: the pointer went down on this object's rectangle (or on a child's without a handler of
// its own).
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

} // namespace Platform
