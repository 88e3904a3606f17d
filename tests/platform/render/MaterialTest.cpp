/*
 * Tests how materials, property blocks and tints turn into the looks of a draw list, and how
 * materials load from JSON. Two renderers start on one shared material, so a change that spreads
 * from the first to the second shows up in the second's look. The JSON tests parse text and hand
 * the document to Material::FromJson, which returns null and fills the error when a member is bad.
 * The asset tests write real files to a temporary folder and load a material through a reference
 * in a settings record.
 */
#include "platform/render/Material.h"

#include "platform/assets/AssetDatabase.h"
#include "platform/core/GameObject.h"
#include "platform/render/DrawList.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestWorld.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using Platform::Material;
using Platform::MaterialPropertyBlock;
using Platform::MaterialShader;
using Platform::MeshRenderer;
using Platform::Vector4;

// One channel each, so a look's colour tells its source: red is the shared material, blue a
// property block and green the glass material.
const Vector4 Red{1.0f, 0.0f, 0.0f, 1.0f};
const Vector4 Blue{0.0f, 0.0f, 1.0f, 1.0f};
const Vector4 Green{0.0f, 1.0f, 0.0f, 1.0f};

class MaterialTest : public ::testing::Test {
protected:
    Testing::TestWorld world;
    Material shared{MaterialShader::Dissolve, "Wall"};
    Platform::GameObject& a = Platform::GameObject::Create("A");
    Platform::GameObject& b = Platform::GameObject::Create("B");
    MeshRenderer& first = a.AddComponent<MeshRenderer>();
    MeshRenderer& second = b.AddComponent<MeshRenderer>();

    void SetUp() override {
        shared.SetColor("_BaseColor", Red);
        shared.SetFloat("_Dissolve", 0.0f);
        first.SetSharedMaterial(&shared);
        second.SetSharedMaterial(&shared);
    }
    // The looks the draw list makes of the scene, in scene order.
    std::vector<Platform::DrawLook> Looks() {
        // Collects a new list on each call, so a test that changes a renderer must call this
        // again; looks taken earlier keep their old values.
        Platform::DrawList draws;
        draws.Collect(world.GetEngine().Scenes());
        std::vector<Platform::DrawLook> looks;
        for (const Platform::DrawItem& item : draws.Items()) {
            looks.push_back(item.look);
        }
        return looks;
    }
};

TEST_F(MaterialTest, GetMaterialCopiesOnceAndLeavesTheSharedOneAlone) {
    Material* own = first.GetMaterial();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, &shared);
    EXPECT_EQ(own, first.GetMaterial()) << "the copy is made on the first call only";
    EXPECT_EQ(own->Shader(), MaterialShader::Dissolve);
    EXPECT_EQ(own->GetColor("_BaseColor"), Red);
    // Written to the copy only: the shared material must still read 0, and so must the second
    // renderer's look.
    own->SetFloat("_Dissolve", 0.75f);
    EXPECT_FLOAT_EQ(shared.GetFloat("_Dissolve"), 0.0f);
    // The copy takes the shared material's place on this renderer, so SharedMaterial returns it
    // from now on, while the second renderer keeps the original.
    EXPECT_EQ(first.SharedMaterial(), own);
    EXPECT_EQ(second.SharedMaterial(), &shared);

    const auto looks = Looks();
    ASSERT_EQ(looks.size(), 2u);
    EXPECT_FLOAT_EQ(looks[0].dissolve, 0.75f);
    EXPECT_FLOAT_EQ(looks[1].dissolve, 0.0f);

    // A new shared material replaces the copy; the next GetMaterial copies the new one.
    Material other{MaterialShader::Unlit, "Other"};
    first.SetSharedMaterial(&other);
    EXPECT_FALSE(first.HasOwnMaterial());
    // Unlit proves that the copy comes from the new material, as the earlier copy was Dissolve.
    EXPECT_EQ(first.GetMaterial()->Shader(), MaterialShader::Unlit);
}

