#include "presentation/particle_emitter.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "components/game_object.h"
#include "components/limits.h"
#include "components/saved_members.h"
#include "components/transform.h"
#include "core/diagnostics.h"
#include "core/geometry.h"
#include "core/json_io.h"
#include "core/matrix.h"
#include "core/random.h"
#include "core/time_manager.h"
#include "presentation/ui_manager.h"
#include "render/camera_manager.h"
#include "render/graphics_wrapper.h"
#include "render/particle_render_program.h"
#include "render/renderer.h"
#include "render/renderer_manager.h"

namespace ComponentManagers {

using namespace EngineManagers;
using L_Math::Vector2D;

namespace {

// The z-order becomes the render layer's int: beyond the range of int that conversion is
// undefined, so a read value saturates at the largest float below 2^31, as integer z-orders
// saturate at the ends of their range.
constexpr float Z_ORDER_BOUND = 2147483520.0f;

float BoundedZOrder(float zOrder) {
  const float used = std::clamp(zOrder, -Z_ORDER_BOUND, Z_ORDER_BOUND);
  if (used == zOrder) return zOrder;
  Diagnostics::Error("ParticleEmitter_C")
      << "ParticleEmitter_C: _zOrder " << zOrder << " is beyond the range of z-orders; using " << used;
  return used;
}

const std::string LAYER = "Particulate";
const std::string DEFAULT_TEXTURE = "InteractPS";

float ZOrderCheck(const std::string&, float zOrder, float) { return BoundedZOrder(zOrder); }

using E = ParticleEmitter_C;

// Every saved member but _zOrder can be set by name.
const SavedMembers<ParticleEmitter_C>& EmitterMembers() {
  static const SavedMembers<ParticleEmitter_C> members = {
      Reflected<&E::_particleSpeed>("_particleSpeed", 0.1f),
      Reflected<&E::_particleAgeFactor>("_particleAgeFactor", 0.1f),
      Reflected<&E::_particleTexture>("_particleTexture", DEFAULT_TEXTURE),
      Reflected<&E::_maxParticles>("_maxParticles", PARTICLE_RESERVE),
      Reflected<&E::_ageOverDistance>("_ageOverDistance", false),
      Reflected<&E::_maxDistance>("_maxDistance", 40.0f),
      Reflected<&E::_spawnRate>("_spawnRate", 1),
      Reflected<&E::_fading>("_fading", true),
      Reflected<&E::_scale>("_scale", 1.0f),
      Reflected<&E::_burstActive>("_burstActive", false),
      Reflected<&E::_directionIsUniform>("_directionIsUniform", false),
      Reflected<&E::_uniformDirection>("_uniformDirection", Vector2D{}),
      Reflected<&E::_particleLifeTime>("_particleLifeTime", 3.0f),
      Reflected<&E::_uncappedSpawning>("_uncappedSpawning", false),
      Reflected<&E::_spawnPositionJitter>("_spawnPositionJitter", 0.0f),
      Reflected<&E::_ageJitter>("_ageJitter", 0.0f),
      Reflected<&E::_directionJitter>("_directionJitter", 0.0f),
      Reflected<&E::_spawnCircleRadius>("_spawnCircleRadius", 1.0f),
      Reflected<&E::_spawningAtEdge>("_spawningAtEdge", false),
      Reflected<&E::_active>("_active", true),
      Saved<&E::_zOrder>("_zOrder", -10.0f, ZOrderCheck),
  };
  return members;
}

// The type first: member registrations record the name it is registered under.
const std::int32_t EMITTER_TYPE_ID = RegisterComponentType<ParticleEmitter_C>("ParticleEmitter_C");
const bool EMITTER_MEMBERS_REGISTERED = RegisterSavedMembers(EmitterMembers());

// A uniform value in [0, 1]: the next draw of the engine's generator times 2^-32.
float Uniform() { return static_cast<float>(RandomGenerator()()) * 2.3283064e-10f; }

// The member, among those kept from going below 0 when set by name; null for any other.
float* NonNegativeFloat(ParticleEmitter_C& emitter, const std::string& member) {
  const std::pair<const char*, float*> members[] = {
      {"_particleSpeed", &emitter._particleSpeed},
      {"_particleAgeFactor", &emitter._particleAgeFactor},
      {"_maxDistance", &emitter._maxDistance},
      {"_scale", &emitter._scale},
      {"_particleLifeTime", &emitter._particleLifeTime},
      {"_spawnPositionJitter", &emitter._spawnPositionJitter},
      {"_ageJitter", &emitter._ageJitter},
      {"_directionJitter", &emitter._directionJitter},
      {"_spawnCircleRadius", &emitter._spawnCircleRadius},
  };
  for (const auto& [name, value] : members) {
    if (member == name) return value;
  }
  return nullptr;
}

// Which emitter a line is about: its object, and the level it is in when one is current.
std::string Described(const ParticleEmitter_C& emitter) {
  std::string text = "object ";
  text += emitter.owner == nullptr ? std::string("(none)") : emitter.owner->name + " (" + emitter.owner->type + ")";
  const UIHooks& hooks = UIManager::Get().hooks;
  const std::string level = hooks.currentLevelName ? hooks.currentLevelName() : std::string();
  if (!level.empty()) text += " in level " + level;
  return text;
}

// Half the side, in emitter units, at which particles are drawn through the matrix (the emitter's
// whole model-view-projection) on a design size of width x height pixels: 0.5, the unit square,
// unless that would be wider than MAX_PARTICLE_SIDE pixels.
float DrawnHalfSide(const L_Math::Matrix4& matrix, int width, int height) {
  // Each side of the unit square in pixels: its image in device coordinates (-1..1 across the
  // screen) times half the design size.
  const float halfWidth = static_cast<float>(width) * 0.5f;
  const float halfHeight = static_cast<float>(height) * 0.5f;
  const float across = std::hypot(matrix(0, 0) * halfWidth, matrix(1, 0) * halfHeight);
  const float up = std::hypot(matrix(0, 1) * halfWidth, matrix(1, 1) * halfHeight);
  const float side = std::max(across, up);
  if (side <= MAX_PARTICLE_SIDE) return 0.5f;
  // Past any number (an infinite _scale): a square of no size, which draws nothing.
  if (!std::isfinite(side)) return 0.0f;
  return 0.5f * MAX_PARTICLE_SIDE / side;
}

void LimitCount(std::int32_t& value, std::int32_t low, const char* member) {
  const std::int32_t limited = std::clamp(value, low, PARTICLE_LIMIT);
  if (limited == value) return;
  Diagnostics::Error("ParticleEmitter_C")
      << "ERROR: ParticleEmitter_C: \"" << member << "\" " << value << " lies outside " << low << ".." << PARTICLE_LIMIT
      << "; " << limited << " is used";
  value = limited;
}

}  // namespace

ParticleEmitter_C::ParticleEmitter_C(const Json::Value& json) { Load(json); }

ParticleEmitter_C::ParticleEmitter_C(const ParticleEmitter_C& other) : ReflectedComponent(other) { *this = other; }

ParticleEmitter_C& ParticleEmitter_C::operator=(const ParticleEmitter_C& other) {
  if (this == &other) return *this;
  ReflectedComponent::operator=(other);
  CopySavedMembers(EmitterMembers(), *this, other);
  savedSpawnRate = other.savedSpawnRate;
  burstDone = other.burstDone;
  DropParticles();
  particles.reserve(static_cast<std::size_t>(std::clamp(_maxParticles, 0, PARTICLE_LIMIT)));
  return *this;
}

void ParticleEmitter_C::Load(const Json::Value& json) {
  description = json;
  ReadSavedMembers(EmitterMembers(), *this, json, false);
  LimitCounts();
}

void ParticleEmitter_C::Override(const Json::Value& json) {
  overrides = json;
  ReadSavedMembers(EmitterMembers(), *this, json, true);
  LimitCounts();
}

void ParticleEmitter_C::Save(Json::Value& json) { WriteSavedMembers(EmitterMembers(), *this, json); }

void ParticleEmitter_C::LimitCounts() {
  // A negative count would reach the reservation of a copy, and a huge one a burst: both from
  // content, so both are brought into range.
  LimitCount(_maxParticles, 0, "_maxParticles");
  LimitCount(_spawnRate, std::min(_spawnRate, 0), "_spawnRate");
}

void ParticleEmitter_C::OnCreate() {
  DropParticles();
  particles.reserve(PARTICLE_RESERVE);
}

void ParticleEmitter_C::Init(GameObject* object) {
  Renderer_C* renderer = object == nullptr ? nullptr : object->GetComponent<Renderer_C>();
  if (renderer == nullptr) return;
  const SpriteInfo image = RendererManager::Get().GetImageInfo(false, _particleTexture, "png");
  if (!renderer->HasLayer(LAYER)) {
    renderer->AddLayer(LAYER, image, static_cast<std::int32_t>(_zOrder));
  } else {
    renderer->SetLayerImage(image, LAYER);
  }
  // The emitter lives in its pool slot until Shutdown, which takes the layer away.
  renderer->SetLayerDrawCallback(PROGRAM_PARTICLE, this, [this](void*, RenderLayer& layer) { Draw(layer); }, LAYER);
  renderer->HideLayer("Default");
}

void ParticleEmitter_C::Shutdown() {
  if (owner != nullptr) {
    if (Renderer_C* renderer = owner->GetComponent<Renderer_C>()) renderer->RemoveLayer(LAYER);
  }
  DropParticles();
}

void ParticleEmitter_C::OnMemberChanged(std::string member) {
  if (float* value = NonNegativeFloat(*this, member)) {
    *value = std::max(*value, 0.0f);
    return;
  }
  if (member == "_maxParticles") {
    LimitCount(_maxParticles, 0, "_maxParticles");
    return;
  }
  if (member == "_spawnRate") {
    LimitCount(_spawnRate, 0, "_spawnRate");
    return;
  }
  Renderer_C* renderer = owner == nullptr ? nullptr : owner->GetComponent<Renderer_C>();
  if (member == "_particleTexture") {
    if (renderer == nullptr) return;
    const SpriteInfo image = RendererManager::Get().GetImageInfo(false, _particleTexture, "png");
    if (RenderLayer* layer = renderer->FindLayer(LAYER)) layer->sprite = image;
  } else if (member == "_burstActive") {
    if (!_burstActive) burstDone = false;
  } else if (member == "_active") {
    if (_active) {
      _spawnRate = savedSpawnRate;
    } else {
      savedSpawnRate = _spawnRate;
      _spawnRate = 0;
      DropParticles();
    }
  } else if (member == "_zOrder") {
    if (renderer != nullptr) renderer->SetLayerZOrder(static_cast<std::int32_t>(_zOrder), LAYER);
  }
}

void ParticleEmitter_C::Update() {
  Spawn();
  const float dt = static_cast<float>(TimeManager::Instance().scaledFrameTime);
  const float lo = std::min(_directionJitter, 0.0f);
  const float hi = std::max(_directionJitter, 0.0f);
  // An emitter with no range moves nothing and shows its particles fully faded, rather than
  // dividing by zero.
  const bool ranged = _maxDistance > 0.0f;
  const float step = ranged ? _particleSpeed / _maxDistance : 0.0f;
  for (std::size_t i = 0; i < particles.size(); ++i) {
    Particle& p = particles[i];
    if (!p.alive) continue;
    const float jitterLength = lo + Uniform() * (hi - lo);
    const Vector2D jitterDirection = L_Math::RandomDirection();
    const Vector2D base = _directionIsUniform ? _uniformDirection : p.direction;
    p.position.x += (base.x + jitterDirection.x * jitterLength) * step;
    p.position.y += (base.y + jitterDirection.y * jitterLength) * step;
    const float distance = std::sqrt(p.position.x * p.position.x + p.position.y * p.position.y);
    if (_fading) p.alpha = ranged ? 1.0f - distance / _maxDistance : 0.0f;
    if (distance > _maxDistance) Kill(i);
    p.life -= dt * _particleAgeFactor;
    if (p.alive && p.life < 0.0f) Kill(i);
  }
}

void ParticleEmitter_C::Spawn() {
  // A spawn that is refused draws no random number and changes nothing, so the rest of the frame's
  // spawns would be refused alike.
  const auto spawnUpTo = [this](std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i) {
      if (!SpawnParticle()) return;
    }
  };
  if (_burstActive) {
    if (!burstDone && _maxParticles > 0) spawnUpTo(_maxParticles);
    burstDone = true;
  } else if (_uncappedSpawning) {
    spawnUpTo(_spawnRate);
  } else if (liveCount < _maxParticles) {
    spawnUpTo(std::min(_maxParticles - liveCount, _spawnRate));
  }
}

