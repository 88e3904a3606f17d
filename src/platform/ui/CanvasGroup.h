#pragma once

#include "platform/core/Behaviour.h"

namespace Platform {

class GameObject;

// Fades and switches a whole UI subtree at once: its opacity multiplies down the tree, a group
// that is not interactable makes every control below it inert, and one that does not block
// raycasts lets pointers pass through everything below it. A group that ignores parent groups
// starts the chain afresh. A disabled group has no effect.
class CanvasGroup final : public Behaviour {
public:
    CanvasGroup() = default;
    ~CanvasGroup() override;

    void Fields(FieldVisitor& v) override;

    float Alpha() const { return _alpha; }
    // Clamped to 0..1.
    void SetAlpha(float alpha);
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }
    bool IgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool ignore) { _ignoreParentGroups = ignore; }

    // The opacity the groups on this object and its parents give it.
    static float GroupAlpha(const GameObject& object);
    // Whether the groups on this object and its parents leave it interactable, and hit by pointers.
    static bool AllowsInteraction(const GameObject& object);
    static bool AllowsRaycasts(const GameObject& object);

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

} // namespace Platform
