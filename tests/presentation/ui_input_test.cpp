// Pointer input through the input-event listeners, keyboard navigation and the cursor's point test.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "components/event_handler.h"
#include "components/event_handler_manager.h"
#include "components/transform.h"
#include "render/camera.h"
#include "render/graphics_wrapper.h"
#include "tests/presentation/ui_fixture.h"

namespace {

using namespace ComponentManagers;
using EngineManagers::ComponentHandle;
using EngineManagers::GameObject;
using UITest::Layout;

// The event lists fired on each element, by element name, in order.
using FiredLists = std::map<std::string, std::vector<int>>;

// The context handed to Note: the map to write into and the key to write under.
struct Watch {
  FiredLists* fired;
  std::string name;
};

// LIST is the callback list this instance is registered on, so one template gives a distinct
// function for each list, and the firings land in order under the element's name.
template <int LIST>
void Note(void* context, ComponentHandle, InputEvent) {
  auto* watch = static_cast<Watch*>(context);
  (*watch->fired)[watch->name].push_back(LIST);
}

// Events seen by a listener that comes after the interface's.
bool NoteBehind(void* seen, EngineManagers::ObjectHandle, InputEvent event) {
  // Send clears the vector before sending, so anything pushed here means the event got past the
  // interface.
  static_cast<std::vector<std::int32_t>*>(seen)->push_back(event.kind);
  return true;
}

// Buttons A (centre (0, 0), 0.4 x 0.2) and B (centre (0.1, 0), overlapping A's right half), a
// code-made element "Plain" without callbacks at (0, 0.6), and an object behind the interface
// that records what passes it.
class UIInput : public UITest::UIFixture {
 protected:
  void SetUp() override {
    UIFixture::SetUp();
    // A spans x -0.2..0.2 and y -0.1..0.1, B spans x -0.1..0.3, so they overlap at -0.1..0.1; C
    // sits below at y -0.6. The tab indices give the order A (1), C (2), B (3).
    WriteLayout("Input", Layout(R"~(<A Position="(0,0)" Scale="(0.4,0.2)" Visible="true" ReceiveEvents="true" TabIndex="1"/>)~"
                                R"~(<B Position="(0.1,0)" Scale="(0.4,0.2)" Visible="true" ReceiveEvents="true" TabIndex="3"/>)~"
                                R"~(<C Position="(0,-0.6)" Scale="(0.2,0.2)" Visible="true" ReceiveEvents="true" TabIndex="2"/>)~"));
    object = &MakeUI("Input");
    ui = &UIOf(*object);
    ui->AddElement("Plain", "", {0.0f, 0.6f}, {0.2f, 0.2f}, false, false);
    // Only A, B and C get the callbacks of lists 0 to 6; Plain gets none.
    for (const char* name : {"A", "B", "C"}) Watch(name);
    GameObject& behind = *system.GetObject(system.CreateObject(false, "Behind", "Test", ""));
    behind.AddComponent<EventHandler_C>();
    behind.Initialise();
    for (std::int32_t kind : {INPUT_MOUSE_MOVED, INPUT_MOUSE_PRESSED, INPUT_MOUSE_DOUBLE_CLICKED, INPUT_MOUSE_HELD,
                              INPUT_MOUSE_RELEASED}) {
      // The same listener handles each pointer kind, so any event that passes the interface is
      // recorded by kind.
      behind.GetComponent<EventHandler_C>()->AddListener(kind, 10, {&passed, NoteBehind});
    }
  }

  void Watch(const std::string& name) {
    // Each Watch sits on the heap, so the context pointer stays valid as the vector grows.
    watches.push_back(std::make_unique<::Watch>(::Watch{&fired, name}));
    UI_Elem& element = Element(*ui, name);
    void* context = watches.back().get();
    element.AddCallback(0, {context, Note<0>});
    element.AddCallback(1, {context, Note<1>});
    element.AddCallback(2, {context, Note<2>});
    element.AddCallback(3, {context, Note<3>});
    element.AddCallback(4, {context, Note<4>});
    element.AddCallback(5, {context, Note<5>});
    element.AddCallback(6, {context, Note<6>});
  }

  // Sends a pointer event through the listeners; true when it passed the interface.
  bool Send(std::int32_t kind, float x, float y) {
    InputEvent event;
    event.kind = kind;
    event.code = BUTTON_LEFT;
    event.x = x;
    event.y = y;
    // Cleared for each event, so the result speaks of this event alone.
    passed.clear();
    EventHandlerManager::Get().SendInput(kind, event);
    return !passed.empty();
  }

