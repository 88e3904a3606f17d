#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "road/RandomLevelSection.h"

#include <vector>

namespace Quorvane {

// One way to fill a seeded level: its sections in road order. A designer asset (a template file
// holding this component).
class RandomLevelProfile final : public Platform::Component {
public:
    void Fields(Platform::FieldVisitor& v) override;

    const std::vector<Platform::Ref<RandomLevelSection>>& Sections() const { return _sections; }
    void SetSections(std::vector<Platform::Ref<RandomLevelSection>> sections) {
        _sections = std::move(sections);
    }

private:
    std::vector<Platform::Ref<RandomLevelSection>> _sections;
};

} // namespace Quorvane
