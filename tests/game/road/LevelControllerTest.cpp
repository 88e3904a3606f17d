/*
 * Builds rows of road chunks from template objects and checks the order, positions and lengths
 * that result. The plain controller repeats its road parts between a start and a finish chunk,
 * while the seeded one picks a profile by level number and draws chunks for each of that profile's
 * sections. Spawn fills the slots from the parts set beforehand, and the queries for chunks,
 * length and progress then read those slots. Seeded draws go through one shared random generator,
 * so a test that repeats them by hand has to reset it to the same seed. The last test puts a
 * finish object on the end of a path.
 */
#include "road/LevelController.h"

#include "game/road/PathBuilder.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/di/Container.h"
#include "platform/di/TemplateFactory.h"
#include "road/ChunkView.h"
#include "road/FinishPositioning.h"
#include "road/RandomLevelController.h"
#include "road/RandomLevelProfile.h"
#include "road/RandomLevelSection.h"
#include "road/RoadComponents.h"
#include "support/TestWorld.h"
#include "util/RandomExtensions.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
using Platform::GameObject;
using Platform::Ref;
using Platform::Vector3;
using Quorvane::ChunkTags;
using Quorvane::ChunkView;
using Quorvane::LevelController;
using Quorvane::RandomLevelController;
using Quorvane::RandomLevelProfile;
using Quorvane::RandomLevelSection;

constexpr float Tolerance = 1e-4f;

// Compares axis by axis, so a failure shows which coordinate is off, with the caller's text to
// tell the checks apart.
void ExpectNear(const Vector3& actual, const Vector3& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, Tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, Tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, Tolerance) << what;
}

// Length and height are the step from the open to the close anchor. The defaults give a flat Easy
// chunk 10 long, so a test names only what it varies. A negative lowerShadow reaches below the
// road and can cause the whole row to be lifted.
struct ChunkShape {
    float length = 10.0f;
    float height = 0.0f;
    float lowerShadow = 0.0f;
    ChunkTags tags = ChunkTags::Easy;
};

// Chunks the way designers build them: a dormant template whose origin sits mid-chunk, the open
// anchor half a chunk back (and off to the side, which placement must ignore), the close anchor at
// the far end `height` higher.
class LevelWorld : public ::testing::Test {
protected:
    LevelWorld() {
        Quorvane::RegisterRoadComponents(registry);
        container.BindTemplateFactory<ChunkView>(
            [](const GameObject& original, Platform::Transform* parent) -> GameObject& {
                return Platform::Instantiate(original, parent, false);
            });
    }

    ChunkView& MakeTemplate(const std::string& name, const ChunkShape& shape) {
        GameObject& root = GameObject::Create(name);
        root.SetActive(false);
        // Any place away from the origin will do: an offset that wrongly took in the template's
        // own position would then be off by 7, 1 or 100.
        root.GetTransform().SetPosition(Vector3(7.0f, 1.0f, 100.0f));
        GameObject& open = GameObject::Create("Open");
        open.GetTransform().SetParent(&root.GetTransform(), false);
        open.GetTransform().SetLocalPosition(Vector3(2.0f, 0.0f, -shape.length * 0.5f));
        GameObject& close = GameObject::Create("Close");
        close.GetTransform().SetParent(&root.GetTransform(), false);
        // The close anchor's x differs from the open anchor's by 3, so code that failed to drop
        // the sideways axis would give wrong offsets.
        close.GetTransform().SetLocalPosition(Vector3(-1.0f, shape.height, shape.length * 0.5f));
        auto& chunk = root.AddComponent<ChunkView>();
        chunk.SetAnchors(&open.GetTransform(), &close.GetTransform());
        chunk.SetShadows(0.0f, shape.lowerShadow);
        chunk.SetTags(shape.tags);
        return chunk;
    }

    // Injection hands the controller the chunk factory bound in the constructor. A controller
    // added without it cannot create chunks, which the test for missing parts uses on purpose.
    template <class T = LevelController>
    T& MakeController(const std::string& name = "Level") {
        GameObject& object = GameObject::Create(name);
        auto& controller = object.AddComponent<T>();
        container.Inject(controller);
        return controller;
    }

