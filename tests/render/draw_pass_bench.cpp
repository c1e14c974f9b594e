// A frame of 1,000 sprites cut from one atlas page, drawn through the renderer manager's pass.
// Run under an X server (xvfb-run -a) in a Release build.
#include <benchmark/benchmark.h>

#include <GL/glew.h>
#include <lodepng.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "components/component_system_manager.h"
#include "core/paths.h"
#include "core/resource_manager.h"
#include "platform/gl_window.h"
#include "render/graphics_wrapper.h"
#include "render/renderer.h"
#include "render/renderer_manager.h"

namespace {

using ComponentManagers::RendererManager;

constexpr int WIDTH = 800;
constexpr int HEIGHT = 600;
constexpr int SPRITES = 1000;
constexpr int IMAGES = 8;

// Small images in "Textures": the device packs them onto one atlas page at start-up.
void WriteImages(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  for (int i = 0; i < IMAGES; ++i) {
    std::vector<std::uint8_t> pixels;
    for (int p = 0; p < 32 * 32; ++p) {
      pixels.insert(pixels.end(), {static_cast<std::uint8_t>(i * 30), static_cast<std::uint8_t>(255 - i * 30),
                                   static_cast<std::uint8_t>(p % 256), 255});
    }
    lodepng::encode((folder / ("Sprite" + std::to_string(i) + ".png")).string(), pixels, 32, 32);
  }
}

void DrawThousandSprites(benchmark::State& state) {
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("quorvane_draw_bench_" + std::to_string(::getpid()));
  std::filesystem::remove_all(root);
  WriteImages(root / "Textures");
  std::filesystem::copy(std::filesystem::path(QUORVANE_SOURCE_DIR) / "Holbrax/Resources/Shaders", root / "Shaders");
  auto& resources = EngineManagers::ResourceManager::Instance();
  resources.SetResourceRoot("/" + std::filesystem::relative(root, GetExeFolder()).string() + "/");
  resources.StartUp();

  Platform::GlWindow window;
  if (!window.Create("draw pass benchmark", WIDTH, HEIGHT)) {
    state.SkipWithError(("no window: " + window.LastError()).c_str());
    return;
  }
  auto& device = EngineManagers::GraphicsWrapper_OpenGL::Instance();
  if (device.StartUp(window, 0, 0, WIDTH, HEIGHT) != 0) {
    state.SkipWithError("no OpenGL 3.2 context");
    return;
  }
  auto& system = EngineManagers::ComponentSystemManager::Instance();
  system.StartUp();
  system.CallManagersLoad();
  system.CallManagersInit();
  for (int i = 0; i < SPRITES; ++i) {
    const EngineManagers::ObjectHandle handle = system.CreateObject(false, "Sprite", "Bench", "");
    EngineManagers::GameObject* object = system.GetObject(handle);
    const float x = static_cast<float>((i % 40) * 40 - 780);
    const float y = static_cast<float>((i / 40) * 48 - 580);
    object->AddObjectComponent("Transform_C", R"({"_position": {"Type": "Vector2D", "X": )" + std::to_string(x) +
                                                  R"(, "Y": )" + std::to_string(y) +
                                                  R"(}, "_scale": {"Type": "Vector2D", "X": 64, "Y": 64}})");
    object->AddObjectComponent("Renderer_C", R"({"_imageFile": "Sprite)" + std::to_string(i % IMAGES) +
                                                 R"(", "_defaultZOrder": )" + std::to_string(i % 7) + "}");
    object->Initialise();
  }
  RendererManager& renderers = RendererManager::Get();
  const ComponentManagers::SpriteInfo sample = renderers.GetImageInfo(true, "Sprite0", "png");
  state.SetLabel(sample.atlasIndex >= 0 ? "atlas page " + std::to_string(sample.atlasIndex)
                                        : std::string("own textures (no atlas page)"));

  for (auto _ : state) {
    renderers.Draw();
    // Wait for the frame, so that the time covers the drawing and not only its submission.
    glFinish();
  }
  state.counters["FPS"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["sprites"] = SPRITES;

  system.CallManagersFree();
  system.DestroyInitialisedObjects();
  system.CallManagersUnload();
  device.ShutDown();
  window.Destroy();
  resources.ShutDown();
  std::filesystem::remove_all(root);
}

BENCHMARK(DrawThousandSprites)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
