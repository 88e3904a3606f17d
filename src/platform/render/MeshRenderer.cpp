/*
 * Manages which material and which property overrides each slot of a renderer draws with. A slot
 * points either at a shared material or at a private copy, and a copy counts as the slot's own
 * only while the slot still points at it. Overrides are kept apart from materials and resolved per
 * slot on request.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/Log.h"

namespace Platform {

void MeshRenderer::SetSharedMaterials(std::span<Platform::Material* const> materials) {
    // Private copies stay in `_own` but stop counting for any slot that now points elsewhere.
    _materials.resize(materials.size());
    for (std::size_t i = 0; i < materials.size(); ++i) {
        _materials[i] = materials[i];
    }
}

Platform::Material* MeshRenderer::SharedMaterial() const {
    return SlotMaterial(0);
}

void MeshRenderer::SetSharedMaterial(Platform::Material* material) {
    if (_materials.empty()) {
        _materials.resize(1);
    }
    _materials[0] = material;
}

Platform::Material* MeshRenderer::SlotMaterial(int index) const {
    if (index < 0 || index >= MaterialCount()) {
        return nullptr;
    }
    return _materials[static_cast<std::size_t>(index)].Get();
}

bool MeshRenderer::HasOwnMaterial(int index) const {
    // A negative index wraps to a huge value here, but the `index >= 0` test comes first and stops
    // it being used.
    const auto slot = static_cast<std::size_t>(index);
    return index >= 0 && slot < _own.size() && slot < _materials.size() && _own[slot] != nullptr &&
           _materials[slot].Get() == _own[slot].get();
}

Platform::Material* MeshRenderer::GetMaterial(int index) {
    if (index == 0 && _materials.empty()) {
        _materials.resize(1);
    }
    if (index < 0 || index >= MaterialCount()) {
        Log::ErrorFormat("MeshRenderer on '{}': no material slot {} (it has {})", GetGameObject().Name(),
                         index, MaterialCount());
        return nullptr;
    }
    const auto slot = static_cast<std::size_t>(index);
    if (HasOwnMaterial(index)) {
        return _own[slot].get();
    }
    // `_own` grows only when a copy is first needed, so it may be shorter than `_materials`.
    if (_own.size() < _materials.size()) {
        _own.resize(_materials.size());
    }
    const Platform::Material* shared = _materials[slot].Get();
    // Replacing an older copy of this slot destroys it, so pointers from earlier calls end here.
    _own[slot] =
        shared != nullptr ? Platform::Material::CopyOf(*shared) : std::make_unique<Platform::Material>();
    _materials[slot] = _own[slot].get();
    return _own[slot].get();
}

void MeshRenderer::SetPropertyBlock(const MaterialPropertyBlock& block, int materialIndex) {
    // Any negative index, not just -1, means the whole renderer.
    if (materialIndex < 0) {
        _block = block;
        return;
    }
    // Setting slot 2 first also creates empty blocks for slots 0 and 1, which PropertyBlock passes
    // over.
    if (static_cast<std::size_t>(materialIndex) >= _slotBlocks.size()) {
        _slotBlocks.resize(static_cast<std::size_t>(materialIndex) + 1);
    }
    _slotBlocks[static_cast<std::size_t>(materialIndex)] = block;
}

void MeshRenderer::GetPropertyBlock(MaterialPropertyBlock& block, int materialIndex) const {
    if (materialIndex < 0) {
        block = _block;
    } else if (static_cast<std::size_t>(materialIndex) < _slotBlocks.size()) {
        block = _slotBlocks[static_cast<std::size_t>(materialIndex)];
    } else {
        block.Clear();
    }
}

const MaterialPropertyBlock* MeshRenderer::PropertyBlock(int materialIndex) const {
    // A slot's block replaces the renderer's entirely, without merging: if the slot sets only
    // "_Dissolve", a "_BaseColor" in the general block does not apply to it. An empty slot block
    // falls back to the general one.
    if (materialIndex >= 0 && static_cast<std::size_t>(materialIndex) < _slotBlocks.size() &&
        !_slotBlocks[static_cast<std::size_t>(materialIndex)].IsEmpty()) {
        return &_slotBlocks[static_cast<std::size_t>(materialIndex)];
    }
    return _block.IsEmpty() ? nullptr : &_block;
}

} // namespace Platform
