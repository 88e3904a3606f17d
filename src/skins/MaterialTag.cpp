/*
 * Registers the loader that turns a material tag file into a MaterialTag. Registration runs during
 * static initialisation, through the constant at the end.
 */
#include "skins/MaterialTag.h"

#include "platform/assets/AssetKinds.h"

#include <filesystem>
#include <fmt/format.h>
#include <memory>

namespace Quorvane {

void MaterialTag::RegisterAssetKind() {
    Platform::AssetKinds::Register<MaterialTag>([](const Platform::Json& document, std::string_view file,
                                                   std::string& error) -> std::unique_ptr<Platform::Object> {
        // Only an empty object passes; an empty array is rejected too.
        if (!document.is_object() || !document.empty()) {
            error = fmt::format("{}: a material tag file holds an empty object, {{}}; tags carry no "
                                "values (a skin says what each tag wears)",
                                file);
            return nullptr;
        }
        // The stem drops the folder and the last extension, so props/Tree.json gives Tree.
        return std::make_unique<MaterialTag>(std::filesystem::path(file).stem().string());
    });
}

namespace {
// Linked wherever tags are used, so every program that can hold a Ref<MaterialTag> reads one.
[[maybe_unused]] const bool MaterialTagKindRegistered = (MaterialTag::RegisterAssetKind(), true);
} // namespace

} // namespace Quorvane
