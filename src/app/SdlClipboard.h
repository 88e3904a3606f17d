#pragma once

#include "platform/sdk/IClipboard.h"

namespace Quorvane {

// The desktop's clipboard through SDL; needs SDL's video subsystem (the window's).
class SdlClipboard final : public Platform::IClipboard {
public:
    bool SetText(std::string_view text) override;
    std::string GetText() const override;
};

} // namespace Quorvane
