/*
 * Passes text to and from the desktop clipboard through SDL, which takes a null-terminated string
 * and gives back memory that SDL_free must release.
 */
#include "app/SdlClipboard.h"

#include <SDL.h>
#include <string>

namespace Quorvane {

bool SdlClipboard::SetText(std::string_view text) {
    const std::string terminated(text);
    return SDL_SetClipboardText(terminated.c_str()) == 0;
}

std::string SdlClipboard::GetText() const {
    char* text = SDL_GetClipboardText();
    if (text == nullptr) {
        return {};
    }
    std::string copy(text);
    SDL_free(text);
    return copy;
}

} // namespace Quorvane
