#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "components/component_system_manager.h"
#include "components/game_object.h"
#include "presentation/ui_elem.h"
#include "presentation/ui_manager.h"
#include "presentation/user_interface.h"
#include "tests/platform/temp_folder.h"
#include "tests/render/resource_root.h"

namespace UITest {

// One sprite of a test sheet, in pixels of a 100 x 100 sheet.
struct Sprite {
  std::string name;
  int x, y, w, h;
};

// The sprites of the sheet "Sheet" that every test tree holds: a button with a hover look, a
// panel, and a three-frame animated image "Spin" with a still image of the same name.
std::vector<Sprite> StandardSprites();

// A resource tree of its own per test (layouts and sheets, no images, so no graphics device is
// needed) and a fresh object table, with the component passes of one game state around the test.
class UIFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes UI/<name>.xml; the tree is listed again before the next object is made.
  void WriteLayout(const std::string& name, const std::string& xml);
  void WriteSheet(const std::string& name, const std::vector<Sprite>& sprites);
  void WriteFile(const std::string& relative, const std::string& contents);

  // An object with a Transform_C at (0, 0) of scale (1, 1), a Renderer_C, an EventHandler_C and a
  // UI_C made from the JSON text.
  EngineManagers::GameObject& MakeUIObject(const std::string& uiJson, bool initialise = true);
  // The same with "_uiFile" set to the layout.
  EngineManagers::GameObject& MakeUI(const std::string& layout) {
    return MakeUIObject("{\"_uiFile\": \"" + layout + "\"}");
  }
  static ComponentManagers::UI_C& UIOf(EngineManagers::GameObject& object) {
    return *object.GetComponent<ComponentManagers::UI_C>();
  }
  // The element of that name below the interface's root; fails the test when there is none.
  ComponentManagers::UI_Elem& Element(ComponentManagers::UI_C& ui, const std::string& name);
  ComponentManagers::UI_Elem* Record(EngineManagers::ComponentHandle handle) { return manager.Element(handle); }

  // Lists the tree when files were written since the last listing.
  void ListIfChanged();

  EngineManagers::ComponentSystemManager& system = EngineManagers::ComponentSystemManager::Instance();
  ComponentManagers::UIManager& manager = ComponentManagers::UIManager::Get();
  std::unique_ptr<TempFolder> folder;
  std::unique_ptr<ScopedResourceRoot> resources;
  bool changed = true;
};

// A layout root that maps element units to -1..1 (Scale (0.5, 0.5)), with the sheet "Sheet".
std::string Layout(const std::string& elements, const std::string& rootAttributes = "");

}  // namespace UITest