bool ParticleEmitter_C::SpawnParticle() {
  std::size_t slot = firstMaybeDead;
  while (slot < particles.size() && particles[slot].alive) ++slot;
  // Dead slots are reused; a new one is taken only within the emitter's limit and the level's, so
  // not even the uncapped policy grows the list without bound.
  if (slot == particles.size()) {
    if (particles.size() >= static_cast<std::size_t>(PARTICLE_LIMIT)) return false;
    if (!ParticleEmitterManager::Get().TakeSlot(*this)) return false;
  }
  ++liveCount;
  Particle p;
  p.alive = true;
  p.position = RandomSpawnPosition();
  const float u1 = Uniform();
  const float u2 = Uniform();
  // A random 0 to 10 is added to every life, whatever _ageJitter says.
  p.life = _particleLifeTime + 10.0f * u1 + _ageJitter * (2.0f * u2 - 1.0f);
  p.direction = L_Math::RandomDirection();
  // Every particle moves away from the centre.
  if (p.position.x * p.direction.x + p.position.y * p.direction.y < 0.0f) {
    p.direction = {-p.direction.x, -p.direction.y};
  }
  if (slot < particles.size()) {
    particles[slot] = p;
  } else {
    particles.push_back(p);
  }
  firstMaybeDead = slot + 1;
  return true;
}

