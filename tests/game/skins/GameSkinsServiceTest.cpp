/*
 * Checks how one service dresses the scene in a chosen skin: fog, wall materials, sky and sprites.
 * SetUp writes the tag, material and skin files into a data folder, loads the skins into settings
 * and creates the service; Start then injects those settings and records the events that follow in
 * raised. Tagged renderers and images get the service by Inject, take the worn skin on their first
 * world step and are updated directly by later changes. Skins, tags and materials are compared by
 * address, so the checks rely on settings and the asset database handing out the same objects
 * throughout.
 */
#include "skins/GameSkinsService.h"

#include "game/core/DataFolder.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Image.h"
#include "skins/MaterialTag.h"
#include "skins/MaterialTagAdder.h"
#include "skins/SkyboxMaterialTag.h"
#include "skins/SpriteTagAdder.h"
#include "support/FieldSetter.h"
#include "support/TestWorld.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using Platform::GameObject;
using Platform::Material;
using Quorvane::MaterialTag;
using Quorvane::Services::GameSkinsService;
using SkinData = GameSkinsService::Settings::SkinData;

// Three skins read from files as the game reads them: tags "Wall" and "Sky" (and "Spare", which no
// skin names, with the same empty content as the others), two wall materials per skin, a sky and a
// sprite. The third skin is also called "B": a name finds the first skin that has it.
constexpr const char* SkinsFile = R"({
  "_skins": [
    {"_name": "A",
     "_materials": [{"_tag": {"asset": "tags/Wall.json"}, "_material1": {"asset": "materials/A1.json"},
                     "_material2": {"asset": "materials/A2.json"}},
                    {"_tag": {"asset": "tags/Sky.json"}, "_material1": {"asset": "materials/SkyA.json"}}],
     "_sprites": [{"_tag": {"asset": "tags/Wall.json"}, "_sprite": "a.png"}],
     "_fog": {"_enabled": true, "_color": [1, 0, 0, 1], "_mode": "Linear", "_start": 10, "_end": 100}},
    {"_name": "B",
     "_materials": [{"_tag": {"asset": "tags/Wall.json"}, "_material1": {"asset": "materials/B1.json"},
                     "_material2": {"asset": "materials/B2.json"}}],
     "_sprites": [{"_tag": {"asset": "tags/Wall.json"}, "_sprite": "b.png"}],
     "_fog": {"_enabled": false, "_color": [0, 1, 0, 1], "_mode": "Exponential", "_density": 0.05}},
    {"_name": "B",
     "_materials": [{"_tag": {"asset": "tags/Wall.json"}, "_material1": {"asset": "materials/C1.json"}}],
     "_fog": {"_enabled": true, "_color": [0, 0, 1, 1], "_mode": "ExponentialSquared", "_density": 0.02}}
  ]
})";

class GameSkinsServiceTest : public ::testing::Test {
protected:
    Testing::DataFolder folder;
    Testing::TestWorld world;
    std::unique_ptr<Platform::AssetDatabase> assets;
    // The service hands out pointers into this object, as in Skin() == &settings[0], so it must
    // stay loaded and in place while the service uses it.
    GameSkinsService::Settings settings;
    // Not owned here: a component of the Services object that SetUp creates. It has no settings
    // until a test calls Start or SetSettings.
    GameSkinsService* service = nullptr;
    std::vector<const SkinData*> raised;
    // Declared after raised, so it is destroyed before the vector its callback appends to.
    Platform::Subscription listening;

