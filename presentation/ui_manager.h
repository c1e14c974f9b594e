#pragma once

#include <string>

#include "components/component_manager_base.h"
#include "components/factory.h"
#include "core/window_event.h"
#include "presentation/ui_elem.h"
#include "presentation/ui_hooks.h"
#include "presentation/ui_limits.h"
#include "presentation/user_interface.h"

namespace ComponentManagers {

class Camera_C;

// Owns every user interface and the one element pool they share; advances their element
// animations once per frame and moves the keyboard focus of the keyboard-driven interface.
class UIManager : public EngineManagers::ComponentManager_Base<UI_C> {
 public:
  explicit UIManager(std::string typeName);
  // Releases the interfaces while the element pool they release into still exists.
  ~UIManager() override;

  // The registered manager.
  static UIManager& Get();

  // Starts listening for the keyboard-navigation keys.
  void OnLoad() override;
  void OnInit() override {}
  void OnUpdate() override { AnimateAll(); }
  // Releases every element before the pass removes the interfaces.
  void OnFree() override { ReleaseAllElements(); }
  void OnUnload() override;

  // Every live interface advances its element animations, in pool order.
  void AnimateAll();
  void ReleaseAllElements();

  // The live element a handle of this pool names; null otherwise.
  UI_Elem* Element(EngineManagers::ComponentHandle handle);
  // The handle of a record of this pool; none for any other address.
  EngineManagers::ComponentHandle HandleOf(const UI_Elem& element) const;
  // The camera of game-space interfaces: the level's when that hook is set, else the active one.
  Camera_C* LevelCamera() const;

  // The interface keyboard navigation acts on; null until a menu sets it. Cleared when that
  // interface shuts down.
  UI_C* keyboardUI = nullptr;
  // What the interfaces need of the layers above; installed by their owners.
  UIHooks hooks;
  L_Factory::Factory<UI_Elem> elementPool{UI_ELEMENT_POOL_CAPACITY};

 private:
  // Tab moves the keyboard interface's focus forward, Shift+Tab back.
  static void OnKeyDown(void* manager, WindowEvent event);
};

}  // namespace ComponentManagers
