#include "skins/SkinsComponents.h"

#include "platform/assets/ComponentRegistry.h"
#include "skins/BlobShadow.h"
#include "skins/GameSkinsService.h"
#include "skins/MaterialTag.h"
#include "skins/MaterialTagAdder.h"
#include "skins/SkyboxMaterialTag.h"
#include "skins/SpriteTagAdder.h"

namespace Quorvane {

void RegisterSkinsComponents(Platform::ComponentRegistry& registry) {
    MaterialTag::RegisterAssetKind();
    registry.Register<Services::GameSkinsService>("GameSkinsService");
    registry.Register<Controllers::MaterialTagAdder>("MaterialTagAdder");
    registry.Register<Controllers::SpriteTagAdder>("SpriteTagAdder");
    registry.Register<Controllers::SkyboxMaterialTag>("SkyboxMaterialTag");
    registry.Register<BlobShadow>("BlobShadow");
}

} // namespace Quorvane
