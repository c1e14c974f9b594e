/*
 * Checks how the particle emitter spawns, moves, fades, kills, clamps, toggles, copies and saves,
 * mostly through the fixture's object factory and the manager's Update. One spawn test seeds the
 * shared random generator and replays the same draws with a private mt19937, so exact positions
 * and lives can be predicted. Other tests drive the emitter through SetByName, which goes through
 * the same setter logic as a description and therefore triggers clamping and the on/off
 * bookkeeping. Several tests change fields directly between updates to set up states that a
 * description alone cannot produce.
 */
#include "presentation/particle_emitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/json_io.h"
#include "core/random.h"
#include "render/graphics_wrapper.h"
#include "render/renderer.h"
#include "tests/core/collected_lines.h"
#include "tests/world/world_fixture.h"

namespace PresentationTest {
namespace {

using ComponentManagers::LEVEL_PARTICLE_LIMIT;
using ComponentManagers::Particle;
using ComponentManagers::PARTICLE_LIMIT;
using ComponentManagers::PARTICLE_RESERVE;
using ComponentManagers::ParticleEmitter_C;
using ComponentManagers::ParticleEmitterManager;
using ComponentManagers::Renderer_C;
using L_Math::Vector2D;

// Distance from the origin, which the spawn tests treat as the emitter's centre because the
// Transform_C is built from an empty description.
float Distance(const Particle& p) { return std::sqrt(p.position.x * p.position.x + p.position.y * p.position.y); }

// Counts the alive flags directly, so it can be checked against the emitter's own LiveCount.
int AliveCount(const ParticleEmitter_C& emitter) {
  int alive = 0;
  for (const Particle& p : emitter.Particles()) alive += p.alive ? 1 : 0;
  return alive;
}

// The draws an emitter makes, taken from a generator of its own with the same seed.
class Replay {
 public:
  explicit Replay(unsigned seed) : generator(seed) {}
  // Must turn a raw draw into the same float the emitter gets, because the spawn test compares the
  // results with EXPECT_FLOAT_EQ.
  float Uniform() { return static_cast<float>(generator()) * 2.3283064e-10f; }
  Vector2D Direction() {
    // The draws are taken in the order y, then x; swapping them would give other directions than
    // the emitter's. An almost zero vector gives (0, 0) instead of being divided by its length.
    const float y = Uniform() * 2.0f - 1.0f;
    const float x = Uniform() * 2.0f - 1.0f;
    const float length = std::sqrt(x * x + y * y);
    return length > 0.0001f ? Vector2D{x / length, y / length} : Vector2D{0, 0};
  }