    void SetUp() override {
        // Must come before LoadRecord, which reads the tag files that the skins name and fails if
        // one does not load.
        MaterialTag::RegisterAssetKind();
        std::filesystem::create_directories(folder.File("tags"));
        std::filesystem::create_directories(folder.File("materials"));
        for (const char* tag : {"Wall", "Sky", "Spare"}) {
            folder.Write(std::string("tags/") + tag + ".json", "{}");
        }
        for (const char* material : {"A1", "A2", "B1", "B2", "C1"}) {
            folder.Write(std::string("materials/") + material + ".json",
                         std::string(R"({"name": ")") + material + R"("})");
        }
        folder.Write("materials/SkyA.json", R"({"name": "SkyA", "shader": "Skybox"})");
        folder.Write("skins.json", SkinsFile);
        assets = std::make_unique<Platform::AssetDatabase>(folder.Path());
        std::string error;
        ASSERT_TRUE(assets->LoadRecord("skins.json", settings, error)) << error;
        service = &GameObject::Create("Services").AddComponent<GameSkinsService>();
    }

    // The service as the game makes it: its settings injected, then listened to.
    void Start() {
        service->SetSettings(&settings);
        // Subscribing after SetSettings keeps the first skin out of raised, so the list starts
        // empty whether or not putting that skin on raises an event.
        listening = service->SkinChanged.Subscribe([this](const SkinData* skin) { raised.push_back(skin); });
    }

    // Gives the same tag object the loaded skins refer to, since tags are matched by address. A
    // failed load is reported but does not stop the test, and the caller then gets null.
    MaterialTag* Tag(const char* name) {
        std::string error;
        auto* tag = assets->LoadAsset<MaterialTag>(std::string("tags/") + name + ".json", error);
        EXPECT_NE(tag, nullptr) << error;
        return tag;
    }
    Material* MaterialNamed(const char* name) {
        std::string error;
        auto* material = assets->LoadAsset<Material>(std::string("materials/") + name + ".json", error);
        EXPECT_NE(material, nullptr) << error;
        return material;
    }

    // A renderer with `slots` material slots (each a stand-in) and a wall tag adder on it.
    Platform::MeshRenderer& TaggedRenderer(int slots, const char* tag = "Wall") {
        GameObject& object = GameObject::Create("Tagged");
        auto& renderer = object.AddComponent<Platform::MeshRenderer>();
        // All slots share one material that is no asset, so a check can tell three states apart:
        // untouched (_authored), dressed by a skin, and emptied (null).
        std::vector<Material*> authored(static_cast<std::size_t>(slots), &_authored);
        renderer.SetSharedMaterials(authored);
        auto& adder = object.AddComponent<Quorvane::Controllers::MaterialTagAdder>();
        adder.SetTag(Tag(tag));
        adder.Inject(service);
        return renderer;
    }

    Material _authored{Platform::MaterialShader::Lit, "Authored"};
};

TEST_F(GameSkinsServiceTest, TheFirstSkinIsWornAtOnceAndReapplyingTheWornSkinRaisesNothing) {
    Start();
    ASSERT_EQ(service->Skin(), &settings[0]);
    const Platform::RenderSettings::Values& view = Platform::RenderSettings::Current();
    EXPECT_EQ(view.fogColor, Platform::Vector4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(view.fogEndDistance, 100.0f);

    // 999 is a marker no skin uses. Skin A's fog starts at 10, so if one of the four calls below
    // applied the worn skin again, the marker would be overwritten.
    Platform::RenderSettings::Current().fogStartDistance = 999.0f;
    service->ChangeSkin("A");
    service->ChangeSkin(0);
    service->ChangeSkin(3); // wraps onto the worn skin
    service->Apply(settings[0]);
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(Platform::RenderSettings::Current().fogStartDistance, 999.0f) << "the fog is left alone";
}

TEST_F(GameSkinsServiceTest, IndexesWrapNamesFallBackToTheFirstSkinAndFindTheFirstOfTwins) {
    Start();
    struct Case {
        const char* what;
        std::function<void()> change;
        int worn;
    };
    // The rows run in order on one service, so each starts from the skin the row before left: 0,
    // then 1, 2, 0 and 1, ending at 0. Every row is therefore a real change, and a reordered row
    // could turn into a repeat that raises nothing.
    const Case cases[] = {
        {"7 of 3 skins is skin 1", [this] { service->ChangeSkin(7); }, 1},
        {"an index in range", [this] { service->ChangeSkin(2); }, 2},
        {"a name no skin has", [this] { service->ChangeSkin("Nope"); }, 0},
        {"the name of two skins", [this] { service->ChangeSkin("B"); }, 1},
        {"3 of 3 skins is skin 0", [this] { service->ChangeSkin(3); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        raised.clear();
        // Read before the change: an event is due only if the worn skin becomes a different one,
        // and that is judged by address because two skins share the name B.
        const SkinData* before = service->Skin();
        c.change();
        EXPECT_EQ(service->Skin(), &settings[c.worn]);
        const bool changed = before != &settings[c.worn];
        ASSERT_EQ(raised.size(), changed ? 1u : 0u);
        if (changed) {
            EXPECT_EQ(raised[0], service->Skin());
        }
    }
    // Skin 1's fog, set in full before the event.
    service->ChangeSkin(1);
    const Platform::RenderSettings::Values& view = Platform::RenderSettings::Current();
    // This skin turns fog off, yet its mode, density and colour are written all the same,
    // replacing skin A's linear red fog.
    EXPECT_FALSE(view.fog);
    EXPECT_EQ(view.fogMode, Platform::FogMode::Exponential);
    EXPECT_EQ(view.fogDensity, 0.05f);
    EXPECT_EQ(view.fogColor, Platform::Vector4(0.0f, 1.0f, 0.0f, 1.0f));
}

TEST_F(GameSkinsServiceTest, SlotsGetTheTagsMaterialsByIdentityAndNoneBeyondTheSecond) {
    Start();
    Platform::MeshRenderer& three = TaggedRenderer(3);
    Platform::MeshRenderer& one = TaggedRenderer(1);
    Platform::MeshRenderer& untagged = TaggedRenderer(1, "Spare"); // same file content, other tag
    // The first frame of all three adders; until then their slots still hold _authored.
    world.Step();
    EXPECT_EQ(three.SlotMaterial(0), MaterialNamed("A1"));
    EXPECT_EQ(three.SlotMaterial(1), MaterialNamed("A2"));
    // A skin gives a tag at most two materials, so slot 2 is emptied rather than left with
    // _authored, while the slot count stays 3.
    EXPECT_EQ(three.SlotMaterial(2), nullptr);
    EXPECT_EQ(three.MaterialCount(), 3);
    EXPECT_EQ(one.SlotMaterial(0), MaterialNamed("A1"));
    EXPECT_EQ(untagged.SlotMaterial(0), nullptr) << "a tag the skin does not name wears nothing";

    service->ChangeSkin(2); // the second "B": one material for the wall
    // No step is needed now: an adder past its first frame is redressed inside ChangeSkin. Skin 2
    // gives the wall only C1, so slot 1 goes from A2 to null instead of keeping the old skin's
    // material.
    EXPECT_EQ(three.SlotMaterial(0), MaterialNamed("C1"));
    EXPECT_EQ(three.SlotMaterial(1), nullptr);
    EXPECT_EQ(one.SlotMaterial(0), MaterialNamed("C1"));
}

TEST_F(GameSkinsServiceTest, AComponentCreatedAfterAChangeWearsTheCurrentSkinOnItsFirstFrame) {
    Start();
    // Changed before the tagged objects exist, so they miss this event and must get the worn skin
    // from the service themselves.
    service->ChangeSkin(1);
    Platform::MeshRenderer& late = TaggedRenderer(2);
    GameObject& icon = GameObject::Create("Icon");
    auto& image = icon.AddComponent<Platform::Image>();
    auto& sprite = icon.AddComponent<Quorvane::Controllers::SpriteTagAdder>();
    sprite.SetTag(Tag("Wall"));
    sprite.Inject(service);
    EXPECT_EQ(late.SlotMaterial(0), &_authored) << "not before its first frame";
    world.Step();
    EXPECT_EQ(late.SlotMaterial(0), MaterialNamed("B1"));
    EXPECT_EQ(late.SlotMaterial(1), MaterialNamed("B2"));
    EXPECT_EQ(image.Sprite(), "b.png");

    // It follows later changes while it lives, and a destroyed one is no longer called.
    service->ChangeSkin(2);
    EXPECT_EQ(image.Sprite(), "") << "a skin without the tag's sprite shows the plain rectangle";
    // The step after this lets the destruction finish before the next change. From then on late
    // refers to a dead renderer, so only the icon, which still listens, is checked.
    Platform::Destroy(late.GetGameObject());
    world.Step();
    service->ChangeSkin(0);
    EXPECT_EQ(image.Sprite(), "a.png");
}

TEST_F(GameSkinsServiceTest, TheSkyboxFollowsTheSkinFromItsInjectionOn) {
    GameObject& sky = GameObject::Create("Sky");
    auto& tag = sky.AddComponent<Quorvane::Controllers::SkyboxMaterialTag>();
    ASSERT_TRUE(Testing::SetField(tag, "_materialTag", Tag("Sky")));
    Start();
    // Skin A is already worn when the component is injected, so it has to pick the sky up from the
    // service; no event follows to tell it.
    tag.Inject(service);
    world.Step();
    EXPECT_EQ(Platform::RenderSettings::Current().skybox.Get(), MaterialNamed("SkyA"));
    // Skin 1 lists only the wall, so the sky must be cleared; keeping SkyA would mix two skins.
    service->ChangeSkin(1);
    EXPECT_EQ(Platform::RenderSettings::Current().skybox.Get(), nullptr) << "skin B names no sky";
}

TEST_F(GameSkinsServiceTest, SwitchedOffNothingIsEverWornAndTaggedObjectsKeepTheirLook) {
    folder.Write("off.json", R"({"_enabled": false, "_skins": [{"_name": "A"}]})");
    GameSkinsService::Settings off;
    std::string error;
    ASSERT_TRUE(assets->LoadRecord("off.json", off, error)) << error;
    // Set before SetSettings, because that is where the first skin would be put on. The marker
    // surviving to the end shows that neither that call nor the later ones touched the fog.
    Platform::RenderSettings::Current().fogStartDistance = 999.0f;
    service->SetSettings(&off);
    // Repeats Start by hand, since Start would inject the enabled settings.
    listening = service->SkinChanged.Subscribe([this](const SkinData* skin) { raised.push_back(skin); });
    // The adder is injected with a service whose Skin() is null, so it must leave its slot alone
    // rather than empty it.
    Platform::MeshRenderer& renderer = TaggedRenderer(1);
    world.Step();
    service->ChangeSkin(0);
    service->ChangeSkin("A");
    EXPECT_EQ(service->Skin(), nullptr);
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(renderer.SlotMaterial(0), &_authored);
    EXPECT_EQ(Platform::RenderSettings::Current().fogStartDistance, 999.0f);
}

TEST_F(GameSkinsServiceTest, AnEmptySkinListIsRefusedWhereTheSettingsAreRead) {
    folder.Write("empty.json", R"({"_skins": []})");
    GameSkinsService::Settings empty;
    std::string error;
    EXPECT_FALSE(assets->LoadRecord("empty.json", empty, error));
    // The error must lead to the spot: the file, the path of the member inside it, then the
    // reason.
    EXPECT_NE(error.find("empty.json: /_skins: expected at least one skin"), std::string::npos) << error;
    folder.Write("broken.json",
                 R"({"_skins": [{"_name": "A", "_materials": [{"_tag": {"asset": "tags/Bad.json"}}]}]})");
    // A tag file carries no data, as tags are told apart by address, so one with a member is
    // refused. The error has to name this nested file, even though the load was asked for
    // broken.json.
    folder.Write("tags/Bad.json", R"({"_color": 1})");
    GameSkinsService::Settings broken;
    EXPECT_FALSE(assets->LoadRecord("broken.json", broken, error));
    EXPECT_NE(error.find("tags/Bad.json: a material tag file holds an empty object"), std::string::npos)
        << error;
}

} // namespace
