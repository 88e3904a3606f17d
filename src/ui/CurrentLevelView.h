#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

#include <string>

namespace Platform {
class Text;
}

namespace Quorvane {

namespace Services {
class LevelsService;
}

// "<prefix> <level number>", the number counted from 1.
class CurrentLevelView final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;
    void Inject(Platform::Injector& in) override;

    // The editor's reset: looks the label up again on this object or its children.
    void Reset();

protected:
    void Awake() override;
    void Update() override;

private:
    std::string _prefix;
    Platform::Ref<Platform::Text> _currentLevelText;
    Services::LevelsService* _levelsService = nullptr;

    // The level shown, so the label is only rewritten when it changes.
    int _shownLevel = 0;
    bool _shown = false;
    std::string _buffer;
};

} // namespace Quorvane