 private:
  std::mt19937 generator;
};

class ParticleTest : public WorldTest::WorldFixture {
 protected:
  ParticleEmitter_C& MakeEmitter(const std::string& settings) {
    EngineManagers::GameObject& object =
        MakeObject({{"Transform_C", "{}"}, {"Renderer_C", "{}"}, {"ParticleEmitter_C", settings.c_str()}});
    return *object.GetComponent<ParticleEmitter_C>();
  }
  // Initialised from the fixture's system, which the base class has built before this member is
  // set.
  ParticleEmitterManager& manager = *system.GetComponentManager<ParticleEmitterManager>();
};

TEST_F(ParticleTest, ASeededEmitterSpawnsOnItsEdgeAndAwayFromTheCentre) {
  ParticleEmitter_C& emitter = MakeEmitter(
      R"({"_spawningAtEdge": true, "_spawnCircleRadius": 2, "_maxParticles": 6, "_spawnRate": 6, "_ageJitter": 0.5})");
  // Seeding just before Spawn means that the emitter's draws begin at the same point as a Replay
  // built with 1234.
  RandomGenerator().seed(1234u);
  emitter.Spawn();
  // Six particles use five draws each, in the order set out in the loop.
  Replay replay(1234u);
  ASSERT_EQ(emitter.Particles().size(), 6u);
  for (const Particle& p : emitter.Particles()) {
    // Radius (no jitter: one draw, no spread), direction, two draws for the life, direction.
    const float radius = 2.0f + (-0.0f + replay.Uniform() * 2.0f * 0.0f);
    const Vector2D at = replay.Direction();
    const float u1 = replay.Uniform();
    const float u2 = replay.Uniform();
    Vector2D heading = replay.Direction();
    // A heading that points back toward the centre is reversed, so every particle moves outward.
    // The check below tests this with a dot product.
    if (at.x * radius * heading.x + at.y * radius * heading.y < 0) heading = {-heading.x, -heading.y};
    EXPECT_FLOAT_EQ(p.position.x, at.x * radius);
    EXPECT_FLOAT_EQ(p.position.y, at.y * radius);
    // u1 sets the base life; u2 is scaled to [-1, 1) and multiplied by the 0.5 age jitter. For
    // example, u2 = 0.75 adds 0.25.
    EXPECT_FLOAT_EQ(p.life, 3.0f + 10.0f * u1 + 0.5f * (2.0f * u2 - 1.0f));
    EXPECT_FLOAT_EQ(p.direction.x, heading.x);
    EXPECT_FLOAT_EQ(p.direction.y, heading.y);
    EXPECT_NEAR(Distance(p), 2.0f, 1e-5f);
    EXPECT_GE(p.position.x * p.direction.x + p.position.y * p.direction.y, 0.0f);
    EXPECT_EQ(p.alpha, 1.0f);
  }

  // Inside the circle the radius is uniform in [0, R).
  ParticleEmitter_C& inside = MakeEmitter(R"({"_spawnCircleRadius": 2, "_maxParticles": 200, "_spawnRate": 200})");
  inside.Spawn();
  for (const Particle& p : inside.Particles()) EXPECT_LE(Distance(p), 2.0f);
}

TEST_F(ParticleTest, BurstsSpawnOnceUntilSwitchedOffAndOn) {
  // With speed 0 nothing moves toward the kill distance, so every particle spawned stays alive.
  ParticleEmitter_C& emitter = MakeEmitter(R"({"_burstActive": true, "_maxParticles": 50, "_particleSpeed": 0})");
  manager.Update();
  EXPECT_EQ(emitter.LiveCount(), 50);
  EXPECT_TRUE(emitter.BurstDone());
  // The burst is done, so a second update adds nothing.
  manager.Update();
  EXPECT_EQ(emitter.LiveCount(), 50);
  SetByName(emitter, "_burstActive", false);
  // Switching the burst off clears its done flag; switching it back on lets the next update burst
  // again, so 50 + 50 = 100.
  EXPECT_FALSE(emitter.BurstDone());
  SetByName(emitter, "_burstActive", true);
  manager.Update();
  EXPECT_EQ(emitter.LiveCount(), 100);
  EXPECT_EQ(AliveCount(emitter), 100);
}

TEST_F(ParticleTest, ADoubleDeathCountsOnce) {
  // The first particle stays at the centre and lives long; the second spawns near the edge with
  // a life below 0, so it passes the kill distance and runs out of life in the same frame.
  ParticleEmitter_C& emitter = MakeEmitter(R"({"_spawningAtEdge": true, "_spawnCircleRadius": 0,
      "_particleLifeTime": 100, "_maxParticles": 1, "_particleSpeed": 5, "_maxDistance": 10})");
  // One particle at the centre with life 100 survives the first update.
  manager.Update();
  ASSERT_EQ(emitter.LiveCount(), 1);
  // Only the next spawn uses these settings: it is placed at 9.9, where a speed of 5 carries it
  // past the maximum distance of 10, and its life is already below zero.
  emitter._spawnCircleRadius = 9.9f;
  emitter._particleLifeTime = -20.0f;
  emitter._maxParticles = 2;
  manager.Update();
  EXPECT_EQ(emitter.Particles().size(), 2u);
  // Both deaths in one frame lower LiveCount by 1, not 2, so the count stays at 1 and still
  // matches the alive flags.
  EXPECT_EQ(emitter.LiveCount(), 1);
  EXPECT_EQ(AliveCount(emitter), 1);
  EXPECT_TRUE(emitter.Particles()[0].alive);
}

TEST_F(ParticleTest, SwitchingOffDropsEverythingAndOnRestoresTheRate) {
  ParticleEmitter_C& emitter = MakeEmitter(R"({"_maxParticles": 4, "_spawnRate": 2, "_particleSpeed": 0})");
  // At a rate of 2 per update, two updates reach the cap of 4.
  manager.Update();
  manager.Update();
  EXPECT_EQ(emitter.LiveCount(), 4);
  // Switching off empties the list, sets the rate to 0 and keeps 2 as the saved rate.
  SetByName(emitter, "_active", false);
  EXPECT_TRUE(emitter.Particles().empty());
  EXPECT_EQ(emitter.LiveCount(), 0);
  EXPECT_EQ(emitter._spawnRate, 0);
  EXPECT_EQ(emitter.SavedSpawnRate(), 2);
  manager.Update();
  EXPECT_EQ(emitter.LiveCount(), 0);
  SetByName(emitter, "_active", true);
  EXPECT_EQ(emitter._spawnRate, 2);
  // Spawning goes 2, 4, 4: the third update adds nothing because the cap is reached.
  for (int i = 0; i < 3; ++i) manager.Update();
  EXPECT_EQ(emitter.LiveCount(), 4) << "a capped emitter refills up to its cap";

  ParticleEmitter_C& fresh = MakeEmitter(R"({"_spawnRate": 3})");
  // Switching on an emitter that was never switched off restores its saved rate of 0, so it ends
  // with no spawning at all.
  SetByName(fresh, "_active", true);
  EXPECT_EQ(fresh._spawnRate, 0) << "never switched off: the saved rate is 0";
}

TEST_F(ParticleTest, MotionFadingAndTheKillDistance) {
  struct Case {
    const char* name;
    std::string settings;
    Vector2D moved;
    float alpha;
    bool alive;
  };
  // Fading at 30 of 40: with the default maximum distance of 40, alpha is 1 − 30/40 = 0.25. With a
  // maximum distance of 0, the particle must die with alpha 0 and never divide by zero.
  const Case cases[] = {
      {"uniform direction without jitter",
       R"({"_directionIsUniform": true, "_uniformDirection": {"X": 0, "Y": 1}, "_maxParticles": 1,
           "_spawnCircleRadius": 0, "_spawningAtEdge": true, "_fading": false})",
       {0, 0.0025f}, 1.0f, true},
      {"fading at 30 of 40",
       R"({"_spawningAtEdge": true, "_spawnCircleRadius": 30, "_maxParticles": 1, "_particleSpeed": 0})",
       {0, 0}, 0.25f, true},
      {"no fading", R"({"_spawningAtEdge": true, "_spawnCircleRadius": 30, "_maxParticles": 1,
           "_particleSpeed": 0, "_fading": false})", {0, 0}, 1.0f, true},
      {"no range: nothing divided by zero",
       R"({"_spawningAtEdge": true, "_spawnCircleRadius": 1, "_maxParticles": 1, "_maxDistance": 0})", {0, 0},
       0.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleEmitter_C& emitter = MakeEmitter(c.settings);
    emitter.Spawn();
    ASSERT_EQ(emitter.Particles().size(), 1u);
    const Vector2D start = emitter.Particles()[0].position;
    // Spawning is done; the next update only moves.
    emitter._maxParticles = 0;
    emitter.Update();
    const Particle& p = emitter.Particles()[0];
    EXPECT_NEAR(p.position.x - start.x, c.moved.x, 1e-6f);
    EXPECT_NEAR(p.position.y - start.y, c.moved.y, 1e-6f);
    EXPECT_NEAR(p.alpha, c.alpha, 1e-5f);
    // Guards the zero-range case, where a fade computed as distance over range would give NaN.
    EXPECT_FALSE(std::isnan(p.alpha));
    EXPECT_EQ(p.alive, c.alive);
  }
}

