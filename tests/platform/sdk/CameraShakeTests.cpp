/*
 * Checks a camera shake driven by one value, trauma, which stress raises and time lowers. Offset
 * and angles are noise scaled by the square of trauma, so the tests cover clamping, decay, limits,
 * smoothness and that square law. Some run the shake through the test world's clock, others call
 * Advance directly to choose the step. The rest check that equal seeds give equal motion, which
 * instance is shared, and that shaking allocates nothing.
 */
#include "AllocationCounter.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/sdk/CameraShake.h"
#include "support/TestWorld.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace Platform {
namespace {

class CameraShakeTest : public testing::Test {
protected:
    // The time scale is static state, so a paused clock would carry over into the next test.
    void TearDown() override { Time::SetTimeScale(1.0f); }

    CameraShake& MakeShake(int seed = 0) {
        CameraShake& shake = GameObject::Create("Shake").AddComponent<CameraShake>();
        shake.SetSeed(seed);
        return shake;
    }

    Testing::TestWorld _world;
};

struct StressCase {
    std::vector<float> stresses;
    float trauma;
};

class CameraShakeStress : public CameraShakeTest, public testing::WithParamInterface<StressCase> {};

TEST_P(CameraShakeStress, AddsAndClampsToZeroToOne) {
    CameraShake& shake = MakeShake();
    for (const float stress : GetParam().stresses) {
        shake.InduceStress(stress);
    }
    EXPECT_FLOAT_EQ(shake.Trauma(), GetParam().trauma);
}

// The mixed rows show that clamping follows each call, not the final sum: 1, 0.5 and -0.25 stop at
// 1 and then drop to 0.75, where a sum of 1.25 would end at 1. Likewise -0.5 is held at 0, so
// adding 0.2 gives 0.2.
INSTANTIATE_TEST_SUITE_P(Table, CameraShakeStress,
                         testing::Values(StressCase{{0.1f}, 0.1f}, StressCase{{0.3f, 0.25f}, 0.55f},
                                         StressCase{{0.7f, 0.7f}, 1.0f}, StressCase{{5.0f}, 1.0f},
                                         StressCase{{1.0f, 0.5f, -0.25f}, 0.75f},
                                         StressCase{{0.4f, -1.0f}, 0.0f}, StressCase{{-0.5f, 0.2f}, 0.2f}));

TEST_F(CameraShakeTest, StressThatIsNotANumberIsIgnoredWithAWarning) {
    CameraShake& shake = MakeShake();
    Testing::LogCapture log;
    shake.InduceStress(0.5f);
    shake.InduceStress(std::numeric_limits<float>::quiet_NaN());
    // Infinity is refused too, not clamped to 1 as the large but finite 5.0 is.
    shake.InduceStress(std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(shake.Trauma(), 0.5f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
}

TEST_F(CameraShakeTest, TraumaDecaysWithGameTimeToExactlyNoShake) {
    CameraShake& shake = MakeShake();
    shake.SetDecay(0.5f);
    _world.Step();
    shake.InduceStress(1.0f);
    _world.RunFor(1.0f);
    EXPECT_NEAR(shake.Trauma(), 0.5f, 1e-4f);

    Time::SetTimeScale(0.0f); // paused: the shake holds
    _world.RunFor(1.0f);
    EXPECT_NEAR(shake.Trauma(), 0.5f, 1e-4f);
    EXPECT_NE(shake.CurrentOffset(), Vector3(0.0f));

    Time::SetTimeScale(1.0f);
    // At 0.5 per second, 1.2 s would take 0.6 from the 0.5 left, so trauma must stop at exactly 0
    // and not go negative; the comparisons below are exact for that reason.
    _world.RunFor(1.2f);
    EXPECT_EQ(shake.Trauma(), 0.0f);
    EXPECT_EQ(shake.CurrentOffset(), Vector3(0.0f));
    EXPECT_EQ(shake.CurrentAngles(), Vector3(0.0f));
    EXPECT_EQ(shake.CurrentRotation(), Math::Identity());
}

TEST_F(CameraShakeTest, StaysWithinItsAmplitudesAndMovesSmoothly) {
    CameraShake& shake = MakeShake(3);
    // Without decay trauma stays at 1, so all 2000 steps are checked at full strength.
    shake.SetDecay(0.0f);
    shake.SetMaxOffset({0.4f, 0.3f, 0.1f});
    shake.SetMaxAngle({2.0f, 1.0f, 4.0f});
    shake.InduceStress(1.0f);

    Vector3 largest(0.0f);
    Vector3 previous = shake.CurrentOffset();
    float largestStep = 0.0f;
    for (int i = 0; i < 2000; ++i) {
        shake.Advance(0.001f);
        const Vector3 offset = shake.CurrentOffset();
        const Vector3 angles = shake.CurrentAngles();
        ASSERT_LE(std::abs(offset.x), 0.4f);
        ASSERT_LE(std::abs(offset.y), 0.3f);
        ASSERT_LE(std::abs(offset.z), 0.1f);
        ASSERT_LE(std::abs(angles.x), 2.0f);
        ASSERT_LE(std::abs(angles.y), 1.0f);
        ASSERT_LE(std::abs(angles.z), 4.0f);
        largest = glm::max(largest, glm::abs(offset));
        largestStep = std::max(largestStep, std::abs(offset.x - previous.x));
        previous = offset;
    }
    // Two seconds of shaking at full trauma uses a good part of each range ...
    EXPECT_GT(largest.x, 0.4f * 0.4f);
    EXPECT_GT(largest.y, 0.3f * 0.4f);
    EXPECT_GT(largest.z, 0.1f * 0.4f);
    // ... and a millisecond never jumps far: it is noise, not random samples.
    EXPECT_LT(largestStep, 0.4f * 0.1f);
}

TEST_F(CameraShakeTest, ShakeGrowsWithTheSquareOfTrauma) {
    CameraShake& full = MakeShake(7);
    CameraShake& half = MakeShake(7);
    full.InduceStress(1.0f);
    half.InduceStress(0.5f);
    for (CameraShake* shake : {&full, &half}) {
        // Decay is off because Advance would otherwise lower both traumas by the same amount and
        // spoil their ratio. With equal seeds and equal time the noise is the same, so only the
        // factor 0.5 squared, 0.25, remains.
        shake->SetDecay(0.0f);
        shake->Advance(0.37f);
    }
    // With an offset of zero the proportion below would hold without proving anything.
    ASSERT_GT(glm::length(full.CurrentOffset()), 0.01f);
    EXPECT_FLOAT_EQ(half.Intensity(), 0.25f);
    EXPECT_NEAR(glm::length(half.CurrentOffset() - 0.25f * full.CurrentOffset()), 0.0f, 1e-6f);
    EXPECT_NEAR(glm::length(half.CurrentAngles() - 0.25f * full.CurrentAngles()), 0.0f, 1e-5f);
    EXPECT_NEAR(Math::Angle(full.CurrentRotation(), Math::Euler(full.CurrentAngles())), 0.0f, 1e-3f);
}

TEST_F(CameraShakeTest, SameSeedSameMotionAndTheGlobalRandomIsUntouched) {
    Random::InitState(1234);
    // Count and state are taken before the shakes are created, so a draw made while setting them
    // up would show as well.
    const std::uint64_t draws = Random::DrawCount();
    const Random::State state = Random::GetState();

    CameraShake& a = MakeShake(5);
    CameraShake& b = MakeShake(5);
    CameraShake& other = MakeShake(6);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        for (CameraShake* shake : {&a, &b, &other}) {
            shake->InduceStress(0.05f);
            shake->Advance(0.02f);
        }
        ASSERT_EQ(a.CurrentOffset(), b.CurrentOffset()) << "frame " << i;
        ASSERT_EQ(a.CurrentAngles(), b.CurrentAngles()) << "frame " << i;
        // One differing frame is enough, since two seeds may agree on a single frame by chance.
        differs = differs || a.CurrentOffset() != other.CurrentOffset();
    }
    EXPECT_TRUE(differs) << "another seed should shake another way";
    EXPECT_EQ(Random::DrawCount(), draws);
    const Random::State after = Random::GetState();
    EXPECT_TRUE(after.x == state.x && after.y == state.y && after.z == state.z && after.w == state.w);
}

TEST_F(CameraShakeTest, TheLastOneAwakeIsTheSharedReceiverUntilItDies) {
    // Holds only if the receivers of earlier tests died with their worlds, as the shared pointer
    // is static.
    EXPECT_EQ(CameraShake::Instance(), nullptr);
    CameraShake& first = MakeShake();
    EXPECT_EQ(CameraShake::Instance(), &first);
    CameraShake& second = MakeShake();
    EXPECT_EQ(CameraShake::Instance(), &second);

    DestroyImmediate(first.GetGameObject());
    EXPECT_EQ(CameraShake::Instance(), &second) << "an older receiver dying leaves the shared one";
    DestroyImmediate(second.GetGameObject());
    EXPECT_EQ(CameraShake::Instance(), nullptr);
}

TEST_F(CameraShakeTest, ShakingAllocatesNothing) {
    CameraShake& shake = MakeShake();
    // Creation and the first step come before the counter, so allocations made while setting up
    // are not counted.
    _world.Step();
    const Testing::AllocationCounter allocations;
    Vector3 sum(0.0f);
    for (int i = 0; i < 100; ++i) {
        shake.InduceStress(0.1f);
        shake.Advance(0.02f);
        // Adding up the results makes use of each getter's value, so offset, angles and rotation
        // are all part of the measured loop.
        sum += shake.CurrentOffset() + shake.CurrentAngles();
        sum.x += shake.CurrentRotation().w;
    }
    EXPECT_EQ(allocations.Count(), 0u);
    EXPECT_NE(sum, Vector3(0.0f));
}

} // namespace
} // namespace Platform
