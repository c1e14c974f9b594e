// A level's frame drawn by the renderer manager's pass, the way the main loop draws it, with the
// real components: 1,000 sprites over 8 atlas images at interleaved z-orders, a 64 x 32 tile map
// (Tilemap_C) with its three layers drawn (cells, a shown wire, props), an interface (UI_C) of 200
// image quads and 20 texts built from its layout file, and 5 particle emitters (ParticleEmitter_C)
// of 100 particles each. Run under an X server (xvfb-run -a) in a Release build; vertical sync is
// off, so frames are not paced by a display.
//
// The CPU column is the main thread's mean processor time (CLOCK_THREAD_CPUTIME_ID) per frame of
// the draw pass, waited for with glFinish; cpu_median_ms is its median. FPS counts whole frames
// per second of wall time. Between frames, outside the timing, the emitters update as the main
// loop updates them, so their particles move and are uploaded again every frame. With the
// environment variable QUORVANE_MIX_FRAME naming a PNG file, one frame is written there.
#include <benchmark/benchmark.h>

#include <GL/glew.h>
#include <SDL.h>
#include <lodepng.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "components/component_system_manager.h"
#include "components/game_object.h"
#include "core/paths.h"
#include "core/random.h"
#include "core/resource_manager.h"
#include "core/time_manager.h"
#include "platform/gl_window.h"
#include "presentation/particle_emitter.h"
#include "presentation/user_interface.h"
#include "render/font_wrapper.h"
#include "render/frame_readback.h"
#include "render/graphics_wrapper.h"
#include "render/renderer.h"
#include "render/renderer_manager.h"
#include "world/tilemap.h"

namespace {

namespace fs = std::filesystem;
using EngineManagers::GameObject;

constexpr int MIX_WIDTH = 800;
constexpr int MIX_HEIGHT = 600;
constexpr int MIX_SPRITES = 1000;
constexpr int MIX_IMAGES = 8;
constexpr int MIX_MAP_COLUMNS = 64;
constexpr int MIX_MAP_ROWS = 32;
constexpr int MIX_WIRES = 4;
// 10 panels of 19 buttons: 200 quads; two labels on each panel: 20 texts.
constexpr int MIX_PANELS = 10;
constexpr int MIX_BUTTONS_PER_PANEL = 19;
constexpr int MIX_LABELS_PER_PANEL = 2;
constexpr int MIX_EMITTERS = 5;
constexpr int MIX_PARTICLES = 100;
// Object layers as a level gives them: the tile map behind the objects, the camera's interface in
// front of everything.
constexpr int MIX_TILEMAP_LAYER = 1;
constexpr int MIX_INTERFACE_LAYER = -100;

// A repeatable sequence, so that every run draws the same scene.
class MixSequence {
 public:
  int Next(int below) {
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 8) % static_cast<unsigned>(below));
  }

 private:
  unsigned state = 7;
};

double MixThreadMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

std::string MixPlacement(float x, float y, float w, float h, float degrees) {
  return R"({"_position": {"Type": "Vector2D", "X": )" + std::to_string(x) + R"(, "Y": )" + std::to_string(y) +
         R"(}, "_scale": {"Type": "Vector2D", "X": )" + std::to_string(w) + R"(, "Y": )" + std::to_string(h) +
         R"(}, "_rotation": )" + std::to_string(degrees) + "}";
}