TEST_F(ParticleTest, NegativeAndHugeCountsAreBroughtIntoRange) {
  CollectLines();
  ParticleEmitter_C& negative = MakeEmitter(R"({"_maxParticles": -5})");
  const std::string printed = CollectedLines();
  // A negative cap becomes 0 and prints a line that includes the value as read.
  EXPECT_EQ(negative._maxParticles, 0);
  EXPECT_NE(printed.find("\"_maxParticles\" -5"), std::string::npos) << printed;
  // A copy reserves room for _maxParticles.
  ASSERT_NE(EngineManagers::CloneObject(*negative.owner).slot, -1);

  ParticleEmitter_C& capped = MakeEmitter(R"({"_maxParticles": 3})");
  CollectLines();
  // The setter path clamps just as a description does. Its lines are collected and thrown away so
  // they do not mix with later output.
  SetByName(capped, "_maxParticles", -5);
  SetByName(capped, "_directionJitter", -2.0f);
  CollectedLines();
  EXPECT_EQ(capped._maxParticles, 0);
  EXPECT_EQ(capped._directionJitter, 0.0f);
  manager.Update();
  EXPECT_EQ(capped.LiveCount(), 0);

  CollectLines();
  // Both counts are clamped to PARTICLE_LIMIT even though each fits in an int.
  ParticleEmitter_C& huge = MakeEmitter(R"({"_maxParticles": 2000000000, "_spawnRate": 2000000000})");
  CollectedLines();
  EXPECT_EQ(huge._maxParticles, PARTICLE_LIMIT);
  EXPECT_EQ(huge._spawnRate, PARTICLE_LIMIT);
}

