// The shipped demo menu in the game's window: drawn where its layout puts it, and driven by pointer
// and key events pushed into the window system's queue and dispatched as the main loop does.

#include <SDL.h>
#include <gtest/gtest.h>
#include <lodepng.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "components/component_system_manager.h"
#include "components/event_handler.h"
#include "components/game_object.h"
#include "components/transform.h"
#include "core/event_manager.h"
#include "core/input_manager.h"
#include "core/paths.h"
#include "core/resource_manager.h"
#include "core/system_manager.h"
#include "platform/desktop_window.h"
#include "platform/message_queue.h"
#include "platform/window_redraw.h"
#include "presentation/ui_limits.h"
#include "presentation/ui_manager.h"
#include "presentation/user_interface.h"
#include "render/camera.h"
#include "render/font_manager.h"
#include "render/font_wrapper.h"
#include "render/font_record.h"
#include "render/frame_readback.h"
#include "render/graphics_wrapper.h"
#include "render/renderer.h"
#include "render/renderer_manager.h"
#include "tests/core/collected_lines.h"
#include "tests/core/window_input.h"
#include "tests/render/changed_frames.h"
#include "tests/render/device_window.h"

namespace ui_window_test {

using namespace EngineManagers;
using namespace ComponentManagers;
namespace fs = std::filesystem;

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;

struct Rgb {
  int r, g, b;
};

// The sheet's colours (Holbrax/Art/UI/DemoMenu.svg).
constexpr Rgb PANEL{0x2E, 0x3A, 0x48};
constexpr Rgb BUTTON{0x2F, 0x6F, 0xB5};
constexpr Rgb BUTTON_HOVER{0x4A, 0x8A, 0xD0};
constexpr Rgb BUTTON_PRESSED{0x27, 0x60, 0x9E};
constexpr Rgb BACKGROUND{51, 51, 51};

// Where the layout puts things, in window pixels: element units are -1..1 across the window.
struct Box {
  int left, top, right, bottom;
};
constexpr Box PANEL_BOX{320, 126, 960, 594};
constexpr Box START_BOX{480, 288, 800, 360};
constexpr Box QUIT_BOX{480, 414, 800, 486};
constexpr Box TITLE_BOX{400, 162, 880, 234};
constexpr Box NOTICE_BOX{384, 510, 896, 554};
// A point of the Start button's body, clear of its highlight band and of its text.
constexpr int BODY_X = 500;
constexpr int BODY_Y = 345;

bool Near(const std::uint8_t* p, Rgb c, int tolerance = 3) {
  return std::abs(p[0] - c.r) <= tolerance && std::abs(p[1] - c.g) <= tolerance && std::abs(p[2] - c.b) <= tolerance;
}

// Pixels inside the box that are light (text drawn over dark art).
int LightPixels(const L_Shader::FramePixels& frame, Box box, int threshold = 200) {
  int count = 0;
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) {
      const std::uint8_t* p = frame.At(x, y);
      if (p[0] >= threshold && p[1] >= threshold) ++count;
    }
  }
  return count;
}

