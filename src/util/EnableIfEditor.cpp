/*
 * Awake decides the active state from _revert alone, because InEditor is constant: false gives
 * inactive, true gives active.
 */
#include "util/EnableIfEditor.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"

namespace Quorvane {

namespace {
constexpr bool InEditor = false;
}

void EnableIfEditor::Fields(Platform::FieldVisitor& v) {
    v("_revert", _revert);
}

void EnableIfEditor::Awake() {
    GetGameObject().SetActive(InEditor != _revert);
}

} // namespace Quorvane
