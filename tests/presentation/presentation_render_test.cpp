#include <gtest/gtest.h>

#include <lodepng.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "components/component_system_manager.h"
#include "components/transform.h"
#include "core/system_manager.h"
#include "core/time_manager.h"
#include "presentation/animation.h"
#include "presentation/particle_emitter.h"
#include "render/renderer_manager.h"
#include "tests/core/collected_lines.h"
#include "tests/render/component_fixture.h"
#include "tests/render/render_fixture.h"

namespace RenderTest {
namespace {

using ComponentManagers::AnimData;
using ComponentManagers::Animation_C;
using ComponentManagers::AnimationManager;
using ComponentManagers::ParticleEmitter_C;
using ComponentManagers::ParticleEmitterManager;
using ComponentManagers::RendererManager;
using ComponentManagers::Transform_C;
using EngineManagers::GameObject;

constexpr Rgba CLEAR = {51, 51, 51, 255};
// The walking mouse's sheet: 32 x 32 frames, the walk on the top row.
constexpr int FRAME = 32;

// The shipped animated object and particle emitter in a resource tree of the test's own.
class ShippedContentDraw : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    const std::filesystem::path shipped = std::filesystem::path(QUORVANE_SOURCE_DIR) / "Holbrax/Resources";
    for (const char* file : {"Textures/Props/Windup.png", "Textures/Effects/InteractPS.png", "SpriteSheets/SS_Windup.xml",
                             "Animations/Anim_Windup.xml", "DescriptionText/Windup.txt", "Objects/Windup.object",
                             "Objects/Sparkles.object"}) {
      std::filesystem::create_directories((root / file).parent_path());
      std::filesystem::copy_file(shipped / file, root / file);
    }
    // A white particle image, every pixel of a particle drawn with it lit.
    WritePng("Square", std::vector<std::uint8_t>(4 * 4 * 4, 255), 4, 4);
    renderers.imageCache.clear();
    ASSERT_EQ(StartDevice(), 0);
    system.StartUp();
    EngineManagers::SystemManager::Instance().width = WIDTH;
    EngineManagers::SystemManager::Instance().height = HEIGHT;
    EngineManagers::TimeManager::Instance().scaledFrameTime = 0.016;
    EnterGameState(system);
  }
  void TearDown() override {
    LeaveGameState(system);
    renderers.imageCache.clear();
    RenderFixture::TearDown();
  }

  GameObject& Create(const std::string& type) {
    GameObject* object = system.GetObject(system.CreateFromDescription(true, type, "", "", Json::Value()));
    EXPECT_NE(object, nullptr) << type;
    return *object;
  }
  L_Shader::FramePixels DrawAndRead() {
    renderers.DrawFrame();
    L_Shader::FramePixels frame = Frame();
    renderers.EndFrame();
    return frame;
  }

  EngineManagers::ComponentSystemManager& system = EngineManagers::ComponentSystemManager::Instance();
  RendererManager& renderers = RendererManager::Get();
};

// The sheet's texel composed over the clear colour, as the blended draw shows it.
Rgba Composed(const std::vector<std::uint8_t>& sheet, unsigned sheetWidth, int x, int y) {
  const std::uint8_t* t = sheet.data() + (static_cast<std::size_t>(y) * sheetWidth + x) * 4;
  const auto over = [&](int channel, int back) { return (t[channel] * t[3] + back * (255 - t[3])) / 255; };
  return {over(0, CLEAR.r), over(1, CLEAR.g), over(2, CLEAR.b), 255};
}

// Which walk frame of the sheet the 64 x 64 pixels at (left, top) show: the frame whose texels,
// each drawn as 2 x 2 pixels, differ least from the screen.
int BestWalkFrame(const L_Shader::FramePixels& screen, const std::vector<std::uint8_t>& sheet, unsigned sheetWidth,
                  int left, int top, long& bestDifference) {
  int best = -1;
  bestDifference = std::numeric_limits<long>::max();
  for (int frame = 0; frame < 4; ++frame) {
    long difference = 0;
    for (int ty = 0; ty < FRAME; ++ty) {
      for (int tx = 0; tx < FRAME; ++tx) {
        const std::uint8_t* p = screen.At(left + tx * 2 + 1, top + ty * 2 + 1);
        const Rgba expected = Composed(sheet, sheetWidth, frame * FRAME + tx, ty);
        difference += std::abs(p[0] - expected.r) + std::abs(p[1] - expected.g) + std::abs(p[2] - expected.b);
      }
    }
    if (difference < bestDifference) {
      bestDifference = difference;
      best = frame;
    }
  }
  return best;
}