Vector2D ParticleEmitter_C::RandomSpawnPosition() {
  const float jitter = std::fabs(_spawnPositionJitter);
  float radius = _spawnCircleRadius + (-jitter + Uniform() * 2.0f * jitter);
  if (!_spawningAtEdge) {
    // The radius, not the area, is uniform: spawns crowd towards the centre.
    const float lo = std::min(radius, 0.0f);
    const float hi = std::max(radius, 0.0f);
    radius = lo + Uniform() * (hi - lo);
  }
  const Vector2D direction = L_Math::RandomDirection();
  return {direction.x * radius, direction.y * radius};
}

void ParticleEmitter_C::Draw(RenderLayer& layer) {
  if (!layer.visible || owner == nullptr) return;
  const Transform_C* transform = owner->GetComponent<Transform_C>();
  auto* program = GraphicsWrapper_OpenGL::Instance().GetProgram<L_Shader::ParticleRenderProgram>(PROGRAM_PARTICLE);
  if (transform == nullptr || program == nullptr) return;
  L_Math::Matrix4 model = transform->GetMatrix();
  L_Math::Matrix4 scale;
  L_Math::Matrix4Identity(scale);
  scale(0, 0) = _scale;
  scale(1, 1) = _scale;
  scale(2, 2) = _scale;
  L_Math::Matrix4Multiply(model, scale);
  CameraManager& cameras = CameraManager::Get();
  const L_Math::Matrix4 matrix = Product(Product(cameras.GetProjectionMatrix(), cameras.GetViewMatrix()), model);
  GraphicsWrapper_OpenGL& device = GraphicsWrapper_OpenGL::Instance();
  const float halfSide = DrawnHalfSide(matrix, device.DesignWidth(), device.DesignHeight());
  if (halfSide < 0.5f && liveCount > 0 && !sizeTold) {
    sizeTold = true;
    Diagnostics::Line line = Diagnostics::Error("ParticleEmitter_C");
    line << "ERROR: ParticleEmitter_C: " << Described(*this) << ": its particles (\"_scale\" " << _scale
         << ") would be drawn ";
    if (halfSide > 0.0f) {
      line << MAX_PARTICLE_SIDE * 0.5f / halfSide << " pixels a side; they are drawn " << MAX_PARTICLE_SIDE
           << " pixels a side";
    } else {
      line << "larger than any number of pixels; they are not drawn";
    }
  }
  program->BindTexture(0, layer.sprite.textureId);
  if (halfSide > 0.0f) {
    program->UploadParticles(particles, matrix, halfSide);
  } else {
    // Squares of no size through a matrix past any number would have corners of no number.
    program->UploadParticles(std::vector<Particle>(), matrix, halfSide);
  }
  program->DrawBound();
}