// The shipped form of a tile map: every cell written, a solid border and floors, a prop every
// ninth column, and a few wires.
std::string MixTileMap() {
  std::string text = R"(<?xml version="1.0" encoding="UTF-8"?>
<Map><Properties XTiles=")" + std::to_string(MIX_MAP_COLUMNS) + R"(" YTiles=")" + std::to_string(MIX_MAP_ROWS) +
                     R"(" XTileSize="32" YTileSize="32" ImageSheet="Tiles" BackgroundSheet="Props" ObjectsFile="Mix"/>
<Tiles>)";
  for (int y = 0; y < MIX_MAP_ROWS; ++y) {
    text += "<R" + std::to_string(y) + ">";
    for (int x = 0; x < MIX_MAP_COLUMNS; ++x) {
      const bool solid = x == 0 || y == 0 || x == MIX_MAP_COLUMNS - 1 || y % 8 == 7;
      text += R"(<Tile X=")" + std::to_string(x) + R"(" Y=")" + std::to_string(y) + R"(" ImageID=")" +
              (solid ? "3" : "0") + R"(" BackID=")" + (x % 9 == 4 ? "1" : "-1") + R"(" CollisionID=")" +
              (solid ? "1" : "0") + R"(" EventID="0"/>)";
    }
    text += "</R" + std::to_string(y) + ">";
  }
  text += "</Tiles><Wires>";
  for (int w = 0; w < MIX_WIRES; ++w) {
    text += R"(<W Size="20">)";
    for (int i = 0; i < 20; ++i) {
      const std::string index = std::to_string(i);
      text += "<Elem" + index + ">(" + std::to_string(4 + w * 12 + i % 10) + "," + std::to_string(3 + w * 6 + i / 10) +
              ")</Elem" + index + ">";
    }
    text += "</W>";
  }
  return text + "</Wires></Map>\n";
}

// Panels of image buttons with two labels each, in the layout form the game's menus use.
std::string MixLayout() {
  std::string xml = R"~(<?xml version="1.0"?><Mix Scale="(0.5,0.5)" TexFile="DemoMenu" SpriteFile="DemoMenu">)~";
  for (int p = 0; p < MIX_PANELS; ++p) {
    const float x = -0.8f + 0.4f * static_cast<float>(p % 5);
    const float y = 0.6f - 1.2f * static_cast<float>(p / 5);
    xml += "<Panel" + std::to_string(p) + " Position=\"(" + std::to_string(x) + "," + std::to_string(y) +
           ")\" Scale=\"(0.35,0.9)\" TextureName=\"Panel\" ShowTex=\"true\" Visible=\"true\" ReceiveEvents=\"true\">";
    for (int b = 0; b < MIX_BUTTONS_PER_PANEL; ++b) {
      xml += "<Btn" + std::to_string(b) + " Position=\"(0," + std::to_string(0.45f - 0.045f * static_cast<float>(b)) +
             ")\" Scale=\"(0.8,0.04)\" TextureName=\"Btn\" ShowTex=\"true\" Visible=\"true\" ReceiveEvents=\"true\"/>";
    }
    for (int l = 0; l < MIX_LABELS_PER_PANEL; ++l) {
      xml += "<Label" + std::to_string(l) + " Position=\"(0," + std::to_string(-0.42f + 0.06f * static_cast<float>(l)) +
             ")\" Scale=\"(0.8,0.05)\" ShowTex=\"true\" Visible=\"true\" FontSize=\"20\">Score " +
             std::to_string(p * 100 + l) + "</Label" + std::to_string(l) + ">";
    }
    xml += "</Panel" + std::to_string(p) + ">";
  }
  return xml + "</Mix>";
}

