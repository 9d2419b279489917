/*
 * Checks a particle system and the graphic that draws it by running both inside a small real
 * world. Most tests build a fresh Emitter, change its settings, emit by burst or by rate, step
 * time by hand through Simulate, and then read the live particles or the rebuilt mesh. Settings
 * have to be in place before the burst they are meant to shape. Ranges with equal ends take chance
 * out of the expected numbers, and a fixed seed makes the remaining randomness repeatable. A few
 * tests go through Runtime::RunFrame instead, to show that the world's own frames drive the system
 * and mark its mesh for redrawing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/log.h"
#include "platform/particles/particle_graphic.h"
#include "platform/particles/particle_system.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/transform.h"

namespace {

using namespace Platform;

// An emitter at (100, 200) on a canvas-sized root, with its graphic. Particles
// stand still and live long unless a test says otherwise.
struct Emitter {
    explicit Emitter(std::uint64_t seed = 1) : runtime(seed) {
        SceneObject& canvas = runtime.world.CreateObject("Canvas");
        SceneObject& fx = runtime.world.CreateObject("fx", &canvas.transform());
        // Away from the origin and with x and y unlike, so that a mix-up of local and canvas
        // positions shows in the numbers.
        fx.transform().SetLocalPosition({100.f, 200.f, 0.f});
        system = fx.AddComponent<ParticleSystem>();
        graphic = fx.AddComponent<ParticleGraphic>();
        // Both ends of each range are equal, so a random draw between them can give one value
        // only. A life of 100 s outlasts the short runs below, so without a cap alive and emitted
        // counts agree until a test shortens it.
        system->settings.startSpeed = {0.f, 0.f};
        system->settings.startLifetime = {100.f, 100.f};
    }
    Transform& transform() { return system->transform(); }
    // Where a particle is on the canvas, whatever space it is kept in.
    glm::vec2 OnCanvas(const Particle& p) {
        // World particles already hold canvas positions; local ones have to go through the
        // emitter's transform as it stands now, not as it stood when they were emitted.
        if (system->settings.space == ParticleSpace::World) return p.position;
        return glm::vec2(transform().TransformPoint({p.position, 0.f}));
    }
    void Run(int frames, float dt) {
        for (int i = 0; i < frames; ++i) system->Simulate(dt);
    }

    // The runtime's world owns the objects and components; the two pointers below only borrow them
    // and end with it.
    Runtime runtime;
    ParticleSystem* system = nullptr;
    ParticleGraphic* graphic = nullptr;
};

TEST(ParticleSystem, EmitSpawnsThatManyWhateverTheSwitchesSay) {
    Emitter e;
    e.system->SetEmissionEnabled(false);
    ASSERT_FALSE(e.system->isPlaying());
    e.system->Emit(7);
    EXPECT_EQ(e.system->aliveCount(), 7);
    EXPECT_EQ(e.system->emittedTotal(), 7);
    // Zero and negative counts do nothing: the total must not fall by 3 any more than the live
    // count may.
    e.system->Emit(0);
    e.system->Emit(-3);
    EXPECT_EQ(e.system->aliveCount(), 7);
    EXPECT_EQ(e.system->emittedTotal(), 7);
    // Not playing, so no rate emission either, but the burst lives on.
    e.Run(10, 0.1f);
    // Ten frames of 0.1 s are one second, far short of the 100 s lifetime, so a changed count
    // could not be blamed on age.
    EXPECT_EQ(e.system->aliveCount(), 7);
    e.system->Clear();
    EXPECT_EQ(e.system->aliveCount(), 0);
}

TEST(ParticleSystem, ParticlesEndWithTheirLifetime) {
    struct Case {
        ValueRange lifetime;
        float after;
        int alive;
    };
    // The burst is 10. With lives drawn from 0.5 to 1.5 s, 0.4 s is below the shortest and 1.6 s
    // above the longest, so both results hold whatever was drawn.
    const Case cases[] = {
        {{1.f, 1.f}, 0.9f, 10},
        {{1.f, 1.f}, 1.0f, 0},  // at its lifetime exactly it is gone
        {{0.5f, 1.5f}, 0.4f, 10},
        {{0.5f, 1.5f}, 1.6f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        Emitter e;
        e.system->settings.startLifetime = c.lifetime;
        e.system->Emit(10);
        e.system->Simulate(c.after);
        EXPECT_EQ(e.system->aliveCount(), c.alive);
    }
    // A random lifetime ends them one by one, not all at once.
    Emitter e;
    e.system->settings.startLifetime = {0.5f, 1.5f};
    e.system->Emit(50);
    e.system->Simulate(1.f);
    // At 1 s, the middle of the range, about half of the 50 should be gone. The wide bounds reject
    // "nearly none" and "nearly all" without tying the test to one exact sequence of numbers.
    EXPECT_GT(e.system->aliveCount(), 5);
    EXPECT_LT(e.system->aliveCount(), 45);
}

TEST(ParticleSystem, RateOverTimeCarriesFractionsOverFrames) {
    struct Case {
        float rate, dt;
        int frames;
        int expected;
    };
    // The part of a particle left over by one frame has to be kept for the next: at 2 a second and
    // 0.25 s a frame, one frame makes 0.5 and emits nothing, two make 1.0 and emit one. Sums such
    // as ten times 0.3 need not land exactly on the whole number in floats, yet the count must
    // still come out as 3.
    const Case cases[] = {
        {10.f, 1.f / 60.f, 60, 10},  // a sixth of a particle a frame, ten in a second
        {10.f, 0.03f, 34, 10},       // 1.02 s
        {2.f, 0.25f, 1, 0},         {2.f, 0.25f, 2, 1}, {2.f, 0.25f, 4, 2},
        {3.f, 0.1f, 10, 3},         {0.f, 0.1f, 50, 0}, {100.f, 0.1f, 1, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " a second, " << c.frames << " frames of " << c.dt);
        Emitter e;
        e.system->settings.rateOverTime = c.rate;
        // Longer than the longest case, 50 frames of 0.1 s, so that the end of a play cannot
        // affect the count.
        e.system->settings.duration = 100.f;
        e.system->Play();
        e.Run(c.frames, c.dt);
        EXPECT_EQ(e.system->aliveCount(), c.expected);
        EXPECT_EQ(e.system->emittedTotal(), c.expected);
    }
}

TEST(ParticleSystem, RateEmitsOnlyWhilePlayingWithEmissionOn) {
    Emitter e;
    e.system->settings.rateOverTime = 10.f;
    // One second at 10 a second: each of the three runs would emit ten if nothing held it back.
    e.Run(10, 0.1f);
    EXPECT_EQ(e.system->aliveCount(), 0) << "not playing";
    e.system->Play();
    e.system->SetEmissionEnabled(false);
    e.Run(10, 0.1f);
    EXPECT_EQ(e.system->aliveCount(), 0) << "emission off";
    e.system->SetEmissionEnabled(true);
    e.Run(10, 0.1f);
    // Ten and not twenty: the second spent playing with emission off must not be saved up and paid
    // out once it is on again.
    EXPECT_EQ(e.system->aliveCount(), 10);
}

TEST(ParticleSystem, APlayThatDoesNotLoopStopsEmittingAtItsEnd) {
    for (const bool looping : {false, true}) {
        SCOPED_TRACE(looping);
        Emitter e;
        e.system->settings.rateOverTime = 10.f;
        e.system->settings.duration = 0.5f;
        e.system->settings.looping = looping;
        e.system->Play();
        e.Run(20, 0.1f);
        // Twenty frames of 0.1 s are 2 s. A single play emits for its 0.5 s only, 10 × 0.5 = 5,
        // while a looping one goes on for the full 2 s and reaches 20.
        EXPECT_EQ(e.system->emittedTotal(), looping ? 20 : 5);
        EXPECT_EQ(e.system->isPlaying(), looping);
        // Play time stays within one duration in both cases, even though 2 s have passed; the
        // small margin allows for float rounding.
        EXPECT_LT(e.system->playTime(), 0.5f + 1e-4f);
    }
}

TEST(ParticleSystem, MaxParticlesCapsBurstsAndRate) {
    Emitter e;
    e.system->settings.maxParticles = 5;
    e.system->Emit(8);
    EXPECT_EQ(e.system->aliveCount(), 5);
    EXPECT_EQ(e.system->emittedTotal(), 8);  // what was asked for
    // This asks for 100 particles a frame, far beyond the cap of 5.
    e.system->settings.rateOverTime = 1000.f;
    e.system->Play();
    e.Run(10, 0.1f);
    EXPECT_EQ(e.system->aliveCount(), 5);
    // Room again once some have died: the rate refills it.
    e.system->settings.startLifetime = {0.05f, 0.05f};
    // The five already alive were born with a life of 100 s and would keep the cap filled, so they
    // have to go before the short life can show.
    e.system->Clear();
    e.Run(3, 0.1f);
    // A life of 0.05 s is shorter than a frame, so these five were born in the last frame itself.
    // That works only if the expired ones make room before the new ones are counted against the
    // cap.
    EXPECT_EQ(e.system->aliveCount(), 5);
}

TEST(ParticleSystem, GravityAndDragChangeTheVelocity) {
    // Launched up at 100 a second under a pull of 100 down: still at 1 s, back down by 2 s.
    Emitter e;
    e.system->settings.startSpeed = {100.f, 100.f};
    // Directions are in degrees: 90 launches along +y, and 0, as in the drag check below, along
    // +x.
    e.system->settings.direction = 90.f;
    e.system->settings.gravity = {0.f, -100.f};
    e.system->Emit(1);
    ASSERT_EQ(e.system->aliveCount(), 1);
    EXPECT_NEAR(e.system->particles()[0].velocity.y, 100.f, 1e-3f);
    // The exact height at 1 s is 100 × 1 - 100 × 1² / 2 = 50, and at 2 s it is 0. First-order
    // steps of 0.01 s can be off by g × t × dt / 2, which is 0.5 and 1 units, so the height
    // tolerances are 1 and 1.5.
    e.Run(100, 0.01f);
    const Particle& p = e.system->particles()[0];
    EXPECT_NEAR(p.velocity.x, 0.f, 1e-3f);
    EXPECT_NEAR(p.velocity.y, 0.f, 1e-2f);
    EXPECT_NEAR(p.position.y, 50.f, 1.f);  // v t - g t² / 2
    e.Run(100, 0.01f);
    EXPECT_NEAR(e.system->particles()[0].velocity.y, -100.f, 1e-2f);
    EXPECT_NEAR(e.system->particles()[0].position.y, 0.f, 1.5f);

    // Drag leaves e^-rate of the speed after a second.
    Emitter d;
    d.system->settings.startSpeed = {100.f, 100.f};
    d.system->settings.direction = 0.f;
    d.system->settings.drag = 1.f;
    d.system->Emit(1);
    d.Run(100, 0.01f);
    // About 36.79 is expected. The tolerance is tight enough to tell an exponential from its
    // linear approximation: taking 1 % off at each of the 100 steps would leave 36.60 and fail.
    EXPECT_NEAR(d.system->particles()[0].velocity.x, 100.f * std::exp(-1.f), 0.1f);
}

TEST(ParticleSystem, GravityPullsDownTheCanvasFromATurnedEmitter) {
    // Turned a quarter to the left, the emitter's local down is its +x;
    // its particles still fall straight down the canvas.
    for (const ParticleSpace space : {ParticleSpace::Local, ParticleSpace::World}) {
        SCOPED_TRACE(static_cast<int>(space));
        Emitter e;
        // Set before the burst, so the particle lives its whole life under the turned emitter.
        e.transform().SetLocalEulerAngles({0.f, 0.f, 90.f});
        e.system->settings.space = space;
        e.system->settings.gravity = {0.f, -200.f};
        e.system->Emit(1);
        e.Run(10, 0.1f);
        const glm::vec2 at = e.OnCanvas(e.system->particles()[0]);
        // If a local particle took the pull without turning it into the emitter's frame, it would
        // drift towards +x on the canvas and fail here.
        EXPECT_NEAR(at.x, 100.f, 1e-2f);
        // The exact fall after 1 s is 200 × 1² / 2 = 100 units. Steps as coarse as 0.1 s may shift
        // that by up to 10, so the check asks only for more than 90.
        EXPECT_LT(at.y, 200.f - 90.f);
    }
}

TEST(ParticleSystem, SizeAndColourFollowTheirLife) {
    // Traced for age 0.5 of a 2 s life, a quarter of the way: the size factor is 1 + 0.25 × (3 -
    // 1) = 1.5, giving 15. Green is 0.6 × (1 - 0.25 × 0.5) = 0.525, blue 0.4 × 0.75 = 0.3 and
    // alpha 0.75.
    struct Case {
        float age;
        float size;
        glm::vec4 color;
    };
    // Start size 10 grows to 3 times; a start colour of (0.8, 0.6, 0.4, 1)
    // multiplied from white to (1, 0.5, 0, 0) over a life of 2 s.
    const Case cases[] = {
        {0.f, 10.f, {0.8f, 0.6f, 0.4f, 1.f}},
        {0.5f, 15.f, {0.8f, 0.525f, 0.3f, 0.75f}},
        {1.f, 20.f, {0.8f, 0.45f, 0.2f, 0.5f}},
        {1.5f, 25.f, {0.8f, 0.375f, 0.1f, 0.25f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age);
        Emitter e;
        ParticleSettings& s = e.system->settings;
        s.startLifetime = {2.f, 2.f};
        s.startSize = {10.f, 10.f};
        s.sizeOverLife = {1.f, 3.f};
        // Both start colours are the same, as are the ends of the ranges above, so the expected
        // values do not depend on a draw.
        s.startColor = s.startColorAlt = {0.8f, 0.6f, 0.4f, 1.f};
        s.colorOverLifeEnd = {1.f, 0.5f, 0.f, 0.f};
        e.system->Emit(1);
        // At age 0 no step is run: the burst itself must leave size and colour ready to draw.
        if (c.age > 0.f) e.system->Simulate(c.age);
        const Particle& p = e.system->particles().at(0);
        EXPECT_NEAR(p.size, c.size, 1e-4f);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(p.color[i], c.color[i], 1e-4f) << "channel " << i;
    }
}

TEST(ParticleSystem, WorldSpaceParticlesStayWhereTheyWereEmitted) {
    for (const ParticleSpace space : {ParticleSpace::Local, ParticleSpace::World}) {
        const bool world = space == ParticleSpace::World;
        SCOPED_TRACE(world ? "world" : "local");
        Emitter e;
        e.system->settings.space = space;
        e.system->Emit(1);
        // The emitter moves between the two bursts. A world particle stays at the old place, while
        // a local one is carried along.
        e.transform().SetLocalPosition({300.f, 250.f, 0.f});
        e.system->Emit(1);
        // The start speed is 0, so this step moves nothing and the positions can be compared
        // exactly.
        e.system->Simulate(0.1f);
        ASSERT_EQ(e.system->aliveCount(), 2);
        const glm::vec2 first = e.OnCanvas(e.system->particles()[0]), second = e.OnCanvas(e.system->particles()[1]);
        EXPECT_EQ(first, world ? glm::vec2(100.f, 200.f) : glm::vec2(300.f, 250.f));
        EXPECT_EQ(second, glm::vec2(300.f, 250.f));
        // The mesh is in the emitter's frame: the first particle's quad is
        // centred back where it was let go, or on the emitter.
        VertexHelper vh;
        e.graphic->Rebuild(vh);
        ASSERT_EQ(vh.currentVertCount(), 8);
        // Corners 0 and 2 lie opposite each other, so their midpoint is the quad's centre. For the
        // world particle that is (100, 200) - (300, 250) = (-200, -50) in the emitter's frame.
        const glm::vec3 centre = (vh.vertices()[0].position + vh.vertices()[2].position) * 0.5f;
        EXPECT_NEAR(centre.x, world ? -200.f : 0.f, 1e-3f);
        EXPECT_NEAR(centre.y, world ? -50.f : 0.f, 1e-3f);
    }
}

TEST(ParticleSystem, StopLetsTheLiveParticlesDieOutWhilePlayKeepsEmitting) {
    Emitter e;
    e.system->settings.rateOverTime = 10.f;
    e.system->settings.duration = 1.f;
    // Halfway between two frame ends, 0.4 and 0.5 s, so rounding cannot move a death into another
    // frame. A particle is counted at ages 0, 0.1, 0.2, 0.3 and 0.4, which makes the five.
    e.system->settings.startLifetime = {0.45f, 0.45f};
    e.system->Play();
    e.Run(20, 0.1f);
    // A steady state: one born every tenth, each living for five frames.
    EXPECT_TRUE(e.system->isPlaying());
    EXPECT_EQ(e.system->emittedTotal(), 20);
    EXPECT_EQ(e.system->aliveCount(), 5);
    e.system->Stop();
    e.Run(2, 0.1f);
    EXPECT_EQ(e.system->emittedTotal(), 20);
    // Nothing is born after Stop, so each frame just loses its oldest particle: 5 - 2 = 3, and
    // none three frames later.
    EXPECT_EQ(e.system->aliveCount(), 3);
    e.Run(3, 0.1f);
    EXPECT_EQ(e.system->aliveCount(), 0);
    // Play again starts from the beginning.
    e.system->Play();
    EXPECT_FLOAT_EQ(e.system->playTime(), 0.f);
    e.Run(5, 0.1f);
    // Another 0.5 s at 10 a second adds five to the earlier 20: the total runs on across plays,
    // while the play time starts again at 0.
    EXPECT_EQ(e.system->emittedTotal(), 25);
}

// The particles of a burst from an emitter in a fresh game of this seed.
std::vector<Particle> Burst(std::uint64_t seed, const char* name = "fx") {
    Emitter e(seed);
    // Renamed before the burst because the object's name takes part in choosing its random
    // numbers, as the test below shows.
    e.system->gameObject().SetName(name);
    // Wide ranges let a different sequence of numbers show up in speed, direction, place, size and
    // colour.
    ParticleSettings& s = e.system->settings;
    s.startSpeed = {50.f, 400.f};
    s.spread = 360.f;
    s.radius = 20.f;
    s.startSize = {10.f, 30.f};
    s.startColorAlt = {1.f, 0.8f, 0.2f, 1.f};
    e.system->Emit(20);
    e.system->Simulate(0.1f);
    // Handed back by value, since the emitter and its world end with this function.
    return e.system->particles();
}

// Compares exactly, without a tolerance, because the same numbers put through the same steps must
// give identical floats. The sizes are compared first so that the loop cannot run past the end of
// b.
bool Same(const std::vector<Particle>& a, const std::vector<Particle>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].position != b[i].position || a[i].velocity != b[i].velocity || a[i].size != b[i].size ||
            a[i].color != b[i].color)
            return false;
    return true;
}

TEST(ParticleSystem, TheSameSeedGivesTheSameParticles) {
    const std::vector<Particle> first = Burst(7);
    // Without this, two empty lists would count as the same and the next check would prove
    // nothing.
    ASSERT_EQ(first.size(), 20u);
    EXPECT_TRUE(Same(first, Burst(7)));
    EXPECT_FALSE(Same(first, Burst(8)));
    EXPECT_FALSE(Same(first, Burst(7, "another")));
    // Their spread is real: not every particle went the same way.
    EXPECT_NE(first[0].velocity, first[1].velocity);
}

TEST(ParticleSystem, EmittingLeavesTheGamesRandomNumbersAlone) {
    // Both values are the next number from a game seeded with 3, one drawn before any particles
    // and one after a burst of 50 over a full circle. They agree only if particles draw from a
    // sequence of their own.
    std::uint64_t quiet = 0, busy = 0;
    {
        Emitter e(3);
        quiet = e.runtime.random.NextU64();
    }
    {
        Emitter e(3);
        e.system->settings.spread = 360.f;
        e.system->Emit(50);
        busy = e.runtime.random.NextU64();
    }
    EXPECT_EQ(quiet, busy);
}

TEST(ParticleSystem, TheWorldsFramesAdvanceIt) {
    Emitter e;
    e.system->settings.rateOverTime = 10.f;
    e.system->settings.duration = 100.f;
    e.system->Play();
    // Thirty frames of 1/60 s make 0.5 s, so 10 a second gives five. Simulate is not called here;
    // the world's frame has to do it.
    for (int i = 0; i < 30; ++i) e.runtime.RunFrame(1.0 / 60.0);
    EXPECT_EQ(e.system->aliveCount(), 5);
    // The game clock: paused, nothing moves or is born.
    e.runtime.time.SetTimeScale(0.f);
    for (int i = 0; i < 30; ++i) e.runtime.RunFrame(1.0 / 60.0);
    EXPECT_EQ(e.system->aliveCount(), 5);
}

TEST(ParticleSystem, PlayOnAwakeStartsItself) {
    Runtime runtime(1);
    SceneObject& fx = runtime.world.CreateObject("fx");
    ParticleSystem* system = nullptr;
    {
        // The setting is changed after the component has been added, so the build scope has to
        // close before the component wakes and reads it. The object has no graphic, so starting
        // does not depend on one.
        World::BuildScope build(runtime.world);
        system = fx.AddComponent<ParticleSystem>();
        system->settings.playOnAwake = true;
    }
    EXPECT_TRUE(system->isPlaying());
}

TEST(ParticleSystem, ACopyHasTheSettingsButNoneOfTheParticles) {
    Emitter e;
    e.system->settings.startSize = {12.f, 12.f};
    e.system->Emit(4);
    // Instantiating a component copies the object around it, which is why the copy has a graphic
    // too.
    ParticleSystem& copy = e.runtime.world.Instantiate(*e.system);
    EXPECT_EQ(copy.settings.startSize.max, 12.f);
    EXPECT_EQ(copy.aliveCount(), 0);
    EXPECT_EQ(copy.emittedTotal(), 0);
    ASSERT_NE(copy.gameObject().GetComponent<ParticleGraphic>(), nullptr);
    // A copy beside its original draws other numbers.
    e.system->Clear();
    // Given the same speed and the full circle, the two velocities can differ only through the
    // numbers drawn.
    e.system->settings.spread = copy.settings.spread = 360.f;
    e.system->settings.startSpeed = copy.settings.startSpeed = {100.f, 100.f};
    e.system->Emit(1);
    copy.Emit(1);
    EXPECT_NE(e.system->particles()[0].velocity, copy.particles()[0].velocity);
}

TEST(ParticleSystem, BadSettingsAreReportedOnceAndForcedIntoRange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        // A plain function pointer takes only lambdas without captures, so the NaN case below
        // spells out its value instead of using the local nan.
        void (*set)(ParticleSettings&);
        const char* fragment;
        int alive;  // after a burst of 10 and a frame
    };
    // Only the negative cap costs particles, because it leaves room for none; the other faults
    // still let all ten of the burst live.
    const Case cases[] = {
        {[](ParticleSettings& s) { s.maxParticles = -3; }, "maxParticles is -3", 0},
        {[](ParticleSettings& s) { s.startLifetime.min = -1.f; }, "startLifetime.min is -1", 10},
        {[](ParticleSettings& s) { s.startSize.max = std::numeric_limits<float>::quiet_NaN(); },
         "startSize.max is not a finite", 10},
        {[](ParticleSettings& s) { s.spread = 720.f; }, "spread is 720; it must be at most 360", 10},
        {[](ParticleSettings& s) { s.colorOverLifeEnd.a = 2.f; }, "colorOverLifeEnd.a is 2", 10},
        {[](ParticleSettings& s) { s.rateOverTime = -5.f; }, "rateOverTime is -5", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fragment);
        // Capturing starts before the emitter exists, so anything it logs is counted.
        Log::Capture log;
        Emitter e;
        c.set(e.system->settings);
        EXPECT_NE(e.system->settings.Problem().find(c.fragment), std::string::npos) << e.system->settings.Problem();
        e.system->Play();
        e.system->Emit(10);
        e.Run(5, 0.01f);
        EXPECT_EQ(e.system->aliveCount(), c.alive);
        // Play, Emit and five frames all meet the same bad setting, yet it may be logged once
        // only, with the object's name to find it by.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains(c.fragment));
        EXPECT_TRUE(log.Contains("\"fx\""));
        // The mesh stays finite.
        VertexHelper vh;
        e.graphic->Rebuild(vh);
        for (const UIVertex& v : vh.vertices()) EXPECT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y));
    }
    // A bad frame delta counts as none.
    Emitter e;
    e.system->Emit(1);
    // A NaN added to an age would stay there for good, and a negative step would make the particle
    // younger; both must leave the age at exactly 0.
    e.system->Simulate(nan);
    e.system->Simulate(-1.f);
    EXPECT_EQ(e.system->particles()[0].age, 0.f);
    EXPECT_TRUE(ParticleSettings{}.Problem().empty());
}

TEST(ParticleGraphic, OneQuadPerLiveParticleInItsSizeRotationAndColour) {
    Emitter e;
    ParticleSettings& s = e.system->settings;
    s.startSize = {20.f, 20.f};
    s.startRotation = {90.f, 90.f};
    s.startColor = s.startColorAlt = {1.f, 0.5f, 0.f, 1.f};
    // The graphic's tint multiplies the particle's colour: alpha 1 × 0.5 and green 0.5 × 1 both
    // come to 127.5 of 255, which rounds to the 128 expected below.
    e.graphic->color = {1.f, 1.f, 1.f, 0.5f};
    for (const int count : {0, 1, 6}) {
        SCOPED_TRACE(count);
        e.system->Clear();
        e.system->Emit(count);
        VertexHelper vh;
        e.graphic->Rebuild(vh);
        // A quad is 4 corners and two triangles, so 6 indices; with no particles the mesh is
        // empty.
        EXPECT_EQ(vh.currentVertCount(), 4 * count);
        EXPECT_EQ(vh.currentIndexCount(), 6 * count);
    }
    VertexHelper vh;
    e.system->Clear();
    e.system->Emit(1);
    e.graphic->Rebuild(vh);
    ASSERT_EQ(vh.currentVertCount(), 4);
    // A quarter turn: the texture's lower-left corner lies at the lower right.
    const std::vector<UIVertex>& v = vh.vertices();
    EXPECT_EQ(v[0].uv0, glm::vec2(0.f, 0.f));
    // With size 20 the lower-left corner starts at (-10, -10), and a quarter turn to the left
    // takes (x, y) to (-y, x), here (10, -10). The emitter's own (100, 200) does not appear, as
    // the mesh is in its frame.
    EXPECT_NEAR(v[0].position.x, 10.f, 1e-4f);
    EXPECT_NEAR(v[0].position.y, -10.f, 1e-4f);
    EXPECT_NEAR(v[2].position.x, -10.f, 1e-4f);
    EXPECT_NEAR(v[2].position.y, 10.f, 1e-4f);
    EXPECT_EQ(v[0].color, glm::u8vec4(255, 128, 0, 128));
    EXPECT_FALSE(e.graphic->raycastTarget);
}

TEST(ParticleGraphic, ItsRectFollowsTheLargestParticleAndItRedrawsEveryFrame) {
    Emitter e;
    e.system->settings.startSize = {10.f, 40.f};
    e.system->settings.sizeOverLife = {1.f, 0.5f};
    e.runtime.RunFrame(0.01);
    // The largest start size, 40, times the larger of the two life factors, 1, gives 40. It comes
    // from the settings, as no particle is alive yet.
    EXPECT_EQ(e.transform().rectSize(), glm::vec2(40.f));
    EXPECT_TRUE(e.graphic->verticesDirty());
    EXPECT_EQ(e.graphic->Mesh().currentVertCount(), 0);
    // A burst after the frame's update (a tween's callback) shows at the next draw.
    e.runtime.RunFrame(0.01);
    e.system->Emit(2);
    // The mesh is built when it is asked for, and the frame has left it marked as dirty, so the
    // late burst is included: two quads of 4 corners.
    EXPECT_EQ(e.graphic->Mesh().currentVertCount(), 8);
}

}  // namespace
