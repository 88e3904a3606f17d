/*
 * Ties component names to the classes that implement them, for the skin service, the tag
 * components and the scenery effects.
 */
#include "skins/SkinsComponents.h"

#include "platform/assets/ComponentRegistry.h"
#include "skins/BgrAnimController.h"
#include "skins/BlobShadow.h"
#include "skins/ForwardTo.h"
#include "skins/GameSkinsService.h"
#include "skins/MaterialTag.h"
#include "skins/MaterialTagAdder.h"
#include "skins/Parallax.h"
#include "skins/SkyboxMaterialTag.h"
#include "skins/SpriteTagAdder.h"
#include "skins/TrailController.h"
#include "skins/WindView.h"

namespace Quorvane {

// Each string is the name its class is registered under, so a class can be renamed freely while a
// changed string no longer matches files that use the old one.
void RegisterSkinsComponents(Platform::ComponentRegistry& registry) {
    // A tag is an asset, not a component, so it registers its own kind here.
    MaterialTag::RegisterAssetKind();
    registry.Register<Services::GameSkinsService>("GameSkinsService");
    registry.Register<Controllers::MaterialTagAdder>("MaterialTagAdder");
    registry.Register<Controllers::SpriteTagAdder>("SpriteTagAdder");
    registry.Register<Controllers::SkyboxMaterialTag>("SkyboxMaterialTag");
    registry.Register<BlobShadow>("BlobShadow");
    registry.Register<TrailController>("TrailController");
    registry.Register<WindView>("WindView");
    registry.Register<Parallax>("Parallax");
    registry.Register<BgrAnimController>("BgrAnimController");
    registry.Register<ForwardTo>("ForwardTo");
}

} // namespace Quorvane