// The game's window and managers, started as the game starts them, on a copy of the resource
// tree that holds what the menu needs (the device packs atlases into its tree).
class DemoMenuInWindow : public ::testing::Test, protected WindowInput::Driver {
 protected:
  static void SetUpTestSuite() {
    const fs::path source = fs::path(QUORVANE_SOURCE_DIR) / "Holbrax" / "Resources";
    root = fs::temp_directory_path() / ("quorvane_ui_window_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    for (const char* folder : {"Shaders", "Fonts", "UI", "SpriteSheets"}) {
      fs::copy(source / folder, root / folder, fs::copy_options::recursive);
    }
    // A label covered by a panel drawn after it, a label beside it and a smaller one below that.
    std::ofstream(root / "UI" / "Overlap.xml")
        << R"~(<Overlap Scale="(0.5,0.5)" TexFile="DemoMenu" SpriteFile="DemoMenu">)~"
        << R"~(<Under Position="(-0.5,0)" Scale="(0.4,0.2)" ShowTex="true" Visible="true" FontSize="48")~"
        << R"~( FontColour="(1,1,1,1)">Under</Under>)~"
        << R"~(<Cover Position="(-0.5,0)" Scale="(0.5,0.4)" TextureName="Panel" ShowTex="true" Visible="true"/>)~"
        << R"~(<Over Position="(0.5,0)" Scale="(0.4,0.2)" ShowTex="true" Visible="true" FontSize="48")~"
        << R"~( FontColour="(1,1,1,1)">Over</Over>)~"
        << R"~(<Small Position="(0.5,-0.5)" Scale="(0.4,0.2)" ShowTex="true" Visible="true" FontSize="32")~"
        << R"~( FontColour="(1,1,1,1)">Small</Small></Overlap>)~";
    // A sign in the world: element units are world units around its object.
    std::ofstream(root / "UI" / "Sign.xml")
        << R"~(<Sign Scale="(0.5,0.5)" TexFile="DemoMenu" SpriteFile="DemoMenu">)~"
        << R"~(<Board Position="(30,0)" Scale="(80,40)" TextureName="Btn" ShowTex="true" Visible="true")~"
        << R"~( ReceiveEvents="true" OnClick="Hide"/></Sign>)~";
    // Veils over the whole window, each darkening it by a tenth: a hundred of them would turn the
    // window black. Red boxes (a plain quad shows its colour less one: (2,1,1) is red) under a text
    // of 1,500 glyphs of 256 pixels, or of more glyphs than an interface draws, however small.
    std::ofstream veils(root / "UI" / "Veils.xml");
    veils << R"~(<Veils Scale="(0.5,0.5)">)~";
    for (int i = 0; i < 100; ++i) {
      veils << "<Veil" << i << R"~( Scale="(2,2)" Visible="true" Colour="(1,1,1,0.1)"/>)~";
    }
    veils << "</Veils>";
    veils.close();
    const std::string redLine = R"~(<Line Visible="true" Colour="(2,1,1,1)" FontColour="(1,1,1,1)")~";
    std::ofstream(root / "UI" / "Shout.xml") << R"~(<Shout Scale="(0.5,0.5)">)~" << redLine << R"~( FontSize="256">)~"
                                             << std::string(1500, 'W') << "</Line></Shout>";
    std::ofstream(root / "UI" / "Whisper.xml") << R"~(<Whisper Scale="(0.5,0.5)">)~" << redLine << R"~( FontSize="2">)~"
                                               << std::string(MAX_UI_QUADS + 1, 'i') << "</Line></Whisper>";
    // An interface of exactly its bound of quads: a text of one quad a byte (its own quad faded
    // out, which costs none) up to the bound less one, a green box that takes the last quad and a
    // blue one past it.
    std::ofstream(root / "UI" / "Brim.xml")
        << R"~(<Brim Scale="(0.5,0.5)"><Fill Position="(0,0.8)" Visible="true" Colour="(1,1,1,0)")~"
        << R"~( FontColour="(1,1,1,1)" FontSize="2">)~" << std::string(MAX_UI_QUADS - 1, 'i') << "</Fill>"
        << R"~(<Last Position="(-0.5,-0.5)" Scale="(0.2,0.2)" Visible="true" Colour="(1,2,1,1)"/>)~"
        << R"~(<Past Position="(0.5,-0.5)" Scale="(0.2,0.2)" Visible="true" Colour="(1,1,2,1)"/></Brim>)~";
    fs::create_directories(root / "Textures" / "UI");
    fs::copy_file(source / "Textures" / "UI" / "DemoMenu.png", root / "Textures" / "UI" / "DemoMenu.png");
    std::string relative = "/";
    relative += fs::relative(root, GetExeFolder()).string();
    relative += "/";
    ResourceManager::Instance().SetResourceRoot(relative);
    ResourceManager::Instance().StartUp();

    window = std::make_unique<DeviceWindow>("Quorvane menu test", WIDTH, HEIGHT);
    ASSERT_TRUE(window->ok) << window->error;
  }
  static void TearDownTestSuite() {
    window.reset();
    ResourceManager::Instance().ShutDown();
    fs::remove_all(root);
  }