TEST_F(ParticleTest, UncappedSpawningRecyclesAndStopsAtTheLimit) {
  // Every particle dies in the frame it is born: the same slots serve every frame.
  ParticleEmitter_C& shortLived =
      MakeEmitter(R"({"_uncappedSpawning": true, "_spawnRate": 3, "_particleLifeTime": -20})");
  // Each particle dies in the frame it is born, so all five updates reuse the same three slots and
  // the list stays at the rate.
  for (int i = 0; i < 5; ++i) manager.Update();
  EXPECT_EQ(shortLived.Particles().size(), 3u);
  EXPECT_EQ(shortLived.LiveCount(), 0);

  // Even without a cap, the list stops growing at PARTICLE_LIMIT; four updates at 4000 each ask
  // for more than that.
  ParticleEmitter_C& flood = MakeEmitter(R"({"_uncappedSpawning": true, "_spawnRate": 4000, "_particleSpeed": 0})");
  for (int i = 0; i < 4; ++i) manager.Update();
  EXPECT_EQ(flood.Particles().size(), static_cast<std::size_t>(PARTICLE_LIMIT));
  EXPECT_EQ(flood.LiveCount(), PARTICLE_LIMIT);
}

// Emitters that each ask for all the particles they may hold get, together, the level's bound of
// places in their lists, with one line naming the first refused; places come back when an emitter
// drops its particles, and so does the room beyond a new emitter's.
TEST_F(ParticleTest, TheEmittersOfALevelHoldItsBoundOfParticlesTogether) {
  // With k = LEVEL_PARTICLE_LIMIT / PARTICLE_LIMIT, emitters 0 to k−1 can fill the level's bound,
  // emitter k is the first refused, and emitter k+1 shows that refusals after the first print
  // nothing.
  const int emitterCount = LEVEL_PARTICLE_LIMIT / PARTICLE_LIMIT + 2;
  std::vector<ParticleEmitter_C*> emitters;
  CollectLines();
  for (int i = 0; i < emitterCount; ++i) {
    ParticleEmitter_C& emitter = MakeEmitter(
        R"({"_uncappedSpawning": true, "_spawnRate": 10000, "_maxParticles": 10000, "_particleSpeed": 0,
            "_particleLifeTime": 1000})");
    // Naming each emitter lets the printed line identify which one was refused first.
    emitter.owner->name = "Flood" + std::to_string(i);
    emitters.push_back(&emitter);
  }
  const auto held = [&] {
    std::size_t places = 0;
    for (const ParticleEmitter_C* emitter : emitters) places += emitter->Particles().size();
    return places;
  };
  for (int frame = 0; frame < 3; ++frame) manager.Update();
  const std::string printed = CollectedLines();
  EXPECT_EQ(held(), static_cast<std::size_t>(LEVEL_PARTICLE_LIMIT));
  int alive = 0;
  for (const ParticleEmitter_C* emitter : emitters) alive += emitter->LiveCount();
  EXPECT_EQ(alive, LEVEL_PARTICLE_LIMIT);
  const std::string line = "object Flood" + std::to_string(LEVEL_PARTICLE_LIMIT / PARTICLE_LIMIT) +
                           " (Test) would take the particles of the level past " +
                           std::to_string(LEVEL_PARTICLE_LIMIT);
  EXPECT_NE(printed.find(line), std::string::npos) << printed;
  // The first and last positions of "would take" being equal proves that the refusal is printed
  // only once.
  EXPECT_EQ(printed.find("would take"), printed.rfind("would take")) << "one line: " << printed;
  EXPECT_TRUE(emitters.back()->Particles().empty());

  // The first emitter switched off gives back its places and its room; the first refused then
  // fills them.
  SetByName(*emitters.front(), "_active", false);
  // Switching off gives back both the places and the capacity beyond the reserve, not just the
  // contents.
  EXPECT_LE(emitters.front()->Particles().capacity(), static_cast<std::size_t>(PARTICLE_RESERVE));
  manager.Update();
  EXPECT_EQ(held(), static_cast<std::size_t>(LEVEL_PARTICLE_LIMIT));
  // The index size − 2 is emitter k, the first refused, which now takes the freed places up to its
  // own limit.
  EXPECT_EQ(emitters[emitters.size() - 2]->Particles().size(), static_cast<std::size_t>(PARTICLE_LIMIT));

  // A copy of an emitter that may hold PARTICLE_LIMIT keeps no more room than a new one.
  const EngineManagers::ObjectHandle clone = EngineManagers::CloneObject(*emitters.back()->owner);
  const ParticleEmitter_C& copy = *system.GetObject(clone)->GetComponent<ParticleEmitter_C>();
  EXPECT_LE(copy.Particles().capacity(), static_cast<std::size_t>(PARTICLE_RESERVE));
}

