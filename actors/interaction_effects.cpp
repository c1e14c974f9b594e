// The small effect objects an accepted interaction shows: flames, sparks, gusts and a use mark.

#include <cmath>
#include <string>

#include "actors/actor_limits.h"
#include "actors/interactable.h"
#include "actors/level_hooks.h"
#include "components/component_system_manager.h"
#include "components/game_object.h"
#include "components/transform.h"
#include "core/random.h"
#include "render/camera.h"
#include "world/tile_occupant.h"
#include "world/trigger.h"

namespace ComponentManagers {

using namespace EngineManagers;
using L_Math::Vector2D;

namespace {

// Indices into effectPause, so that each element's pause runs on its own.
enum EffectElement : std::size_t { EFFECT_FIRE = 0, EFFECT_ELECTRIC = 1, EFFECT_WIND = 2 };

// Creates one effect object through the level and records it; null when none could be made.
GameObject* CreateEffect(const std::string& type, const std::string& name) {
  // The type name is passed both as the type and as the third argument. Only objects that were
  // actually made are recorded.
  const ObjectHandle handle = CreateLevelObject(type, name, type);
  GameObject* object = ComponentSystemManager::Instance().GetObject(handle);
  if (object != nullptr) InteractableManager::Get().AddEffectObject(handle);
  return object;
}

void PlaceEffect(GameObject& object, Vector2D position) {
  if (Transform_C* transform = object.GetComponent<Transform_C>()) transform->_position = position;
}

float WrapDegrees(float degrees) {
  // Only one turn is added or taken, so inputs from -360 to 720 come out in 0..360; for example,
  // 400 becomes 40 and -30 becomes 330.
  if (degrees > 360.0f) return degrees - 360.0f;
  if (degrees < 0.0f) return degrees + 360.0f;
  return degrees;
}

// Rand15's draw is divided by RAND15_MAX in double.
float RandomFraction() { return static_cast<float>(Rand15() / static_cast<double>(RAND15_MAX)); }

}  // namespace

Vector2D Interactable_C::RandomPoint(Vector2D a, Vector2D b) {
  const float w = b.x - a.x;
  // When h is zero or negative, dy is h itself, so the point takes b.y. For example, a=(0,0) and
  // b=(10,4) with draws 0.25 and then 0.5 give dy 1, dx 5 and the point (5,1).
  const float h = b.y - a.y;
  // A side that is not positive is taken whole.
  const float dy = h > 0.0f ? RandomFraction() * h : h;
  const float dx = w > 0.0f ? RandomFraction() * w : w;
  return {a.x + dx, a.y + dy};
}

void Interactable_C::EffectArea(Vector2D& a, Vector2D& b) const {
  // Zeroing first means every early return gives the empty rectangle (0,0)-(0,0).
  a = {};
  b = {};
  if (owner == nullptr) return;
  const Transform_C* transform = owner->GetComponent<Transform_C>();
  const Trigger_C* triggers = owner->GetComponent<Trigger_C>();
  const int area = triggers == nullptr ? -1 : triggers->FirstActiveArea();
  // The trigger rectangle is in the object's own space; the model matrix takes its corners into
  // the world. Without a transform, the next source is used.
  if (area != -1 && transform != nullptr) {
    const L_Math::Rect& rect = triggers->_triggerAreas[static_cast<std::size_t>(area)].area;
    const L_Math::Matrix4 model = transform->GetMatrix();
    a = TransformPoint(model, rect.left, rect.bottom);
    b = TransformPoint(model, rect.right, rect.top);
    return;
  }
  if (const TileOccupant_C* occupant = owner->GetComponent<TileOccupant_C>()) {
    // The occupant's rectangle is already in world units.
    const L_Math::Rect rect = occupant->GetWorldRect();
    a = {rect.left, rect.bottom};
    b = {rect.right, rect.top};
    return;
  }
  if (transform == nullptr) return;
  // fabs keeps a mirrored scale from swapping the corners. For example, position (100,50) with
  // scale (-20,10) gives a=(90,45) and b=(110,55).
  const Vector2D half{std::fabs(transform->_scale.x) * 0.5f, std::fabs(transform->_scale.y) * 0.5f};
  a = {transform->_position.x - half.x, transform->_position.y - half.y};
  b = {transform->_position.x + half.x, transform->_position.y + half.y};
}

bool Interactable_C::TakeEffectTurn(std::size_t element) {
  // A call made during the pause shows nothing and does not restart the pause, so a burning figure
  // passing fire every frame gets one set per interval.
  if (effectPause[element] > 0.0f) return false;
  effectPause[element] = EFFECT_RESPAWN_INTERVAL;
  return true;
}

void Interactable_C::SpawnMiniFire() {
  if (!TakeEffectTurn(EFFECT_FIRE)) return;
  Vector2D a;
  Vector2D b;
  EffectArea(a, b);
  for (int i = 0; i < ELEMENT_EFFECT_OBJECTS; ++i) {
    // The point is drawn even when creation fails, so each call uses the same number of random
    // draws. The names run from "MiniFire0" to "MiniFire4".
    const Vector2D point = RandomPoint(a, b);
    if (GameObject* effect = CreateEffect("MiniFire", "MiniFire" + std::to_string(i))) PlaceEffect(*effect, point);
  }
}

void Interactable_C::SpawnMiniElectric() {
  if (!TakeEffectTurn(EFFECT_ELECTRIC)) return;
  Vector2D a;
  Vector2D b;
  EffectArea(a, b);
  for (int i = 0; i < ELEMENT_EFFECT_OBJECTS; ++i) {
    const Vector2D point = RandomPoint(a, b);
    GameObject* effect = CreateEffect("MiniElectric", "MiniElectric" + std::to_string(i));
    if (effect == nullptr) continue;
    PlaceEffect(*effect, point);
    if (Transform_C* transform = effect->GetComponent<Transform_C>()) {
      // A random extra turn of up to a full circle is added to the object's starting rotation.
      transform->_rotation = WrapDegrees(transform->_rotation + RandomFraction() * 360.0f);
    }
  }
}

void Interactable_C::SpawnMiniWind(ObjectHandle source) {
  if (!TakeEffectTurn(EFFECT_WIND)) return;
  Vector2D a;
  Vector2D b;
  EffectArea(a, b);
  ComponentSystemManager& system = ComponentSystemManager::Instance();
  const bool fromSource = system.IsValid(source);
  const Transform_C* own = owner == nullptr ? nullptr : owner->GetComponent<Transform_C>();
  const Transform_C* from = fromSource ? system.GetObject(source)->GetComponent<Transform_C>() : nullptr;
  for (int i = 0; i < ELEMENT_EFFECT_OBJECTS; ++i) {
    const Vector2D point = RandomPoint(a, b);
    GameObject* effect = CreateEffect("MiniWind", "MiniWind" + std::to_string(i));
    // With no valid source, the gusts are created but left where creation put them.
    if (effect == nullptr || !fromSource) continue;
    Transform_C* transform = effect->GetComponent<Transform_C>();
    if (transform == nullptr) continue;
    // A missing transform counts as the origin.
    const Vector2D ownPosition = own == nullptr ? Vector2D{} : own->_position;
    const Vector2D sourcePosition = from == nullptr ? Vector2D{} : from->_position;
    // d points from the source to this object. For example, an object at (0,0) with a source at
    // (-30,10) gives d=(30,-10); |dx| is larger and d.x>0, so the gust goes to the right edge b.x
    // with its scale.x positive. A tie goes to the horizontal branch, and d=(0,0) puts the gust on
    // the left edge, mirrored.
    const Vector2D d{ownPosition.x - sourcePosition.x, ownPosition.y - sourcePosition.y};
    // The gusts enter on the side the wind comes from, turned or mirrored to blow inward.
    if (std::fabs(d.y) > std::fabs(d.x)) {
      if (d.y > 0.0f) {
        transform->_position = {point.x, a.y};
        transform->_rotation += 90.0f;
      } else {
        transform->_position = {point.x, b.y};
        transform->_rotation -= 90.0f;
      }
      transform->_rotation = WrapDegrees(transform->_rotation);
    } else if (d.x > 0.0f) {
      transform->_position = {b.x, point.y};
      transform->_scale.x = std::fabs(transform->_scale.x);
    } else {
      transform->_position = {a.x, point.y};
      transform->_scale.x = -std::fabs(transform->_scale.x);
    }
  }
}

void Interactable_C::SpawnMiniInteract(ObjectHandle source) {
  ComponentSystemManager& system = ComponentSystemManager::Instance();
  // This mark has no pause, so each accepted regular interaction adds one.
  if (!system.IsValid(source)) return;
  const Transform_C* from = system.GetObject(source)->GetComponent<Transform_C>();
  GameObject* effect = CreateEffect("MiniInteract", "MiniInteract");
  if (effect != nullptr && from != nullptr) PlaceEffect(*effect, from->_position);
}

ObjectHandle Interactable_C::SpawnRefusal(ObjectHandle unit) {
  ComponentSystemManager& system = ComponentSystemManager::Instance();
  if (!system.IsValid(unit)) return NONE_OBJECT;
  const Transform_C* figure = system.GetObject(unit)->GetComponent<Transform_C>();
  GameObject* sign = CreateEffect("Refused", "Refused");
  if (sign == nullptr) return NONE_OBJECT;
  // A unit without a transform still gets its sign, left where creation put it.
  if (figure == nullptr) return sign->handle;
  const Transform_C* own = sign->GetComponent<Transform_C>();
  // Half the figure's height plus HEAD_SIGN_RAISE plus half the sign's height. For example, a
  // figure at y 100 with height 32 and a sign of height 16 give a raise of 16+12+8=36, so the sign
  // goes to y 136.
  const float raise = std::fabs(figure->_scale.y) * 0.5f + HEAD_SIGN_RAISE +
                      (own == nullptr ? 0.0f : std::fabs(own->_scale.y) * 0.5f);
  PlaceEffect(*sign, {figure->_position.x, figure->_position.y + raise});
  return sign->handle;
}

}  // namespace ComponentManagers
