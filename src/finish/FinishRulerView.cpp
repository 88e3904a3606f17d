/*
 * Generates the row of sectors from _sectorsData. Layout checks the template, removes the sectors
 * of the previous layout, then creates, places and dresses one copy per record and remembers it in
 * _sectors. That list is also a visited field, which is how a later Layout can find the sectors it
 * has to replace.
 */
#include "finish/FinishRulerView.h"

#include "finish/FinishRulerText.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Transform.h"

#include <fmt/format.h>

namespace Quorvane {

void FinishRulerView::Fields(Platform::FieldVisitor& v) {
    v("_sectorTemplate", _sectorTemplate);
    v("_textPrefix", _textPrefix);
    v("_sectorsData", _sectorsData);
    v("_sectors", _sectors);
}

bool FinishRulerView::Layout(std::string& error) {
    const Platform::GameObject* original = _sectorTemplate.Get();
    if (original == nullptr) {
        error = fmt::format("FinishRulerView on '{}' has no _sectorTemplate: set it to a sector template, "
                            "e.g. {{\"asset\": \"templates/finish/FinishSector.json\"}}",
                            GetGameObject().Name());
        return false;
    }
    // Both template checks come before anything is destroyed, so a failed Layout leaves the
    // existing sectors in place.
    if (original->GetComponent<FinishSector>() == nullptr) {
        error =
            fmt::format("FinishRulerView on '{}': the _sectorTemplate '{}' has no FinishSector on its root",
                        GetGameObject().Name(), original->Name());
        return false;
    }
    // Laid out again from the data, so a baked ruler can be baked again.
    for (const Platform::Ref<FinishSector>& old : _sectors) {
        if (FinishSector* sector = old.Get()) {
            Platform::DestroyImmediate(sector->GetGameObject());
        }
    }
    _sectors.clear();
    float z = 0.0f;
    for (const SectorData& data : _sectorsData) {
        Platform::GameObject& copy = Platform::Instantiate(*original, &GetTransform(), false);
        copy.GetTransform().SetLocalPosition(Platform::Vector3(0.0f, 0.0f, z));
        // Dereferenced without a check because the template's root was tested for a FinishSector
        // above.
        FinishSector& sector = *copy.GetComponent<FinishSector>();
        // With prefix "x" and multiplier 3 this is "x3", used for the block text and for the
        // sector's name.
        const std::string text = _textPrefix + std::to_string(data.Multiplier());
        Platform::GameObject* textMesh = nullptr;
        if (const Platform::GameObject* model = data.TextMesh()) {
            textMesh = &Platform::Instantiate(*model, &copy.GetTransform(), false);
        } else {
            textMesh = &FinishRulerText::Build(text, copy.GetTransform());
        }
        // Halfway along the sector and slightly raised; a length of 10 puts the text at z = 5.
        // This applies to a model and to block text alike.
        textMesh->GetTransform().SetLocalPosition(Platform::Vector3(0.0f, 0.05f, sector.Length() * 0.5f));
        sector.Setup(data.Color(), data.ActivatedColor(), text, textMesh);
        _sectors.emplace_back(&sector);
        // Each sector starts where the one before ends: lengths of 10 give z = 0, 10, 20.
        z += sector.Length();
    }
    return true;
}

} // namespace Quorvane