    std::vector<std::string> SlotNames(const LevelController& controller) const {
        std::vector<std::string> names;
        for (int i = 0; i < static_cast<int>(controller.SlotCount()); ++i) {
            const ChunkView* chunk = controller.GetChunk(i);
            // Empty slots keep their place in the list, so a hole in the row shows up in a
            // comparison instead of shifting the names after it.
            names.push_back(chunk != nullptr ? chunk->GetGameObject().Name() : "<empty>");
        }
        return names;
    }

    Testing::TestWorld world;
    Testing::LogCapture log;
    Platform::ComponentRegistry registry;
    Platform::ComponentRegistry::Scope scope{registry};
    Platform::Container container;
    // These initialisers call MakeTemplate, so they must stay below world, which has to exist
    // before objects are created. They also run before the constructor body, so the templates are
    // built before the road components are registered.
    ChunkView& start = MakeTemplate("Start", {10.0f, 0.0f, -1.0f, ChunkTags::Start});
    ChunkView& finish = MakeTemplate("Finish", {10.0f, 0.0f, -2.0f, ChunkTags::End});
};

TEST(ChunkTagsTest, EveryCombinationIsWrittenAsItsMembersNames) {
    const char* members[] = {"Easy", "Hard", "Start", "End"};
    for (int value = 0; value < 16; ++value) {
        std::string expected;
        // Bit i stands for members[i], and the names are joined from the lowest bit up. The value
        // 5 is binary 0101, bits 0 and 2, and gives "Easy, Start".
        for (int bit = 0; bit < 4; ++bit) {
            if ((value & (1 << bit)) != 0) {
                expected += (expected.empty() ? "" : ", ") + std::string(members[bit]);
            }
        }
        const auto tags = static_cast<ChunkTags>(value);
        EXPECT_EQ(Platform::EnumName(tags), expected.empty() ? "None" : expected) << value;
        // Parsing must undo the naming for each of the 16 values, including 0, which is written as
        // "None".
        EXPECT_EQ(Platform::EnumParse<ChunkTags>(Platform::EnumName(tags)), tags) << value;
    }
    EXPECT_EQ(ChunkTags::Easy | ChunkTags::Start, static_cast<ChunkTags>(5));
}

TEST_F(LevelWorld, DerivedChunkGeometryDropsTheAcrossRoadAxis) {
    const ChunkView& ramp = MakeTemplate("Ramp", {20.0f, 3.0f, -0.5f});
    // The close anchor at (-1, 3, 10) less the open anchor at (2, 0, -10) would be (-3, 3, 20);
    // the x part is dropped.
    ExpectNear(ramp.Offset(), Vector3(0, 3, 20), "joint to joint");
    ExpectNear(ramp.OpenOffset(), Vector3(0, 0, 10), "open anchor to origin");
    EXPECT_FLOAT_EQ(ramp.Height(), 3.0f);
    // The template's position (7, 1, 100) plus the anchor's local (2, 0, -10). Unlike the offsets,
    // this is a true position, so x stays.
    ExpectNear(ramp.OpenAnchor(), Vector3(9, 1, 90), "world position of the open anchor keeps x");
}

