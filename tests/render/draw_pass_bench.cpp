// Frames drawn through the renderer manager's pass. Run under an X server (xvfb-run -a) in a
// Release build. The CPU column is the main thread's mean processor time per frame and
// cpu_median_ms its median over the frames (what the stand-alone baselines report); FPS counts
// whole frames (drawing, swap and the wait for the rasteriser) per second of wall time;
// swaps_per_frame is 1 when every frame was drawn. Vertical sync is turned off, so frames are not
// paced by a display.
//
//   DrawThousandSprites/batched:0    1,000 still sprites from one atlas page, one draw call each,
//                                    every frame drawn (none left undrawn as unchanged)
//   DrawThousandSprites/batched:1    the same, runs of sprites drawn as instanced batches
//   DrawThousandMovingSprites        batched, every sprite moving every frame: the update's frames,
//                                    signed as the update signs them, each drawn
//   DrawRealisticMix                 1,000 sprites over 8 atlas images at interleaved z-orders,
//                                    a 64 x 32 tile map's three layers, 200 interface rectangles
//                                    and 20 texts, 5 particle emitters of 100 particles
//
// The tile map, the interface and the emitters of the mix are stand-ins made of render layers
// with draw callbacks that use the programs the way those components do.
#include <benchmark/benchmark.h>

#include <GL/glew.h>
#include <SDL.h>
#include <lodepng.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "components/component_system_manager.h"
#include "components/transform.h"
#include "core/paths.h"
#include "core/resource_manager.h"
#include "platform/gl_window.h"
#include "render/camera_manager.h"
#include "render/font_record.h"
#include "render/graphics_wrapper.h"
#include "render/particle_render_program.h"
#include "render/renderer.h"
#include "render/renderer_manager.h"
#include "render/sprite_batch.h"
#include "render/text_render_program.h"
#include "render/tilemap_render_program.h"

namespace {

using ComponentManagers::RenderLayer;
using ComponentManagers::Renderer_C;
using ComponentManagers::RendererManager;
using ComponentManagers::SpriteInfo;
using EngineManagers::GameObject;
using EngineManagers::GraphicsWrapper_OpenGL;

constexpr int WIDTH = 800;
constexpr int HEIGHT = 600;
constexpr int SPRITES = 1000;
constexpr int IMAGES = 8;
constexpr int MAP_WIDTH = 64;
constexpr int MAP_HEIGHT = 32;
constexpr int INTERFACE_ELEMENTS = 200;
constexpr int TEXTS = 20;
constexpr int EMITTERS = 5;
constexpr int PARTICLES = 100;

// A repeatable sequence, so that every run draws the same scene.
class Sequence {
 public:
  int Next(int below) {
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 8) % static_cast<unsigned>(below));
  }

 private:
  unsigned state = 7;
};

double ThreadMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

std::string Placed(float x, float y, float w, float h, float degrees) {
  return R"({"_position": {"Type": "Vector2D", "X": )" + std::to_string(x) + R"(, "Y": )" + std::to_string(y) +
         R"(}, "_scale": {"Type": "Vector2D", "X": )" + std::to_string(w) + R"(, "Y": )" + std::to_string(h) +
         R"(}, "_rotation": )" + std::to_string(degrees) + "}";
}