TEST_F(MaterialTest, PropertyBlocksOverridePerRendererAndPerSlot) {
    Material glass{MaterialShader::Transparent, "Glass"};
    glass.SetColor("_BaseColor", Green);
    Material* slots[] = {&shared, &glass};
    first.SetSharedMaterials(slots);

    MaterialPropertyBlock block;
    block.SetColor("_BaseColor", Blue);
    // The second argument is the slot index; without it, as further down, the block applies to the
    // whole renderer.
    first.SetPropertyBlock(block, 1);
    auto looks = Looks();
    // Two slots on the first renderer plus one on the second; the first's slots come first, in
    // slot order.
    ASSERT_EQ(looks.size(), 3u) << "one draw per slot";
    EXPECT_EQ(looks[0].color, Red) << "slot 0 has no block";
    EXPECT_EQ(looks[1].color, Blue);
    EXPECT_TRUE(looks[1].Transparent());
    EXPECT_EQ(looks[2].color, Red) << "the other renderer is untouched";

    MaterialPropertyBlock all;
    all.SetFloat("_Dissolve", 0.5f);
    first.SetPropertyBlock(all);
    looks = Looks();
    EXPECT_FLOAT_EQ(looks[0].dissolve, 0.5f) << "the renderer's block reaches slots without their own";
    EXPECT_EQ(looks[1].color, Blue) << "a slot's own block wins";
    // The two blocks aren't merged. The slot's block sets only the colour, yet the 0.5 from the
    // renderer's block doesn't come through, so the slot keeps the material's own value.
    EXPECT_FLOAT_EQ(looks[1].dissolve, 0.0f);
    EXPECT_EQ(glass.GetColor("_BaseColor"), Green) << "blocks never write the material";

    MaterialPropertyBlock read;
    first.GetPropertyBlock(read, 1);
    EXPECT_EQ(read.GetColor("_BaseColor"), Blue);
    // The same object still holds blue from the read above, so an empty result shows that reading
    // a slot with no block clears what was there.
    first.GetPropertyBlock(read, 5);
    EXPECT_TRUE(read.IsEmpty());
}

TEST_F(MaterialTest, EmptySlotsDrawNothingAndTintMultiplies) {
    Material* slots[] = {&shared, nullptr, nullptr};
    first.SetSharedMaterials(slots);
    first.SetColor(Vector4(0.5f, 1.0f, 1.0f, 1.0f));
    const auto looks = Looks();
    // One look for the first renderer's only filled slot and one for the second renderer; the null
    // slots add none.
    ASSERT_EQ(looks.size(), 2u);
    // Red (1, 0, 0, 1) times the tint (0.5, 1, 1, 1), channel by channel; green and blue stay 0
    // because the material has none.
    EXPECT_EQ(looks[0].color, Vector4(0.5f, 0.0f, 0.0f, 1.0f));
}

TEST(MaterialPropertyBlock, HoldsItsCapacityThenRefusesWithAnError) {
    Testing::LogCapture log;
    MaterialPropertyBlock block;
    for (int i = 0; i < MaterialPropertyBlock::Capacity; ++i) {
        block.SetFloat("_BlockTest" + std::to_string(i), static_cast<float>(i));
    }
    // The block is full by now, so this also shows that a full block still accepts a new value for
    // a name it holds.
    block.SetFloat("_BlockTest0", 9.0f);
    EXPECT_EQ(block.Count(), MaterialPropertyBlock::Capacity) << "setting again replaces";
    block.SetFloat("_BlockTestOneTooMany", 1.0f);
    EXPECT_FALSE(block.HasProperty("_BlockTestOneTooMany"));
    EXPECT_FLOAT_EQ(block.GetFloat("_BlockTest0"), 9.0f);
    EXPECT_TRUE(log.Contains("_BlockTestOneTooMany"));
}

// Material files: what loads and which member a broken one names.
struct JsonCase {
    const char* text;
    const char* error; // empty: loads
};

class MaterialJson : public ::testing::TestWithParam<JsonCase> {};

