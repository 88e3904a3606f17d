/*
 * Tests how horde sections share out, move and lose their zombies, and how the sections follow the
 * truck. Zombies are put straight into a section, frames are run, and the unit counts and the
 * moving data kept for each zombie are read back. Passing zombies on depends on density, that is
 * members per area divided by the section's multiplier. Roaming depends on a goal, stored relative
 * to the section's centre, which a simulated point approaches while the zombie chases that point.
 */
#include "game/horde/HordeWorld.h"
#include "horde/HordeSectionsController.h"

#include <gtest/gtest.h>

namespace {
using HordeTesting::GameObject;
using HordeTesting::HordeSection;
using HordeTesting::HordeTest;
using HordeTesting::Vector2;
using HordeTesting::Vector3;
using HordeTesting::ZombieView;

class HordeSectionTest : public HordeTest {
protected:
    // Zombies given straight to a section, standing at its centre.
    std::vector<ZombieView*> Fill(HordeSection& section, int count) {
        std::vector<ZombieView*> zombies;
        const Vector2 centre = section.PlanarPosition();
        for (int i = 0; i < count; ++i) {
            ZombieView& zombie = Zombie(centre.x, centre.y);
            section.AddZombie(zombie, centre);
            zombies.push_back(&zombie);
        }
        return zombies;
    }
};

TEST_F(HordeSectionTest, ASectionPassesOneZombiePerFrameUntilTheLinkIsNoEmptierForItsDensity) {
    // Far enough apart that nothing walks from one rectangle into the other.
    HordeSection& full = Section(-10.0f, TruckZ, 2.0f, 2.0f);
    HordeSection& link = Section(10.0f, TruckZ, 2.0f, 2.0f);
    Link(full, link);
    Fill(full, 5);
    Fill(link, 2);
    // 5 -> (5-1)/4 = 1 against 2/4 = 0.5: one goes; 4 -> 0.75 against 0.75: none.
    Frame();
    EXPECT_EQ(full.UnitCount(), 4u);
    EXPECT_EQ(link.UnitCount(), 3u);
    // Passing needs a link that is strictly emptier. At equal density nothing moves, however many
    // frames follow, so the counts settle.
    Run(1.0f);
    EXPECT_EQ(full.UnitCount(), 4u);
    EXPECT_EQ(link.UnitCount(), 3u);
}

TEST_F(HordeSectionTest, DensityMultipliersDecideWhereZombiesGo) {
    HordeSection& source = Section(-10.0f, TruckZ, 2.0f, 2.0f);
    HordeSection& empty = Section(10.0f, TruckZ, 2.0f, 2.0f, 0.0f); // never takes anybody
    HordeSection& dense = Section(0.0f, TruckZ + 20.0f, 2.0f, 2.0f, 3.0f);
    HordeSection& lonely = Section(0.0f, TruckZ - 20.0f, 2.0f, 2.0f);
    // The section that refuses everybody comes first in the list, so the source has to look past
    // it to reach the one that takes zombies.
    EXPECT_TRUE(Testing::SetField(source, "_outgoingLinks", Testing::FieldSetter::Objects{&empty, &dense}));
    Fill(source, 6);
    Fill(lonely, 6); // no links: keeps all
    // One zombie goes per frame, so the counts of source and dense run 6/0, 5/1, 4/2, 3/3, 2/4. At
    // 3/3 the test 3 < 3 * 2 still holds, at 2/4 the test 4 < 3 * 1 fails. A second is ample for
    // these four moves.
    Run(1.0f);
    EXPECT_EQ(empty.UnitCount(), 0u);
    EXPECT_EQ(lonely.UnitCount(), 6u);
    // Source (n - 1) / 4 against dense m / 4 / 3: one goes while m < 3 (n - 1), i.e. until 2 and 4.
    EXPECT_EQ(source.UnitCount(), 2u);
    EXPECT_EQ(dense.UnitCount(), 4u);
}

TEST_F(HordeSectionTest, RoamGoalsStayInsideTheRectangleHoweverHardTheCrowdPushes) {
    HordeSection& section = Section(0.0f, TruckZ - 4.0f, 3.0f, 2.0f);
    // All thirty start on the same spot, which makes the crowd push as hard as it can from the
    // first frame.
    const std::vector<ZombieView*> zombies = Fill(section, 30);
    for (int frame = 0; frame < 200; ++frame) {
        Frame();
        for (const ZombieView* zombie : zombies) {
            const HordeSection::MovingData* data = section.DataOf(*zombie);
            ASSERT_NE(data, nullptr);
            // Targets are offsets from the centre, so the limits are half the 3 by 2 rectangle.
            // The small extra allows for float rounding.
            ASSERT_LE(std::abs(data->Target.x), 1.5f + 1e-5f) << "frame " << frame;
            ASSERT_LE(std::abs(data->Target.y), 1.0f + 1e-5f) << "frame " << frame;
            // The zombie chases the simulated point, not the roam goal.
            ASSERT_EQ(zombie->Target(), data->Position);
        }
    }
    // Crowded points are pushed apart: no two stay on top of each other.
    int overlapping = 0;
    // Visits each of the 30 * 29 / 2 = 435 pairs once and adds one for every pair closer than
    // 0.05. A few are tolerated, since roaming points may cross at the moment of counting.
    for (std::size_t i = 0; i < zombies.size(); ++i) {
        for (std::size_t j = i + 1; j < zombies.size(); ++j) {
            overlapping += Platform::Math::Distance(section.DataOf(*zombies[i])->Position,
                                                    section.DataOf(*zombies[j])->Position) < 0.05f;
        }
    }
    EXPECT_LT(overlapping, 5);
}

TEST_F(HordeSectionTest, APointThatReachesItsGoalDrawsANewRoamGoalInTheSameFrame) {
    HordeSection& section = Section(0.0f, TruckZ - 4.0f, 4.0f, 4.0f);
    ZombieView& zombie = *Fill(section, 1).front();
    Frame();
    // Let the goal be reached: the roam timer is far from due, the point settles on its goal.
    for (int i = 0; i < 200; ++i) {
        const HordeSection::MovingData& data = *section.DataOf(zombie);
        // The goal is stored relative to the centre but the position is not, so the centre is
        // added before the two are compared.
        const Vector2 goal = section.Centre() + data.Target;
        // Both conditions matter. If the roam step were due as well, a new goal in the next frame
        // could come from the timer and would say nothing about the arrival.
        if (Platform::Math::Distance(goal, data.Position) < 0.01f && !data.NextRoamPoint()) {
            break;
        }
        Frame();
    }
    // Taken as a copy, because the next frame overwrites the entry it comes from.
    const Vector2 goalBefore = section.DataOf(zombie)->Target;
    Frame();
    const HordeSection::MovingData& after = *section.DataOf(zombie);
    EXPECT_NE(after.Target, goalBefore) << "a new goal was drawn";
    EXPECT_FALSE(after.NextRoamPoint()) << "and the next roam step is 0.2 to 0.4 s away";
}

TEST_F(HordeSectionTest, ADestroyedMemberLeavesTheTableAndTheOthersRunOn) {
    HordeSection& section = Section(0.0f, TruckZ - 4.0f, 4.0f, 4.0f);
    std::vector<ZombieView*> zombies = Fill(section, 3);
    // The zombie is destroyed without telling the section, which has to drop the entry by itself
    // in the next frame.
    Platform::Destroy(zombies[1]->GetGameObject());
    Frame();
    EXPECT_EQ(section.UnitCount(), 2u);
    EXPECT_EQ(section.DataOf(*zombies[0]) != nullptr, true);
    // The destroyed zombie is left out, as its pointer must not be used any more.
    for (ZombieView* zombie : {zombies[0], zombies[2]}) {
        EXPECT_TRUE(zombie->InHorde());
        EXPECT_GE(zombie->SpeedMultiplier(), 0.5f);
        EXPECT_LE(zombie->SpeedMultiplier(), 1.5f);
    }
}

TEST_F(HordeTest, TheSectionsTrailTheTruckByTheGapAtItsSpeed) {
    ASSERT_TRUE(Testing::SetField(hordeSettings, "_maxGapDistance", 6.0f));
    ASSERT_TRUE(Testing::SetField(truckSettings, "_movement._speed2", 20.0f));
    GameObject& object = GameObject::Create("Sections", LevelScene());
    // The controller must not wake before the container has injected what it needs, so the object
    // is activated last.
    object.SetActive(false);
    object.AddComponent<Quorvane::HordeSectionsController>();
    container.InjectGameObject(object);
    object.SetActive(true);
    for (const float truckSpeed : {0.0f, 10.0f, 20.0f, 30.0f}) {
        speed = truckSpeed;
        // Two frames pass before the check, which leaves room for the position to follow a new
        // speed one frame late.
        Frame();
        Frame();
        // The gap grows in proportion to the speed: 10 / 20 * 6 = 3 units behind. At 30 it is 9,
        // so the configured 6 is the gap at speed 20 and not an upper limit.
        EXPECT_NEAR(object.GetTransform().LocalPosition().z, -truckSpeed / 20.0f * 6.0f, 1e-3f) << truckSpeed;
    }
}

} // namespace