  GameObject* object = nullptr;
  UI_C* ui = nullptr;
  FiredLists fired;
  std::vector<std::unique_ptr<::Watch>> watches;
  std::vector<std::int32_t> passed;
};

TEST_F(UIInput, PressHoldAndReleaseOutsideFireTheirListsInOrder) {
  // The point -0.15 is inside A and left of B, which starts at -0.1.
  Send(INPUT_MOUSE_MOVED, -0.15f, 0.0f);
  Send(INPUT_MOUSE_MOVED, -0.12f, 0.02f);
  Send(INPUT_MOUSE_PRESSED, -0.12f, 0.02f);
  EXPECT_TRUE(Element(*ui, "A").pressed);
  Send(INPUT_MOUSE_HELD, -0.12f, 0.02f);
  // Leaving A while held fires A's list 2, the held event outside fires nothing, and the release
  // outside still reaches A because A was pressed.
  Send(INPUT_MOUSE_MOVED, -0.5f, 0.5f);
  Send(INPUT_MOUSE_HELD, -0.5f, 0.5f);
  Send(INPUT_MOUSE_RELEASED, -0.5f, 0.5f);
  // By firing order, lists 0 and 1 are the first and later moves over A, 3 the press, 5 the hold,
  // 2 leaving and 6 the release.
  EXPECT_EQ(fired["A"], (std::vector<int>{0, 1, 3, 5, 2, 6}));
  EXPECT_FALSE(Element(*ui, "A").pressed);
  EXPECT_FALSE(Element(*ui, "A").hovered);
  EXPECT_TRUE(fired["B"].empty());

  // Outside the owner's box no element sees anything, so a hovered element stays hovered.
  Send(INPUT_MOUSE_MOVED, -0.15f, 0.0f);
  fired.clear();
  // x 1.5 is beyond the root, which maps to -1..1, so the move passes and A stays hovered until a
  // move lands inside the root again.
  EXPECT_TRUE(Send(INPUT_MOUSE_MOVED, 1.5f, 0.0f));
  EXPECT_TRUE(fired.empty());
  EXPECT_TRUE(Element(*ui, "A").hovered);
  Send(INPUT_MOUSE_MOVED, -0.5f, 0.5f);
  EXPECT_EQ(fired["A"], (std::vector<int>{2}));
}

TEST_F(UIInput, OverlappingButtonsBothTakeOnePress) {
  // 0.05 lies in the overlap, so both buttons are pressed.
  Send(INPUT_MOUSE_PRESSED, 0.05f, 0.0f);
  EXPECT_EQ(fired["A"], (std::vector<int>{3}));
  EXPECT_EQ(fired["B"], (std::vector<int>{3}));
  // 0.25 is right of A's edge at 0.2, so only B gets list 4.
  Send(INPUT_MOUSE_DOUBLE_CLICKED, 0.25f, 0.0f);
  EXPECT_EQ(fired["B"], (std::vector<int>{3, 4}));
  // The release lies outside both, yet both were pressed and both get list 6.
  Send(INPUT_MOUSE_RELEASED, 0.9f, 0.9f);
  EXPECT_EQ(fired["A"], (std::vector<int>{3, 6}));
  EXPECT_EQ(fired["B"], (std::vector<int>{3, 4, 6}));
}

TEST_F(UIInput, BlockingConsumesWhatLandsOnElementsButNotOnTheRootAlone) {
  struct Case {
    const char* title;
    bool block;
    std::int32_t kind;
    float x, y;
    bool passes;
  };
  // With blocking, anything that lands on an element is kept, even an element without callbacks or
  // a release with nothing pressed; a point on the root alone passes. Without blocking everything
  // passes.
  const Case cases[] = {
      {"press on a button", true, INPUT_MOUSE_PRESSED, 0.0f, 0.0f, false},
      {"press on an element without callbacks", true, INPUT_MOUSE_PRESSED, 0.0f, 0.6f, false},
      {"press on the transparent root alone", true, INPUT_MOUSE_PRESSED, 0.8f, 0.8f, true},
      {"release over an element with nothing pressed", true, INPUT_MOUSE_RELEASED, 0.0f, 0.6f, false},
      {"release over nothing", true, INPUT_MOUSE_RELEASED, 0.8f, 0.8f, true},
      {"move over a button", true, INPUT_MOUSE_MOVED, 0.0f, 0.0f, false},
      {"press on a button, not blocking", false, INPUT_MOUSE_PRESSED, 0.0f, 0.0f, true},
      {"press on an element without callbacks, not blocking", false, INPUT_MOUSE_PRESSED, 0.0f, 0.6f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    ui->_blockEvents = c.block;
    EXPECT_EQ(Send(c.kind, c.x, c.y), c.passes);
    // Releases any press from this case before the next one.
    Send(INPUT_MOUSE_RELEASED, 0.8f, 0.8f);
  }
  // A hidden or deaf element covers nothing.
  ui->_blockEvents = true;
  Element(*ui, "Plain").DisableEvents(false);
  EXPECT_TRUE(Send(INPUT_MOUSE_PRESSED, 0.0f, 0.6f));
}

TEST_F(UIInput, GatesLetEverythingPassUntouched) {
  // In this test, state 4 lets the interface take input; the cases switch to 2 and 8 and back.
  int state = 4;
  manager.hooks.levelState = [&] { return state; };
  struct Case {
    const char* title;
    int levelState;
    bool keyboardMode;
    bool layerShown;
  };
  const Case cases[] = {
      {"level loading", 2, false, true},
      {"level fading out", 8, false, true},
      {"keyboard mode", 4, true, true},
      {"layer hidden", 4, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    state = c.levelState;
    ui->keyboardMode = c.keyboardMode;
    if (c.layerShown) {
      ui->ShowUI();
    } else {
      ui->HideUI();
    }
    fired.clear();
    EXPECT_TRUE(Send(INPUT_MOUSE_MOVED, 0.0f, 0.0f));
    EXPECT_TRUE(Send(INPUT_MOUSE_PRESSED, 0.0f, 0.0f));
    EXPECT_TRUE(fired.empty());
    // Under every gate the interface fires nothing and leaves A neither pressed nor hovered.
    EXPECT_FALSE(Element(*ui, "A").pressed || Element(*ui, "A").hovered);
  }
  state = 4;
  ui->keyboardMode = false;
  ui->ShowUI();
  // Once the gates are lifted, a press on A is kept again.
  EXPECT_FALSE(Send(INPUT_MOUSE_PRESSED, 0.0f, 0.0f));
}

TEST_F(UIInput, KeyboardFocusWrapsAroundTheTabOrder) {
  struct Step {
    const char* title;
    bool next;
    const char* focused;
  };
  // The tab order A, C, B: next from no focus starts at A and wraps from B to A, and previous
  // wraps from A to B.
  const Step steps[] = {
      {"next from no focus", true, "A"},  {"next", true, "C"},     {"next", true, "B"},
      {"next wraps", true, "A"},          {"previous wraps", false, "B"}, {"previous", false, "C"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.title) + " to " + s.focused);
    const ComponentHandle focused = s.next ? ui->KeyboardFocusNext() : ui->KeyboardFocusPrevious();
    EXPECT_EQ(focused, ui->GetElement(s.focused));
    EXPECT_TRUE(Record(focused)->hovered);
  }
  // A is focused twice, at the first and fourth steps, and left after each, so lists 0, 1, 2 come
  // twice. C is entered at steps two and six and left at step three.
  EXPECT_EQ(fired["A"], (std::vector<int>{0, 1, 2, 0, 1, 2}));
  EXPECT_EQ(fired["C"], (std::vector<int>{0, 1, 2, 0, 1}));
  EXPECT_FALSE(Element(*ui, "B").hovered);

  fired.clear();
  ui->KeyboardPressFocused();
  ui->KeyboardPressFocused();
  // The first press fires list 3; pressing an element that is already pressed fires list 5.
  EXPECT_EQ(fired["C"], (std::vector<int>{3, 5}));
  ui->ClearFocus();
  EXPECT_TRUE(ui->focus.IsNone());
  EXPECT_EQ(ui->KeyboardFocusPrevious(), ui->GetElement("A")) << "from no focus both ways start at the first";
}

TEST_F(UIInput, ASingleEntryTabOrderFocusesTheSameElementAgain) {
  WriteLayout("One", Layout(R"~(<Only Visible="true" ReceiveEvents="true" TabIndex="5"/>)~"));
  UI_C& one = UIOf(MakeUI("One"));
  watches.push_back(std::make_unique<::Watch>(::Watch{&fired, "Only"}));
  UI_Elem& only = Element(one, "Only");
  only.AddCallback(0, {watches.back().get(), Note<0>});
  only.AddCallback(1, {watches.back().get(), Note<1>});
  only.AddCallback(2, {watches.back().get(), Note<2>});
  one.KeyboardFocusNext();
  one.KeyboardFocusNext();
  // Focusing the only entry again leaves it (list 2) and enters it again (0, 1).
  EXPECT_EQ(fired["Only"], (std::vector<int>{0, 1, 2, 0, 1}));
  UI_C& empty = UIOf(MakeUIObject("{}"));
  // An interface with no tab entries returns None both ways.
  EXPECT_TRUE(empty.KeyboardFocusNext().IsNone());
  EXPECT_TRUE(empty.KeyboardFocusPrevious().IsNone());
}

// A camera at (100, 50) with zoom 2 on an 800 x 600 design: a pointer at (x, y) lies at the world
// point (400 x + 100, 300 y + 50).
class UIWithCamera : public UIInput {
 protected:
  void SetUp() override {
    UIInput::SetUp();
    // The graphics device is shared by all tests, so its design size is saved here and put back in
    // TearDown.
    auto& device = EngineManagers::GraphicsWrapper_OpenGL::Instance();
    designWidth = device.DesignWidth();
    designHeight = device.DesignHeight();
    device.SetDesignSize(800, 600);
  }
  void TearDown() override {
    EngineManagers::GraphicsWrapper_OpenGL::Instance().SetDesignSize(designWidth, designHeight);
    UIInput::TearDown();
  }
  void MakeCamera() {
    GameObject& eye = *system.GetObject(system.CreateObject(false, "Eye", "Test", ""));
    eye.AddObjectComponent("Transform_C", R"~({"_position": {"Type": "Vector2D", "X": 100, "Y": 50}})~");
    eye.AddObjectComponent("Camera_C", R"~({"_zoom": 2})~");
    eye.Initialise();
  }
  int designWidth = 0;
  int designHeight = 0;
};

// Every element drawn covers the world behind it, with callbacks or without: a plain panel as much
// as a button. What draws nothing (hidden, clear, or an image without a name) covers nothing.
TEST_F(UIWithCamera, PointOverTheInterfaceNeedsACameraAndAnElementThatIsShown) {
  // MakeCamera has not run yet, so the answer is false.
  EXPECT_FALSE(ui->IsPointOverUI(0.0f, 0.0f)) << "no camera yet: no level, nothing to ask";
  MakeCamera();
  ui->AddElement("Clear", "", {-0.6f, 0.6f}, {0.2f, 0.2f}, false, false);
  Element(*ui, "Clear").SetAlpha(0.0f, false);
  // The true argument makes an image element, which has no image name here; Label is made the same
  // way but gets text.
  ui->AddElement("Nameless", "", {0.6f, 0.6f}, {0.2f, 0.2f}, true, false);
  ui->AddElement("Label", "", {0.6f, -0.6f}, {0.2f, 0.2f}, true, false);
  Element(*ui, "Label").SetText("Q");
  struct Case {
    const char* title;
    float x, y;
    bool over;
  };
  // View-space points: x' = x z / W, y' = y z / H.
  const Case cases[] = {
      {"button A", -40.0f, 0.0f, true},
      {"beside everything", 360.0f, 240.0f, false},
      {"a plain panel without callbacks", 0.0f, 180.0f, true},
      {"a clear panel", -240.0f, 180.0f, false},
      {"an image element without an image", 240.0f, 180.0f, false},
      {"a text without a picture", 240.0f, -180.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(ui->IsPointOverUI(c.x, c.y), c.over);
  }
  // The point -0.1 lies in both A and B, so both must be hidden before it lies over nothing.
  Element(*ui, "A").Hide(false);
  Element(*ui, "B").Hide(false);
  EXPECT_FALSE(ui->IsPointOverUI(-40.0f, 0.0f));
  Element(*ui, "Plain").Hide(false);
  EXPECT_FALSE(ui->IsPointOverUI(0.0f, 180.0f));
}

TEST_F(UIWithCamera, GameSpaceInterfacesMapThePointerAsTheyAreDrawn) {
  WriteLayout("World", Layout(R"~(<Sign Position="(0,0)" Scale="(40,20)" Visible="true" ReceiveEvents="true"/>)~"));
  // Hides the screen interface so its buttons do not catch the pointer.
  ui->HideUI();
  GameObject& sign = MakeUIObject(R"~({"_uiFile": "World", "_inGameSpace": true})~");
  sign.GetComponent<Transform_C>()->_position = {100.0f, 50.0f};
  // Together with the element's own Scale of (40, 20), this places the sign's box at x 100 +- 20
  // and y 50 +- 10.
  sign.GetComponent<Transform_C>()->_scale = {200.0f, 200.0f};
  UI_C& world = UIOf(sign);
  watches.push_back(std::make_unique<::Watch>(::Watch{&fired, "Sign"}));
  Element(world, "Sign").AddCallback(3, {watches.back().get(), Note<3>});

  EXPECT_TRUE(Send(INPUT_MOUSE_PRESSED, 0.0f, 0.0f)) << "without a camera the interface lets input pass";
  EXPECT_TRUE(fired["Sign"].empty());

  MakeCamera();
  struct Case {
    float x, y;
    bool pressed;
  };
  // World x = 400 x + 100 against the sign's box 100 +- 20.
  const Case cases[] = {{0.0f, 0.0f, true}, {0.04f, 0.0f, true}, {0.1f, 0.0f, false}, {0.0f, 0.05f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    fired.clear();
    Send(INPUT_MOUSE_PRESSED, c.x, c.y);
    EXPECT_EQ(!fired["Sign"].empty(), c.pressed);
  }
}

}  // namespace
