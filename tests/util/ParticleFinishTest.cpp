/*
 * Checks how a particle effect runs out and when a companion component destroys the object that
 * holds it. The fixture plays a short effect with known timing, and a weak reference tells whether
 * its object still exists. An effect that ends by itself counts as playing until its last particle
 * dies, while a stopped one counts as not playing at once, although live particles remain. The
 * component's wait flag decides whether those particles keep the object.
 */
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/render/ParticleSystem.h"
#include "support/TestWorld.h"
#include "util/DestroyOnParticleFinish.h"

#include <gtest/gtest.h>

namespace {
using namespace Quorvane;
using Platform::GameObject;
using Platform::ParticleSystem;
using Platform::Ref;

// A one-shot puff: emits 20/s for 0.5 s, each particle lives 1 s.
class ParticleFinishTest : public ::testing::Test {
protected:
    Testing::TestWorld world;
    Testing::LogCapture log;
    GameObject& smoke = GameObject::Create("Smoke");
    ParticleSystem& particles = smoke.AddComponent<ParticleSystem>();
    // Turns false once the object is destroyed. The smoke and particles references must not be
    // used after that.
    Ref<GameObject> alive = &smoke;

    void SetUp() override {
        // Effects loop unless told otherwise, and a looping one would not end by itself.
        particles.SetLoop(false);
        particles.SetDuration(0.5f);
        particles.SetLifetime(1.0f);
        particles.SetEmissionRate(20.0f);
        particles.Play();
    }

    DestroyOnParticleFinish& AddFinisher(bool waitLastParticle) {
        auto& finisher = smoke.AddComponent<DestroyOnParticleFinish>();
        finisher.SetParticle(&particles);
        finisher.SetWaitLastParticle(waitLastParticle);
        return finisher;
    }
};

TEST_F(ParticleFinishTest, OneShotEffectPlaysUntilItsLastParticleDies) {
    world.RunFor(0.3f);
    EXPECT_TRUE(particles.IsEmitting());
    EXPECT_GT(particles.ParticleCount(), 0);
    world.RunFor(0.3f);
    EXPECT_FALSE(particles.IsEmitting());
    EXPECT_TRUE(particles.IsPlaying()) << "still playing while particles live";
    // At 0.6 s emission has been over since 0.5 s, and the oldest particle is not yet 1 s old, so
    // all ten are alive.
    EXPECT_EQ(particles.ParticleCount(), 10) << "20/s for 0.5 s";
    // Brings the time to 1.6 s. The last particle is born by 0.5 s and so is dead by 1.5 s.
    world.RunFor(1.0f);
    EXPECT_EQ(particles.ParticleCount(), 0);
    EXPECT_FALSE(particles.IsPlaying());
    EXPECT_FALSE(particles.IsAlive());
}

TEST_F(ParticleFinishTest, StopEndsEmissionButLiveParticlesRunOut) {
    world.RunFor(0.2f);
    particles.Stop();
    const int live = particles.ParticleCount();
    EXPECT_GT(live, 0);
    // Playing ends with the call to Stop, while IsAlive stays true for as long as particles
    // remain.
    EXPECT_FALSE(particles.IsPlaying());
    EXPECT_TRUE(particles.IsAlive());
    world.RunFor(0.5f);
    EXPECT_EQ(particles.ParticleCount(), live) << "no new particles, none old enough to die";
    // The clock reaches 1.3 s, past the 1.2 s by which a particle born just before the stop must
    // be dead.
    world.RunFor(0.6f);
    EXPECT_FALSE(particles.IsAlive());
}

TEST_F(ParticleFinishTest, KeepsTheObjectWhileTheEffectPlays) {
    AddFinisher(false);
    world.RunFor(1.0f);
    // Emission ended at 0.5 s, but the effect still counts as playing while particles live. The
    // object therefore stays even though the finisher does not wait for them.
    EXPECT_TRUE(alive);
    world.RunFor(1.0f);
    EXPECT_FALSE(alive) << "gone once the effect has finished on its own";
}

TEST_F(ParticleFinishTest, WithoutWaitingTheObjectGoesAsSoonAsTheEffectStops) {
    AddFinisher(false);
    world.RunFor(0.2f);
    particles.Stop();
    world.Step();
    EXPECT_FALSE(alive);
}

TEST_F(ParticleFinishTest, WaitingForTheLastParticleKeepsTheObjectWhileParticlesLive) {
    AddFinisher(true);
    world.RunFor(0.2f);
    particles.Stop();
    // At 1.1 s the particles born before 0.1 s are gone, but those born between 0.1 s and 0.2 s
    // still hold the object. By 1.4 s the last has died.
    world.RunFor(0.9f);
    EXPECT_TRUE(alive) << "particles emitted before the stop are still alive";
    EXPECT_GT(particles.ParticleCount(), 0);
    world.RunFor(0.3f);
    EXPECT_FALSE(alive);
}

TEST_F(ParticleFinishTest, WithoutAnEffectNothingIsDestroyed) {
    // Added without SetParticle. The effect on the same object is stopped and emptied, so the
    // object survives only because the finisher does not pick that effect up by itself.
    auto& finisher = smoke.AddComponent<DestroyOnParticleFinish>();
    particles.Stop();
    particles.Clear();
    world.Step(5);
    EXPECT_TRUE(alive);
    finisher.OnValidate();
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].message, "Particle System is not attached to Smoke");
    EXPECT_EQ(log.Lines()[0].context, &smoke);
}

TEST_F(ParticleFinishTest, ResetPicksTheEffectBelowOrWarns) {
    GameObject& holder = GameObject::Create("Holder");
    auto& finisher = holder.AddComponent<DestroyOnParticleFinish>();
    finisher.Reset();
    EXPECT_TRUE(log.Contains("Particle System is not attached to Holder"));

    log.Clear();
    GameObject& child = GameObject::Create("Sparks");
    child.GetTransform().SetParent(&holder.GetTransform());
    auto& childParticles = child.AddComponent<ParticleSystem>(); // loops by default
    // The same call that warned before now finds the effect on the child, which was attached after
    // the first attempt.
    finisher.Reset();
    EXPECT_EQ(log.Lines().size(), 0u);

    // The effect found is the one that ends the object's life.
    Ref<GameObject> holderAlive = &holder;
    // The child's effect loops, so running for a second must not end the holder.
    world.RunFor(1.0f);
    EXPECT_TRUE(holderAlive);
    childParticles.Stop();
    world.Step();
    EXPECT_FALSE(holderAlive);
}

} // namespace
