#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace Platform {
class Slider;
class Text;
} // namespace Platform

namespace Quorvane {

namespace Services {
class LevelsService;
class StatService;
} // namespace Services

// This level's number, the next one's, and the truck's progress between them.
class LevelProgressView final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;
    void Inject(Platform::Injector& in) override;

protected:
    void Update() override;

private:
    Platform::Ref<Platform::Slider> _slider;
    Platform::Ref<Platform::Text> _currentLevelText;
    Platform::Ref<Platform::Text> _nextLevelText;
    Services::LevelsService* _levelsService = nullptr;
    Services::StatService* _statService = nullptr;

    // The level shown, so the labels are only rewritten when it changes.
    int _shownLevel = 0;
    bool _shown = false;
};

} // namespace Quorvane
