/*
 * Ties each UI component type to the name under which scene files know it, by one registration per
 * type.
 */
#include "platform/ui/UiComponents.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace Platform {

void RegisterUiComponents(ComponentRegistry& registry) {
    // Type and name are paired by position alone. A name inserted in the middle of
    // UiComponentNames shifts the later ones, so index 4 might no longer be Image's; add new names
    // at the end, with a line here.
    registry.Register<RectTransform>(UiComponentNames[0]);
    registry.Register<Canvas>(UiComponentNames[1]);
    registry.Register<CanvasGroup>(UiComponentNames[2]);
    registry.Register<Graphic>(UiComponentNames[3]);
    registry.Register<Image>(UiComponentNames[4]);
    registry.Register<Text>(UiComponentNames[5]);
    registry.Register<Button>(UiComponentNames[6]);
    registry.Register<Slider>(UiComponentNames[7]);
    registry.Register<Toggle>(UiComponentNames[8]);
    registry.Register<Dropdown>(UiComponentNames[9]);
    registry.Register<InputField>(UiComponentNames[10]);
}

} // namespace Platform