void ParticleEmitter_C::Kill(std::size_t index) {
  particles[index].alive = false;
  if (liveCount > 0) --liveCount;
  firstMaybeDead = std::min(firstMaybeDead, index);
}

void ParticleEmitter_C::DropParticles() {
  if (!particles.empty()) ParticleEmitterManager::Get().ReturnSlots(particles.size());
  // Room beyond a new emitter's goes back: emitters that fill their lists and drop them one after
  // another would otherwise keep all of it.
  if (particles.capacity() > static_cast<std::size_t>(PARTICLE_RESERVE)) {
    std::vector<Particle>().swap(particles);
  } else {
    particles.clear();
  }
  liveCount = 0;
  firstMaybeDead = 0;
}

ParticleEmitterManager::ParticleEmitterManager(std::string typeName)
    : ComponentManager_Base<ParticleEmitter_C>(std::move(typeName), COMPONENT_POOL_CAPACITY) {}

ParticleEmitterManager& ParticleEmitterManager::Get() {
  // Registered during static initialisation, so it exists whenever code runs.
  static ParticleEmitterManager& manager =
      *EngineManagers::ComponentSystemManager::Instance().GetComponentManager<ParticleEmitterManager>();
  return manager;
}

void ParticleEmitterManager::OnUpdate() {
  std::size_t held = 0;
  for (int i = 0; i < wrappers.Used(); ++i) {
    Wrapper& wrapper = wrappers.At(i);
    if (wrapper.IsActive()) held += wrapper.Component()->Particles().size();
  }
  heldSlots = static_cast<std::int32_t>(held);
  for (int i = 0; i < wrappers.Used(); ++i) {
    Wrapper& wrapper = wrappers.At(i);
    if (wrapper.IsActive()) wrapper.Component()->Update();
  }
}

bool ParticleEmitterManager::TakeSlot(const ParticleEmitter_C& emitter) {
  if (heldSlots < LEVEL_PARTICLE_LIMIT) {
    ++heldSlots;
    return true;
  }
  if (!budgetTold) {
    budgetTold = true;
    Diagnostics::Error("ParticleEmitter_C")
        << "ERROR: ParticleEmitter_C: " << Described(emitter) << " would take the particles of the level past "
        << LEVEL_PARTICLE_LIMIT << "; every emitter goes on in the places its list holds and takes no more";
  }
  return false;
}

void ParticleEmitterManager::ReturnSlots(std::size_t count) {
  heldSlots = count >= static_cast<std::size_t>(heldSlots) ? 0 : heldSlots - static_cast<std::int32_t>(count);
}

}  // namespace ComponentManagers
