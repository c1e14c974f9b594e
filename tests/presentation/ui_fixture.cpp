/*
 * Provides the setting for each UI test: a temporary folder that holds the sprite sheet and the
 * layouts, a resource root listed from it only when needed, and the component system's manager
 * passes around the test. SetUp writes the sheet before starting the system, then loads and
 * initialises. Each write marks the folder changed, and MakeUIObject lists the folder again before
 * it makes an object, so a layout must be written before the UI that uses it. TearDown frees,
 * destroys and unloads, starts the system afresh, clears the UI manager's hooks and keyboard
 * interface, and drops the resource root before the folder it reads.
 */
#include "tests/presentation/ui_fixture.h"

#include "components/event_handler.h"
#include "components/transform.h"
#include "render/renderer.h"

namespace UITest {

using namespace ComponentManagers;
using EngineManagers::GameObject;

// Pixels on the 100 x 100 sheet; Btn_Hover at x 10 gives a UV offset of 0.1.
std::vector<Sprite> StandardSprites() {
  return {{"Btn", 0, 0, 10, 10},        {"Btn_Hover", 10, 0, 10, 10}, {"Panel", 0, 10, 50, 50},
          {"Spin", 60, 60, 10, 10},      {"Spin0001", 60, 0, 10, 10},  {"Spin0002", 70, 0, 10, 10},
          {"Spin0003", 80, 0, 10, 10},   {"Blink0001", 0, 90, 5, 5},   {"Blink0002", 5, 90, 5, 5}};
}

// The extra root attributes go inside the Root tag after the defaults; an empty string leaves just
// the defaults.
std::string Layout(const std::string& elements, const std::string& rootAttributes) {
  return "<?xml version=\"1.0\"?><Root Position=\"(0,0)\" Scale=\"(0.5,0.5)\" TexFile=\"Sheet\" "
         "SpriteFile=\"Sheet\" BlocksEvents=\"true\" " +
         rootAttributes + ">" + elements + "</Root>";
}

void UIFixture::SetUp() {
  folder = std::make_unique<TempFolder>();
  WriteSheet("Sheet", StandardSprites());
  system.StartUp();
  system.CallManagersLoad();
  system.CallManagersInit();
}

void UIFixture::TearDown() {
  system.CallManagersFree();
  system.DestroyInitialisedObjects();
  system.CallManagersUnload();
  // StartUp runs again so the next test begins with a fresh object table.
  system.StartUp();
  manager.hooks = {};
  manager.keyboardUI = nullptr;
  // The resource root reads from the folder's path, so it is dropped before the folder.
  resources.reset();
  folder.reset();
}

void UIFixture::WriteLayout(const std::string& name, const std::string& xml) { WriteFile("UI/" + name + ".xml", xml); }

void UIFixture::WriteSheet(const std::string& name, const std::vector<Sprite>& sprites) {
  std::string xml = "<?xml version=\"1.0\"?><TextureAtlas imagePath=\"" + name + ".png\" width=\"100\" height=\"100\">";
  for (const Sprite& s : sprites) {
    // Each name is written with ".png" added; the tests look sprites up without it.
    xml += "<sprite n=\"" + s.name + ".png\" x=\"" + std::to_string(s.x) + "\" y=\"" + std::to_string(s.y) +
           "\" w=\"" + std::to_string(s.w) + "\" h=\"" + std::to_string(s.h) + "\"/>";
  }
  WriteFile("SpriteSheets/" + name + ".xml", xml + "</TextureAtlas>");
}

void UIFixture::WriteFile(const std::string& relative, const std::string& contents) {
  folder->Write(relative, contents);
  changed = true;
}

void UIFixture::ListIfChanged() {
  // Writes since the last listing set changed; without them the current root is kept.
  if (!changed) return;
  // The old listing goes first: its end forgets the tree.
  resources.reset();
  resources = std::make_unique<ScopedResourceRoot>(folder->path);
  changed = false;
}

GameObject& UIFixture::MakeUIObject(const std::string& uiJson, bool initialise) {
  ListIfChanged();
  GameObject& object = *system.GetObject(system.CreateObject(false, "Menu", "Test", ""));
  object.AddObjectComponent("Transform_C", R"~({"_position": {"Type": "Vector2D", "X": 0, "Y": 0},
                                               "_scale": {"Type": "Vector2D", "X": 1, "Y": 1}})~");
  object.AddComponent<Renderer_C>();
  object.AddComponent<EventHandler_C>();
  object.AddObjectComponent("UI_C", uiJson);
  // With initialise false the caller can change components before calling Initialise.
  if (initialise) object.Initialise();
  return object;
}

UI_Elem& UIFixture::Element(UI_C& ui, const std::string& name) {
  UI_Elem* element = manager.Element(ui.GetElement(name));
  EXPECT_NE(element, nullptr) << name;
  // A static dummy stands in when the name is missing; EXPECT_NE has already marked the test
  // failed, and the test goes on writing to that shared record.
  static UI_Elem missing;
  return element == nullptr ? missing : *element;
}

}  // namespace UITest
