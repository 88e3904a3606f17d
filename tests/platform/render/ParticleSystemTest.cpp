/*
 * Steps a particle system by hand in ticks of 0.02 s and checks how many particles live, where
 * they are and how large and fast they have become. The fixture gives each test a system that is
 * stopped and does not start by itself, so a test sets it up, calls Play and then Advance.
 * Emission counts come from a table of cases; single tests deal with stopping, child systems,
 * curves, gravity and seeds.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "support/TestWorld.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using Platform::ParticleCurve;
using Platform::ParticleSystem;
using Platform::Vector3;

constexpr float Step = 0.02f;

// Rounds to the nearest whole step, because the float division can land just below it: a truncated
// 4.9999 would give 4 steps for 0.1 s instead of 5.
void Advance(ParticleSystem& system, float seconds) {
    const int steps = static_cast<int>(std::lround(seconds / Step));
    for (int i = 0; i < steps; ++i) {
        system.Simulate(Step);
    }
}

class ParticleSystemTest : public ::testing::Test {
protected:
    Testing::TestWorld world;
    Platform::GameObject& object = Platform::GameObject::Create("Effect");
    ParticleSystem& system = Add(object);

    // Turns off the automatic start and clears anything already emitted, so a test counts from its
    // own Play. The false keeps the stop to this one system.
    static ParticleSystem& Add(Platform::GameObject& owner) {
        auto& added = owner.AddComponent<ParticleSystem>();
        added.SetPlayOnAwake(false);
        added.Stop(false, Platform::ParticleStopBehavior::StopEmittingAndClear);
        return added;
    }
};

struct CountCase {
    const char* name;
    float rate, lifetime, duration;
    bool loop;
    float burstTime;
    int burstCount; // 0: no burst
    int maxParticles;
    float after;
    int expected;
};

class ParticleCount : public ParticleSystemTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(ParticleCount, AfterATime) {
    const CountCase& c = GetParam();
    system.SetEmissionRate(c.rate);
    system.SetLifetime(c.lifetime);
    system.SetDuration(c.duration);
    system.SetLoop(c.loop);
    system.SetMaxParticles(c.maxParticles);
    if (c.burstCount > 0) {
        system.Bursts().push_back({c.burstTime, c.burstCount});
    }
    system.Play();
    Advance(system, c.after);
    EXPECT_EQ(system.ParticleCount(), c.expected) << c.name;
}

// The counts by hand: 50 per second living 0.5 s leaves 25; a one-shot of 0.5 s at 20 per second
// gives 10; 100 per second runs into the limit of 30. The repeating burst falls at 0.5, 1.5 and
// 2.5 s, all before 2.6 s, so 3 times 5 is 15.
INSTANTIATE_TEST_SUITE_P(
    Emission, ParticleCount,
    ::testing::Values(
        CountCase{"rate times time", 10.0f, 5.0f, 5.0f, true, 0.0f, 0, 1000, 1.0f, 10},
        CountCase{"lifetime caps the live count", 50.0f, 0.5f, 5.0f, true, 0.0f, 0, 1000, 2.0f, 25},
        CountCase{"a one-shot stops emitting", 20.0f, 10.0f, 0.5f, false, 0.0f, 0, 1000, 2.0f, 10},
        CountCase{"max particles", 100.0f, 10.0f, 5.0f, true, 0.0f, 0, 30, 1.0f, 30},
        CountCase{"burst at start", 0.0f, 10.0f, 1.0f, false, 0.0f, 12, 1000, 0.1f, 12},
        CountCase{"burst repeats each loop", 0.0f, 10.0f, 1.0f, true, 0.5f, 5, 1000, 2.6f, 15},
        CountCase{"burst not yet due", 0.0f, 10.0f, 1.0f, true, 0.5f, 5, 1000, 0.4f, 0}),
    [](const ::testing::TestParamInfo<CountCase>& param) {
        // GoogleTest allows only letters, digits and underscores here, so "a one-shot stops
        // emitting" becomes a_oneshot_stops_emitting.
        std::string name = param.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        std::erase(name, '-');
        return name;
    });

TEST_F(ParticleSystemTest, StopLetsLiveParticlesFinishAndStopAndClearEndsAtOnce) {
    system.SetEmissionRate(50.0f);
    system.SetLifetime(1.0f);
    system.Play();
    Advance(system, 0.5f);
    system.Stop();
    const int live = system.ParticleCount();
    EXPECT_EQ(live, 25);
    EXPECT_FALSE(system.IsEmitting());
    EXPECT_TRUE(system.IsAlive());
    // Now 1.1 s after Play: those born in about the first 0.1 s are gone and the rest still fly.
    // At 1.6 s, after the next advance, even those born at 0.5 s have outlived their 1 s.
    Advance(system, 0.6f);
    EXPECT_GT(system.ParticleCount(), 0) << "the last ones were born at 0.5 s";
    EXPECT_LT(system.ParticleCount(), live) << "no new ones, the old ones die";
    Advance(system, 0.5f);
    EXPECT_EQ(system.ParticleCount(), 0);
    EXPECT_TRUE(system.IsStopped());

    system.Play();
    Advance(system, 0.2f);
    system.Stop(true, Platform::ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(system.ParticleCount(), 0);
    EXPECT_FALSE(system.IsAlive());
}

TEST_F(ParticleSystemTest, PlayAndStopReachTheChildrenUnlessAskedNotTo) {
    Platform::GameObject& child = Platform::GameObject::Create("Sparks");
    child.GetTransform().SetParent(&object.GetTransform(), false);
    Platform::GameObject& grandchild = Platform::GameObject::Create("Smoke");
    grandchild.GetTransform().SetParent(&child.GetTransform(), false);
    ParticleSystem& sparks = Add(child);
    ParticleSystem& smoke = Add(grandchild);

    // Starts the parent alone. The second Play, on a parent already playing, must still reach
    // child and grandchild, and so must the second Stop, on a parent already stopped.
    system.Play(false);
    EXPECT_TRUE(system.IsPlaying());
    EXPECT_FALSE(sparks.IsPlaying());
    system.Play();
    EXPECT_TRUE(sparks.IsEmitting());
    EXPECT_TRUE(smoke.IsEmitting());
    system.Stop(false);
    EXPECT_TRUE(sparks.IsEmitting());
    system.Stop();
    EXPECT_FALSE(sparks.IsEmitting());
    EXPECT_FALSE(smoke.IsEmitting());
}

TEST_F(ParticleSystemTest, CurvesAndMultipliersShapeSizeAndSpeed) {
    system.SetEmissionRate(0.0f);
    system.Bursts().push_back({0.0f, 1});
    system.SetLifetime(2.0f);
    system.SetStartSpeed(4.0f);
    system.SetStartSize(2.0f);
    // Without angle and radius the particle starts on the axis and flies straight along z, so x
    // must stay 0.
    system.SetShapeAngle(0.0f);
    system.SetShapeRadius(0.0f);
    system.SetSizeOverLifetime(ParticleCurve::Linear(1.0f, 0.0f));
    system.SetVelocityOverLifetime(ParticleCurve::Linear(1.0f, 0.5f));
    system.SetSizeOverLifetimeMultiplier(0.5f);
    system.SetStartSpeedMultiplier(0.5f);
    system.Play();
    Advance(system, 1.0f);
    ASSERT_EQ(system.ParticleCount(), 1);
    // Born at the end of the first step, so 49 steps old: 0.98 s, 49 % of its life.
    const ParticleSystem::Particle& p = system.Particles()[0];
    EXPECT_NEAR(p.Life(), 0.49f, 1e-4f);
    EXPECT_NEAR(system.CurrentSize(p), 2.0f * (1.0f - 0.49f) * 0.5f, 1e-3f);
    // Start speed 4 halved by its multiplier is 2; the velocity curve at 0.49 of life gives 0.755,
    // so about 1.51 m/s.
    EXPECT_NEAR(glm::length(system.CurrentVelocity(p)), 2.0f * (1.0f - 0.5f * 0.49f), 1e-3f);
    // Flew along +z at 2 m/s slowing by a quarter per second: 2 (t - t^2 / 8).
    EXPECT_NEAR(p.position.z, 2.0f * (0.98f - 0.98f * 0.98f / 8.0f), 0.02f);
    EXPECT_NEAR(p.position.x, 0.0f, 1e-4f);

    system.SetVelocityOverLifetimeSpeedMultiplier(0.0f);
    const Vector3 before = p.position;
    Advance(system, 0.2f);
    EXPECT_EQ(system.Particles()[0].position, before) << "a zero speed multiplier holds particles still";
}

TEST_F(ParticleSystemTest, GravityPullsAndTheSameSeedGivesTheSameParticles) {
    system.SetEmissionRate(30.0f);
    system.SetShape(Platform::ParticleShape::Sphere);
    system.SetGravityModifier(1.0f);
    // Gravity is then the only source of velocity, so x and z keep their offset from birth and can
    // be held against the unit ball even after a second of falling.
    system.SetStartSpeed(0.0f);
    system.SetSeed(7);
    system.Play();
    Advance(system, 1.0f);
    std::vector<ParticleSystem::Particle> first(system.Particles().begin(), system.Particles().end());
    ASSERT_EQ(first.size(), 30u);
    EXPECT_LT(first.front().velocity.y, -9.0f) << "a 1 s old particle falls at about g";
    for (const auto& particle : first) {
        EXPECT_LE(std::hypot(particle.position.x, particle.position.z), 1.0f) << "born inside the unit ball";
    }
    // The seed is not set again: Clear and Play alone must restart the random sequence, and the
    // positions must match exactly, not nearly.
    system.Clear();
    system.Play();
    Advance(system, 1.0f);
    ASSERT_EQ(system.ParticleCount(), 30);
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(system.Particles()[i].position, first[i].position) << i;
    }
    system.SetSeed(8);
    system.Clear();
    system.Play();
    Advance(system, 0.1f);
    EXPECT_NE(system.Particles()[0].position, first[0].position) << "another seed, other particles";
}

} // namespace
