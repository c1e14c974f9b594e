#pragma once

#include <json/json.h>

#include <cstdint>
#include <string>
#include <vector>

#include "components/component_manager_base.h"
#include "components/member_reflection.h"
#include "core/vector2d.h"
#include "presentation/particle_limits.h"
#include "render/render_layer.h"

namespace ComponentManagers {

class ParticleEmitterManager;

// One particle, in the emitter's own frame (centred on the object).
struct Particle {
  bool alive = false;
  // Life left; falls by the frame time x _particleAgeFactor every frame.
  float life = 0.0f;
  float alpha = 1.0f;
  L_Math::Vector2D position;
  // Direction of motion.
  L_Math::Vector2D direction;
};

// A cloud of small textured quads around the object: spawned every frame by one of three
// policies (a single burst, _spawnRate every frame, or up to _maxParticles alive), moved outwards,
// aged and faded, and drawn on the render layer "Particulate" by the particle program. Every
// random value comes from the engine's generator, so a seeded run repeats.
class ParticleEmitter_C : public EngineManagers::ReflectedComponent<ParticleEmitter_C> {
 public:
  using Manager = ParticleEmitterManager;

  ParticleEmitter_C() = default;
  explicit ParticleEmitter_C(const Json::Value& description);
  // Copies take every setting, the saved spawn rate and the burst flag, but no particles.
  ParticleEmitter_C(const ParticleEmitter_C& other);
  ParticleEmitter_C& operator=(const ParticleEmitter_C& other);
  ParticleEmitter_C(ParticleEmitter_C&&) noexcept = default;
  ParticleEmitter_C& operator=(ParticleEmitter_C&&) noexcept = default;
  ~ParticleEmitter_C() override = default;

  // Adds or updates the layer "Particulate", draws it with this emitter and hides "Default".
  void Init(EngineManagers::GameObject* object) override;
  void OnCreate() override;
  void Shutdown() override;
  void Load(const Json::Value& description) override;
  void Override(const Json::Value& description) override;
  void Save(Json::Value& description) override;
  void OnMemberChanged(std::string member) override;

  // One frame: spawning, then the motion, ageing and deaths of every particle.
  void Update();
  void Spawn();
  // False when the particle is not made: the emitter's list or the level's particles are full.
  bool SpawnParticle();
  L_Math::Vector2D RandomSpawnPosition();
  // The draw callback of the layer "Particulate"; particles wider than MAX_PARTICLE_SIDE pixels are
  // drawn that wide, with a line the first time.
  void Draw(RenderLayer& layer);

  // Always equal to the number of alive particles.
  std::int32_t LiveCount() const { return liveCount; }
  const std::vector<Particle>& Particles() const { return particles; }
  std::int32_t SavedSpawnRate() const { return savedSpawnRate; }
  bool BurstDone() const { return burstDone; }

  // Distance per frame, divided by _maxDistance.
  float _particleSpeed = 0.1f;
  float _particleAgeFactor = 0.1f;
  // Image of every particle, a PNG with a texture of its own.
  std::string _particleTexture = "InteractPS";
  // Cap of the capped policy and count of a burst; 0..PARTICLE_LIMIT.
  std::int32_t _maxParticles = PARTICLE_RESERVE;
  // Kill distance from the centre, the speed divisor and the fading range.
  float _maxDistance = 40.0f;
  // Loaded and saved; nothing reads it.
  bool _ageOverDistance = false;
  // Particles per frame; at most PARTICLE_LIMIT.
  std::int32_t _spawnRate = 1;
  bool _fading = true;
  // Size factor of the whole emitter when drawn.
  float _scale = 1.0f;
  bool _burstActive = false;
  bool _directionIsUniform = false;
  L_Math::Vector2D _uniformDirection;
  float _particleLifeTime = 3.0f;
  bool _uncappedSpawning = false;
  float _spawnPositionJitter = 0.0f;
  float _ageJitter = 0.0f;
  float _directionJitter = 0.0f;
  float _spawnCircleRadius = 1.0f;
  bool _spawningAtEdge = false;
  // Only its change by name switches the emitter, by moving the spawn rate aside.
  bool _active = true;
  // Z-order of the layer, truncated to an integer.
  float _zOrder = -10.0f;

 private:
  // Brings the counts from content into 0..PARTICLE_LIMIT, with a line for each one changed.
  void LimitCounts();
  void Kill(std::size_t index);
  void DropParticles();

  std::vector<Particle> particles;
  // _spawnRate kept while the emitter is switched off.
  std::int32_t savedSpawnRate = 0;
  bool burstDone = false;
  std::int32_t liveCount = 0;
  // Every particle below this index is alive, so the search for a free slot starts here.
  std::size_t firstMaybeDead = 0;
  // The line about particles drawn smaller than asked has been printed.
  bool sizeTold = false;
};

// Runs every emitter once a frame and keeps the particles of the level within
// LEVEL_PARTICLE_LIMIT: the slots of all emitters' lists together.
class ParticleEmitterManager : public EngineManagers::ComponentManager_Base<ParticleEmitter_C> {
 public:
  explicit ParticleEmitterManager(std::string typeName);

  // The registered manager.
  static ParticleEmitterManager& Get();

  void OnLoad() override {}
  // A new level: its first spawn past the bound is told again.
  void OnInit() override { budgetTold = false; }
  // ParticleEmitter_C::Update of every live emitter, in pool order.
  void OnUpdate() override;
  void OnFree() override {}
  void OnUnload() override {}

  // One more slot for the emitter's list, when the level's emitters hold fewer than
  // LEVEL_PARTICLE_LIMIT; the first refusal of a level is printed, naming the emitter.
  bool TakeSlot(const ParticleEmitter_C& emitter);
  void ReturnSlots(std::size_t count);

 private:
  // Slots held by every emitter's list; counted again at the start of each pass, so that a list
  // that went without telling (an emitter destroyed unshut) is not held for ever.
  std::int32_t heldSlots = 0;
  bool budgetTold = false;
};

}  // namespace ComponentManagers
