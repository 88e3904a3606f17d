#pragma once

#include "UnSec/SequenceAction.h"

#include <cstdint>
#include <string>

namespace Platform {
class IPublishingSdk;
}

namespace Quorvane {

// A sequence step that shows an interstitial advertisement and ends when it has closed, or at once
// when the SDK shows none. Each run waits for its own advertisement: a late close of an earlier
// run does not end a later one.
class ShowInterstitial final : public UnSec::SequenceAction {
public:
    static constexpr UnSec::SequenceActionInfoAttribute SequenceActionInfo{"Show Interstitial", ""};

    void Fields(Platform::FieldVisitor& v) override;
    void Inject(Platform::Injector& in) override;
    Platform::Routine Run() override;
    std::string ListDescription() const override { return _place; }

    bool CallbackReceived() const { return _callbackReceived; }

private:
    // The advertisement placement.
    std::string _place;
    Platform::IPublishingSdk* _sdk = nullptr;

    // Run time.
    bool _callbackReceived = false;
    std::uint64_t _runSerial = 0;
};

} // namespace Quorvane
