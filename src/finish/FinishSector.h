#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/MeshRenderer.h"

#include <string_view>

namespace Quorvane {

// One multiplier sector of the finish ruler: a coloured plate along the road with its multiplier
// written on it. Its colour goes through a property block, so sectors share one material.
class FinishSector final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;

    float Length() const { return _length; }
    bool Activated() const { return _activated; }
    const Platform::Vector4& Color() const { return _color; }
    const Platform::Vector4& ActivatedColor() const { return _activatedColor; }
    Platform::GameObject* TextMesh() const { return _textMesh.Get(); }
    Platform::MeshRenderer* ColorizerMesh() const { return _colorizerMesh.Get(); }

    // Authoring: dresses the sector with its colours, names it "Sector_<text>", takes its text
    // model and shows the inactive colour.
    void Setup(const Platform::Vector4& color, const Platform::Vector4& activatedColor, std::string_view text,
               Platform::GameObject* textMesh);
    void Activate(bool active);

protected:
    void Awake() override;
    void Start() override;

private:
    void Colorize(bool active);

    // Designer.
    float _length = 10.0f;
    Platform::Ref<Platform::MeshRenderer> _colorizerMesh;
    int _colorizeMaterialIndex = 0;
    Platform::Vector4 _color{1.0f};
    Platform::Vector4 _activatedColor{1.0f};
    Platform::Ref<Platform::GameObject> _textMesh;

    bool _activated = false;
    Platform::MaterialPropertyBlock _propertyBlock;
};

} // namespace Quorvane
