// An interface of 500 elements (50 panels, each with six image buttons and three labels) built from
// its layout file, and drawn. Run under an X server (xvfb-run -a) in a Release build.
#include <benchmark/benchmark.h>

#include <GL/glew.h>
#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "components/component_system_manager.h"
#include "components/event_handler.h"
#include "components/game_object.h"
#include "core/paths.h"
#include "core/resource_manager.h"
#include "platform/gl_window.h"
#include "presentation/user_interface.h"
#include "render/font_wrapper.h"
#include "render/graphics_wrapper.h"
#include "render/renderer.h"

namespace {

namespace fs = std::filesystem;
using namespace ComponentManagers;

// The window and the device's viewport both take this size.
constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
// 50 panels, each with 6 buttons and 3 labels, give 50 + 450 = 500 elements. The interface also
// lists its root, which makes 501, so the counters below subtract one.
constexpr int PANELS = 50;
constexpr int BUTTONS_PER_PANEL = 6;
constexpr int LABELS_PER_PANEL = 3;

// Builds the layout as text. The 50 panels sit in a grid of ten columns and five rows: panel 13,
// for example, lands at x = -0.9 + 0.18 × 3 = -0.36 and y = 0.8 - 0.4 × 1 = 0.4. Numbering each
// panel gives every one its own name.
std::string Layout() {
  std::string xml = R"~(<?xml version="1.0"?><Bench Scale="(0.5,0.5)" TexFile="DemoMenu" SpriteFile="DemoMenu">)~";
  for (int p = 0; p < PANELS; ++p) {
    const float x = -0.9f + 0.18f * static_cast<float>(p % 10);
    const float y = 0.8f - 0.4f * static_cast<float>(p / 10);
    xml += "<Panel" + std::to_string(p) + " Position=\"(" + std::to_string(x) + "," + std::to_string(y) +
           ")\" Scale=\"(0.17,0.38)\" TextureName=\"Panel\" ShowTex=\"true\" Visible=\"true\" ReceiveEvents=\"true\">";
    for (int b = 0; b < BUTTONS_PER_PANEL; ++b) {
      // Buttons run down from y = 0.35 in steps of 0.1, so button 5 sits at -0.15. With fewer than
      // ten buttons per panel, TabIndex p × 10 + b never repeats: panel 13, button 2 gets 132.
      xml += "<Btn" + std::to_string(b) + " Position=\"(0," + std::to_string(0.35f - 0.1f * static_cast<float>(b)) +
             ")\" Scale=\"(0.8,0.08)\" TextureName=\"Btn\" ShowTex=\"true\" Visible=\"true\" ReceiveEvents=\"true\"" +
             " TabIndex=\"" + std::to_string(p * 10 + b) + "\" OnClick=\"Show(Label0)|SetAlpha:0.5\"/>";
    }
    for (int l = 0; l < LABELS_PER_PANEL; ++l) {
      // Labels sit below the buttons, from -0.3 in steps of 0.07. Each label's text is "Item"
      // followed by its number.
      xml += "<Label" + std::to_string(l) + " Position=\"(0," + std::to_string(-0.3f - 0.07f * static_cast<float>(l)) +
             ")\" Scale=\"(0.8,0.06)\" ShowTex=\"true\" Visible=\"true\" FontSize=\"24\">Item " + std::to_string(l) +
             "</Label" + std::to_string(l) + ">";
    }
    xml += "</Panel" + std::to_string(p) + ">";
  }
  return xml + "</Bench>";
}

// The window, device, fonts and one interface object on a resource tree of its own.
class Bench {
 public:
  // Builds a resource tree of its own under the temporary folder, named by process id and cleared
  // of any earlier run. The order matters: resources come before the window, the graphics device
  // needs the window, and the component managers are loaded and initialised before the object is
  // made. On failure it calls SkipWithError and returns false, so the benchmark ends before its
  // loop.
  bool Start(benchmark::State& state) {
    root = fs::temp_directory_path() / ("quorvane_ui_bench_" + std::to_string(::getpid()));
    fs::remove_all(root);
    const fs::path source = fs::path(QUORVANE_SOURCE_DIR) / "Holbrax" / "Resources";
    fs::create_directories(root / "UI");
    fs::create_directories(root / "Textures");
    for (const char* folder : {"Shaders", "Fonts", "SpriteSheets"}) {
      fs::copy(source / folder, root / folder, fs::copy_options::recursive);
    }
    // Only the one texture the layout names is copied, and it moves from Textures/UI to Textures
    // itself.
    fs::copy_file(source / "Textures" / "UI" / "DemoMenu.png", root / "Textures" / "DemoMenu.png");
    std::ofstream(root / "UI" / "Bench.xml") << Layout();
    auto& resources = EngineManagers::ResourceManager::Instance();
    std::string relative = "/";
    // The resource root is given relative to the executable's folder, between slashes.
    relative += fs::relative(root, GetExeFolder()).string();
    relative += "/";
    resources.SetResourceRoot(relative);
    resources.StartUp();
    if (!window.Create("interface benchmark", WIDTH, HEIGHT)) {
      state.SkipWithError(("no window: " + window.LastError()).c_str());
      return false;
    }
    // Any nonzero result from StartUp counts as failure.
    if (EngineManagers::GraphicsWrapper_OpenGL::Instance().StartUp(window, 0, 0, WIDTH, HEIGHT) != 0) {
      state.SkipWithError("no OpenGL 3.2 context");
      return false;
    }
    EngineManagers::FontWrapper::Instance().StartUp();
    auto& system = EngineManagers::ComponentSystemManager::Instance();
    system.StartUp();
    system.CallManagersLoad();
    system.CallManagersInit();
    EngineManagers::GameObject& object = *system.GetObject(system.CreateObject(false, "Bench", "Bench", ""));
    // The object gets a transform with unit scale, then a renderer and an event handler before the
    // interface; the interface's "UI" layer is looked up on that renderer just below.
    object.AddObjectComponent("Transform_C", R"({"_scale": {"Type": "Vector2D", "X": 1, "Y": 1}})");
    object.AddComponent<Renderer_C>();
    object.AddComponent<EventHandler_C>();
    object.AddObjectComponent("UI_C", "{}");
    object.Initialise();
    // Both pointers point into the object's components and stay usable until the destructor
    // destroys the objects.
    ui = object.GetComponent<UI_C>();
    layer = object.GetComponent<Renderer_C>()->FindLayer("UI");
    return true;
  }
  // Takes down what Start set up, in reverse order, then deletes the temporary tree.
  ~Bench() {
    auto& system = EngineManagers::ComponentSystemManager::Instance();
    system.CallManagersFree();
    system.DestroyInitialisedObjects();
    system.CallManagersUnload();
    EngineManagers::FontWrapper::Instance().ShutDown();
    EngineManagers::GraphicsWrapper_OpenGL::Instance().ShutDown();
    EngineManagers::ResourceManager::Instance().ShutDown();
    fs::remove_all(root);
  }

