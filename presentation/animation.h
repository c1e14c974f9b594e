#pragma once

#include <json/json.h>

#include <list>
#include <string>
#include <vector>

#include "components/component_manager_base.h"
#include "components/member_reflection.h"
#include "core/vector2d.h"
#include "presentation/animation_set.h"
#include "render/animation_desc.h"
#include "render/sprite_sheet.h"

namespace ComponentManagers {

class AnimationManager;

// Gives an object its animation sets, built from an animation description file (folder
// "Animations") and a sprite sheet; without a file, one set "Default" whose single animation
// shows the whole image of its layer.
class Animation_C : public EngineManagers::ReflectedComponent<Animation_C> {
 public:
  using Manager = AnimationManager;
  // A list: sets keep their addresses while others are added, also from inside a set's update.
  using Sets = std::list<AnimationSet>;

  Animation_C() = default;
  explicit Animation_C(const Json::Value& description);
  // Copies and moves point the sets at their new holder.
  Animation_C(const Animation_C& other);
  Animation_C& operator=(const Animation_C& other);
  Animation_C(Animation_C&& other) noexcept;
  Animation_C& operator=(Animation_C&& other) noexcept;
  ~Animation_C() override = default;

  // Layers for render targets the renderer cannot resolve, one update of every set, then the start
  // animation of the set "Default".
  void Init(EngineManagers::GameObject* object) override;
  // Builds the sets: from the stored animations, else the set "Default".
  void OnCreate() override;
  // The driven layers show their whole image again; the sets are dropped.
  void Shutdown() override;
  // Stores the animations of the description file; builds no sets.
  void Load(const Json::Value& description) override;
  // Reloads the file and rebuilds the sets when the file is found.
  void Override(const Json::Value& description) override;
  void Save(Json::Value& description) override;
  void OnMemberChanged(std::string member) override;

  // The first set of that name; for an empty name the first set; null otherwise.
  AnimationSet* FindAnimationSet(const std::string& setName);
  // The current animation of FindAnimationSet(setName); null when there is no such set or it
  // holds no animation.
  AnimData* GetCurrentAnimation(const std::string& setName);
  // False when there is no such set; otherwise what the set's Play answers.
  bool Play(const std::string& animName, const std::string& setName);

  // Replaces the stored animations by those of the file and sheet. True when the file held at
  // least one set.
  bool LoadAnimationFile(const std::string& animationFile, const std::string& spriteSheet);
  // Drops every set and builds them from the stored animations; false (no sets) without any.
  bool RebuildAnimationSets();
  // A frame size of exactly (0, 0) takes _defaultFrameSize.
  AnimationSet& AddAnimationSet(const std::string& setName, const std::string& target, L_Math::Vector2D size);
  // Every set of that name.
  void RemoveAnimationSet(const std::string& setName);
  // Builds one animation from a description entry and stores it; nothing when the sheet has no
  // frames for it.
  static void StoreAnimation(Animation_C& component, const SpriteSheet& sheet, const AnimationSetDesc& set,
                             const AnimationDesc& entry);
  // The manager's work for this component: every set whose current animation plays.
  void UpdateSets();

  Sets sets;
  // Frame size of sets built from the stored animations and of the set "Default".
  L_Math::Vector2D _defaultFrameSize{1.0f, 1.0f};
  // Render target of the set "Default".
  std::string _defaultRenderImageName = "Default";
  // Name of the description file in "Animations", without extension.
  std::string _defaultAnimationFile;
  // Animation of the set "Default" that Init starts.
  std::string _defaultStartAnim;
  // Name of the sprite sheet in "SpriteSheets".
  std::string _defaultSpriteSheetFile;
  // Built from the description file, in file order.
  std::vector<AnimSetEntry> storedAnimations;

 private:
  void AdoptSets();
  // The set "Default" with the one animation that shows the whole image.
  void AddDefaultSet();
};

// Adds sets straight from descriptions, without stored animations: frames keyed by each entry's
// animName, every animation of a new set with the size of its first frame.
void AddAnimationSetsFromDesc(Animation_C& component, const SpriteSheet& sheet,
                              const std::vector<AnimationSetDesc>& descriptions);

// Hands the title and text of the animation an object now shows to the object's interactable
// part, which lives in a layer above this one and installs the hook; the hook looks for that part
// itself. Called by AnimationSet::Update only for animations with a description text.
using AnimationDescriptionHook = void (*)(EngineManagers::GameObject& object, const std::string& title,
                                          const std::string& text);

class AnimationManager : public EngineManagers::ComponentManager_Base<Animation_C> {
 public:
  explicit AnimationManager(std::string typeName);

  // The registered manager.
  static AnimationManager& Get();

  void OnLoad() override {}
  void OnInit() override {}
  // Animation_C::UpdateSets of every live component, in pool order.
  void OnUpdate() override;
  void OnFree() override {}
  void OnUnload() override {}

  // Null: nobody takes the description texts.
  AnimationDescriptionHook descriptionHook = nullptr;
};

}  // namespace ComponentManagers