  void SetUp() override {
    ASSERT_NE(window, nullptr);
    window->Reset();
    system.StartUp();
    system.CallManagersLoad();
    system.CallManagersInit();

    menu = &Interface("DemoMenu");
  }
  void TearDown() override {
    system.CallManagersFree();
    system.DestroyInitialisedObjects();
    system.CallManagersUnload();
    system.StartUp();
    UIManager::Get().keyboardUI = nullptr;
  }

  // One frame through the draw pass, read back before the swap; kept as a PNG when
  // QUORVANE_SCREENSHOT_DIR names a folder.
  static L_Shader::FramePixels DrawAndRead(const std::string& shotName) {
    RendererManager& renderers = RendererManager::Get();
    renderers.DrawFrame();
    L_Shader::FramePixels frame = L_Shader::ReadBackFrame(WIDTH, HEIGHT);
    renderers.EndFrame();
    if (const char* folder = std::getenv("QUORVANE_SCREENSHOT_DIR")) {
      lodepng::encode((fs::path(folder) / (shotName + ".png")).string(), frame.rgba, WIDTH, HEIGHT);
    }
    return frame;
  }

  // An object named for the layout it draws over the whole window, started.
  UI_C& Interface(const std::string& layout) {
    GameObject& object = *system.GetObject(system.CreateObject(false, layout, "Test", ""));
    object.AddObjectComponent("Transform_C", R"~({"_scale": {"Type": "Vector2D", "X": 1, "Y": 1}})~");
    object.AddComponent<Renderer_C>();
    object.AddComponent<EventHandler_C>();
    object.AddObjectComponent("UI_C", R"~({"_uiFile": ")~" + layout + "\"}");
    object.Initialise();
    return *object.GetComponent<UI_C>();
  }

  UI_Elem& Element(const std::string& name) { return *menu->ElementFromHandle(menu->GetElement(name)); }

  static inline fs::path root;
  static inline std::unique_ptr<DeviceWindow> window;
  ComponentSystemManager& system = ComponentSystemManager::Instance();
  UI_C* menu = nullptr;
};

TEST_F(DemoMenuInWindow, TheLayoutDrawsThePanelBothButtonsAndTheText) {
  const L_Shader::FramePixels frame = DrawAndRead("menu");
  EXPECT_TRUE(Near(frame.At(PANEL_BOX.left + 40, PANEL_BOX.bottom - 40), PANEL));
  EXPECT_TRUE(Near(frame.At(PANEL_BOX.left - 10, 360), BACKGROUND)) << "nothing left of the panel";
  EXPECT_TRUE(Near(frame.At(BODY_X, BODY_Y), BUTTON));
  EXPECT_TRUE(Near(frame.At(BODY_X, BODY_Y - START_BOX.top + QUIT_BOX.top), BUTTON));
  EXPECT_TRUE(Near(frame.At(START_BOX.left - 6, BODY_Y), PANEL)) << "the button ends where its box does";
  // Light text over the title's, both buttons' places; none where the hidden notice waits.
  EXPECT_GT(LightPixels(frame, TITLE_BOX), 300);
  EXPECT_GT(LightPixels(frame, START_BOX), 150);
  EXPECT_GT(LightPixels(frame, QUIT_BOX), 150);
  EXPECT_EQ(LightPixels(frame, NOTICE_BOX), 0);
  // Text lies around its element's centre.
  EXPECT_EQ(LightPixels(frame, {START_BOX.left, START_BOX.top, 560, START_BOX.bottom}), 0);
}

