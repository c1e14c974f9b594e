#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "components/component_system_manager.h"
#include "components/game_object.h"
#include "core/global_attrib_manager.h"
#include "core/resource_manager.h"
#include "core/resource_tree.h"
#include "core/time_manager.h"
#include "platform/mixer_sound_library.h"
#include "platform/window_focus.h"
#include "presentation/audio.h"
#include "presentation/audio_manager.h"
#include "tests/platform/temp_folder.h"
#include "tests/presentation/fake_sound_library.h"
#include "tests/presentation/fresh_sound_state.h"
#include "tests/render/resource_root.h"

namespace PresentationTest {

// Clock ticks per second: one frame at 60 frames a second is a whole 1000 ticks.
inline constexpr std::int64_t TICKS_PER_SECOND = 60000;
inline constexpr std::int64_t TICKS_PER_FRAME = 1000;

inline std::int64_t fakeTicks = 0;
inline std::int64_t ReadFakeTicks() { return fakeTicks; }

inline void SetSoundConfig(float sfxVolume, float bgmVolume, bool sfxMuted, bool bgmMuted) {
  auto& attributes = EngineManagers::GlobalAttribManager::Instance();
  attributes.SetAttribute<float>("SFX_VOLUME", sfxVolume, "Config");
  attributes.SetAttribute<float>("BGM_VOLUME", bgmVolume, "Config");
  attributes.SetAttribute<bool>("SFX_MUTED", sfxMuted, "Config");
  attributes.SetAttribute<bool>("BGM_MUTED", bgmMuted, "Config");
}

// The audio manager on a recording fake library and a clock the test moves, a game state begun
// with full volumes, the window in front, and a resource tree holding the four music tracks
// (empty files: the fake reads nothing).
class AudioFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* track : {"MenuBGM.wav", "TutorialBGM.wav", "PrisonBGM.mp3", "MansionBGM.wav"}) {
      folder.Write(std::string("Music/") + track, "");
    }
    root = std::make_unique<ScopedResourceRoot>(folder.path);
    system.StartUp();
    fakeTicks = 0;
    time.SetClock(ReadFakeTicks, TICKS_PER_SECOND);
    time.Update();
    Platform::SetForegroundAnswer(Platform::ForegroundAnswer::Front);
    auto library = std::make_unique<FakeSoundLibrary>();
    fake = library.get();
    audio.UseLibrary(std::move(library));
    audio.preloadedMusic.clear();
    ForgetSoundState(audio);
    BeginState(1.0f, 1.0f);
  }

  void TearDown() override {
    audio.Free();
    system.DestroyInitialisedObjects();
    system.StartUp();
    audio.preloadedMusic.clear();
    audio.UseLibrary(std::make_unique<Platform::MixerSoundLibrary>());
    Platform::SetForegroundAnswer(Platform::ForegroundAnswer::Desktop);
    root.reset();
  }

  // The configuration, then the load and init passes of a game state.
  void BeginState(float sfxVolume, float bgmVolume, bool sfxMuted = false, bool bgmMuted = false) {
    SetSoundConfig(sfxVolume, bgmVolume, sfxMuted, bgmMuted);
    audio.Load();
    audio.Init();
  }

  // Moves the clock by whole frames of 1/60 s, updating the audio manager after each.
  void Frames(int count = 1) {
    for (int i = 0; i < count; ++i) {
      fakeTicks += TICKS_PER_FRAME;
      time.Update();
      audio.Update();
    }
  }

  // An initialised object with an audio component.
  ComponentManagers::Audio_C& MakeAudio(const char* name = "Speaker") {
    const EngineManagers::ObjectHandle handle = system.CreateObject(false, name, "Test", "");
    EngineManagers::GameObject* object = system.GetObject(handle);
    EXPECT_NE(object, nullptr);
    object->AddObjectComponent("Audio_C", "{}");
    object->Initialise();
    return *object->GetComponent<ComponentManagers::Audio_C>();
  }

  // The full path the resource manager gives for a track of the tree.
  static std::string MusicPath(const std::string& name, const std::string& extension) {
    return ResourceFileFullPath(EngineManagers::ResourceManager::Instance().FindFile(name, extension, "Music"));
  }

  ComponentManagers::MusicRecord* Preloaded(const std::string& path) {
    for (ComponentManagers::MusicRecord& track : audio.preloadedMusic) {
      if (track.path == path) return &track;
    }
    return nullptr;
  }

  TempFolder folder;
  std::unique_ptr<ScopedResourceRoot> root;
  EngineManagers::ComponentSystemManager& system = EngineManagers::ComponentSystemManager::Instance();
  EngineManagers::TimeManager& time = EngineManagers::TimeManager::Instance();
  ComponentManagers::AudioManager& audio = ComponentManagers::AudioManager::Get();
  // Owned by the audio manager.
  FakeSoundLibrary* fake = nullptr;
};

}  // namespace PresentationTest
