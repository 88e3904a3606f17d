#pragma once

#include "platform/ui/PointerEventData.h"

namespace Platform {

// For UI components: the pointer that went down on this object came up, wherever it is.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

} // namespace Platform