TEST_F(LevelWorld, BaseControllerRepeatsItsRoadPartsBetweenStartAndFinish) {
    auto& level = MakeController();
    level.SetStartPart(&start);
    level.SetFinishPart(&finish);
    level.SetRoadParts({&MakeTemplate("A", {}), &MakeTemplate("B", {})});
    // Counts road chunks only. Start and finish come on top, so 5 gives 7 slots, and the two parts
    // alternate until the five are used up.
    level.SetLength(5);
    level.Spawn();

    EXPECT_EQ(SlotNames(level), (std::vector<std::string>{"Start", "A", "B", "A", "B", "A", "Finish"}));
    for (int i = 0; i < 7; ++i) {
        const ChunkView* chunk = level.GetChunk(i);
        ASSERT_NE(chunk, nullptr);
        EXPECT_EQ(chunk->GetTransform().Parent(), &level.GetTransform()) << "slot " << i;
        EXPECT_EQ(chunk->GetTransform().GetSiblingIndex(), i) << "children in road order";
        EXPECT_TRUE(chunk->GetGameObject().ActiveSelf()) << "slot " << i;
        // Joint to joint: each open anchor lands on the previous close anchor.
        if (i > 0) {
            const Vector3 joint = level.GetChunk(i - 1)->CloseAnchor();
            // Only y and z can match. The open anchor is at x 2 and the close anchor at x -1 while
            // the chunks themselves line up, so the anchors never meet sideways.
            EXPECT_NEAR(chunk->OpenAnchor().y, joint.y, Tolerance) << "slot " << i;
            EXPECT_NEAR(chunk->OpenAnchor().z, joint.z, Tolerance) << "slot " << i;
        }
    }
    EXPECT_EQ(level.GetChunk(7), nullptr);
    EXPECT_EQ(level.GetChunk(-1), nullptr);
    // Six chunks of 10 lie before the finish, and its origin is 5 past its open anchor: 60 + 5.
    EXPECT_FLOAT_EQ(level.Length(), 65.0f) << "the z of the finish chunk's origin";
    EXPECT_FALSE(start.GetGameObject().ActiveSelf()) << "templates are not touched";
}

TEST_F(LevelWorld, TheRowIsLiftedUntilItsLowestReachIsAtHeightZero) {
    // Per chunk: -1 (start), -3 (the descent itself), -3 + -2 (finish below the descent): lift 5.
    auto& level = MakeController();
    level.SetStartPart(&start);
    level.SetFinishPart(&finish);
    level.SetRoadParts({&MakeTemplate("Down", {30.0f, -3.0f, -1.0f})});
    level.SetLength(1);
    level.Spawn();

    ASSERT_EQ(level.SlotCount(), 3u);
    ExpectNear(level.InitialPosition(), Vector3(2, 5, 0), "start's open anchor, on a chunk placed at x 0");
    // Each origin is half a chunk past its joint. The start's is at 10 / 2 = 5, the descent's at
    // 10 + 30 / 2 = 25 and the finish's at 10 + 30 + 5 = 45. The finish is also 3 lower than the
    // others, at 5 - 3 = 2.
    ExpectNear(level.GetChunk(0)->GetTransform().LocalPosition(), Vector3(0, 5, 5), "start");
    ExpectNear(level.GetChunk(1)->GetTransform().LocalPosition(), Vector3(0, 5, 25), "descent");
    ExpectNear(level.GetChunk(2)->GetTransform().LocalPosition(), Vector3(0, 2, 45), "finish");
    EXPECT_FLOAT_EQ(level.Length(), 45.0f);
}

TEST_F(LevelWorld, RisingRowsStayWhereTheyAre) {
    auto& level = MakeController();
    // The fixture's own start has a lower shadow of -1, which would lift the row by 1, so this
    // test brings a start and a finish without shadows.
    level.SetStartPart(&MakeTemplate("FlatStart", {10.0f, 0.0f, 0.0f, ChunkTags::Start}));
    level.SetFinishPart(&MakeTemplate("FlatFinish", {10.0f, 0.0f, 0.0f, ChunkTags::End}));
    level.SetRoadParts({&MakeTemplate("Up", {20.0f, 4.0f, 0.0f})});
    level.SetLength(2);
    level.Spawn();
    EXPECT_NEAR(level.InitialPosition().y, 0.0f, Tolerance);
    // Slot 3 is the finish, after two climbs of 4 each.
    EXPECT_NEAR(level.GetChunk(3)->OpenAnchor().y, 8.0f, Tolerance);
}

