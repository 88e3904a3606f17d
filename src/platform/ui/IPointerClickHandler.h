#pragma once

#include "platform/ui/PointerEventData.h"

namespace Platform {

// For UI components: a pointer went down on this object and came up over it again.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

} // namespace Platform