// A window, the device on a resource tree of its own whose "Textures" go onto one atlas page,
// and the component system in a started game state. Torn down in reverse.
class Scene {
 public:
  explicit Scene(benchmark::State& state) {
    // Video stays up for the whole program, as in the tests, so that every scene's window finds
    // the display and the GL driver already loaded.
    static const bool videoUp = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!videoUp) {
      state.SkipWithError(SDL_GetError());
      return;
    }
    std::string folder = "quorvane_draw_bench_";
    folder += std::to_string(::getpid());
    root = std::filesystem::temp_directory_path() / folder;
    std::filesystem::remove_all(root);
    WriteImages(root / "Textures");
    std::filesystem::copy(std::filesystem::path(QUORVANE_SOURCE_DIR) / "Holbrax/Resources/Shaders",
                          root / "Shaders");
    std::string relative = "/";
    relative += std::filesystem::relative(root, GetExeFolder()).string();
    relative += "/";
    resources.SetResourceRoot(relative);
    resources.StartUp();
    if (!window.Create("draw pass benchmark", WIDTH, HEIGHT)) {
      state.SkipWithError(("no window: " + window.LastError()).c_str());
      return;
    }
    // Measured unpaced, whatever the display.
    window.SetVerticalSync(false);
    if (device.StartUp(window, 0, 0, WIDTH, HEIGHT) != 0) {
      state.SkipWithError("no OpenGL 3.2 context");
      return;
    }
    system.StartUp();
    system.CallManagersLoad();
    system.CallManagersInit();
    ready = true;
  }
  ~Scene() {
    if (ready) {
      system.CallManagersFree();
      system.DestroyInitialisedObjects();
      system.CallManagersUnload();
      system.StartUp();
      device.ShutDown();
    }
    renderers.imageCache.clear();
    window.Destroy();
    resources.ShutDown();
    if (!root.empty()) std::filesystem::remove_all(root);
  }

  GameObject& Object(const std::string& transform) {
    GameObject& object = *system.GetObject(system.CreateObject(false, "Thing", "Bench", ""));
    object.AddObjectComponent("Transform_C", transform);
    return object;
  }
  GameObject& Sprite(const std::string& transform, int image, int zOrder) {
    GameObject& object = Object(transform);
    object.AddObjectComponent("Renderer_C", R"({"_imageFile": "Sprite)" + std::to_string(image) +
                                                R"(", "_defaultZOrder": )" + std::to_string(zOrder) + "}");
    object.Initialise();
    return object;
  }
  // Draws frames until the state says stop, after a few that compile the driver's shaders.
  void Run(benchmark::State& state, void (*beforeFrame)(int frame) = nullptr) {
    for (int i = 0; i < 3; ++i) renderers.Draw();
    glFinish();
    int frame = 0;
    std::vector<double> frameTimes;
    const unsigned swapsBefore = renderers.SwapCount();
    for (auto _ : state) {
      if (beforeFrame != nullptr) beforeFrame(frame++);
      const double start = ThreadMilliseconds();
      renderers.Draw();
      // Wait for the frame, so that the time covers the drawing and not only its submission.
      glFinish();
      frameTimes.push_back(ThreadMilliseconds() - start);
    }
    state.counters["FPS"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // 1 when every frame was drawn; below it the time is partly that of frames left undrawn.
    const auto frames = std::max<benchmark::IterationCount>(state.iterations(), 1);
    state.counters["swaps_per_frame"] =
        static_cast<double>(renderers.SwapCount() - swapsBefore) / static_cast<double>(frames);
    if (!frameTimes.empty()) {
      std::nth_element(frameTimes.begin(), frameTimes.begin() + frameTimes.size() / 2, frameTimes.end());
      state.counters["cpu_median_ms"] = frameTimes[frameTimes.size() / 2];
    }
    const SpriteInfo sample = renderers.GetImageInfo(true, "Sprite0", "png");
    state.SetLabel(sample.atlasIndex >= 0 ? "atlas page " + std::to_string(sample.atlasIndex)
                                          : std::string("own textures (no atlas page)"));
  }

  bool ready = false;
  std::filesystem::path root;
  Platform::GlWindow window;
  EngineManagers::ResourceManager& resources = EngineManagers::ResourceManager::Instance();
  GraphicsWrapper_OpenGL& device = GraphicsWrapper_OpenGL::Instance();
  EngineManagers::ComponentSystemManager& system = EngineManagers::ComponentSystemManager::Instance();
  RendererManager& renderers = RendererManager::Get();

 private:
  // Small images in "Textures": the device packs them onto one atlas page at start-up.
  static void WriteImages(const std::filesystem::path& folder) {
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
};

std::vector<ComponentManagers::Transform_C*> movingSprites;

// 1,000 sprites in a grid, 64 x 64 world units each, cycling through 8 images and 7 z-orders.
void MakeSpriteGrid(Scene& scene) {
  movingSprites.clear();
  for (int i = 0; i < SPRITES; ++i) {
    const float x = static_cast<float>((i % 40) * 40 - 780);
    const float y = static_cast<float>((i / 40) * 48 - 580);
    GameObject& object = scene.Sprite(Placed(x, y, 64, 64, 0), i % IMAGES, i % 7);
    movingSprites.push_back(object.GetComponent<ComponentManagers::Transform_C>());
  }
}

void DrawThousandSprites(benchmark::State& state) {
  Scene scene(state);
  if (!scene.ready) return;
  MakeSpriteGrid(scene);
  scene.renderers.batchSprites = state.range(0) != 0;
  // Still sprites show the same picture every frame: it is drawn anyway, to measure the drawing.
  scene.renderers.skipUnchangedFrames = false;
  scene.Run(state);
  scene.renderers.skipUnchangedFrames = true;
  state.counters["sprites"] = SPRITES;
}

void DrawThousandMovingSprites(benchmark::State& state) {
  Scene scene(state);
  if (!scene.ready) return;
  MakeSpriteGrid(scene);
  scene.Run(state, [](int frame) {
    const float step = frame % 2 == 0 ? 1.0f : -1.0f;
    for (ComponentManagers::Transform_C* transform : movingSprites) transform->_position.x += step;
  });
  state.counters["sprites"] = SPRITES;
}

// --- Stand-ins for the components that draw through callbacks -----------------------------------

L_Math::Matrix4 ModelViewProjection(GameObject& object, int zOrder) {
  L_Math::Matrix4 model = object.GetComponent<ComponentManagers::Transform_C>()->GetMatrix();
  L_Math::Matrix4 depth;
  L_Math::Matrix4Identity(depth);
  depth(2, 3) = static_cast<float>(zOrder);
  L_Math::Matrix4Multiply(model, depth);
  ComponentManagers::CameraManager& cameras = ComponentManagers::CameraManager::Get();
  L_Math::Matrix4 viewProjection;
  L_Math::Matrix4Product(viewProjection, cameras.GetProjectionMatrix(), cameras.GetViewMatrix());
  L_Math::Matrix4 result;
  L_Math::Matrix4Product(result, viewProjection, model);
  return result;
}

// One of the tile map's layers: its tile texels uploaded right before it is drawn as one quad.
struct TileLayer {
  std::vector<std::uint8_t> texels = std::vector<std::uint8_t>(MAP_WIDTH * MAP_HEIGHT * 4, 17);
  GLuint tileImages = 0;
  bool infoA = true;
};

void DrawTileLayer(void* context, RenderLayer& layer) {
  auto& tiles = *static_cast<TileLayer*>(context);
  GraphicsWrapper_OpenGL& device = GraphicsWrapper_OpenGL::Instance();
  auto* program = device.GetProgram<L_Shader::TilemapRenderProgram>(EngineManagers::PROGRAM_TILEMAP);
  program->UploadInfoTexture(MAP_WIDTH, MAP_HEIGHT, tiles.texels.data(), tiles.infoA);
  program->BindTexture(2, tiles.tileImages);
  program->BindTexture(3, tiles.tileImages);
  const int mapTiles[2] = {MAP_WIDTH, MAP_HEIGHT};
  program->SetUniform("uTilemapTileNum", L_Shader::Uniform2IVsInfo(1), mapTiles);
  device.currentTransform = ModelViewProjection(*layer.owner->owner, layer.zOrder);
  device.SetAlpha(1.0f);
  device.Draw();
}

// The interface: rectangles through a sprite batch, then its texts through the text program.
struct Interface {
  std::vector<L_Math::Matrix4> placements;
  std::vector<SpriteInfo> images;
  EngineManagers::FontRecord font;
  std::vector<std::string> texts;
};

void DrawInterface(void* context, RenderLayer&) {
  auto& ui = *static_cast<Interface*>(context);
  GraphicsWrapper_OpenGL& device = GraphicsWrapper_OpenGL::Instance();
  static ComponentManagers::SpriteBatch batch;
  for (std::size_t i = 0; i < ui.placements.size(); ++i) {
    if (ComponentManagers::SpriteBatch::Available()) {
      batch.Add(ui.placements[i], ui.images[i]);
    } else {
      ComponentManagers::ApplySpriteState(ui.placements[i], ui.images[i]);
      device.Draw();
    }
  }
  batch.Flush();
  device.SetProgram(EngineManagers::PROGRAM_TEXT);
  auto* text = device.GetProgram<L_Shader::TextRenderProgram>(EngineManagers::PROGRAM_TEXT);
  L_Math::Matrix4 identity;
  L_Math::Matrix4Identity(identity);
  text->SetTransform(identity);
  L_Shader::TextStyle style;
  for (std::size_t i = 0; i < ui.texts.size(); ++i) {
    text->UploadText(ui.font, style, ui.texts[i], -0.9f, 0.9f - 0.09f * static_cast<float>(i));
    device.Draw();
  }
  device.SetProgram(EngineManagers::PROGRAM_BASIC);
}

struct Particle {
  unsigned char alive = 1;
  float life = 1.0f;
  float alpha = 0.5f;
  L_Math::Vector2D position;
};

struct Emitter {
  std::vector<Particle> particles;
  GLuint texture = 0;
};

void DrawEmitter(void* context, RenderLayer& layer) {
  auto& emitter = *static_cast<Emitter*>(context);
  GraphicsWrapper_OpenGL& device = GraphicsWrapper_OpenGL::Instance();
  auto* program = device.GetProgram<L_Shader::ParticleRenderProgram>(EngineManagers::PROGRAM_PARTICLE);
  for (Particle& p : emitter.particles) p.position.y += 0.01f;
  program->BindTexture(0, emitter.texture);
  program->UploadParticles(emitter.particles, ModelViewProjection(*layer.owner->owner, layer.zOrder));
  device.Draw();
}

// A font of 95 glyphs, 10 x 16 pixels each, in one coverage image.
void MakeFont(EngineManagers::FontRecord& font) {
  const int glyphs = 95;
  std::vector<std::uint8_t> coverage(static_cast<std::size_t>(glyphs) * 10 * 16, 200);
  glGenTextures(1, &font.texture);
  glBindTexture(GL_TEXTURE_2D, font.texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, glyphs * 10, 16, 0, GL_RED, GL_UNSIGNED_BYTE, coverage.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  font.pixelSize = 16;
  font.textureWidth = glyphs * 10;
  font.textureHeight = 16;
  for (int c = 0; c < glyphs; ++c) {
    font.glyphs.push_back({static_cast<std::uint16_t>(32 + c), 10, 16, 11, 0, 14, c * 10, 0});
  }
}

void DrawRealisticMix(benchmark::State& state) {
  Scene scene(state);
  if (!scene.ready) return;
  Sequence random;
  // Sprites of all 8 images at z-orders -100..99 in no order, so that neighbours in drawing order
  // show different images.
  for (int i = 0; i < SPRITES; ++i) {
    const float size = static_cast<float>(32 + random.Next(33));
    const float x = static_cast<float>(random.Next(1600) - 800);
    const float y = static_cast<float>(random.Next(1200) - 600);
    const float degrees = random.Next(4) == 0 ? static_cast<float>(random.Next(360)) : 0.0f;
    scene.Sprite(Placed(x, y, size * 2, size * 2, degrees), random.Next(IMAGES), random.Next(200) - 100);
  }

  // The tile map: three layers of one quad each, far behind the sprites.
  std::vector<TileLayer> tileLayers(3);
  const SpriteInfo tileImages = scene.renderers.GetImageInfo(true, "Sprite0", "png");
  GameObject& level = scene.Object(Placed(0, 0, MAP_WIDTH * 25.0f, MAP_HEIGHT * 37.5f, 0));
  level.AddObjectComponent("Renderer_C", R"({"_defaultZOrder": 300})");
  level.Initialise();
  Renderer_C& levelRenderer = *level.GetComponent<Renderer_C>();
  const char* tileLayerNames[3] = {"Tilemap", "Wires", "Props"};
  for (int i = 0; i < 3; ++i) {
    tileLayers[i].tileImages = tileImages.textureId;
    tileLayers[i].infoA = i != 2;
    levelRenderer.AddLayer(tileLayerNames[i], levelRenderer.defaultImage, 250 - i * 10);
    levelRenderer.SetLayerDrawCallback(EngineManagers::PROGRAM_TILEMAP, &tileLayers[i], DrawTileLayer,
                                       tileLayerNames[i]);
  }
  levelRenderer.HideLayer("Default");

  // The interface in front of everything.
  Interface ui;
  MakeFont(ui.font);
  for (int i = 0; i < INTERFACE_ELEMENTS; ++i) {
    L_Math::Matrix4 placement;
    L_Math::Matrix4Identity(placement);
    placement(0, 0) = 0.08f;
    placement(1, 1) = 0.06f;
    placement(0, 3) = -0.95f + 0.1f * static_cast<float>(i % 20);
    placement(1, 3) = -0.95f + 0.08f * static_cast<float>(i / 20);
    SpriteInfo image = i % 4 == 0 ? scene.renderers.defaultImage
                                  : scene.renderers.GetImageInfo(true, "Sprite" + std::to_string(i % IMAGES), "png");
    image.colour = {0.1f, 0.1f, 0.2f, 0.8f};
    ui.placements.push_back(placement);
    ui.images.push_back(image);
  }
  for (int i = 0; i < TEXTS; ++i) ui.texts.push_back("Label " + std::to_string(i) + ": 12345 points");
  GameObject& hud = scene.Object(Placed(0, 0, 1, 1, 0));
  hud.AddObjectComponent("Renderer_C", R"({"_defaultZOrder": -300})");
  hud.Initialise();
  hud.GetComponent<Renderer_C>()->SetLayerDrawCallback(EngineManagers::PROGRAM_BASIC, &ui, DrawInterface, "Default");

  // Emitters among the sprites.
  std::vector<Emitter> emitters(EMITTERS);
  for (int e = 0; e < EMITTERS; ++e) {
    emitters[e].texture = scene.device.WhiteTexture();
    for (int p = 0; p < PARTICLES; ++p) {
      Particle particle;
      particle.position = {static_cast<float>(random.Next(40) - 20), static_cast<float>(random.Next(40) - 20)};
      emitters[e].particles.push_back(particle);
    }
    GameObject& object = scene.Object(Placed(static_cast<float>(e * 300 - 600), 0, 8, 8, 0));
    object.AddObjectComponent("Renderer_C", R"({"_defaultZOrder": )" + std::to_string(e * 40 - 100) + "}");
    object.Initialise();
    object.GetComponent<Renderer_C>()->SetLayerDrawCallback(EngineManagers::PROGRAM_PARTICLE, &emitters[e],
                                                            DrawEmitter, "Default");
  }

  scene.Run(state);
  glDeleteTextures(1, &ui.font.texture);
  state.counters["sprites"] = SPRITES;
}

BENCHMARK(DrawThousandSprites)->ArgName("batched")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DrawThousandMovingSprites)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DrawRealisticMix)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