// A z-order beyond the range of int saturates when read, with a line, so that its layer's
// z-order is a defined conversion.
TEST_F(ParticleTest, AZOrderBeyondTheRangeOfIntSaturates) {
  struct Case {
    const char* zOrder;
    std::int32_t layerZOrder;
    const char* line;
  };
  const Case cases[] = {
      {"1e30", 2147483520, "ParticleEmitter_C: _zOrder 1e+30 is beyond the range of z-orders; using 2.14748e+09"},
      {"-3e9", -2147483520, "ParticleEmitter_C: _zOrder -3e+09 is beyond the range of z-orders; using -2.14748e+09"},
      {"3e38", 2147483520, "ParticleEmitter_C: _zOrder 3e+38 is beyond the range of z-orders"},
      {"-12", -12, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zOrder);
    CollectLines();
    ParticleEmitter_C& emitter = MakeEmitter(std::string(R"({"_zOrder": )") + c.zOrder + "}");
    const std::string printed = CollectedLines();
    Renderer_C& renderer = *emitter.owner->GetComponent<Renderer_C>();
    ASSERT_TRUE(renderer.HasLayer("Particulate"));
    EXPECT_EQ(renderer.FindLayer("Particulate")->zOrder, c.layerZOrder);
    if (c.line != nullptr) {
      EXPECT_NE(printed.find(c.line), std::string::npos) << printed;
    } else {
      // A value in range prints nothing that mentions _zOrder.
      EXPECT_EQ(printed.find("_zOrder"), std::string::npos) << printed;
    }
  }
}

