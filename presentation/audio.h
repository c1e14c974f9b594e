#pragma once

#include <json/json.h>

#include <string>
#include <vector>

#include "components/member_reflection.h"
#include "presentation/audio_records.h"

namespace ComponentManagers {

class AudioManager;

// Lets an object make sounds: it records requests for sound effects and music tracks by the full
// path of their files, and the audio manager starts, fades and stops them in its per-frame pass.
// It has no serialised members: its description is ignored.
class Audio_C : public EngineManagers::ReflectedComponent<Audio_C> {
 public:
  using Manager = AudioManager;

  Audio_C() = default;
  explicit Audio_C(const Json::Value&) {}

  void Init(EngineManagers::GameObject*) override {}
  // A copy gets no share of the source's sounds and channels: its tracks start on their own.
  void OnCreate() override;
  // Fades every track out; the audio manager finishes the fades of a released component.
  void Shutdown() override;
  void Load(const Json::Value&) override {}
  void Override(const Json::Value&) override {}
  void Save(Json::Value&) override {}

  // Requests the effect (music false) or the track (music true) at the path: every record of that
  // path is asked to play, or a new one at volume 1 is added. Paths compare exactly.
  void Play(const std::string& path, bool music);
  // As Play; the volume becomes the effect's volume, or the track's fade volume.
  void PlayAtVolume(const std::string& path, float volume, bool music);
  // Stops every channel at once; no track is wanted any more and no effect is pending.
  void StopAll();
  void SetMusicPaused(const std::string& path, bool paused);
  // Every track fades out from where its current fade stands.
  void FadeOutAll();

  std::vector<SoundRecord> sounds;
  std::vector<MusicRecord> music;

 private:
  void RequestSound(const std::string& path);
  void RequestMusic(const std::string& path, const float* fadeVolume);
};

}  // namespace ComponentManagers
