/*
 * Forwards clipboard calls to one installed backend, held as a plain pointer that is not owned,
 * and itself answers false or an empty string while none is installed.
 */
#include "platform/sdk/Clipboard.h"

namespace Platform {

namespace {
IClipboard*& Installed() {
    static IClipboard* backend = nullptr;
    return backend;
}
} // namespace

void Clipboard::SetBackend(IClipboard* backend) {
    Installed() = backend;
}

bool Clipboard::HasBackend() {
    return Installed() != nullptr;
}

bool Clipboard::SetText(std::string_view text) {
    IClipboard* backend = Installed();
    return backend != nullptr && backend->SetText(text);
}

std::string Clipboard::GetText() {
    IClipboard* backend = Installed();
    return backend != nullptr ? backend->GetText() : std::string();
}

} // namespace Platform