// A window, the device, fonts and the component system on a resource tree of its own: the game's
// shaders, fonts, tile sheets, interface sheet and particle image, and 8 small sprite images that
// the device packs onto an atlas page at start-up. Torn down in reverse.
class MixScene {
 public:
  explicit MixScene(benchmark::State& state) {
    // Video stays up for the whole program, so the window finds the display and driver loaded.
    static const bool videoUp = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!videoUp) {
      state.SkipWithError(SDL_GetError());
      return;
    }
    root = fs::temp_directory_path() / ("quorvane_mix_bench_" + std::to_string(::getpid()));
    fs::remove_all(root);
    MakeTree();
    auto& resources = EngineManagers::ResourceManager::Instance();
    std::string relative = "/";
    relative += fs::relative(root, GetExeFolder()).string();
    relative += "/";
    resources.SetResourceRoot(relative);
    resources.StartUp();
    if (!window.Create("realistic mix benchmark", MIX_WIDTH, MIX_HEIGHT)) {
      state.SkipWithError(("no window: " + window.LastError()).c_str());
      return;
    }
    window.SetVerticalSync(false);
    if (device.StartUp(window, 0, 0, MIX_WIDTH, MIX_HEIGHT) != 0) {
      state.SkipWithError("no OpenGL 3.2 context");
      return;
    }
    EngineManagers::FontWrapper::Instance().StartUp();
    system.StartUp();
    system.CallManagersLoad();
    system.CallManagersInit();
    ready = true;
  }
  ~MixScene() {
    if (ready) {
      system.CallManagersFree();
      system.DestroyInitialisedObjects();
      system.CallManagersUnload();
      system.StartUp();
      EngineManagers::FontWrapper::Instance().ShutDown();
      device.ShutDown();
    }
    ComponentManagers::RendererManager::Get().imageCache.clear();
    window.Destroy();
    EngineManagers::ResourceManager::Instance().ShutDown();
    if (!root.empty()) fs::remove_all(root);
  }

  GameObject& Object(const std::string& transform) {
    GameObject& object = *system.GetObject(system.CreateObject(false, "Thing", "Mix", ""));
    object.AddObjectComponent("Transform_C", transform);
    return object;
  }

  bool ready = false;
  fs::path root;
  Platform::GlWindow window;
  EngineManagers::GraphicsWrapper_OpenGL& device = EngineManagers::GraphicsWrapper_OpenGL::Instance();
  EngineManagers::ComponentSystemManager& system = EngineManagers::ComponentSystemManager::Instance();

 private:
  void MakeTree() const {
    const fs::path source = fs::path(QUORVANE_SOURCE_DIR) / "Holbrax" / "Resources";
    fs::create_directories(root);
    for (const char* folder : {"Shaders", "Fonts", "SpriteSheets"}) {
      fs::copy(source / folder, root / folder, fs::copy_options::recursive);
    }
    // Images loaded from their own files.
    fs::create_directories(root / "Images");
    for (const char* image : {"Tilemaps/Tiles.png", "Tilemaps/Props.png", "Tilemaps/wires.png",
                              "Effects/InteractPS.png", "UI/DemoMenu.png"}) {
      fs::copy_file(source / "Textures" / image, root / "Images" / fs::path(image).filename());
    }
    fs::create_directories(root / "Tilemaps");
    std::ofstream(root / "Tilemaps" / "Mix.tilemap") << MixTileMap();
    fs::create_directories(root / "UI");
    std::ofstream(root / "UI" / "Mix.xml") << MixLayout();
    // The sprites' images in "Textures", for the atlas page.
    fs::create_directories(root / "Textures");
    for (int i = 0; i < MIX_IMAGES; ++i) {
      std::vector<std::uint8_t> pixels;
      for (int p = 0; p < 32 * 32; ++p) {
        pixels.insert(pixels.end(), {static_cast<std::uint8_t>(i * 30), static_cast<std::uint8_t>(255 - i * 30),
                                     static_cast<std::uint8_t>(p % 256), 255});
      }
      lodepng::encode((root / "Textures" / ("Sprite" + std::to_string(i) + ".png")).string(), pixels, 32, 32);
    }
  }
};

