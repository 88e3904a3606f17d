#pragma once

#include "platform/sdk/IClipboard.h"

#include <string>
#include <string_view>

namespace Platform {

// The process-wide clipboard, reached by designer components that have nothing to inject them.
// Without an installed backend (headless runs) nothing is copied and SetText says so.
class Clipboard {
public:
    // The backend must outlive its installation; null removes it.
    static void SetBackend(IClipboard* backend);
    static bool HasBackend();

    // False when there is no clipboard or it refused the text.
    static bool SetText(std::string_view text);
    // Empty without a clipboard.
    static std::string GetText();
};

} // namespace Platform
