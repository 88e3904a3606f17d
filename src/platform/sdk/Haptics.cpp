/*
 * Keeps one process-wide backend pointer and substitutes a silent object while it is null, so
 * callers of Backend always get a usable reference.
 */
#include "platform/sdk/Haptics.h"

namespace Platform {

namespace {

class SilentHaptics final : public IHaptics {
public:
    void PlayPreset(HapticPreset) override {}
    void PlayClip(const HapticPlayback&) override {}
    // Remembered only here: installing a backend later does not carry this switch over.
    void SetEnabled(bool enabled) override { _enabled = enabled; }
    bool Enabled() const override { return _enabled; }

private:
    bool _enabled = true;
};

SilentHaptics& Silent() {
    static SilentHaptics silent;
    return silent;
}

IHaptics*& Installed() {
    static IHaptics* backend = nullptr;
    return backend;
}

} // namespace

IHaptics& Haptics::Backend() {
    IHaptics* backend = Installed();
    return backend != nullptr ? *backend : Silent();
}

void Haptics::SetBackend(IHaptics* backend) {
    Installed() = backend;
}

} // namespace Platform