void DrawRealisticMixOfComponents(benchmark::State& state) {
  MixScene scene(state);
  if (!scene.ready) return;
  // Every run of the function spawns the same particles.
  RandomGenerator().seed(5489u);
  MixSequence random;

  // The tile map first, as a level loads it, covering the view.
  GameObject& level = scene.Object(MixPlacement(0, 0, MIX_MAP_COLUMNS * 25.0f, MIX_MAP_ROWS * 37.5f, 0));
  level.layer = MIX_TILEMAP_LAYER;
  level.AddObjectComponent("Renderer_C", "{}");
  level.AddObjectComponent("Tilemap_C", R"({"_tilemapFile": "Mix"})");
  level.Initialise();
  auto* map = level.GetComponent<ComponentManagers::Tilemap_C>();
  if (map == nullptr || !map->grid || map->grid->CellCount() != MIX_MAP_COLUMNS * MIX_MAP_ROWS) {
    state.SkipWithError("the tile map was not read");
    return;
  }
  map->ShowWireNetwork(-1);

  // Sprites of all 8 images at z-orders -100..99 in no order, so that neighbours in drawing order
  // show different images.
  for (int i = 0; i < MIX_SPRITES; ++i) {
    const float size = static_cast<float>(32 + random.Next(33));
    const float x = static_cast<float>(random.Next(1600) - 800);
    const float y = static_cast<float>(random.Next(1200) - 600);
    const float degrees = random.Next(4) == 0 ? static_cast<float>(random.Next(360)) : 0.0f;
    GameObject& sprite = scene.Object(MixPlacement(x, y, size * 2, size * 2, degrees));
    sprite.AddObjectComponent("Renderer_C", R"({"_imageFile": "Sprite)" + std::to_string(random.Next(MIX_IMAGES)) +
                                                R"(", "_defaultZOrder": )" + std::to_string(random.Next(200) - 100) + "}");
    sprite.Initialise();
  }

  // Emitters among the sprites: one burst each of particles that live through the run.
  std::vector<ComponentManagers::ParticleEmitter_C*> emitters;
  for (int e = 0; e < MIX_EMITTERS; ++e) {
    GameObject& object = scene.Object(MixPlacement(static_cast<float>(e * 300 - 600), 0, 8, 8, 0));
    object.AddObjectComponent("Renderer_C", "{}");
    object.AddObjectComponent("ParticleEmitter_C", R"({"_burstActive": true, "_maxParticles": )" +
                                                       std::to_string(MIX_PARTICLES) +
                                                       R"(, "_particleLifeTime": 1000000, "_particleAgeFactor": 0,
        "_maxDistance": 1000000, "_particleSpeed": 1, "_spawnCircleRadius": 20, "_zOrder": )" +
                                                       std::to_string(e * 40 - 100) + "}");
    object.Initialise();
    emitters.push_back(object.GetComponent<ComponentManagers::ParticleEmitter_C>());
  }
  EngineManagers::TimeManager::Instance().scaledFrameTime = 0.016;
  for (ComponentManagers::ParticleEmitter_C* emitter : emitters) emitter->Update();
  for (ComponentManagers::ParticleEmitter_C* emitter : emitters) {
    if (emitter == nullptr || emitter->LiveCount() != MIX_PARTICLES) {
      state.SkipWithError("the emitters did not spawn their particles");
      return;
    }
  }

  // The interface.
  GameObject& hud = scene.Object(R"({"_scale": {"Type": "Vector2D", "X": 1, "Y": 1}})");
  hud.layer = MIX_INTERFACE_LAYER;
  hud.AddObjectComponent("Renderer_C", "{}");
  hud.AddObjectComponent("UI_C", R"({"_uiFile": "Mix"})");
  hud.Initialise();
  auto* ui = hud.GetComponent<ComponentManagers::UI_C>();
  if (ui->elements.size() != 1 + MIX_PANELS * (1 + MIX_BUTTONS_PER_PANEL + MIX_LABELS_PER_PANEL)) {
    state.SkipWithError("the interface was not built");
    return;
  }

  ComponentManagers::RendererManager& renderers = ComponentManagers::RendererManager::Get();
  // A few frames first, which make the fonts and compile the driver's shaders.
  for (int i = 0; i < 3; ++i) renderers.Draw();
  // With QUORVANE_MIX_FRAME set to a file name, the frame is written there to be looked at.
  if (const char* picture = std::getenv("QUORVANE_MIX_FRAME")) {
    renderers.DrawFrame();
    const L_Shader::FramePixels frame = L_Shader::ReadBackFrame(MIX_WIDTH, MIX_HEIGHT);
    lodepng::encode(picture, frame.rgba, static_cast<unsigned>(frame.width), static_cast<unsigned>(frame.height));
    renderers.EndFrame();
  }
  glFinish();
  std::vector<double> frameTimes;
  for (auto _ : state) {
    for (ComponentManagers::ParticleEmitter_C* emitter : emitters) emitter->Update();
    const double start = MixThreadMilliseconds();
    renderers.Draw();
    // Wait for the frame, so that the time covers the drawing and not only its submission.
    glFinish();
    frameTimes.push_back(MixThreadMilliseconds() - start);
  }
  state.counters["FPS"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  if (!frameTimes.empty()) {
    double sum = 0.0;
    for (double t : frameTimes) sum += t;
    state.counters["cpu_mean_ms"] = sum / static_cast<double>(frameTimes.size());
    std::nth_element(frameTimes.begin(), frameTimes.begin() + frameTimes.size() / 2, frameTimes.end());
    state.counters["cpu_median_ms"] = frameTimes[frameTimes.size() / 2];
  }
  state.counters["sprites"] = MIX_SPRITES;
}

BENCHMARK(DrawRealisticMixOfComponents)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
