/*
 * Implements AnimationSet: animations are appended with an index, chosen as current by name, and
 * restarted by Play or PlayFirst, while the real work happens in Update. Update steps the current
 * animation, then copies its frame into the render layer named by renderTarget, switches the
 * object's trigger areas, and hands its description text to the manager's hook. The owner pointer
 * links a set to its Animation_C and, through it, to the game object. Update tolerates a null
 * owner, a missing renderer and an empty set by skipping the steps that need them.
 */
#include "presentation/animation_set.h"

#include <algorithm>
#include <utility>

#include "components/game_object.h"
#include "presentation/animation.h"
#include "render/renderer.h"
#include "world/trigger.h"

namespace ComponentManagers {

// The owner may be null; Update then sends no event and finds no layer, triggers or hook.
AnimationSet::AnimationSet(Animation_C* setOwner, std::string setName, std::string target, L_Math::Vector2D size)
    : name(std::move(setName)), renderTarget(std::move(target)), frameSize(size), owner(setOwner) {}

std::int32_t AnimationSet::AddAnimation(const std::vector<L_Math::Vector2D>& offsets, std::int32_t count,
                                        std::int32_t type, float secondsPerFrame, const std::string& animName) {
  // The index is the position in the list, so the third animation added returns 2; a duplicate
  // name is appended too but can never be chosen by name, since FindAnimation stops at the first
  // match.
  animations.emplace_back(animName, name, offsets, frameSize, count, secondsPerFrame, type);
  return static_cast<std::int32_t>(animations.size()) - 1;
}

std::int32_t AnimationSet::AddAnimData(const AnimData& animation) {
  animations.push_back(animation);
  return static_cast<std::int32_t>(animations.size()) - 1;
}

// Linear search in order of addition; with duplicate names the earliest wins.
bool AnimationSet::FindAnimation(const std::string& animName) {
  for (std::size_t i = 0; i < animations.size(); ++i) {
    if (animations[i].name != animName) continue;
    current = static_cast<std::int32_t>(i);
    return true;
  }
  return false;
}

namespace {

void Restart(AnimData& animation) {
  animation.playing = true;
  animation.frame = 0;
  animation.time = 0.0f;
}

}  // namespace

// An animation that is already playing is only selected, not reset, so calling Play with the same
// name every frame does not keep jumping back to frame 0.
bool AnimationSet::Play(const std::string& animName) {
  if (FindAnimation(animName)) {
    AnimData& chosen = animations[static_cast<std::size_t>(current)];
    if (!chosen.playing) Restart(chosen);
    return true;
  }
  if (animations.empty()) return false;
  // The fallback shows the first frame of animation 0 rather than leaving the previous animation
  // on screen; being stopped, it is not advanced by Update.
  current = 0;
  AnimData& first = animations.front();
  first.playing = false;
  first.frame = 0;
  first.time = 0.0f;
  return false;
}

bool AnimationSet::PlayFirst() {
  if (animations.empty()) return false;
  current = 0;
  if (!animations.front().playing) Restart(animations.front());
  return true;
}

AnimData* AnimationSet::Current() {
  if (animations.empty()) return nullptr;
  // Relies on current being a valid index whenever the list is not empty.
  return &animations[static_cast<std::size_t>(current)];
}

void AnimationSet::Update() {
  // Null when the set has no owner; every later step that needs the object is then skipped.
  EngineManagers::GameObject* object = owner == nullptr ? nullptr : owner->owner;
  // The layer of that name, else the renderer's first one; none without a renderer or layers.
  const auto findLayer = [&]() -> RenderLayer* {
    Renderer_C* renderer = object == nullptr ? nullptr : object->GetComponent<Renderer_C>();
    return renderer == nullptr ? nullptr : renderer->FindLayer(renderTarget);
  };

  if (animations.empty()) {
    // An empty set still sets the layer's frame size, but leaves its offset unchanged.
    if (RenderLayer* layer = findLayer()) layer->sprite.uvSize = frameSize;
    return;
  }
  AnimData& stepped = animations[static_cast<std::size_t>(current)];
  // Only a playing animation advances; a stopped one keeps showing its frame.
  if (stepped.playing) {
    stepped.Advance();
    // Sent only on the step that stops it. A receiver may destroy the object: the animation pass
    // holds the object, so this set and its component live until the pass lets go of it.
    if (!stepped.playing && owner != nullptr) {
      // The set's own address, passed as an integer, tells the receiver which set ended.
      owner->SendEvent(reinterpret_cast<std::intptr_t>(this), "AnimationEnded");
    }
  }
  // Looked up again: a receiver of the event may have changed the set or the renderer.
  AnimData* shown = Current();
  if (shown == nullptr || object == nullptr) return;

  if (RenderLayer* layer = findLayer()) {
    const std::size_t frame = static_cast<std::size_t>(shown->frame);
    // A frame index past the offsets leaves the old offset in place, but the size is still
    // applied.
    if (frame < shown->frameOffsets.size()) layer->sprite.uvOffset = shown->frameOffsets[frame];
    layer->sprite.uvSize = shown->frameSize;
  }

  if (Trigger_C* triggers = object->GetComponent<Trigger_C>()) {
    std::vector<L_Collision::Trigger>& areas = triggers->_triggerAreas;
    // For example, activeTriggers {0, 2} with three areas turns areas 0 and 2 on and area 1 off;
    // with neither allTriggers nor any index listed, the areas stay as they were.
    if (shown->allTriggers) {
      for (L_Collision::Trigger& area : areas) area.active = true;
    } else if (!shown->activeTriggers.empty()) {
      for (std::size_t i = 0; i < areas.size(); ++i) {
        areas[i].active = std::find(shown->activeTriggers.begin(), shown->activeTriggers.end(),
                                    static_cast<std::int32_t>(i)) != shown->activeTriggers.end();
      }
    }
  }

  // The hook is called on every Update while this animation shows, not only when it changes.
  if (!shown->descriptionText.empty()) {
    if (AnimationDescriptionHook hook = AnimationManager::Get().descriptionHook) {
      hook(*object, shown->descriptionTitle, shown->descriptionText);
    }
  }
}

}  // namespace ComponentManagers
