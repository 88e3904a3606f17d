/*
 * Checks that a FinishRulerView turns one sector template and a list of records into a row of
 * FinishSector objects that show the right colours. SetUp registers the component types, builds
 * the template with a length and a plate, and gives the ruler one record per entry in Cases.
 * Layout has to succeed before Sectors() can be indexed; each sector is then compared with the
 * record at the same index. Shown colours are read from the plate's property block instead of the
 * sector's getters.
 */
#include "finish/FinishComponents.h"
#include "finish/FinishRulerView.h"
#include "finish/FinishSector.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "support/FieldSetter.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Platform::GameObject;
using Platform::Vector3;
using Platform::Vector4;
using Quorvane::FinishRulerView;
using Quorvane::FinishSector;

struct SectorCase {
    int multiplier;
    Vector4 color;
    Vector4 activated;
};

// The two colours differ in each record, so a swap is noticed. The 10 gives a text one character
// longer than the others, which the comparison of block counts relies on.
const std::vector<SectorCase> Cases = {
    {1, {0.3f, 0.8f, 0.3f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}},
    {5, {0.9f, 0.9f, 0.2f, 1.0f}, {1.0f, 0.5f, 0.5f, 1.0f}},
    {10, {0.9f, 0.2f, 0.2f, 1.0f}, {0.2f, 0.2f, 1.0f, 1.0f}},
};

// Without a property block the result is a colour that no record uses, so an uncoloured plate
// fails the comparison instead of crashing.
Vector4 Shown(const FinishSector& sector) {
    const Platform::MaterialPropertyBlock* block = sector.ColorizerMesh()->PropertyBlock(0);
    return block != nullptr ? block->GetColor("_BaseColor") : Vector4(-1.0f);
}

// A ruler laid out the way the bake does it, from a sector template of 12 m with a plate.
class FinishRulerTest : public ::testing::Test {
protected:
    Testing::TestWorld world;
    Platform::ComponentRegistry registry;
    Platform::ComponentRegistry::Scope registryScope{registry};
    GameObject* sectorTemplate = nullptr;
    FinishRulerView* ruler = nullptr;

    void SetUp() override {
        registry.Register<Platform::MeshRenderer>("MeshRenderer");
        Quorvane::RegisterFinishComponents(registry);
        sectorTemplate = &GameObject::Create("Sector");
        sectorTemplate->SetActive(false);
        GameObject& plate = GameObject::Create("Plate");
        plate.GetTransform().SetParent(&sectorTemplate->GetTransform(), false);
        plate.AddComponent<Platform::MeshRenderer>();
        auto& sector = sectorTemplate->AddComponent<FinishSector>();
        // Fields are set by name and the result is checked, so a renamed field is reported here
        // and not as an odd layout later.
        EXPECT_TRUE(Testing::SetField(sector, "_length", 12.0f));
        EXPECT_TRUE(Testing::SetField(sector, "_colorizerMesh", &plate));

        ruler = &GameObject::Create("Ruler").AddComponent<FinishRulerView>();
        EXPECT_TRUE(Testing::SetField(*ruler, "_sectorTemplate", sectorTemplate));
        std::vector<FinishRulerView::SectorData> data;
        for (const SectorCase& c : Cases) {
            data.emplace_back(c.multiplier, c.color, c.activated);
        }
        ruler->SetSectorsData(std::move(data));
    }
};

TEST_F(FinishRulerTest, LayoutMakesOneSectorPerRecordInRoadOrderWithItsTextAndColour) {
    std::string error;
    ASSERT_TRUE(ruler->Layout(error)) << error;
    ASSERT_EQ(ruler->Sectors().size(), Cases.size());
    for (std::size_t i = 0; i < Cases.size(); ++i) {
        const FinishSector& sector = *ruler->Sectors()[i];
        const std::string text = "x" + std::to_string(Cases[i].multiplier);
        EXPECT_EQ(sector.GetGameObject().Name(), "Sector_" + text);
        EXPECT_EQ(sector.GetTransform().Parent(), &ruler->GetTransform());
        // Sectors follow each other at the template's length: z is 0, 12 and 24.
        EXPECT_FLOAT_EQ(sector.GetTransform().LocalPosition().z, 12.0f * static_cast<float>(i)) << text;
        EXPECT_EQ(sector.Color(), Cases[i].color);
        EXPECT_EQ(sector.ActivatedColor(), Cases[i].activated);
        EXPECT_EQ(Shown(sector), Cases[i].color) << text << " shows its inactive colour";
        ASSERT_NE(sector.TextMesh(), nullptr);
        EXPECT_EQ(sector.TextMesh()->GetTransform().Parent(), &sector.GetTransform());
        // "x10" is three characters of blocks, "x1" two: the wider text has more blocks.
        EXPECT_GT(sector.TextMesh()->GetTransform().Children().size(), 4u) << text;
    }
    EXPECT_GT(ruler->Sectors()[2]->TextMesh()->GetTransform().Children().size(),
              ruler->Sectors()[0]->TextMesh()->GetTransform().Children().size());
}

TEST_F(FinishRulerTest, ALaidOutRulerLaidOutAgainKeepsOneSetOfSectors) {
    std::string error;
    ASSERT_TRUE(ruler->Layout(error)) << error;
    ASSERT_TRUE(ruler->Layout(error)) << error;
    // A frame passes before counting, so a first set whose destruction is deferred has left the
    // children by then. Three must remain, not six.
    world.Step();
    EXPECT_EQ(ruler->Sectors().size(), Cases.size());
    EXPECT_EQ(ruler->GetTransform().Children().size(), Cases.size());
}

TEST_F(FinishRulerTest, SectorsShowTheirColourInTheRunAndTheActivatedOneWhenActivated) {
    std::string error;
    ASSERT_TRUE(ruler->Layout(error)) << error;
    FinishSector& sector = *ruler->Sectors()[1];
    // The template is inactive, so the copy is switched on explicitly before the frame that
    // follows.
    sector.GetGameObject().SetActive(true);
    world.Step();
    // Waking must neither activate the sector nor change the colour that Layout gave it.
    EXPECT_FALSE(sector.Activated());
    EXPECT_EQ(Shown(sector), Cases[1].color);
    sector.Activate(true);
    EXPECT_EQ(Shown(sector), Cases[1].activated);
    // Activation can be undone: the first colour has to survive while the other one is shown.
    sector.Activate(false);
    EXPECT_EQ(Shown(sector), Cases[1].color);
}

TEST_F(FinishRulerTest, AMissingOrWrongTemplateIsAnErrorThatSaysWhatToSet) {
    // The cast gives the bare nullptr the type of an object reference, which SetField needs to
    // see.
    ASSERT_TRUE(Testing::SetField(*ruler, "_sectorTemplate", static_cast<Platform::Object*>(nullptr)));
    std::string error;
    EXPECT_FALSE(ruler->Layout(error));
    EXPECT_NE(error.find("_sectorTemplate"), std::string::npos) << error;
    // This object exists but lacks the component, a different mistake from an unset field and with
    // its own message.
    GameObject& plain = GameObject::Create("Plain");
    ASSERT_TRUE(Testing::SetField(*ruler, "_sectorTemplate", &plain));
    EXPECT_FALSE(ruler->Layout(error));
    EXPECT_NE(error.find("has no FinishSector"), std::string::npos) << error;
    // Neither failed layout may leave a partial row behind.
    EXPECT_TRUE(ruler->Sectors().empty());
}

} // namespace