// An interface draws at most MAX_UI_SCREENS screens and MAX_UI_QUADS quads a frame: of a hundred
// veils over the whole window only the first eight are drawn, and a text whose glyphs would cover
// more, or would be more, is not drawn at all; one line each names the layout and the first
// element left out.
TEST_F(DemoMenuInWindow, AnInterfaceDrawsAtMostItsBoundOfScreensAndQuadsAFrame) {
  UI_C* veils = nullptr;
  for (const char* layout : {"Veils", "Shout", "Whisper"}) {
    UI_C& drawn = Interface(layout);
    if (veils == nullptr) veils = &drawn;
  }
  CollectLines();
  const L_Shader::FramePixels frame = DrawAndRead("veils");
  veils->HideUI();
  const L_Shader::FramePixels texts = DrawAndRead("texts");
  const std::string printed = CollectedLines();
  const int corner = frame.At(100, 100)[0];
  EXPECT_LT(corner, BACKGROUND.r) << "the first veils are drawn";
  // Each veil keeps nine tenths of what is under it, give or take the rounding of each.
  EXPECT_GE(corner, static_cast<int>(BACKGROUND.r * std::pow(0.9, MAX_UI_SCREENS)) - 5) << "no more than the bound's";
  // Each text's element would lay a red box over the middle of the menu's panel.
  const std::uint8_t* middle = texts.At(340, 200);
  EXPECT_FALSE(middle[0] > 200 && middle[1] < 50) << "neither text's element is drawn";
  const std::string screens = std::to_string(static_cast<int>(MAX_UI_SCREENS));
  const std::string bounds = " would draw more than " + std::to_string(MAX_UI_QUADS) + " quads or " + screens +
                             " screens a frame; element ";
  for (const std::string& line :
       {"ERROR: UI_C: layout UI/Veils.xml of object Veils" + bounds + "Veil" + screens +
            " and those after it are not drawn",
        "ERROR: UI_C: layout UI/Shout.xml of object Shout" + bounds + "Line and those after it are not drawn",
        "ERROR: UI_C: layout UI/Whisper.xml of object Whisper" + bounds + "Line and those after it are not drawn"}) {
    EXPECT_NE(printed.find(line), std::string::npos) << printed;
    EXPECT_EQ(printed.find(line), printed.rfind(line)) << "once";
  }
}

// At the bound's edge: the element that takes the interface's last quad is drawn, the one that
// would take a quad more is not, and the line names it.
TEST_F(DemoMenuInWindow, AnInterfaceOfExactlyItsBoundOfQuadsIsDrawnWhole) {
  menu->HideUI();
  Interface("Brim");
  CollectLines();
  const L_Shader::FramePixels frame = DrawAndRead("brim");
  const std::string printed = CollectedLines();
  EXPECT_TRUE(Near(frame.At(320, 540), {0, 255, 0})) << "the last quad within the bound is drawn";
  EXPECT_TRUE(Near(frame.At(960, 540), BACKGROUND)) << "the quad past it is not";
  const std::string line = "ERROR: UI_C: layout UI/Brim.xml of object Brim would draw more than " +
                           std::to_string(MAX_UI_QUADS) + " quads or " +
                           std::to_string(static_cast<int>(MAX_UI_SCREENS)) +
                           " screens a frame; element Past and those after it are not drawn\n";
  EXPECT_EQ(printed, line);
}

TEST_F(DemoMenuInWindow, AnElementFadedToNothingLeavesThePixelsAsWithoutIt) {
  UI_Elem& button = Element("BtnQuit");
  button.text.clear();
  const L_Shader::FramePixels shown = DrawAndRead("quit shown");
  button.colour[3] = 0.0f;
  const L_Shader::FramePixels faded = DrawAndRead("quit faded");
  button.colour[3] = 1.0f;
  button.visible = false;
  const L_Shader::FramePixels hidden = DrawAndRead("quit hidden");
  button.visible = true;
  EXPECT_NE(shown.rgba, hidden.rgba) << "the button shows at all";
  EXPECT_EQ(faded.rgba, hidden.rgba);
}

