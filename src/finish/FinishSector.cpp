/*
 * Shows one of two colours on a mesh through a property block. Setup stores the colours for
 * authoring, Activate switches between them at run time, and both end in Colorize, which writes
 * the chosen colour and hands the block to the mesh.
 */
#include "finish/FinishSector.h"

#include "platform/core/FieldVisitor.h"

#include <string>

namespace Quorvane {

void FinishSector::Fields(Platform::FieldVisitor& v) {
    v("_length", _length);
    v("_colorizerMesh", _colorizerMesh);
    v("_colorizeMaterialIndex", _colorizeMaterialIndex);
    v("_color", _color);
    v("_activatedColor", _activatedColor);
    v("_textMesh", _textMesh);
}

void FinishSector::Awake() {
    _propertyBlock.Clear();
    if (Platform::MeshRenderer* mesh = _colorizerMesh.Get()) {
        mesh->SetPropertyBlock(_propertyBlock, _colorizeMaterialIndex);
    }
}

void FinishSector::Start() {
    // Uses the current state, so an Activate call made before Start keeps its colour.
    Colorize(_activated);
}

void FinishSector::Setup(const Platform::Vector4& color, const Platform::Vector4& activatedColor,
                         std::string_view text, Platform::GameObject* textMesh) {
    _color = color;
    _activatedColor = activatedColor;
    GetGameObject().SetName("Sector_" + std::string(text));
    _textMesh = textMesh;
    Colorize(false);
}

void FinishSector::Activate(bool active) {
    _activated = active;
    Colorize(active);
}

void FinishSector::Colorize(bool active) {
    _propertyBlock.SetColor("_BaseColor", active ? _activatedColor : _color);
    if (Platform::MeshRenderer* mesh = _colorizerMesh.Get()) {
        // The block is handed over again after each colour change, and only for the configured
        // material index; without a mesh only the block changes.
        mesh->SetPropertyBlock(_propertyBlock, _colorizeMaterialIndex);
    }
}

} // namespace Quorvane
