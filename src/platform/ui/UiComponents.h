#pragma once

namespace Platform {

class ComponentRegistry;

// The names scene files use for the UI components.
inline constexpr const char* UiComponentNames[] = {"RectTransform", "Canvas",   "CanvasGroup", "Graphic",
                                                   "Image",         "Text",     "Button",      "Slider",
                                                   "Toggle",        "Dropdown", "InputField"};

// Makes the UI components known to scene files.
void RegisterUiComponents(ComponentRegistry& registry);

} // namespace Platform