TEST_F(DemoMenuInWindow, ThePointerOverAButtonSwapsItsImageAndAClickRunsItsScript) {
  MoveTo(620, 330);
  EXPECT_EQ(Element("BtnStart").GetImageName(), "Btn_Enter");
  EXPECT_TRUE(Near(DrawAndRead("hover").At(BODY_X, BODY_Y), BUTTON_HOVER));
  MoveTo(630, 332);
  EXPECT_EQ(Element("BtnStart").GetImageName(), "Btn_Hover");
  EXPECT_EQ(Element("BtnQuit").GetImageName(), "Btn");

  Button(630, 332, true);
  EXPECT_EQ(Element("BtnStart").GetImageName(), "Btn_Click");
  EXPECT_TRUE(Near(DrawAndRead("pressed").At(BODY_X, BODY_Y), BUTTON_PRESSED));
  EXPECT_TRUE(Element("Notice").visible) << "OnClick runs on the press";
  Button(630, 332, false);
  EXPECT_EQ(Element("BtnStart").GetImageName(), "Btn_Release");
  const L_Shader::FramePixels clicked = DrawAndRead("clicked");
  EXPECT_GT(LightPixels(clicked, NOTICE_BOX, 180), 100);

  MoveTo(100, 100);
  EXPECT_EQ(Element("BtnStart").GetImageName(), "Btn");
  InputManager::Instance().ResetKeys();
  MoveTo(640, 450);
  Button(640, 450, true);
  Button(640, 450, false);
  EXPECT_FALSE(Element("Notice").visible) << "Quit's script hides the notice";
}

TEST_F(DemoMenuInWindow, TabMovesTheKeyboardFocusThroughTheButtons) {
  UIManager::Get().keyboardUI = menu;
  Key(SDL_SCANCODE_TAB, true);
  Key(SDL_SCANCODE_TAB, false);
  EXPECT_EQ(menu->focus, menu->GetElement("BtnStart"));
  EXPECT_TRUE(Near(DrawAndRead("focus").At(BODY_X, BODY_Y), BUTTON_HOVER));

  Key(SDL_SCANCODE_TAB, true);
  Key(SDL_SCANCODE_TAB, false);
  EXPECT_EQ(menu->focus, menu->GetElement("BtnQuit"));
  EXPECT_EQ(Element("BtnStart").GetImageName(), "Btn");

  // Shift+Tab goes back; past the first it wraps to the last.
  Key(SDL_SCANCODE_LSHIFT, true);
  Key(SDL_SCANCODE_TAB, true);
  EXPECT_EQ(menu->focus, menu->GetElement("BtnStart"));
  Key(SDL_SCANCODE_TAB, true);
  EXPECT_EQ(menu->focus, menu->GetElement("BtnQuit"));
  Key(SDL_SCANCODE_TAB, false);
  Key(SDL_SCANCODE_LSHIFT, false);

  // Without a keyboard interface, Tab does nothing.
  UIManager::Get().keyboardUI = nullptr;
  Key(SDL_SCANCODE_TAB, true);
  Key(SDL_SCANCODE_TAB, false);
  EXPECT_EQ(menu->focus, menu->GetElement("BtnQuit"));
}

TEST_F(DemoMenuInWindow, LaterElementsCoverEarlierTextsWhateverTheFontsAre) {
  menu->HideUI();
  Interface("Overlap");
  const L_Shader::FramePixels frame = DrawAndRead("overlap");
  EXPECT_TRUE(Near(frame.At(320 - 140, 360 + 60), PANEL)) << "the cover is drawn";
  EXPECT_EQ(LightPixels(frame, {240, 330, 400, 390}), 0) << "the text under the cover does not show";
  EXPECT_GT(LightPixels(frame, {900, 330, 1020, 390}), 100);
  EXPECT_GT(LightPixels(frame, {900, 510, 1020, 570}), 50);
}

// Where the button's normal body colour shows inside the area, in window pixels.
Box FindBody(const L_Shader::FramePixels& frame, Box area = {0, 0, WIDTH, HEIGHT}) {
  Box box{WIDTH, HEIGHT, -1, -1};
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      if (!Near(frame.At(x, y), BUTTON)) continue;
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y)};
    }
  }
  return box;
}

