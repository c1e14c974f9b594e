#pragma once

#include <string>

#include "components/component_handle.h"
#include "components/component_system_manager.h"
#include "components/game_object.h"
#include "components/object_handle.h"
#include "game/level.h"
#include "game/level_system_manager.h"
#include "game/play_stage_state.h"
#include "presentation/ui_elem.h"
#include "presentation/ui_manager.h"
#include "presentation/user_interface.h"

// Small lookups the play stage's files share: objects and components behind handles, interface
// elements by name, the current level.
namespace GameManagers::PlaySupport {

inline EngineManagers::ComponentSystemManager& Objects() { return EngineManagers::ComponentSystemManager::Instance(); }

inline Level* PlayLevel() { return LevelSystemManager::Instance().GetCurrentLevel(); }

inline bool IsLive(EngineManagers::ObjectHandle handle) { return Objects().IsValid(handle); }

inline EngineManagers::GameObject* LiveObject(EngineManagers::ObjectHandle handle) {
  return Objects().GetLiveObject(handle);
}

// Null when the object is gone or lacks the component.
template <typename T>
T* LiveComponent(EngineManagers::ObjectHandle handle) {
  EngineManagers::GameObject* object = LiveObject(handle);
  return object == nullptr ? nullptr : object->GetComponent<T>();
}

inline ComponentManagers::UI_C* InterfaceOf(EngineManagers::ObjectHandle handle) {
  return LiveComponent<ComponentManagers::UI_C>(handle);
}

inline ComponentManagers::UI_Elem* ElementOf(EngineManagers::ComponentHandle handle) {
  return handle.IsNone() ? nullptr : ComponentManagers::UIManager::Get().Element(handle);
}

// The element of that name in the object's interface; null without either.
inline ComponentManagers::UI_Elem* NamedElement(EngineManagers::ObjectHandle interfaceObject, const std::string& name) {
  ComponentManagers::UI_C* ui = InterfaceOf(interfaceObject);
  return ui == nullptr ? nullptr : ui->ElementFromHandle(ui->GetElement(name));
}

// The direct or deeper child of that name; null when there is none.
inline ComponentManagers::UI_Elem* ChildOf(const ComponentManagers::UI_Elem* element, const std::string& name) {
  return element == nullptr ? nullptr : ElementOf(element->FindChild(name));
}

inline void ShowElement(ComponentManagers::UI_Elem* element, bool shown) {
  if (element == nullptr) return;
  if (shown) {
    element->Show(true);
  } else {
    element->Hide(true);
  }
}

// An image of the interface's own sheet, the element's rectangle kept.
inline void SheetImage(ComponentManagers::UI_Elem* element, const std::string& image) {
  if (element != nullptr) element->ChangeImage(false, image, -1.0f, -1.0f, -1.0f, -1.0f);
}

// The object type of a live object; empty otherwise.
inline std::string TypeOf(EngineManagers::ObjectHandle handle) {
  EngineManagers::GameObject* object = LiveObject(handle);
  return object == nullptr ? std::string() : object->type;
}

// Plays a sound of "Sounds" (ogg) on the level object's Audio_C; nothing without either.
void PlayLevelSound(const std::string& name);
// Plays a sound of "Sounds" (ogg) on the object's own Audio_C, after stopping what it plays.
void PlayObjectSound(EngineManagers::ObjectHandle object, const std::string& name, bool stopFirst);

}  // namespace GameManagers::PlaySupport
