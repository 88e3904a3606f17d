#pragma once

#include "platform/ui/PointerEventData.h"

namespace Platform {

// For UI components: the pressed pointer moved; called wherever it is, inside the rectangle or not.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& eventData) = 0;
};

} // namespace Platform