TEST_P(MaterialJson, LoadsOrNamesTheMember) {
    std::string parseError;
    const auto document = Platform::JsonParse(GetParam().text, parseError);
    // Each case must be well-formed JSON; a syntax error stops here and never reaches FromJson.
    ASSERT_TRUE(document) << parseError;
    std::string error;
    const auto material = Material::FromJson(*document, "test.json", error);
    if (std::string_view(GetParam().error).empty()) {
        ASSERT_NE(material, nullptr) << error;
    } else {
        EXPECT_EQ(material, nullptr);
        // A substring match, so a case may give just the member's path or the whole message.
        EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, MaterialJson,
    ::testing::Values(
        JsonCase{R"({"shader": "Scrolling", "properties": {"_Offset": [0.5, 0], "_StripeWidth": 2}})", ""},
        JsonCase{R"({"shader": "Glow"})", "/shader"}, JsonCase{R"({"renderQueue": 2.5})", "/renderQueue"},
        JsonCase{R"({"properties": {"_BaseColor": [1, "red", 0]}})", "/properties/_BaseColor: element 1"},
        JsonCase{R"({"properties": {"_BaseColor": [1, 0, 0, 1, 1]}})", "/properties/_BaseColor"},
        JsonCase{R"({"properties": []})", "/properties"},
        JsonCase{R"({"shader": 3.5})", "test.json: /shader: expected an integer, got 3.5"}));

TEST(MaterialJsonValues, AnUnknownMemberIsAWarningWithTheFileAndThePathLikeInEveryOtherFile) {
    std::string error;
    const auto document = Platform::JsonParse(R"({"shader": "Lit", "colour": [1, 0, 0]})", error);
    ASSERT_TRUE(document) << error;
    // Created after the parse, right before the load, because the test counts the lines logged.
    Testing::LogCapture log;
    const auto material = Material::FromJson(*document, "materials/Road.json", error);
    ASSERT_NE(material, nullptr) << error;
    EXPECT_TRUE(
        log.Contains("materials/Road.json: /colour: unknown member, ignored (no field has this name)"));
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(MaterialJsonValues, ShaderSetsTheQueueAndThreeNumbersAreAnOpaqueColour) {
    std::string error;
    const auto document = Platform::JsonParse(
        R"({"shader": "Transparent", "name": "Glass", "properties": {"_BaseColor": [0.2, 0.4, 0.6], "_Dissolve": 0.25}})",
        error);
    ASSERT_TRUE(document) << error;
    const auto material = Material::FromJson(*document, "test.json", error);
    ASSERT_NE(material, nullptr) << error;
    EXPECT_EQ(material->Name(), "Glass");
    // The JSON has no renderQueue member, so this value can only come from the shader.
    EXPECT_EQ(material->RenderQueue(), Material::TransparentQueue);
    // The fourth component, alpha, is filled in as 1.
    EXPECT_EQ(material->GetColor("_BaseColor"), Vector4(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_FLOAT_EQ(material->GetFloat("_Dissolve"), 0.25f);
    EXPECT_FALSE(material->HasProperty("_Offset"));
}

// Ref<Material> fields read {"asset": "materials/X.json"} through the asset database.
class MaterialAssetTest : public ::testing::Test {
protected:
    // One folder per process and test: CTest runs the cases of this fixture side by side.
    std::filesystem::path root = std::filesystem::temp_directory_path() /
                                 ("quorvane_material_assets-" + std::to_string(::getpid()) + "-" +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override {
        // Clears anything an earlier run may have left under the same process id and test name.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "materials");
        Write("materials/Road.json",
              R"({"shader": "Lit", "properties": {"_BaseColor": [0.3, 0.3, 0.3, 1]}})");
        // Valid JSON with a known property name, but text where a number belongs, so it fails in
        // the material and not in the parser.
        Write("materials/Broken.json", R"({"shader": "Lit", "properties": {"_Dissolve": "half"}})");
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before anything reads it.
    void Write(const char* path, const char* text) { std::ofstream(root / path) << text; }
    bool Load(Platform::AssetDatabase& assets, const char* settings, Platform::Ref<Material>& material,
              std::string& error) {
        // Overwrites the settings file on each call, so one test can load several references in
        // turn.
        Write("settings.json", settings);
        return assets.LoadRecordFields(
            "settings.json", [&material](Platform::FieldVisitor& v) { v("_material", material); }, error);
    }
    Testing::TestWorld world;
    Testing::LogCapture log;
};

TEST_F(MaterialAssetTest, AReferenceLoadsTheFileOnceAndDiesWithTheDatabase) {
    // Both references are declared outside the block so that they outlive the database and can be
    // checked after it is gone.
    Platform::Ref<Material> material;
    Platform::Ref<Material> again;
    {
        Platform::AssetDatabase assets(root);
        std::string error;
        ASSERT_TRUE(Load(assets, R"({"_material": {"asset": "materials/Road.json"}})", material, error))
            << error;
        ASSERT_TRUE(material);
        EXPECT_EQ(material->GetColor("_BaseColor"), Vector4(0.3f, 0.3f, 0.3f, 1.0f));
        EXPECT_EQ(assets.AssetPathOf(*material), "materials/Road.json");
        // A second load into another reference; the settings file is written again, but it names
        // the same material file.
        ASSERT_TRUE(Load(assets, R"({"_material": {"asset": "materials/Road.json"}})", again, error))
            << error;
        EXPECT_EQ(again.Get(), material.Get()) << "one object per file";
    }
    EXPECT_FALSE(material) << "the database owns its assets";
}

TEST_F(MaterialAssetTest, ErrorsNameTheFileAndTheMember) {
    Platform::AssetDatabase assets(root);
    Platform::Ref<Material> material;
    std::string error;
    EXPECT_FALSE(Load(assets, R"({"_material": {"asset": "materials/Broken.json"}})", material, error));
    // The error must name both files: the settings record that holds the reference and the
    // material file that failed.
    EXPECT_NE(error.find("settings.json"), std::string::npos) << error;
    EXPECT_NE(error.find("materials/Broken.json: /properties/_Dissolve"), std::string::npos) << error;
    // A failed load leaves the reference empty.
    EXPECT_FALSE(material);

    EXPECT_FALSE(Load(assets, R"({"_material": {"asset": "materials/Missing.json"}})", material, error));
    EXPECT_NE(error.find("materials/Missing.json"), std::string::npos) << error;
    // Road.json loads by itself, so the extra "component" member is what makes this reference
    // fail.
    EXPECT_FALSE(Load(assets, R"({"_material": {"asset": "materials/Road.json", "component": "X"}})",
                      material, error));
    EXPECT_NE(error.find("no components"), std::string::npos) << error;
}

} // namespace
