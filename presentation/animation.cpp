/*
 * Implements the animation component. Its saved members come from a JSON description; when that
 * names an existing animation file, the file and a sprite sheet are read into storedAnimations,
 * one record per animation with its set name and render target. RebuildAnimationSets groups those
 * records into the live sets, each holding a back-pointer to the component that AdoptSets restores
 * after every copy or move. Load only stores records and OnCreate builds the sets; Init then adds
 * missing render layers and starts the default animation.
 */
#include "presentation/animation.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <optional>
#include <utility>

#include "components/game_object.h"
#include "components/limits.h"
#include "components/saved_members.h"
#include "core/diagnostics.h"
#include "core/json_io.h"
#include "core/resource_manager.h"
#include "render/file_limits.h"
#include "render/renderer.h"
#include "render/text_file.h"

namespace ComponentManagers {

using namespace EngineManagers;
using L_Math::Vector2D;

namespace {

// Name of the set and animation AddDefaultSet creates, the default render target name, and the set
// that Init and start-animation changes play in.
const std::string DEFAULT_SET = "Default";
// The description of a new component names no files; these are used when a file is named but
// the other is not.
const std::string BASE_FILE = "Base";
// Only this exact text keeps allTriggers true; any other, an empty one too, sets it false with
// whatever indices parse, possibly none.
const std::string ALL_TRIGGERS = "ALL";

ResourceFile FindAnimationFile(const std::string& name) {
  return ResourceManager::Instance().FindFile(name, "xml", "Animations");
}

// The description names an animation file that exists.
bool NamesAnimationFile(const Json::Value& json) {
  if (!json.isObject()) return false;
  const Json::Value& file = json["_defaultAnimationFile"];
  if (file.isNull()) return false;
  return FindAnimationFile(file.asString()).id != 0;
}

// What is saved is the frame size of the first set, which a file's animations set; nothing without
// sets.
SavedMember<Animation_C> FrameSizeMember() {
  SavedMember<Animation_C> member =
      Reflected<&Animation_C::_defaultFrameSize>("_defaultFrameSize", Vector2D{1.0f, 1.0f});
  // Saving writes the first set's frame size rather than _defaultFrameSize, and nothing when there
  // are no sets; the name is captured by value because the local member does not outlive this
  // function.
  member.write = [name = member.name](const Animation_C& component, Json::Value& json) {
    if (!component.sets.empty()) WriteMemberJson(json, name, component.sets.front().frameSize);
  };
  return member;
}

// A file name is read only from a description that names an animation file that exists;
// otherwise it keeps its value, loading too.
template <auto MEMBER>
SavedMember<Animation_C> FileMember(std::string name) {
  SavedMember<Animation_C> member = Reflected<MEMBER>(std::move(name), BASE_FILE);
  // The original reader is kept by value and run only when the same source names an existing
  // animation file, so a description without one changes neither file name.
  member.read = [read = member.read](Animation_C& component, Json::Value& source, bool overriding) {
    if (NamesAnimationFile(source)) read(component, source, overriding);
  };
  return member;
}

// Load and Override read the animation file after these, when it is named.
const SavedMembers<Animation_C>& AnimationMembers() {
  static const SavedMembers<Animation_C> members = {
      FrameSizeMember(),
      Reflected<&Animation_C::_defaultRenderImageName>("_defaultRenderImageName", DEFAULT_SET),
      Reflected<&Animation_C::_defaultStartAnim>("_defaultStartAnim", std::string()),
      FileMember<&Animation_C::_defaultAnimationFile>("_defaultAnimationFile"),
      FileMember<&Animation_C::_defaultSpriteSheetFile>("_defaultSpriteSheetFile"),
  };
  return members;
}

// The type first: member registrations record the name it is registered under.
const std::int32_t ANIMATION_TYPE_ID = RegisterComponentType<Animation_C>("Animation_C");
const bool ANIMATION_MEMBERS_REGISTERED = RegisterSavedMembers(AnimationMembers());

// One piece of an activeTriggers list read as a decimal index: leading white space, an optional
// sign and digits, anything after the digits ignored. False for a piece without digits or out of
// range.
bool ReadTriggerIndex(const std::string& piece, std::int32_t& index) {
  // Example: "  -12abc" gives -12, while "+", "x1" and "" give false.
  std::size_t at = 0;
  while (at < piece.size() && std::isspace(static_cast<unsigned char>(piece[at]))) ++at;
  std::size_t digits = at;
  if (digits < piece.size() && (piece[digits] == '+' || piece[digits] == '-')) ++digits;
  // The digit check matters because strtoll answers 0 for text without digits, which would read as
  // trigger 0.
  if (digits >= piece.size() || !std::isdigit(static_cast<unsigned char>(piece[digits]))) return false;
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(piece.c_str() + at, &end, 10);
  // ERANGE covers values beyond long long; the bounds catch "3000000000", which fits long long but
  // not int32.
  if (errno == ERANGE || value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max()) {
    return false;
  }
  index = static_cast<std::int32_t>(value);
  return true;
}

// Splits on commas; a bad piece is reported and skipped, the rest kept. Example: "1, 2,x" gives
// {1, 2} with one error for "x", and "1," reports its empty last piece.
std::vector<std::int32_t> ReadTriggerList(const std::string& text, const AnimationSetDesc& set,
                                          const AnimationDesc& entry) {
  std::vector<std::int32_t> indices;
  if (text.empty()) return indices;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    const std::string piece = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    std::int32_t index = 0;
    if (ReadTriggerIndex(piece, index)) {
      indices.push_back(index);
    } else {
      Diagnostics::Error("Animation_C") << "ERROR: Animation " << entry.animName << " of set " << set.animSetName
                                        << ": activeTriggers \"" << text << "\" has the piece \"" << piece
                                        << "\", which is not a trigger index; it is skipped";
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return indices;
}

// A missing file is reported and leaves the description fields as they were; otherwise the text
// reader fills them, bounded by MAX_DESCRIPTION_FILE_BYTES.
void ReadDescription(const std::string& fileName, AnimData& animation) {
  const ResourceFile file = ResourceManager::Instance().FindFile(fileName, "txt", "DescriptionText");
  if (file.id == 0) {
    Diagnostics::Error("Animation_C") << "ERROR: No file " << fileName << " exists";
    return;
  }
  const std::string path = ResourceFileFullPath(file);
  std::string error;
  if (ReadTextFile(path, MAX_DESCRIPTION_FILE_BYTES, animation.descriptionText, animation.descriptionTitle, error)) {
    Diagnostics::Error("Animation_C") << "ERROR: Problem with file " << path << ": " << error
                                      << "; the animation has no description";
  }
}

}  // namespace

// Only loads the description; the sets are built later, in OnCreate.
Animation_C::Animation_C(const Json::Value& json) { Load(json); }

Animation_C::Animation_C(const Animation_C& other)
    : ReflectedComponent(other), sets(other.sets), storedAnimations(other.storedAnimations) {
  // Copied sets still name other as their owner until AdoptSets re-points them at this copy.
  CopySavedMembers(AnimationMembers(), *this, other);
  AdoptSets();
}

Animation_C& Animation_C::operator=(const Animation_C& other) {
  if (this == &other) return *this;
  ReflectedComponent::operator=(other);
  sets = other.sets;
  CopySavedMembers(AnimationMembers(), *this, other);
  storedAnimations = other.storedAnimations;
  AdoptSets();
  return *this;
}

// The saved members are copied: short names, while the sets and animations move.
Animation_C::Animation_C(Animation_C&& other) noexcept
    : ReflectedComponent(other), sets(std::move(other.sets)), storedAnimations(std::move(other.storedAnimations)) {
  // other's saved members are still intact here, since only its sets and stored animations were
  // moved out.
  CopySavedMembers(AnimationMembers(), *this, other);
  AdoptSets();
}

Animation_C& Animation_C::operator=(Animation_C&& other) noexcept {
  if (this == &other) return *this;
  ReflectedComponent::operator=(other);
  sets = std::move(other.sets);
  CopySavedMembers(AnimationMembers(), *this, other);
  storedAnimations = std::move(other.storedAnimations);
  AdoptSets();
  return *this;
}

// Sets hold a pointer to their component, so this runs after anything that copies, moves or may
// have built the sets.
void Animation_C::AdoptSets() {
  for (AnimationSet& set : sets) set.owner = this;
}

void Animation_C::Load(const Json::Value& json) {
  description = json;
  ReadSavedMembers(AnimationMembers(), *this, json, false);
  if (!NamesAnimationFile(json)) return;
  storedAnimations.clear();
  LoadAnimationFile(_defaultAnimationFile, _defaultSpriteSheetFile);
}

// Unlike Load, rebuilds the sets at once; when the file then fails to read, the cleared records
// leave the component with no sets.
void Animation_C::Override(const Json::Value& json) {
  overrides = json;
  ReadSavedMembers(AnimationMembers(), *this, json, true);
  if (!NamesAnimationFile(json)) return;
  storedAnimations.clear();
  LoadAnimationFile(_defaultAnimationFile, _defaultSpriteSheetFile);
  RebuildAnimationSets();
}

void Animation_C::Save(Json::Value& json) { WriteSavedMembers(AnimationMembers(), *this, json); }

// Stored records win and are rebuilt into sets; only a component with neither records nor sets
// gets the default set.
void Animation_C::OnCreate() {
  if (!storedAnimations.empty()) {
    RebuildAnimationSets();
  } else if (sets.empty()) {
    // A copy keeps the sets it was given.
    AddDefaultSet();
  }
  AdoptSets();
}

void Animation_C::Init(GameObject* object) {
  if (object == nullptr) return;
  // A set's update may end an animation, and a receiver of that event may destroy the object.
  GameObject::CallScope hold(*object);
  // Each stored record's render target gets a layer with the renderer's default image when the
  // renderer lacks one, before the sets' first update.
  if (Renderer_C* renderer = object->GetComponent<Renderer_C>()) {
    for (const AnimSetEntry& entry : storedAnimations) {
      if (renderer->FindLayer(entry.renderTarget) == nullptr) {
        renderer->AddLayer(entry.renderTarget, renderer->defaultImage, 0);
      }
    }
  }
  AdoptSets();
  // Every set is updated once here, playing or not, unlike UpdateSets.
  for (AnimationSet& set : sets) set.Update();
  // Played only in the set named Default; when the file's sets have other names, FindAnimationSet
  // finds none and nothing starts.
  if (!_defaultStartAnim.empty()) Play(_defaultStartAnim, DEFAULT_SET);
}

// Each set's layer is set back to the whole image before the sets go; storedAnimations is kept.
void Animation_C::Shutdown() {
  Renderer_C* renderer = owner == nullptr ? nullptr : owner->GetComponent<Renderer_C>();
  if (renderer != nullptr) {
    for (const AnimationSet& set : sets) {
      if (RenderLayer* layer = renderer->FindLayer(set.renderTarget)) {
        layer->sprite.uvOffset = {0.0f, 0.0f};
        layer->sprite.uvSize = {1.0f, 1.0f};
      }
    }
  }
  sets.clear();
}

void Animation_C::OnMemberChanged(std::string member) {
  // A new start animation plays in the Default set at once; a failure is only reported.
  if (member == "_defaultStartAnim") {
    if (!Play(_defaultStartAnim, DEFAULT_SET))
      Diagnostics::Error("Animation_C") << "ERROR: Failed to play " << _defaultStartAnim;
    return;
  }
  if (member != "_defaultAnimationFile" && member != "_defaultSpriteSheetFile") return;
  // Usable needs both names, an existing animation file and a sprite sheet with frames; anything
  // less puts back the single default set.
  bool usable = !_defaultAnimationFile.empty() && !_defaultSpriteSheetFile.empty() &&
                FindAnimationFile(_defaultAnimationFile).id != 0;
  if (usable) {
    const ReadResult<SpriteSheet> sheet = LoadSpriteSheet(_defaultSpriteSheetFile, "");
    Diagnostics::Report(sheet.problems);
    usable = !sheet.value.frames.empty();
  }
  if (!usable) {
    storedAnimations.clear();
    sets.clear();
    AddDefaultSet();
    return;
  }
  // When the file then fails to read, storedAnimations stays empty and the current sets are left
  // as they are.
  storedAnimations.clear();
  if (!LoadAnimationFile(_defaultAnimationFile, _defaultSpriteSheetFile)) return;
  RebuildAnimationSets();
  // Each set starts its first animation, and the first set's frame size and render target are
  // copied back into the saved members.
  for (AnimationSet& set : sets) set.PlayFirst();
  if (sets.empty()) return;
  _defaultFrameSize = sets.front().frameSize;
  _defaultRenderImageName = sets.front().renderTarget;
}

// Exact name first; an empty name then falls back to the first set, and an unknown non-empty name
// gives null.
AnimationSet* Animation_C::FindAnimationSet(const std::string& setName) {
  for (AnimationSet& set : sets) {
    if (set.name == setName) return &set;
  }
  if (setName.empty() && !sets.empty()) return &sets.front();
  return nullptr;
}

AnimData* Animation_C::GetCurrentAnimation(const std::string& setName) {
  AnimationSet* set = FindAnimationSet(setName);
  return set == nullptr ? nullptr : set->Current();
}

bool Animation_C::Play(const std::string& animName, const std::string& setName) {
  AnimationSet* set = FindAnimationSet(setName);
  return set != nullptr && set->Play(animName);
}

// Returns false, leaving storedAnimations unchanged, when the file is missing, the sheet has no
// frames or the file gives no set; sheet problems are reported in every case.
bool Animation_C::LoadAnimationFile(const std::string& animationFile, const std::string& spriteSheet) {
  const ResourceFile file = FindAnimationFile(animationFile);
  const ReadResult<SpriteSheet> sheet = LoadSpriteSheet(spriteSheet, "");
  Diagnostics::Report(sheet.problems);
  if (file.id == 0 || sheet.value.frames.empty()) return false;
  const std::string path = ResourceFileFullPath(file);
  const ReadResult<std::optional<std::vector<AnimationSetDesc>>> read = ReadAnimationDescription(path);
  Diagnostics::Report(read.problems);
  const std::vector<AnimationSetDesc> descriptions = read.value.value_or(std::vector<AnimationSetDesc>());
  if (descriptions.empty()) {
    // A file there but not read has said so.
    if (read.value || read.problems.empty()) {
      Diagnostics::Error("Animation_C")
          << "ERROR: Animation file " << path
          << " holds no animation set (empty, cut short or nested too deep); the animations are kept";
    }
    return false;
  }
  // Old records go only once there are sets to replace them; an entry whose frames the sheet lacks
  // is dropped silently.
  storedAnimations.clear();
  for (const AnimationSetDesc& set : descriptions) {
    for (const AnimationDesc& entry : set.animDataVec) StoreAnimation(*this, sheet.value, set, entry);
  }
  return true;
}

// Records are grouped by set name in order of first appearance; a new set takes the record's
// render target and _defaultFrameSize, not the animation's frame size. A record with an empty set
// name joins the first set once one exists.
bool Animation_C::RebuildAnimationSets() {
  sets.clear();
  if (storedAnimations.empty()) return false;
  for (const AnimSetEntry& entry : storedAnimations) {
    AnimationSet* set = FindAnimationSet(entry.setName);
    if (set == nullptr) set = &AddAnimationSet(entry.setName, entry.renderTarget, _defaultFrameSize);
    set->AddAnimData(entry.animation);
  }
  return true;
}

AnimationSet& Animation_C::AddAnimationSet(const std::string& setName, const std::string& target, Vector2D size) {
  if (size == Vector2D{0.0f, 0.0f}) size = _defaultFrameSize;
  return sets.emplace_back(this, setName, target, size);
}

void Animation_C::RemoveAnimationSet(const std::string& setName) {
  sets.remove_if([&](const AnimationSet& set) { return set.name == setName; });
}

void Animation_C::StoreAnimation(Animation_C& component, const SpriteSheet& sheet, const AnimationSetDesc& set,
                                 const AnimationDesc& entry) {
  // animFrameName, when given, picks the sheet frames in place of animName.
  const std::string& key = entry.animFrameName.empty() ? entry.animName : entry.animFrameName;
  // Frames are named key + "0..." and play in name order.
  const std::vector<SpriteFrame> frames = sheet.FindSprites(true, key);
  if (frames.empty()) return;
  std::vector<Vector2D> offsets;
  offsets.reserve(frames.size());
  for (const SpriteFrame& frame : frames) offsets.push_back({frame.x, frame.y});
  // The frame size is the first frame's and the count is the number of frames found, so AnimData's
  // clamp leaves it as is.
  AnimData animation(entry.animName, set.animSetName, offsets, {frames.front().w, frames.front().h},
                     static_cast<std::int32_t>(frames.size()), entry.animTime, entry.animType);
  if (entry.activeTriggers != ALL_TRIGGERS) {
    animation.allTriggers = false;
    animation.activeTriggers = ReadTriggerList(entry.activeTriggers, set, entry);
  }
  if (!entry.animDescFile.empty()) ReadDescription(entry.animDescFile, animation);
  component.storedAnimations.push_back({set.animSetName, set.renderTarget, std::move(animation)});
}

// Sets with no current animation or a stopped one are not updated.
void Animation_C::UpdateSets() {
  for (AnimationSet& set : sets) {
    const AnimData* current = set.Current();
    if (current != nullptr && current->playing) set.Update();
  }
}

// Appends rather than replaces: callers either clear the sets first or call it only when there are
// none.
void Animation_C::AddDefaultSet() {
  AnimationSet& set = sets.emplace_back(this, DEFAULT_SET, _defaultRenderImageName, _defaultFrameSize);
  // The whole image of the layer, stepped (to frame 0 again) in every update.
  set.AddAnimData(AnimData(DEFAULT_SET, DEFAULT_SET, {{0.0f, 0.0f}}, {1.0f, 1.0f}, 1, 0.0f, ANIM_LOOP));
}

// Unlike StoreAnimation, matches frames by animName alone and adds straight to the live sets, with
// no triggers or description; a set made here takes the first matching frame's size, which later
// entries do not change.
void AddAnimationSetsFromDesc(Animation_C& component, const SpriteSheet& sheet,
                              const std::vector<AnimationSetDesc>& descriptions) {
  for (const AnimationSetDesc& set : descriptions) {
    for (const AnimationDesc& entry : set.animDataVec) {
      const std::vector<SpriteFrame> frames = sheet.FindSprites(true, entry.animName);
      if (frames.empty()) continue;
      std::vector<Vector2D> offsets;
      offsets.reserve(frames.size());
      for (const SpriteFrame& frame : frames) offsets.push_back({frame.x, frame.y});
      AnimationSet* target = component.FindAnimationSet(set.animSetName);
      if (target == nullptr) {
        target = &component.AddAnimationSet(set.animSetName, set.renderTarget, {frames.front().w, frames.front().h});
      }
      target->AddAnimation(offsets, static_cast<std::int32_t>(offsets.size()), entry.animType, entry.animTime,
                           entry.animName);
    }
  }
}

AnimationManager::AnimationManager(std::string typeName)
    : ComponentManager_Base<Animation_C>(std::move(typeName), COMPONENT_POOL_CAPACITY) {}

AnimationManager& AnimationManager::Get() {
  // Registered during static initialisation, so it exists whenever code runs.
  static AnimationManager& manager = *ComponentSystemManager::Instance().GetComponentManager<AnimationManager>();
  return manager;
}

void AnimationManager::OnUpdate() {
  // Inactive wrappers are skipped; a component with no owner object is updated without holding
  // one.
  for (int i = 0; i < wrappers.Used(); ++i) {
    Wrapper& wrapper = wrappers.At(i);
    if (!wrapper.IsActive()) continue;
    Animation_C& animation = *wrapper.Component();
    if (animation.owner == nullptr) {
      animation.UpdateSets();
      continue;
    }
    // A receiver of "AnimationEnded" may destroy the object; its release waits until the sets
    // are done with their own data.
    GameObject::CallScope hold(*animation.owner);
    animation.UpdateSets();
  }
}

}  // namespace ComponentManagers