  fs::path root;
  Platform::GlWindow window;
  UI_C* ui = nullptr;
  RenderLayer* layer = nullptr;
};

// Each iteration loads the same layout again into the one interface, so the time covers each whole
// LoadUIFile call. DoNotOptimize keeps the compiler from discarding the result.
void BuildLayoutOf500Elements(benchmark::State& state) {
  Bench bench;
  if (!bench.Start(state)) return;
  for (auto _ : state) {
    bench.ui->LoadUIFile("Bench");
    benchmark::DoNotOptimize(bench.ui->elements.data());
  }
  state.counters["elements"] = static_cast<double>(bench.ui->elements.size() - 1);
}
BENCHMARK(BuildLayoutOf500Elements)->Unit(benchmark::kMillisecond);

// The submission of one frame of the interface; the driver's own work is waited for outside the
// timing.
void DrawLayoutOf500Elements(benchmark::State& state) {
  Bench bench;
  if (!bench.Start(state)) return;
  // The layout is built once, outside the timing.
  bench.ui->LoadUIFile("Bench");
  auto& device = EngineManagers::GraphicsWrapper_OpenGL::Instance();
  // One frame first, so that fonts are made before timing.
  device.BeginFrame();
  // The warm-up frame is the only one opened with BeginFrame; each iteration only sets the program
  // and draws again.
  device.SetProgram(EngineManagers::PROGRAM_BASIC);
  bench.ui->Draw(*bench.layer);
  // Waits for the warm-up frame's driver work, so it does not run into the first timed iteration.
  glFinish();
  for (auto _ : state) {
    device.SetProgram(EngineManagers::PROGRAM_BASIC);
    bench.ui->Draw(*bench.layer);
    // Timing pauses around glFinish, so each iteration counts only the submission of the draw
    // calls.
    state.PauseTiming();
    glFinish();
    state.ResumeTiming();
  }
  state.counters["elements"] = static_cast<double>(bench.ui->elements.size() - 1);
}
BENCHMARK(DrawLayoutOf500Elements)->Unit(benchmark::kMillisecond);

}  // namespace