TEST_F(ShippedContentDraw, TheWindupMouseWalksThroughFramesOfItsSheet) {
  std::vector<std::uint8_t> sheet;
  unsigned sheetWidth = 0;
  unsigned sheetHeight = 0;
  ASSERT_EQ(lodepng::decode(sheet, sheetWidth, sheetHeight, (root / "Textures/Props/Windup.png").string()), 0u);
  ASSERT_EQ(sheetWidth, 4u * FRAME);

  GameObject& mouse = Create("Windup");
  // 128 world units are 64 pixels without a camera: every texel of a frame is 2 x 2 pixels.
  mouse.GetComponent<Transform_C>()->_scale = {128.0f, 128.0f};
  Animation_C& animation = *mouse.GetComponent<Animation_C>();
  const AnimData* walk = animation.GetCurrentAnimation("Default");
  ASSERT_NE(walk, nullptr);
  ASSERT_EQ(walk->name, "Walk");
  ASSERT_EQ(walk->frameCount, 4);

  const int left = WIDTH / 2 - FRAME;
  const int top = HEIGHT / 2 - FRAME;
  std::vector<int> shownFrames;
  for (int shot = 0; shot < 2; ++shot) {
    const int before = walk->frame;
    if (shot > 0) {
      // Updates of 16 ms until the walk steps (0.12 s per frame).
      for (int update = 0; update < 20 && walk->frame == before; ++update) AnimationManager::Get().Update();
      ASSERT_NE(walk->frame, before);
    }
    long difference = 0;
    const int best = BestWalkFrame(DrawAndRead(), sheet, sheetWidth, left, top, difference);
    SCOPED_TRACE(shot);
    EXPECT_EQ(best, walk->frame);
    // Nearly every pixel matches: the sprite is the sheet's frame, drawn upright.
    EXPECT_LT(difference, 32L * 32L * 3L * 4L);
    shownFrames.push_back(best);
  }
  EXPECT_NE(shownFrames[0], shownFrames[1]);
}

TEST_F(ShippedContentDraw, TheSparklesEmitterDrawsItsParticles) {
  GameObject& sparkles = Create("Sparkles");
  ParticleEmitter_C& emitter = *sparkles.GetComponent<ParticleEmitter_C>();
  ParticleEmitterManager& emitters = *system.GetComponentManager<ParticleEmitterManager>();
  for (int frame = 0; frame < 30; ++frame) emitters.Update();
  ASSERT_GT(emitter.LiveCount(), 0);

  const auto litPixels = [&](const L_Shader::FramePixels& frame) {
    int lit = 0;
    for (int y = HEIGHT / 2 - 60; y < HEIGHT / 2 + 60; ++y) {
      for (int x = WIDTH / 2 - 60; x < WIDTH / 2 + 60; ++x) {
        const std::uint8_t* p = frame.At(x, y);
        if (std::abs(p[0] - CLEAR.r) + std::abs(p[1] - CLEAR.g) + std::abs(p[2] - CLEAR.b) > 30) ++lit;
      }
    }
    return lit;
  };
  const int lit = litPixels(DrawAndRead());
  EXPECT_GT(lit, 40) << "particles are 4 pixels wide";
  // Far from the cloud nothing is drawn.
  ExpectPixel(DrawAndRead(), 50, 50, CLEAR);

  const bool off = false;
  emitter.SetMember(emitter.GetMembers()->at("_active"), &off);
  EXPECT_EQ(litPixels(DrawAndRead()), 0);
}

