#pragma once

#include <cstdint>

namespace Quorvane {

// Layer masks are 32-bit masks with bit n standing for layer n.
class LayerMaskExtensions {
public:
    // True when the layer's bit is set in the mask; layers outside 0..31 are in no mask.
    static constexpr bool IncludesLayer(std::uint32_t mask, int layer) {
        if (layer < 0 || layer > 31) {
            return false;
        }
        return (mask | (std::uint32_t{1} << static_cast<unsigned>(layer))) == mask;
    }
    static constexpr bool IncludesLayer(std::int32_t mask, int layer) {
        return IncludesLayer(static_cast<std::uint32_t>(mask), layer);
    }
};

} // namespace Quorvane
