/*
 * Checks two game callbacks against the engine singletons they drive: GameLoad must fit a 100 x
 * 100 design into a 320 x 240 window, and GameUpdate must leave the MenuBGM track unplayed. Each
 * test first points the resource manager at the source tree's Holbrax/Resources folder and starts
 * it.
 */
#include "game/game_callbacks.h"

#include "core/paths.h"
#include "core/resource_manager.h"
#include "core/system_manager.h"
#include "core/resource_tree.h"
#include "platform/mixer_sound_library.h"
#include "platform/window_focus.h"
#include "presentation/audio_manager.h"
#include "render/graphics_wrapper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace game_callbacks_test {

using namespace EngineManagers;

TEST(GameLoad, FitsTheViewportIntoTheClientAreaAndMakesItTheDesignSize) {
  std::string resources = "/";
  // The folder is taken relative to the executable's folder, prefixed with a slash; the trailing
  // slash is added when the root is set.
  resources += std::filesystem::relative(std::filesystem::path(QUORVANE_SOURCE_DIR) / "Holbrax" / "Resources",
                                         GetExeFolder())
                   .string();
  ResourceManager::Instance().SetResourceRoot(resources + "/");
  ResourceManager::Instance().StartUp();
  SystemManager& system = SystemManager::Instance();
  ASSERT_EQ(system.InitWindow(320, 240, 60), 0);

  GraphicsWrapper_OpenGL& graphics = GraphicsWrapper_OpenGL::Instance();
  graphics.SetDesignSize(100, 100);
  GameLoad();
  // The square design fits the 320 x 240 client area as 240 x 240.
  EXPECT_EQ(graphics.ViewportWidth(), 240);
  EXPECT_EQ(graphics.ViewportHeight(), 240);
  // GameLoad replaces the design size too, not only the viewport, so 100 x 100 becomes 240 x 240.
  EXPECT_EQ(graphics.DesignWidth(), 240);
  EXPECT_EQ(graphics.DesignHeight(), 240);
  system.ShutDown();
}

// The menu stages start "MenuBGM" themselves (stage tests); the update no longer stands in.
TEST(GameUpdate, LeavesTheMenuMusicToTheStages) {
  std::string resources = "/";
  resources += std::filesystem::relative(std::filesystem::path(QUORVANE_SOURCE_DIR) / "Holbrax" / "Resources",
                                         GetExeFolder())
                   .string();
  ResourceManager::Instance().SetResourceRoot(resources + "/");
  ResourceManager::Instance().StartUp();
  auto& audio = ComponentManagers::AudioManager::Get();
  audio.UseLibrary(std::make_unique<Platform::MixerSoundLibrary>());
  // Cleared before preloading so the list holds only this test's tracks.
  audio.preloadedMusic.clear();
  audio.PreloadMusic();
  // An empty path means no MenuBGM.wav was found under Music, and the test stops there.
  const std::string menu = ResourceFileFullPath(ResourceManager::Instance().FindFile("MenuBGM", "wav", "Music"));
  ASSERT_FALSE(menu.empty());

  EXPECT_FALSE(audio.IsMusicPlaying(menu));
  GameUpdate();
  audio.Update();
  EXPECT_FALSE(audio.IsMusicPlaying(menu));

  // Leaves the audio manager with no preloaded music and a fresh library for later tests.
  audio.preloadedMusic.clear();
  audio.UseLibrary(std::make_unique<Platform::MixerSoundLibrary>());
  ResourceManager::Instance().ShutDown();
}

}  // namespace game_callbacks_test
