#pragma once

#include <string>
#include <string_view>

namespace Platform {

// The system clipboard. The application installs the desktop's; headless runs have none.
class IClipboard {
public:
    virtual ~IClipboard() = default;

    // False when the system refused the text.
    virtual bool SetText(std::string_view text) = 0;
    // Empty when the clipboard holds no text.
    virtual std::string GetText() const = 0;
};

} // namespace Platform