TEST_F(LevelWorld, ChunkIndexFollowsTheChunkLengths) {
    auto& level = MakeController();
    level.SetStartPart(&start);
    level.SetFinishPart(&finish);
    level.SetRoadParts({&MakeTemplate("Long", {30.0f})});
    level.SetLength(2);
    level.Spawn();
    // Slots 10, 30, 30, 10 long; Length = 10 + 30 + 30 + 5 = 75.
    ASSERT_FLOAT_EQ(level.Length(), 75.0f);
    struct Case {
        float progress;
        int index;
        float chunkProgress;
    };
    // Progress is a share of Length, 75, and not of the full row, 80. Progress 1 is therefore the
    // middle of the finish, and 79 / 75 is still on it: 79 - 70 = 9 of 10. A position right on a
    // joint, such as 40, belongs to the chunk that begins there.
    for (const Case& c : {Case{0.0f, 0, 0.0f}, Case{5.0f / 75.0f, 0, 0.5f}, Case{25.0f / 75.0f, 1, 0.5f},
                          Case{40.0f / 75.0f, 2, 0.0f}, Case{1.0f, 3, 0.5f}, Case{79.0f / 75.0f, 3, 0.9f}}) {
        // A value the call cannot return here, so a progress that was never written would fail the
        // check.
        float chunkProgress = -1.0f;
        EXPECT_EQ(level.GetChunkIndex(c.progress, chunkProgress), c.index) << "progress " << c.progress;
        EXPECT_NEAR(chunkProgress, c.chunkProgress, Tolerance) << "progress " << c.progress;
    }
    float chunkProgress = -1.0f;
    // Progress 2 is 150 along a row that ends at 80. The out value is set to 0 as well, not left
    // at -1.
    EXPECT_EQ(level.GetChunkIndex(2.0f, chunkProgress), LevelController::NoChunk);
    EXPECT_EQ(chunkProgress, 0.0f);
}

TEST_F(LevelWorld, ClearDestroysEveryChunkAndSpawnAddsToWhatIsThere) {
    auto& level = MakeController();
    level.SetStartPart(&start);
    level.SetFinishPart(&finish);
    level.SetRoadParts({&MakeTemplate("A", {})});
    level.SetLength(1);
    level.Spawn();
    // Held as a Ref, so that after the second Spawn it can be tested whether this chunk still
    // exists.
    const Ref<ChunkView> first = level.GetChunk(1);
    level.Spawn();
    EXPECT_TRUE(first) << "a second Spawn leaves the first row alone";
    EXPECT_EQ(level.GetTransform().ChildCount(), 6u);

    // The second Spawn overwrote the slots, and Clear works from the slots. The first row's three
    // chunks stay in the scene as children, so a caller who wants one row has to clear before
    // spawning again.
    level.Clear();
    EXPECT_EQ(level.SlotCount(), 0u);
    EXPECT_EQ(level.GetTransform().ChildCount(), 3u) << "only the chunks of the last Spawn are known";
    ExpectNear(level.InitialPosition(), Platform::Math::Zero3, "no slots");
    float chunkProgress = -1.0f;
    EXPECT_EQ(level.GetChunkIndex(0.0f, chunkProgress), LevelController::NoChunk);
}

TEST_F(LevelWorld, MissingFactoryOrPartsAreErrorsThatNameTheController) {
    // Built by hand instead of with MakeController, so nothing is injected and there is no
    // factory.
    GameObject& object = GameObject::Create("Lonely");
    auto& level = object.AddComponent<LevelController>();
    EXPECT_EQ(level.Create(start), nullptr);
    EXPECT_TRUE(log.Contains("LevelController on 'Lonely': no chunk factory to create 'Start'"));

    auto& empty = MakeController("Empty");
    empty.SetLength(2);
    empty.Spawn();
    EXPECT_TRUE(log.Contains("'Empty': 2 road chunks wanted but _roadParts is empty"));
    EXPECT_TRUE(log.Contains("'Empty': _startPart is not set"));
    EXPECT_TRUE(log.Contains("'Empty': _finishPart is not set"));
    // Two road slots plus start and finish are still laid out. They all stay empty, so code that
    // reads slots has to expect null.
    EXPECT_EQ(empty.SlotCount(), 4u);
    EXPECT_EQ(empty.GetTransform().ChildCount(), 0u);
}

// --- seeded controller --------------------------------------------------------------------------

