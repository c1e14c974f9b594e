/*
 * Runs the audio manager end to end on Platform::MixerSoundLibrary over the shipped resource tree.
 * SetUp roots the resources at the source tree, starts the component system, sets the sound config
 * and the foreground answer, then installs the mixer library before Load and Init. Tests request
 * tracks and effects, step frames with Update and ask the mixer about the channels the records
 * hold. TearDown frees the manager, restarts the component system, installs a fresh library and
 * restores the desktop answer, so the singletons start the next test in the same state.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "core/resource_manager.h"
#include "core/resource_tree.h"
#include "platform/mixer_sound_library.h"
#include "tests/core/collected_lines.h"
#include "tests/presentation/audio_fixture.h"

namespace PresentationTest {

using ComponentManagers::Audio_C;
using ComponentManagers::MusicRecord;

namespace {

// Looks the file up by name, extension and folder through the ResourceManager singleton and
// returns its full path, which is the form matched against MusicRecord::path.
std::string ResourcePath(const std::string& name, const std::string& extension, const std::string& folder) {
  return ResourceFileFullPath(EngineManagers::ResourceManager::Instance().FindFile(name, extension, folder));
}

}  // namespace

// The audio manager on SDL2_mixer (the dummy output under CTest) with the shipped resource tree,
// which is only listed, never written.
class AudioMixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = std::make_unique<ScopedResourceRoot>(std::filesystem::path(QUORVANE_SOURCE_DIR) / "Holbrax/Resources");
    system.StartUp();
    SetSoundConfig(0.8f, 0.5f, false, false);
    Platform::SetForegroundAnswer(Platform::ForegroundAnswer::Front);
    auto library = std::make_unique<Platform::MixerSoundLibrary>();
    // The raw pointer is taken before the move because the manager owns the library afterwards; it
    // stays usable only until TearDown installs another library.
    mixer = library.get();
    audio.UseLibrary(std::move(library));
    // Cleared before Load, so the four tracks the first test counts come from this Load alone.
    audio.preloadedMusic.clear();
    audio.Load();
    audio.Init();
  }
  void TearDown() override {
    audio.Free();
    system.DestroyInitialisedObjects();
    // StartUp again after destroying the objects, so the singleton can create objects in the next
    // test.
    system.StartUp();
    audio.preloadedMusic.clear();
    // This drops the library that mixer points at, so mixer must not be used after this line.
    audio.UseLibrary(std::make_unique<Platform::MixerSoundLibrary>());
    Platform::SetForegroundAnswer(Platform::ForegroundAnswer::Desktop);
    root.reset();
  }

  // The Audio_C is owned by the new object; the empty description gives a component with no sounds
  // or music.
  Audio_C& MakeAudio() {
    EngineManagers::GameObject* object = system.GetObject(system.CreateObject(false, "Speaker", "Test", ""));
    object->AddObjectComponent("Audio_C", "{}");
    object->Initialise();
    return *object->GetComponent<Audio_C>();
  }

  // Linear search by path; on a miss it records a non-fatal failure and returns the first track so
  // the caller can go on.
  MusicRecord& Track(const std::string& path) {
    for (MusicRecord& track : audio.preloadedMusic) {
      if (track.path == path) return track;
    }
    ADD_FAILURE() << "no preloaded track " << path;
    return audio.preloadedMusic.front();
  }

  // Steps frames, as the game does, until the track is heard (it is decoded beside them); false
  // when it is not heard within a minute, long past what any decoding here takes.
  bool StepUntilHeard(const std::string& path) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    for (;;) {
      audio.Update();
      // The track is looked up on every pass because its channel is only set once decoding
      // finishes.
      if (mixer->IsPlaying(Track(path).channel)) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  std::unique_ptr<ScopedResourceRoot> root;
  EngineManagers::ComponentSystemManager& system = EngineManagers::ComponentSystemManager::Instance();
  ComponentManagers::AudioManager& audio = ComponentManagers::AudioManager::Get();
  Platform::MixerSoundLibrary* mixer = nullptr;
};

// PrisonBGM is an mp3 and MenuBGM a wav, so both decoders are exercised. IsMusicPlaying is
// expected to be true after one Update, before the track is heard, and the final channel must lie
// in the music range below MUSIC_CHANNELS.
TEST_F(AudioMixerTest, TheShippedTracksArePreloadedAndPlayAsLoopingMusic) {
  ASSERT_EQ(audio.preloadedMusic.size(), 4u);
  for (const char* name : {"MenuBGM", "PrisonBGM"}) {
    SCOPED_TRACE(name);
    const std::string path = ResourcePath(name, name == std::string("PrisonBGM") ? "mp3" : "wav", "Music");
    audio.PlayMusic(path);
    audio.Update();
    EXPECT_TRUE(audio.IsMusicPlaying(path)) << "from its start, while it is decoded";
    EXPECT_TRUE(StepUntilHeard(path));
    const MusicRecord& track = Track(path);
    EXPECT_LT(track.channel.index, Platform::MUSIC_CHANNELS);
  }
}

// The missing file must be named in output collected from the next Update, and its record must get
// no channel. Only the real effect counts, the menu track must still be heard, and StopAll must
// silence the effect channel.
TEST_F(AudioMixerTest, AnEffectStartsAndAMissingFileIsReportedWhileTheGameGoesOn) {
  const std::string menu = ResourcePath("MenuBGM", "wav", "Music");
  audio.PlayMusic(menu);
  Audio_C& speaker = MakeAudio();
  speaker.Play(ResourcePath("ButtonHover", "ogg", "Sounds"), false);
  speaker.Play("/nowhere/Sounds/Missing.ogg", false);
  // Collecting starts after both Play calls, so the report has to come out during the Update
  // below.
  CollectLines();
  audio.Update();
  const std::string output = CollectedLines();
  EXPECT_NE(output.find("/nowhere/Sounds/Missing.ogg"), std::string::npos) << output;
  EXPECT_FALSE(speaker.sounds[0].channel.IsNone());
  EXPECT_TRUE(speaker.sounds[1].channel.IsNone());
  EXPECT_EQ(audio.EffectSoundCount(), 1);

  EXPECT_TRUE(audio.IsMusicPlaying(menu));
  EXPECT_TRUE(StepUntilHeard(menu));
  speaker.StopAll();
  EXPECT_FALSE(mixer->IsPlaying(speaker.sounds[0].channel));
}

}  // namespace PresentationTest