// An emitter of _scale 300 would draw each 4-pixel sparkle 1200 pixels a side, over the whole
// window; its particles are drawn MAX_PARTICLE_SIDE pixels a side around the same centres (the
// emitter's: they neither spawn away from it nor move), with one line naming the object.
TEST_F(ShippedContentDraw, AParticleIsDrawnAtMostItsBoundASide) {
  GameObject& sparkles = Create("Sparkles");
  sparkles.name = "Huge";
  ParticleEmitter_C& emitter = *sparkles.GetComponent<ParticleEmitter_C>();
  emitter._scale = 300.0f;
  emitter._spawnCircleRadius = 0.0f;
  emitter._particleSpeed = 0.0f;
  ParticleEmitterManager& emitters = *system.GetComponentManager<ParticleEmitterManager>();
  for (int frame = 0; frame < 5; ++frame) emitters.Update();
  ASSERT_GT(emitter.LiveCount(), 0);

  CollectLines();
  const L_Shader::FramePixels frame = DrawAndRead();
  DrawAndRead();
  const std::string printed = CollectedLines();
  const int half = static_cast<int>(ComponentManagers::MAX_PARTICLE_SIDE) / 2 + 1;
  int lit = 0;
  int litAway = 0;
  for (int y = 0; y < HEIGHT; ++y) {
    for (int x = 0; x < WIDTH; ++x) {
      const std::uint8_t* p = frame.At(x, y);
      if (std::abs(p[0] - CLEAR.r) + std::abs(p[1] - CLEAR.g) + std::abs(p[2] - CLEAR.b) <= 30) continue;
      ++lit;
      if (std::abs(x - WIDTH / 2) > half || std::abs(y - HEIGHT / 2) > half) ++litAway;
    }
  }
  EXPECT_GT(lit, 0) << "the particles are drawn";
  EXPECT_EQ(litAway, 0) << lit << " pixels lit";
  const std::string line = "ParticleEmitter_C: object Huge (Sparkles): its particles (\"_scale\" 300) would be drawn "
                           "1200 pixels a side; they are drawn " +
                           std::to_string(static_cast<int>(ComponentManagers::MAX_PARTICLE_SIDE)) + " pixels a side";
  EXPECT_NE(printed.find(line), std::string::npos) << printed;
  EXPECT_EQ(printed.find("would be drawn"), printed.rfind("would be drawn")) << "one line: " << printed;
}

// At the bound's edge, in whole pixels: a particle of 23 or 24 pixels a side is drawn its own size,
// one of 25, 48 or 300 is drawn 24 pixels a side. Its white square stands a quarter of a pixel off
// the pixels' corners, so that it covers its side in whole pixels.
TEST_F(ShippedContentDraw, AParticleLargerThanItsBoundIsDrawnExactlyItsBoundASide) {
  GameObject& sparkles = Create("Sparkles");
  ParticleEmitter_C& emitter = *sparkles.GetComponent<ParticleEmitter_C>();
  const std::string square = "Square";
  emitter.SetMember(emitter.GetMembers()->at("_particleTexture"), &square);
  emitter._spawnCircleRadius = 0.0f;
  emitter._particleSpeed = 0.0f;
  Transform_C& transform = *sparkles.GetComponent<Transform_C>();
  // Without a camera two world units are a pixel: the particles are drawn _scale pixels a side.
  transform._scale = {2.0f, 2.0f};
  transform._position = {0.5f, 0.5f};
  ParticleEmitterManager& emitters = *system.GetComponentManager<ParticleEmitterManager>();
  for (int frame = 0; frame < 5; ++frame) emitters.Update();
  ASSERT_GT(emitter.LiveCount(), 0);

  struct Case {
    float scale;
    int side;
  };
  const Case cases[] = {{23.0f, 23}, {24.0f, 24}, {25.0f, 24}, {48.0f, 24}, {300.0f, 24}};
  CollectLines();
  for (const Case& c : cases) {
    SCOPED_TRACE("_scale " + std::to_string(static_cast<int>(c.scale)));
    emitter._scale = c.scale;
    const L_Shader::FramePixels frame = DrawAndRead();
    // The lit pixels' bounds: those more than half way from the clear colour to white.
    int left = WIDTH, right = -1, top = HEIGHT, bottom = -1;
    for (int y = 0; y < HEIGHT; ++y) {
      for (int x = 0; x < WIDTH; ++x) {
        if (frame.At(x, y)[0] <= (CLEAR.r + 255) / 2) continue;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    EXPECT_EQ(right - left + 1, c.side);
    EXPECT_EQ(bottom - top + 1, c.side);
  }
  CollectedLines();
}

}  // namespace
}  // namespace RenderTest