class SeededLevel : public LevelWorld {
protected:
    // Both counts are inclusive, so equal values fix the number of chunks. Each tag value becomes
    // an entry of its own, and a chunk is a candidate if it matches one of the entries.
    RandomLevelSection& MakeSection(const std::string& name, int countMin, int countMax,
                                    std::vector<ChunkTags> tags) {
        auto& section = GameObject::Create(name).AddComponent<RandomLevelSection>();
        section.SetCounts(countMin, countMax);
        std::vector<RandomLevelSection::ChunkData> data;
        for (ChunkTags t : tags) {
            data.emplace_back(t);
        }
        section.SetChunks(std::move(data));
        return section;
    }

    RandomLevelProfile& MakeProfile(const std::string& name, std::vector<Ref<RandomLevelSection>> sections) {
        auto& profile = GameObject::Create(name).AddComponent<RandomLevelProfile>();
        profile.SetSections(std::move(sections));
        return profile;
    }

    // The sequence has a single part, and the callers pass one variant, so whatever level is given
    // to Init leads to the same profile and only the seed changes.
    RandomLevelController& MakeSeeded(std::vector<Ref<ChunkView>> roadParts,
                                      std::vector<Ref<RandomLevelProfile>> variants,
                                      const std::string& name = "Seeded") {
        auto& level = MakeController<RandomLevelController>(name);
        level.SetStartPart(&start);
        level.SetFinishPart(&finish);
        level.SetRoadParts(std::move(roadParts));
        RandomLevelController::SequencePart part;
        part.SetVariants(std::move(variants));
        level.SetSequence({part});
        return level;
    }

    // Five flat Easy chunks with distinct names, so a drawn order can be read from the slots. Each
    // call builds new templates, so a test should keep the list it gets.
    std::vector<Ref<ChunkView>> Five() {
        std::vector<Ref<ChunkView>> parts;
        for (const char* name : {"E0", "E1", "E2", "E3", "E4"}) {
            parts.emplace_back(&MakeTemplate(name, {}));
        }
        return parts;
    }
};

TEST_F(SeededLevel, LevelIndicesWalkTheSlotsAndEachPassMovesToTheNextVariant) {
    auto& level = MakeController<RandomLevelController>();
    std::vector<RandomLevelController::SequencePart> sequence(3);
    std::vector<std::vector<const RandomLevelProfile*>> profiles(3);
    for (int p = 0; p < 3; ++p) {
        std::vector<Ref<RandomLevelProfile>> variants;
        for (int v = 0; v < 2; ++v) {
            auto& profile = MakeProfile("P" + std::to_string(p) + "V" + std::to_string(v), {});
            variants.emplace_back(&profile);
            // Remembered separately because the variants are moved into the sequence below.
            profiles[static_cast<std::size_t>(p)].push_back(&profile);
        }
        sequence[static_cast<std::size_t>(p)].SetVariants(std::move(variants));
    }
    level.SetSequence(std::move(sequence));
    struct Case {
        int level;
        int part;
        int variant;
    };
    // The part is level % 3 and the variant is the number of full passes, level / 3, modulo 2.
    // Level 10 gives part 1 and pass 3, hence variant 1; level 6 is back at the first variant of
    // part 0.
    for (const Case& c : {Case{0, 0, 0}, Case{1, 1, 0}, Case{2, 2, 0}, Case{3, 0, 1}, Case{4, 1, 1},
                          Case{5, 2, 1}, Case{6, 0, 0}, Case{10, 1, 1}}) {
        level.Init(100, c.level);
        // The seed is the base plus the level, so neighbouring levels get different roads from one
        // base.
        EXPECT_EQ(level.Seed(), 100 + c.level);
        EXPECT_EQ(level.Level(), c.level);
        EXPECT_EQ(level.Profile(),
                  profiles[static_cast<std::size_t>(c.part)][static_cast<std::size_t>(c.variant)])
            << "level " << c.level;
    }
}

