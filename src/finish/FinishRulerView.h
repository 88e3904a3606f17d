#pragma once

#include "finish/FinishSector.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

#include <string>
#include <vector>

namespace Quorvane {

// The finish ruler: designer data for a row of multiplier sectors behind the finish line. The
// bake lays the sectors out from it (Layout); the running game only shows them.
class FinishRulerView final : public Platform::Behaviour {
public:
    class SectorData {
    public:
        SectorData() = default;
        SectorData(int multiplier, const Platform::Vector4& color, const Platform::Vector4& activatedColor)
            : _multiplier(multiplier), _color(color), _activatedColor(activatedColor) {}

        int Multiplier() const { return _multiplier; }
        // A model of the multiplier text; none: the bake writes the text in blocks.
        Platform::GameObject* TextMesh() const { return _textMesh.Get(); }
        const Platform::Vector4& Color() const { return _color; }
        const Platform::Vector4& ActivatedColor() const { return _activatedColor; }

        template <class V>
        void Fields(V& v) {
            v("_multiplier", _multiplier);
            v("_textMesh", _textMesh);
            v("_color", _color);
            v("_activatedColor", _activatedColor);
        }

    private:
        int _multiplier = 1;
        Platform::Ref<Platform::GameObject> _textMesh;
        Platform::Vector4 _color{1.0f};
        Platform::Vector4 _activatedColor{1.0f};
    };

    void Fields(Platform::FieldVisitor& v) override;

    const std::vector<Platform::Ref<FinishSector>>& Sectors() const { return _sectors; }
    void SetSectorsData(std::vector<SectorData> data) { _sectorsData = std::move(data); }

    // Authoring: replaces the ruler's sectors with one copy of the sector template per data record,
    // in road order along +z, each `Length` after the one before, dressed by FinishSector::Setup
    // with the text prefix and its multiplier. False, with `error`, when the template is missing or
    // has no FinishSector.
    bool Layout(std::string& error);

private:
    Platform::Ref<Platform::GameObject> _sectorTemplate;
    std::string _textPrefix = "x";
    std::vector<SectorData> _sectorsData;
    std::vector<Platform::Ref<FinishSector>> _sectors;
};

} // namespace Quorvane
