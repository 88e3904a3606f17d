#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/EnumInfo.h"

#include <array>
#include <cstdint>

namespace Quorvane {

// Marks where a piece of road starts or ends. The path bake walks these markers; the running
// game never reads them.
class RoadAnchor final : public Platform::Behaviour {
public:
    enum class AnchorType : std::int32_t {
        Start = 0,
        End = 1,
    };

    void Fields(Platform::FieldVisitor& v) override;

    AnchorType Type() const { return _type; }
    void SetType(AnchorType type) { _type = type; }

private:
    AnchorType _type = AnchorType::Start;
};

} // namespace Quorvane

template <>
struct Platform::EnumInfo<Quorvane::RoadAnchor::AnchorType> {
    static constexpr std::array entries{EnumEntry{0, "Start"}, EnumEntry{1, "End"}};
};