TEST_F(DemoMenuInWindow, AnInterfaceInTheWorldIsHitWhereTheCameraDrawsIt) {
  menu->HideUI();
  GameObject& eye = *system.GetObject(system.CreateObject(false, "Eye", "Test", ""));
  eye.AddObjectComponent("Transform_C", R"~({"_position": {"Type": "Vector2D", "X": 100, "Y": 50}})~");
  eye.AddObjectComponent("Camera_C", R"~({"_zoom": 2})~");
  eye.Initialise();
  GameObject& sign = *system.GetObject(system.CreateObject(false, "Sign", "Test", ""));
  sign.AddObjectComponent("Transform_C", R"~({"_position": {"Type": "Vector2D", "X": 60, "Y": 80},
                                              "_scale": {"Type": "Vector2D", "X": 400, "Y": 400}})~");
  sign.AddComponent<Renderer_C>();
  sign.AddComponent<EventHandler_C>();
  sign.AddObjectComponent("UI_C", R"~({"_uiFile": "Sign", "_inGameSpace": true})~");
  sign.Initialise();
  UI_C& ui = *sign.GetComponent<UI_C>();
  UI_Elem& board = *ui.ElementFromHandle(ui.GetElement("Board"));

  // The board's centre stands at the world point (90, 80), 10 world units left of the camera and
  // 30 above; at zoom 2 a world unit is a pixel of the 1280-pixel design.
  const Box drawn = FindBody(DrawAndRead("world"));
  ASSERT_GE(drawn.right, drawn.left) << "the board is on screen";
  const int centreX = (drawn.left + drawn.right) / 2;
  const int centreY = (drawn.top + drawn.bottom) / 2;
  EXPECT_NEAR(centreX, 640 - 10, 3);
  EXPECT_NEAR(centreY, 360 - 30 - 4, 3) << "the body lies above the button's base";
  EXPECT_NEAR(drawn.right - drawn.left, 80, 4);

  Button(drawn.right + 6, centreY, true);
  Button(drawn.right + 6, centreY, false);
  EXPECT_TRUE(board.visible) << "a click beside the drawn board misses it";
  InputManager::Instance().ResetKeys();
  Button(centreX + 30, centreY, true);
  Button(centreX + 30, centreY, false);
  EXPECT_FALSE(board.visible) << "a click on the drawn board runs its script";
}

// A font's glyph image replaced by a blank one of the same size for the test's while: the font's
// glyph records stay as they are.
class BlankFontImage {
 public:
  explicit BlankFontImage(FontRecord& font) : font_(font), own_(font.texture) {
    const std::vector<std::uint8_t> coverage(static_cast<std::size_t>(font.textureWidth) * font.textureHeight, 0);
    glGenTextures(1, &blank_);
    glBindTexture(GL_TEXTURE_2D, blank_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.textureWidth, font.textureHeight, 0, GL_RED, GL_UNSIGNED_BYTE,
                 coverage.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  }
  ~BlankFontImage() {
    font_.texture = own_;
    glDeleteTextures(1, &blank_);
  }
  void Blank() { font_.texture = blank_; }
  void Restore() { font_.texture = own_; }

 private:
  FontRecord& font_;
  GLuint own_;
  GLuint blank_ = 0;
};

// The update's frames: a change to the interface is drawn on the frame it happens, and a frame
// that would draw the same picture is neither drawn nor swapped.
TEST_F(DemoMenuInWindow, AChangedInterfaceIsDrawnOnItsFrameAndAnUnchangedOneIsNot) {
  RendererManager& renderers = RendererManager::Get();
  // A sign in the world below the menu's right corner (a world unit is a pixel at zoom 2).
  GameObject& eye = *system.GetObject(system.CreateObject(false, "Eye", "Test", ""));
  eye.AddObjectComponent("Transform_C", R"~({"_position": {"Type": "Vector2D", "X": 100, "Y": 50}})~");
  eye.AddObjectComponent("Camera_C", R"~({"_zoom": 2})~");
  eye.Initialise();
  GameObject& sign = *system.GetObject(system.CreateObject(false, "Sign", "Test", ""));
  sign.AddObjectComponent("Transform_C", R"~({"_position": {"Type": "Vector2D", "X": 530, "Y": -240},
                                              "_scale": {"Type": "Vector2D", "X": 400, "Y": 400}})~");
  sign.AddComponent<Renderer_C>();
  sign.AddComponent<EventHandler_C>();
  sign.AddObjectComponent("UI_C", R"~({"_uiFile": "Sign", "_inGameSpace": true})~");
  sign.Initialise();
  constexpr Box SIGN_AREA{860, 560, WIDTH, HEIGHT};
  const TextStyle& quitStyle = Element("BtnQuit").textStyle;
  BlankFontImage font(FontManager::Instance().GetFont(quitStyle.fontSize, quitStyle.fontName));
  const int quitBodyY = BODY_Y - START_BOX.top + QUIT_BOX.top;