TEST_F(ParticleTest, TheEmitterDrawsOnItsOwnLayerAndCopiesCarryNoParticles) {
  ParticleEmitter_C& emitter = MakeEmitter(R"({"_zOrder": -4.7, "_spawnRate": 5})");
  Renderer_C& renderer = *emitter.owner->GetComponent<Renderer_C>();
  ASSERT_TRUE(renderer.HasLayer("Particulate"));
  const ComponentManagers::RenderLayer& layer = *renderer.FindLayer("Particulate");
  // −4.7 truncates toward zero to −4 for the layer, while the saved value keeps −4.7.
  EXPECT_EQ(layer.zOrder, -4);
  EXPECT_EQ(layer.programIndex, EngineManagers::PROGRAM_PARTICLE);
  EXPECT_TRUE(static_cast<bool>(layer.drawCallback));
  EXPECT_FALSE(renderer.IsLayerVisible("Default"));

  manager.Update();
  SetByName(emitter, "_active", false);
  // Toggling fills the saved rate, so the copy below can be checked for both the rate and the
  // saved rate.
  SetByName(emitter, "_active", true);
  manager.Update();
  const EngineManagers::ObjectHandle clone = EngineManagers::CloneObject(*emitter.owner);
  ParticleEmitter_C& copy = *system.GetObject(clone)->GetComponent<ParticleEmitter_C>();
  // A copy starts with an empty particle list even though the source has live particles.
  EXPECT_TRUE(copy.Particles().empty());
  EXPECT_EQ(copy.LiveCount(), 0);
  EXPECT_EQ(copy._spawnRate, 5);
  EXPECT_EQ(copy.SavedSpawnRate(), 5);

  Json::Value saved;
  emitter.Save(saved);
  EXPECT_EQ(saved["_spawnRate"].asInt(), 5);
  EXPECT_FLOAT_EQ(saved["_zOrder"].asFloat(), -4.7f);
  // _zOrder is saved but is not among the settable members: 20 members against 21 saved keys.
  EXPECT_EQ(emitter.GetMembers()->count("_zOrder"), 0u);
  EXPECT_EQ(emitter.GetMembers()->size(), 20u);

  // Shutdown removes the emitter's own layer, leaves the renderer's Default layer in place and
  // drops the particles.
  emitter.Shutdown();
  EXPECT_FALSE(renderer.HasLayer("Particulate"));
  EXPECT_TRUE(renderer.HasLayer("Default"));
  EXPECT_TRUE(emitter.Particles().empty());
}

TEST(ParticleEmitterMembers, EmptyDescriptionGivesTheDefaultsAndSaveReadsBackTheSame) {
  const ParticleEmitter_C empty(ParseJson("{}"));
  EXPECT_FLOAT_EQ(empty._particleSpeed, 0.1f);
  EXPECT_EQ(empty._particleTexture, "InteractPS");
  EXPECT_EQ(empty._maxParticles, 2000);
  EXPECT_FLOAT_EQ(empty._maxDistance, 40.0f);
  EXPECT_TRUE(empty._fading);
  EXPECT_FLOAT_EQ(empty._spawnCircleRadius, 1.0f);
  EXPECT_TRUE(empty._active);
  EXPECT_FLOAT_EQ(empty._zOrder, -10.0f);

  const char* const described[] = {
      "{}",
      R"({"_particleSpeed": 2, "_particleTexture": "Smoke", "_maxParticles": 30, "_spawnRate": 4,
          "_uniformDirection": {"X": 1, "Y": -1}, "_fading": false, "_active": false, "_zOrder": 3})",
      R"({"_ageOverDistance": true, "_scale": 0.5, "_burstActive": true, "_directionIsUniform": true,
          "_particleLifeTime": 9, "_uncappedSpawning": true, "_spawnPositionJitter": 0.25, "_ageJitter": 0.5,
          "_directionJitter": 0.75, "_spawnCircleRadius": 2, "_spawningAtEdge": true, "_maxDistance": 7,
          "_particleAgeFactor": 0.3})",
  };
  for (const char* text : described) {
    SCOPED_TRACE(text);
    ParticleEmitter_C emitter(ParseJson(text));
    Json::Value saved;
    emitter.Save(saved);
    // Every save writes all 21 keys, whether or not the description gave them.
    EXPECT_EQ(saved.size(), 21u);
    const Json::Value description = ParseJson(text);
    for (const std::string& key : description.getMemberNames()) {
      SCOPED_TRACE(key);
      if (description[key].isObject()) {
        // Only X of an object such as _uniformDirection is compared; Y is covered by the exact
        // round trip below.
        EXPECT_EQ(saved[key]["X"].asFloat(), description[key]["X"].asFloat());
      } else if (description[key].isNumeric()) {
        EXPECT_FLOAT_EQ(saved[key].asFloat(), description[key].asFloat());
      } else {
        EXPECT_EQ(saved[key].asString(), description[key].asString());
      }
    }
    // Reading a save back and saving again must give the identical JSON, so no field is lost or
    // changed on a round trip.
    ParticleEmitter_C read(saved);
    Json::Value again;
    read.Save(again);
    EXPECT_EQ(again, saved);
    // An override of nothing keeps everything.
    read.Override(ParseJson("{}"));
    Json::Value kept;
    read.Save(kept);
    EXPECT_EQ(kept, saved);
  }
}

}  // namespace
}  // namespace PresentationTest