TEST_F(SeededLevel, DrawsFollowTheSeedCountThenPicksPerSection) {
    const std::vector<Ref<ChunkView>> parts = Five();
    auto& first = MakeSection("First", 1, 3, {ChunkTags::Easy});
    auto& second = MakeSection("Second", 2, 2, {ChunkTags::Easy});
    auto& level = MakeSeeded(parts, {&MakeProfile("Profile", {&first, &second})});
    level.Init(40, 2);
    level.Spawn();

    // The same draws by hand: seed 42, per section the count, then the pick.
    Platform::Random::InitState(42);
    std::vector<std::string> expected{"Start"};
    for (const RandomLevelSection* section : {&first, &second}) {
        // The upper bound of an integer range is exclusive, so the + 1 makes the maximum
        // reachable: counts 1 to 3 are drawn from Range(1, 4). The draw for the second section is
        // made too, though 2 is its only possible result, and leaving it out would shift the picks
        // after it.
        const int count = Platform::Random::Range(section->CountMin(), section->CountMax() + 1);
        // All five parts are Easy, so the full list in its given order equals the section's
        // candidates. Another order would give other names from the same draws.
        for (const Ref<ChunkView>& chunk : Quorvane::RandomExtensions::GetRandom(parts, count)) {
            expected.push_back(chunk->GetGameObject().Name());
        }
    }
    expected.push_back("Finish");
    EXPECT_EQ(SlotNames(level), expected);
    EXPECT_EQ(level.ChunkLength(), static_cast<int>(expected.size()) - 2);

    // Spawning again from the same seed gives the same road.
    const std::vector<std::string> once = SlotNames(level);
    // Init is not called again, so Spawn itself must go back to the seed. Clear comes first
    // because Spawn adds to the chunks already there.
    level.Clear();
    level.Spawn();
    EXPECT_EQ(SlotNames(level), once);
}

TEST_F(SeededLevel, ASectionThatTakesAllItsCandidatesKeepsTheirOrderAndDrawsOnlyTheCount) {
    const std::vector<Ref<ChunkView>> parts{&MakeTemplate("X", {}), &MakeTemplate("Y", {})};
    auto& both = MakeSection("Both", 2, 2, {ChunkTags::Easy});
    auto& level = MakeSeeded(parts, {&MakeProfile("Profile", {&both})});
    level.Init(0, 0);
    level.Fill(2, 1);
    // Two chunks are wanted and two are there, so nothing has to be picked. Code that draws for
    // such a section would change what every later section gets from the same seed.
    EXPECT_EQ(Platform::Random::DrawCount(), 1u) << "the count draw only";
    EXPECT_EQ(level.SlotCount(), 4u);
    EXPECT_EQ(level.GetChunk(0), nullptr) << "start and finish are Spawn's";
    EXPECT_EQ(level.GetChunk(1)->GetGameObject().Name(), "X");
    EXPECT_EQ(level.GetChunk(2)->GetGameObject().Name(), "Y");
    EXPECT_EQ(level.GetChunk(3), nullptr);
}

TEST_F(SeededLevel, FilterMatchesWholeTagCombinationsAndIsCachedWithTheSectionAsset) {
    ChunkView& easy = MakeTemplate("Easy", {10.0f, 0.0f, 0.0f, ChunkTags::Easy});
    // The tags are compared for equality, not for a shared bit: Easy | Start is 5 and the section
    // asks for 1 or 2.
    ChunkView& easyStart = MakeTemplate("EasyStart", {10.0f, 0.0f, 0.0f, ChunkTags::Easy | ChunkTags::Start});
    ChunkView& hard = MakeTemplate("Hard", {10.0f, 0.0f, 0.0f, ChunkTags::Hard});
    ChunkView& other = MakeTemplate("OtherEasy", {10.0f, 0.0f, 0.0f, ChunkTags::Easy});
    auto& shared = MakeSection("Shared", 1, 1, {ChunkTags::Easy, ChunkTags::Hard});
    auto& profile = MakeProfile("Profile", {&shared});

    auto& a = MakeSeeded({&easy, &easyStart, &hard}, {&profile}, "A");
    a.Init(0, 0);
    a.Spawn();
    ASSERT_EQ(shared.Chunks().size(), 2u);
    EXPECT_EQ(shared.Chunks()[0].Get(), &easy);
    EXPECT_EQ(shared.Chunks()[1].Get(), &hard) << "Easy | Start is not Easy";

    // A second controller with other road parts reuses the first one's candidates.
    auto& b = MakeSeeded({&other}, {&profile}, "B");
    b.Init(7, 0);
    b.Spawn();
    ASSERT_EQ(shared.Chunks().size(), 2u);
    // OtherEasy would match by its tags but never gets in, since the section was filled by the
    // first controller. Sharing a section between controllers therefore means sharing the road
    // parts of whichever spawned first.
    EXPECT_EQ(shared.Chunks()[0].Get(), &easy);
    // The section gives exactly one chunk, in slot 1 behind the start. Which of the two candidates
    // it is depends on the seed, so both are accepted.
    const std::string picked = b.GetChunk(1)->GetGameObject().Name();
    EXPECT_TRUE(picked == "Easy" || picked == "Hard") << picked;
}

