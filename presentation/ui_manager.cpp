/*
 * Runs the manager of every UI_C. On load it joins the key-down channel so that Tab moves the
 * keyboard focus, and on each update it advances the animations of each live interface. It also
 * owns the element pool whose records all interfaces share. Element and HandleOf convert between
 * pool handles and records. They refuse handles of other pools, released records and addresses
 * outside the pool's array. The destructor empties the wrappers and components before the element
 * pool.
 */
#include "presentation/ui_manager.h"

#include "components/component_system_manager.h"
#include "core/event_manager.h"
#include "core/input_manager.h"
#include "platform/virtual_keys.h"
#include "render/camera_manager.h"
#include "render/renderer.h"

namespace ComponentManagers {

namespace {

// After the input manager (priority 10) has recorded the key, as the input-event manager listens.
constexpr float KEY_LISTENER_PRIORITY = 0.0f;

}  // namespace

UIManager::UIManager(std::string typeName)
    : ComponentManager_Base(std::move(typeName), EngineManagers::COMPONENT_POOL_CAPACITY) {}

UIManager::~UIManager() {
  wrappers.Clear();
  components.Clear();
  elementPool.Clear();
}

UIManager& UIManager::Get() {
  // Registered during static initialisation, so it exists whenever code runs.
  static UIManager& manager = *EngineManagers::ComponentSystemManager::Instance().GetComponentManager<UIManager>();
  return manager;
}

void UIManager::OnLoad() {
  EngineManagers::EventManager::Instance().channels[EngineManagers::CHANNEL_KEY_DOWN].Connect(KEY_LISTENER_PRIORITY,
                                                                                              this, OnKeyDown);
}

void UIManager::OnUnload() {
  EngineManagers::EventManager::Instance().channels[EngineManagers::CHANNEL_KEY_DOWN].Disconnect(this, OnKeyDown);
}

void UIManager::AnimateAll() {
  for (int i = 0; i < wrappers.Used(); ++i) {
    Wrapper& wrapper = wrappers.At(i);
    // Wrappers whose handle index is -1 hold no component, so only wrappers that are both active
    // and attached are advanced.
    if (wrapper.IsActive() && wrapper.handle.index != -1) wrapper.Component()->UpdateAnimations();
  }
}

void UIManager::ReleaseAllElements() { elementPool.Clear(); }

UI_Elem* UIManager::Element(EngineManagers::ComponentHandle handle) {
  // A handle of another pool, or one outside the used range, gives null before any record is read.
  // A released record inside the range gives null through IsLive.
  if (handle.pool != &elementPool || handle.index < 0 || handle.index >= elementPool.Used()) return nullptr;
  UI_Elem& element = elementPool.At(handle.index);
  return element.IsLive() ? &element : nullptr;
}

EngineManagers::ComponentHandle UIManager::HandleOf(const UI_Elem& element) const {
  const int used = elementPool.Used();
  if (used == 0) return {};
  const UI_Elem* first = &elementPool.At(0);
  // Compared as addresses, since a record outside the pool is no element of its array.
  const auto address = reinterpret_cast<std::uintptr_t>(&element);
  const auto begin = reinterpret_cast<std::uintptr_t>(first);
  const auto end = reinterpret_cast<std::uintptr_t>(first + used);
  if (address < begin || address >= end) return {};
  // The byte distance divided by the record size gives the index. For example, a record 2 ×
  // sizeof(UI_Elem) past the first gives 2. An address inside a record but not at its start rounds
  // down to that record.
  const auto index = static_cast<std::int32_t>((address - begin) / sizeof(UI_Elem));
  return {index, const_cast<L_Factory::Factory<UI_Elem>*>(&elementPool)};
}

Camera_C* UIManager::LevelCamera() const {
  // Once installed, the hook replaces the camera manager entirely, even when it returns null.
  if (hooks.levelCamera) return hooks.levelCamera();
  return CameraManager::Get().GetActiveCamera();
}

void UIManager::OnKeyDown(void* manager, WindowEvent event) {
  auto& self = *static_cast<UIManager*>(manager);
  // Only Tab is handled, and only while a keyboard interface is set. Shift is read from the input
  // manager, which relies on the listener order noted above.
  if (event.wParam != static_cast<std::uint32_t>(VK_TAB) || self.keyboardUI == nullptr) return;
  UI_C& ui = *self.keyboardUI;
  // A hidden interface keeps its focus as it is.
  if (!ui.IsLayerVisible()) return;
  if (EngineManagers::InputManager::Instance().IsKeyDown(VK_SHIFT)) {
    ui.KeyboardFocusPrevious();
  } else {
    ui.KeyboardFocusNext();
  }
}

}  // namespace ComponentManagers
