#pragma once

#include "platform/core/Object.h"

#include <string>
#include <string_view>

namespace Quorvane {

// Which entry of a skin dresses a tagged renderer. A tag file holds nothing ("{}"); tags are told
// apart by identity, the one object the asset database loads per file, never by name (the name,
// the file's, is for messages only).
class MaterialTag final : public Platform::Object {
public:
    explicit MaterialTag(std::string name = "MaterialTag") : _name(std::move(name)) {}

    const std::string& Name() const override { return _name; }

    // Lets Ref<MaterialTag> fields read {"asset": "tags/Road.json"}; done once at start-up.
    static void RegisterAssetKind();

private:
    std::string _name;
};

} // namespace Quorvane