TEST_F(SeededLevel, AShortSectionShortensTheRoadInsteadOfLeavingHoles) {
    const std::vector<Ref<ChunkView>> parts{&MakeTemplate("Only", {})};
    auto& greedy = MakeSection("Greedy", 3, 3, {ChunkTags::Easy});
    auto& none = MakeSection("None", 2, 2, {ChunkTags::Hard});
    auto& level = MakeSeeded(parts, {&MakeProfile("Profile", {&greedy, &none})});
    level.Init(0, 0);
    level.Spawn();
    // Five chunks were drawn in total, but Greedy can give 1 of its 3 and None 0 of its 2. The
    // chunk count follows what was found, so the finish joins directly onto the last real chunk.
    EXPECT_EQ(level.ChunkLength(), 1);
    EXPECT_EQ(SlotNames(level), (std::vector<std::string>{"Start", "Only", "Finish"}));
    EXPECT_TRUE(log.Contains("section 'Greedy' drew 3 chunks but has 1 candidates"));
    EXPECT_TRUE(log.Contains("section 'None' drew 2 chunks but has 0 candidates"));
    // Start 10, Only 10 and half of the finish, 5.
    EXPECT_FLOAT_EQ(level.Length(), 25.0f);
}

TEST_F(SeededLevel, AnEmptySequenceIsAnErrorAndGivesNoRoadChunks) {
    auto& level = MakeController<RandomLevelController>("Bare");
    level.SetStartPart(&start);
    level.SetFinishPart(&finish);
    // Spawn runs without a sequence and without Init. It logs the error and still places start and
    // finish, so the level keeps both its ends.
    level.Spawn();
    EXPECT_TRUE(log.Contains("RandomLevelController on 'Bare': _sequence is empty"));
    EXPECT_EQ(SlotNames(level), (std::vector<std::string>{"Start", "Finish"}));
}

// --- finish placement ---------------------------------------------------------------------------

TEST(FinishPositioningTest, PutsTheFinishOnThePathEndFacingAlongIt) {
    Testing::TestWorld world;
    Testing::LogCapture log; // no road path service here: the path's registration complains
    GameObject& pathObject = GameObject::Create("Path");
    // The end lies at the endpoint index times the spacing: 40 * 2 = 80 here, and 30 * 2 = 60 once
    // the endpoint is moved.
    auto& path = Testing::AddStraightPath(pathObject, 50, 2.0f, 2, 40);
    GameObject& finish = GameObject::Create("Finish");
    auto& positioning = finish.AddComponent<Quorvane::FinishPositioning>();
    positioning.SetPathController(&path);
    // The finish is placed during the step, so the path has to be set before it.
    world.Step();
    ExpectNear(finish.GetTransform().Position(), Vector3(0, 0, 80), "at FinishPosition");
    ExpectNear(finish.GetTransform().Forward(), Platform::Math::Forward, "along the road");

    // It follows the path while the level is edited.
    path.SetEndpoint(30);
    // Nothing is called on the finish after the endpoint changed; the next step alone has to move
    // it.
    world.Step();
    ExpectNear(finish.GetTransform().Position(), Vector3(0, 0, 60), "moved with the endpoint");
}

} // namespace
