/*
 * Gives an object its interaction rules, display name and description, and delivers accepted
 * interactions to its other components. Load and Override fill the flags and names through the
 * reflected member table. Init then takes the saved colour from the renderer, the display name
 * from the JSON, object type or description file, and writes that name into the menu's "DescText".
 * Interact checks AllowsInteraction, clears the highlight, shows the element's effect objects and
 * sends the message's address as the "Interaction" event. The manager runs each live component's
 * Update every frame and keeps the effect objects' handles so that the level can destroy them when
 * it unloads.
 */
#include "actors/interactable.h"

#include <utility>

#include "actors/actor_limits.h"
#include "actors/item.h"
#include "components/game_object.h"
#include "components/limits.h"
#include "components/saved_members.h"
#include "core/diagnostics.h"
#include "core/enum_types.h"
#include "core/json_io.h"
#include "core/resource_manager.h"
#include "core/time_manager.h"
#include "presentation/animation.h"
#include "presentation/ui_elem.h"
#include "presentation/ui_manager.h"
#include "presentation/user_interface.h"
#include "render/file_limits.h"
#include "render/renderer.h"
#include "render/text_file.h"

namespace ComponentManagers {

using namespace EngineManagers;

namespace {

// Defined before INTERACTABLE_MEMBERS_REGISTERED in this file, so its dynamic initialisation runs
// first and the type is registered before its members are.
const std::int32_t INTERACTABLE_TYPE_ID = RegisterComponentType<Interactable_C>(std::string("Interactable") + "_C");

// A function-local static is built on its first call, so Load, Override, Save and the registration
// below all find it built, whatever order static initialisation takes across files. Each key is
// the member's own name, and the value beside it equals that member's initialiser in the header.
const SavedMembers<Interactable_C>& InteractableMembers() {
  static const SavedMembers<Interactable_C> members = {
      Reflected<&Interactable_C::_interactRegular>("_interactRegular", true),
      Reflected<&Interactable_C::_interactGenerator>("_interactGenerator", true),
      Reflected<&Interactable_C::_interactFire>("_interactFire", true),
      Reflected<&Interactable_C::_interactWind>("_interactWind", true),
      Reflected<&Interactable_C::_interactElectric>("_interactElectric", true),
      Reflected<&Interactable_C::_interactUpdate>("_interactUpdate", false),
      Reflected<&Interactable_C::_descFile>("_descFile", std::string()),
      Reflected<&Interactable_C::_interactableName>("_interactableName", std::string()),
  };
  return members;
}

// The value is kept only so that the registration runs during static initialisation.
const bool INTERACTABLE_MEMBERS_REGISTERED = RegisterSavedMembers(InteractableMembers());

// ReadDescriptionFile passes these to FindFile as the folder and extension of _descFile.
const char* const DESCRIPTION_FOLDER = "DescriptionText";
const char* const DESCRIPTION_EXTENSION = "txt";

// An animation that shows a description hands its title and text to the object's interactable.
void TakeAnimationDescription(GameObject& object, const std::string& title, const std::string& text) {
  // An object without an Interactable_C ignores the description. The title replaces the display
  // name outright, without the length cut that ReadDescriptionFile applies.
  Interactable_C* interactable = object.GetComponent<Interactable_C>();
  if (interactable == nullptr) return;
  interactable->descriptionText = text;
  interactable->_interactableName = title;
}

// Each constructor sets the same function again, so the hook is in place as soon as any
// interactable exists.
void InstallAnimationDescriptionHook() { AnimationManager::Get().descriptionHook = TakeAnimationDescription; }

// Cuts a text to at most that many bytes without splitting a UTF-8 character.
std::string CutText(const std::string& text, std::size_t bytes) {
  // The loop below reads text[end], which exists because the text is longer than bytes.
  if (text.size() <= bytes) return text;
  std::size_t end = bytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

}  // namespace

Interactable_C::Interactable_C() { InstallAnimationDescriptionHook(); }

Interactable_C::Interactable_C(const Json::Value& json) {
  InstallAnimationDescriptionHook();
  Load(json);
}

void Interactable_C::Load(const Json::Value& json) {
  // description keeps the JSON as it was given; Override keeps its JSON in overrides and passes
  // true instead of false.
  description = json;
  ReadSavedMembers(InteractableMembers(), *this, json, false);
}

void Interactable_C::Override(const Json::Value& json) {
  overrides = json;
  ReadSavedMembers(InteractableMembers(), *this, json, true);
}

void Interactable_C::Save(Json::Value& json) { WriteSavedMembers(InteractableMembers(), *this, json); }

void Interactable_C::Init(GameObject* object) {
  // With neither an argument nor an owner, nothing is initialised.
  if (object == nullptr) object = owner;
  if (object == nullptr) return;
  if (Renderer_C* renderer = object->GetComponent<Renderer_C>()) {
    // When the renderer has no "Default" layer, savedColour keeps its previous value.
    if (const std::array<float, 4>* colour = renderer->GetLayerColor("Default")) savedColour = *colour;
  }
  // The object type is only the fallback: a description file with a title replaces it below.
  if (_interactableName.empty()) _interactableName = object->type;
  // ReadDescriptionFile appends to descriptionText, so clearing it first keeps a second Init from
  // doubling the text.
  descriptionText.clear();
  if (!_descFile.empty()) ReadDescriptionFile();
  if (UI_C* ui = object->GetComponent<UI_C>()) {
    if (UI_Elem* text = ui->ElementFromHandle(ui->GetElement("DescText"))) text->SetText(_interactableName);
  }
}

void Interactable_C::ReadDescriptionFile() {
  const ResourceFile file = ResourceManager::Instance().FindFile(_descFile, DESCRIPTION_EXTENSION, DESCRIPTION_FOLDER);
  // An id of 0 means FindFile found nothing; the name and text keep what Init gave them.
  if (file.id == 0) {
    Diagnostics::Error("Interactable_C") << "ERROR: No file " << _descFile << " exists";
    return;
  }
  const std::string path = ResourceFileFullPath(file);
  std::string text;
  std::string title;
  std::string error;
  // A true result is treated as failure, with the reason in error; MAX_DESCRIPTION_FILE_BYTES is
  // passed as the byte limit.
  if (ReadTextFile(path, MAX_DESCRIPTION_FILE_BYTES, text, title, error)) {
    Diagnostics::Error("Interactable_C") << "ERROR: Problem with file " << path << ": " << error
                                         << "; it is not read and the name stays " << _interactableName;
    return;
  }
  // An empty file changes nothing.
  if (title.empty() && text.empty()) return;
  if (title.size() > MAX_DISPLAY_NAME_BYTES) {
    title = CutText(title, MAX_DISPLAY_NAME_BYTES);
    Diagnostics::Error("Interactable_C") << "ERROR: Description file " << path << " gives a name longer than "
                                         << MAX_DISPLAY_NAME_BYTES << " bytes; it is cut to " << title;
  }
  // A file that has text but an empty title leaves the display name empty.
  _interactableName = title;
  descriptionText += text;
}

bool Interactable_C::AllowsInteraction(EnumValue type) const {
  // The broken check comes first, so a broken item refuses every type, MISC included.
  if (IsBrokenItem(owner)) return false;
  if (type == INTERACTION_TYPE_REGULAR) return _interactRegular;
  if (type == INTERACTION_TYPE_GENERATOR_ON || type == INTERACTION_TYPE_GENERATOR_OFF) return _interactGenerator;
  if (type == INTERACTION_TYPE_FIRE) return _interactFire;
  if (type == INTERACTION_TYPE_WIND) return _interactWind;
  if (type == INTERACTION_TYPE_ELECTRIC) return _interactElectric;
  // Any type that is neither listed above nor MISC is refused.
  return type == INTERACTION_TYPE_MISC;
}

bool Interactable_C::Interact(const InteractionMessage& message) {
  if (!AllowsInteraction(message.type)) return false;
  const InteractionMessage copy = message;
  ClearHighlight();
  // The effect is chosen by type: ELECTRIC and both GENERATOR types share the sparks, while MISC
  // shows no effect but is still delivered.
  if (copy.type == INTERACTION_TYPE_FIRE) {
    SpawnMiniFire();
  } else if (copy.type == INTERACTION_TYPE_ELECTRIC || copy.type == INTERACTION_TYPE_GENERATOR_ON ||
             copy.type == INTERACTION_TYPE_GENERATOR_OFF) {
    SpawnMiniElectric();
  } else if (copy.type == INTERACTION_TYPE_WIND) {
    SpawnMiniWind(copy.source);
  } else if (copy.type == INTERACTION_TYPE_REGULAR) {
    SpawnMiniInteract(copy.source);
  }
  // The receivers run before SendEvent returns, so the copy outlives every reader.
  SendEvent(reinterpret_cast<std::intptr_t>(&copy), "Interaction");
  return true;
}

bool Interactable_C::InteractFrom(EnumValue type, std::int32_t value, ObjectHandle source) {
  // Without an owner, the target is NONE_OBJECT.
  const ObjectHandle self = owner == nullptr ? NONE_OBJECT : owner->handle;
  return Interact(InteractionMessage(source, self, std::move(type), value));
}

InteractableManager::InteractableManager(std::string typeName)
    : ComponentManager_Base<Interactable_C>(std::move(typeName), COMPONENT_POOL_CAPACITY) {}

InteractableManager& InteractableManager::Get() {
  // Registered during static initialisation, so it exists whenever code runs.
  static InteractableManager& manager = *ComponentSystemManager::Instance().GetComponentManager<InteractableManager>();
  return manager;
}

void InteractableManager::OnUpdate() {
  for (int i = 0; i < wrappers.Used(); ++i) {
    Wrapper& wrapper = wrappers.At(i);
    // Slots that are not active are skipped.
    if (wrapper.IsActive()) wrapper.Component()->Update();
  }
}

void InteractableManager::AddEffectObject(ObjectHandle handle) {
  ComponentSystemManager& system = ComponentSystemManager::Instance();
  // Handles whose objects are already gone are dropped before each addition, so the list does not
  // keep growing with effects that went away on their own.
  std::erase_if(effectObjects, [&](ObjectHandle kept) { return system.GetObject(kept) == nullptr; });
  effectObjects.push_back(handle);
}

void InteractableManager::DestroyEffectObjects() {
  ComponentSystemManager& system = ComponentSystemManager::Instance();
  // The list is taken out before anything is destroyed, so an AddEffectObject call made during
  // destruction lands in the member rather than in the list being walked. The clear is needed
  // because a moved-from vector is not guaranteed to be empty.
  const std::vector<ObjectHandle> objects = std::move(effectObjects);
  effectObjects.clear();
  for (const ObjectHandle handle : objects) {
    if (GameObject* object = system.GetObject(handle)) DestroyObject(*object);
  }
}

}  // namespace ComponentManagers