  RenderTest::ChangedFrames frames(WIDTH, HEIGHT);
  const L_Shader::FramePixels& frame = frames.last;
  ASSERT_TRUE(frames.Draw());
  ASSERT_TRUE(frames.Settle(3));
  const int startText = LightPixels(frame, START_BOX);
  const int quitText = LightPixels(frame, QUIT_BOX);
  const Box signBefore = FindBody(frame, SIGN_AREA);
  ASSERT_GE(signBefore.right, signBefore.left) << "the sign is on screen";

  const std::vector<RenderTest::PictureChange> changes = {
      {"the pointer moves onto a button", [&] { MoveTo(620, 330); },
       [&] { EXPECT_TRUE(Near(frame.At(BODY_X, BODY_Y), BUTTON_HOVER)); }},
      {"the button's text changes", [&] { Element("BtnStart").text = "I"; },
       [&] { EXPECT_LT(LightPixels(frame, START_BOX), startText); }},
      {"the pointer leaves", [&] { MoveTo(100, 100); },
       [&] { EXPECT_TRUE(Near(frame.At(BODY_X, BODY_Y), BUTTON)); }},
      // Only the texture the glyphs are cut from differs: the same glyph records.
      {"the texts' font changes", [&] { font.Blank(); },
       [&] { EXPECT_EQ(LightPixels(frame, QUIT_BOX), 0); }},
      {"the font changes back", [&] { font.Restore(); },
       [&] { EXPECT_EQ(LightPixels(frame, QUIT_BOX), quitText); }},
      {"a button fades, its colour alone changing", [&] { Element("BtnQuit").colour[3] = 0.5f; },
       [&] { EXPECT_TRUE(Near(frame.At(BODY_X, quitBodyY), {47, 85, 127}, 4)); }},
      {"the camera moves under the sign in the world",
       [&] { eye.GetComponent<Transform_C>()->_position.x += 100.0f; },
       [&] {
         const Box moved = FindBody(frame, SIGN_AREA);
         EXPECT_EQ(moved.left, signBefore.left - 100);
         EXPECT_EQ(moved.right, signBefore.right - 100);
         EXPECT_TRUE(Near(frame.At(BODY_X, BODY_Y), BUTTON)) << "the menu on the screen stays";
       }},
  };
  ASSERT_NO_FATAL_FAILURE(RenderTest::ExpectEachChangeDrawnOnItsFrame(frames, changes, 3));
  // Still nothing changed: the pointer moving over the background changes no element. Another
  // program's window opening or closing over this one makes the window system ask for the picture
  // again, which is drawn as it should be: that move is made again a little further on.
  bool compared = false;
  for (int x = 110; x < 140 && !compared; x += 3) {
    ASSERT_TRUE(frames.Settle(3));
    const unsigned redraws = Platform::WindowRedrawRequests();
    MoveTo(x, 100);
    const unsigned swaps = renderers.SwapCount();
    const bool drawn = frames.Draw();
    if (Platform::WindowRedrawRequests() != redraws) continue;
    compared = true;
    EXPECT_FALSE(drawn);
    EXPECT_EQ(renderers.SwapCount(), swaps);
  }
  EXPECT_TRUE(compared) << "the window system asked for the picture again at every move";
}

}  // namespace ui_window_test
