/*
 * Unit tests of Audio_C against the fixture's fake library, which plays nothing and records each
 * start. Play and PlayAtVolume only change the component's sound and music records; Frames() runs
 * the frames that turn those records into starts on the fake. The tests then compare the recorded
 * starts, channels, volumes and pause state with what the records request.
 */
#include "presentation/audio.h"

#include <gtest/gtest.h>

#include "tests/presentation/audio_fixture.h"

namespace PresentationTest {

using ComponentManagers::Audio_C;
using ComponentManagers::FADE_NONE;
using ComponentManagers::FADE_OUT;

using AudioComponentTest = AudioFixture;

// Two requests before a frame merge into one record and one start, and the frame clears play. A
// later request starts again while the first start still plays, so it needs a second effect
// channel with no loop.
TEST_F(AudioComponentTest, TwoPlaysBeforeAFrameGiveOneStartAndALaterPlayStartsAgain) {
  Audio_C& speaker = MakeAudio();
  speaker.Play("/s/Door-Opened.ogg", false);
  speaker.Play("/s/Door-Opened.ogg", false);
  ASSERT_EQ(speaker.sounds.size(), 1u);
  Frames();
  EXPECT_EQ(fake->StartsOf("/s/Door-Opened.ogg"), 1);
  EXPECT_FALSE(speaker.sounds[0].play);

  speaker.Play("/s/Door-Opened.ogg", false);
  Frames();
  ASSERT_EQ(fake->StartsOf("/s/Door-Opened.ogg"), 2);
  EXPECT_EQ(speaker.sounds.size(), 1u);
  // The first start still plays, so the second one overlaps it on a channel of its own.
  EXPECT_NE(fake->starts[0].channel, fake->starts[1].channel);
  EXPECT_TRUE(fake->IsPlaying(fake->starts[0].channel));
  EXPECT_FALSE(fake->starts[1].music);
  EXPECT_EQ(fake->starts[1].loops, 0);
}

// The start volume is the configured effect volume times the volume given to PlayAtVolume: 0.5 ×
// 0.8 gives 0.4, and an effect volume of 0 silences any sound.
TEST_F(AudioComponentTest, AnEffectStartsAtTheEffectVolumeTimesItsOwn) {
  struct Case {
    const char* name;
    float effectVolume;
    float ownVolume;
    float expected;
  };
  const Case cases[] = {
      {"full volumes", 1.0f, 1.0f, 1.0f},
      {"configured 0.8, Play", 0.8f, 1.0f, 0.8f},
      {"0.5 x 0.8", 0.5f, 0.8f, 0.4f},
      {"effects at 0", 0.0f, 0.8f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BeginState(c.effectVolume, 1.0f);
    Audio_C& speaker = MakeAudio();
    speaker.PlayAtVolume("/s/ButtonHover.ogg", c.ownVolume, false);
    // Clearing drops starts left by earlier cases, so exactly one start belongs to this case.
    fake->starts.clear();
    Frames();
    ASSERT_EQ(fake->starts.size(), 1u);
    EXPECT_FLOAT_EQ(fake->starts[0].volume, c.expected);
    EXPECT_FLOAT_EQ(fake->GetVolume(fake->starts[0].channel), c.expected);
  }
}

// PlayAtVolume on an existing record only changes its volume, stored in volume for effects and in
// fadeVolume for music. An unknown music path adds a record that is wanted, with no fade, a fade
// duration of 2.0 and fadeStart -1.
TEST_F(AudioComponentTest, PlayAtVolumeSetsEveryMatchingRecord) {
  Audio_C& speaker = MakeAudio();
  speaker.Play("/s/a.ogg", false);
  speaker.Play("/m/track.ogg", true);
  speaker.PlayAtVolume("/s/a.ogg", 0.3f, false);
  speaker.PlayAtVolume("/m/track.ogg", 0.6f, true);
  speaker.PlayAtVolume("/m/other.ogg", 0.2f, true);
  ASSERT_EQ(speaker.sounds.size(), 1u);
  EXPECT_FLOAT_EQ(speaker.sounds[0].volume, 0.3f);
  ASSERT_EQ(speaker.music.size(), 2u);
  EXPECT_FLOAT_EQ(speaker.music[0].fadeVolume, 0.6f);
  EXPECT_FLOAT_EQ(speaker.music[1].fadeVolume, 0.2f);
  EXPECT_TRUE(speaker.music[1].wanted);
  EXPECT_EQ(speaker.music[1].fadeState, FADE_NONE);
  EXPECT_DOUBLE_EQ(speaker.music[1].fadeDuration, 2.0);
  EXPECT_DOUBLE_EQ(speaker.music[1].fadeStart, -1.0);
}

// Component music loops forever (loops -1) on a music channel. Pausing by path touches only that
// track's channel, and a new Play of the same path unpauses it.
TEST_F(AudioComponentTest, AComponentTrackLoopsOnAMusicChannelAndPausesByPath) {
  Audio_C& speaker = MakeAudio();
  speaker.Play("/m/SlowMoRumble.ogg", true);
  speaker.Play("/m/other.ogg", true);
  Frames();
  ASSERT_EQ(fake->starts.size(), 2u);
  EXPECT_TRUE(fake->starts[0].music);
  EXPECT_EQ(fake->starts[0].loops, -1);
  EXPECT_LT(fake->starts[0].channel.index, Platform::MUSIC_CHANNELS);
  EXPECT_TRUE(speaker.music[0].playing);

  speaker.SetMusicPaused("/m/SlowMoRumble.ogg", true);
  Frames();
  EXPECT_TRUE(fake->IsPaused(speaker.music[0].channel));
  EXPECT_FALSE(fake->IsPaused(speaker.music[1].channel));
  // A new request unpauses it.
  speaker.Play("/m/SlowMoRumble.ogg", true);
  Frames();
  EXPECT_FALSE(fake->IsPaused(speaker.music[0].channel));
}

// StopAll stops both channels at once and clears wanted, playing and the pending play, but
// releases no sound. The following frame adds no start, although a play was requested before the
// stop.
TEST_F(AudioComponentTest, StopAllStopsAtOnceAndKeepsTheSounds) {
  Audio_C& speaker = MakeAudio();
  speaker.Play("/s/a.ogg", false);
  speaker.Play("/m/track.ogg", true);
  Frames();
  speaker.Play("/s/a.ogg", false);
  speaker.StopAll();
  EXPECT_FALSE(fake->IsPlaying(fake->starts[0].channel));
  EXPECT_FALSE(fake->IsPlaying(fake->starts[1].channel));
  EXPECT_FALSE(speaker.music[0].wanted);
  EXPECT_FALSE(speaker.music[0].playing);
  EXPECT_FALSE(speaker.sounds[0].play);
  EXPECT_TRUE(fake->releases.empty());
  Frames();
  EXPECT_EQ(fake->starts.size(), 2u);
}

TEST_F(AudioComponentTest, FadeOutAllLeavesTheFadeStart) {
  Audio_C& speaker = MakeAudio();
  speaker.Play("/m/a.ogg", true);
  speaker.Play("/m/b.ogg", true);
  speaker.music[1].fadeStart = 4.0;
  speaker.FadeOutAll();
  for (const auto& track : speaker.music) {
    EXPECT_FALSE(track.wanted);
    EXPECT_EQ(track.fadeState, FADE_OUT);
  }
  EXPECT_DOUBLE_EQ(speaker.music[0].fadeStart, -1.0);
  EXPECT_DOUBLE_EQ(speaker.music[1].fadeStart, 4.0);
}

// The JSON description is ignored: no sounds or music come from it, Save leaves the value null and
// the component exposes no members.
TEST_F(AudioComponentTest, ADescriptionIsIgnoredAndNothingIsSaved) {
  const EngineManagers::ObjectHandle handle = system.CreateObject(false, "Speaker", "Test", "");
  EngineManagers::GameObject* object = system.GetObject(handle);
  object->AddObjectComponent("Audio_C", R"({"sounds": 3, "_volume": 0.5})");
  object->Initialise();
  Audio_C* speaker = object->GetComponent<Audio_C>();
  ASSERT_NE(speaker, nullptr);
  EXPECT_TRUE(speaker->sounds.empty());
  EXPECT_TRUE(speaker->music.empty());
  Json::Value saved;
  speaker->Save(saved);
  EXPECT_TRUE(saved.isNull());
  EXPECT_TRUE(speaker->GetMembers()->empty());
}

}  // namespace PresentationTest
