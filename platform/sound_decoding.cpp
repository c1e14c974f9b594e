#include "platform/sound_decoding.h"

#include <SDL.h>
#include <sndfile.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/opened_sound.h"
#include "platform/sound_header.h"

namespace Platform {

namespace {

// Sample frames decoded at a time.
constexpr sf_count_t BLOCK_FRAMES = 4096;
constexpr std::int64_t OUTPUT_SAMPLE_BYTES = 2;
// Blocks of silence, at most, that push the end of a sound out of the converter's filter.
constexpr int CONVERTER_TAIL_BLOCKS = 8;

struct StreamFree {
  void operator()(SDL_AudioStream* stream) const { SDL_FreeAudioStream(stream); }
};

// Lossy decoders overshoot full scale a little: clamped rather than wrapped round (NaN as the
// lowest value), then rounded half away from zero. Plain comparisons and a cast, which the
// compiler turns into vector code, where a rounding call per sample was the load's main cost.
std::int16_t Sample(float value) {
  float scaled = value * 32768.0f;
  scaled = scaled > -32768.0f ? scaled : -32768.0f;
  scaled = scaled < 32767.0f ? scaled : 32767.0f;
  return static_cast<std::int16_t>(scaled + (scaled < 0.0f ? -0.5f : 0.5f));
}

// Codings whose samples are whole numbers: read as 16-bit samples, exactly or by dropping low
// bits. Every other coding is read as floats and clamped.
bool HasWholeSamples(int format) {
  switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_PCM_16:
    case SF_FORMAT_PCM_24:
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_ULAW:
    case SF_FORMAT_ALAW:
      return true;
    default:
      return false;
  }
}

bool HandOverFailed(std::string& error) {
  error = "its samples could not be handed over";
  return false;
}

std::string PassedBoundsError() {
  return "its decoding passed " + std::to_string(MAX_SOUND_SECONDS) + " seconds or " +
         std::to_string(MAX_DECODED_SOUND_BYTES >> 20) + " MB and was stopped";
}

// One block of decoded samples, whole or floats as the file's coding gives them.
class Block {
 public:
  Block(bool wholeSamplesRead, std::int64_t channels, sf_count_t blockFrames)
      : whole(wholeSamplesRead), frames(blockFrames), samples(static_cast<std::size_t>(blockFrames * channels)) {
    if (whole) {
      wholeSamples.resize(samples);
    } else {
      floatSamples.resize(samples);
    }
  }

  // Frames read; 0 at the end of the file.
  sf_count_t Read(SNDFILE* file) {
    const sf_count_t read =
        whole ? sf_readf_short(file, wholeSamples.data(), frames) : sf_readf_float(file, floatSamples.data(), frames);
    return std::max<sf_count_t>(read, 0);
  }
  void Silence() {
    std::fill(wholeSamples.begin(), wholeSamples.end(), std::int16_t{0});
    std::fill(floatSamples.begin(), floatSamples.end(), 0.0f);
  }
  const void* Data() const {
    return whole ? static_cast<const void*>(wholeSamples.data()) : static_cast<const void*>(floatSamples.data());
  }
  std::size_t SampleBytes() const { return whole ? sizeof(std::int16_t) : sizeof(float); }
  const std::vector<float>& Floats() const { return floatSamples; }
  sf_count_t Frames() const { return frames; }

  const bool whole;

 private:
  sf_count_t frames;
  std::size_t samples;
  std::vector<std::int16_t> wholeSamples;
  std::vector<float> floatSamples;
};

// The output's side of a decoding: its rate and channels, and the converter to them when the
// file's differ.
struct Conversion {
  std::int64_t rate = 0;
  std::int64_t channels = 0;
  std::int64_t fileRate = 0;
  std::int64_t fileChannels = 0;
  bool whole = false;

  bool Needed() const { return fileRate != rate || fileChannels != channels; }
  // Frames read at a time: fewer when the output's rate is higher, so that what the converter
  // makes of a block, and holds while it does, is no more than a block at the output's rate.
  sf_count_t BlockFrames() const {
    return std::clamp<sf_count_t>(BLOCK_FRAMES * fileRate / std::max(fileRate, rate), 64, BLOCK_FRAMES);
  }
  // Output frames of `frames` of the file's.
  std::int64_t OutputFrames(std::int64_t frames) const { return frames * rate / fileRate; }
};

// Moves what the converter holds ready into the buffer, up to `limit` frames in all; what lies
// beyond is left in the converter.
bool Drain(SDL_AudioStream* converter, const Conversion& conversion, std::int64_t limit, DecodedSamplesWriter& output,
           std::string& error) {
  const std::int64_t frameBytes = conversion.channels * OUTPUT_SAMPLE_BYTES;
  for (int ready; output.Frames() < limit && (ready = SDL_AudioStreamAvailable(converter)) >= frameBytes;) {
    const std::int64_t frames = std::min({ready / frameBytes, limit - output.Frames(), output.Room()});
    const int got = SDL_AudioStreamGet(converter, output.End(), static_cast<int>(frames * frameBytes));
    if (got < 0) {
      error = SDL_GetError();
      return false;
    }
    if (got == 0) break;
    if (!output.Commit(got / frameBytes)) return HandOverFailed(error);
  }
  return true;
}

// Decodes the file from its start into samples for the output, for a file whose header tells
// `length` frames, or tells none and may hold up to `maxFrames`, and gives the frames the sound
// holds. Refused as soon as it passes either.
bool DecodeInto(SNDFILE* file, const Conversion& conversion, std::int64_t length, std::int64_t maxFrames,
                DecodedSamplesWriter& output, std::int64_t& soundFrames, std::string& error) {
  std::unique_ptr<SDL_AudioStream, StreamFree> converter;
  if (conversion.Needed()) {
    converter.reset(SDL_NewAudioStream(
        conversion.whole ? AUDIO_S16SYS : AUDIO_F32SYS, static_cast<Uint8>(conversion.fileChannels),
        static_cast<int>(conversion.fileRate), AUDIO_S16SYS, static_cast<Uint8>(conversion.channels),
        static_cast<int>(conversion.rate)));
    if (!converter) {
      error = SDL_GetError();
      return false;
    }
  }
  const std::int64_t capacity =
      converter ? conversion.OutputFrames(length) + CONVERTER_SLACK_FRAMES : conversion.OutputFrames(length);
  if (!output.Begin(capacity)) return HandOverFailed(error);

  Block block(conversion.whole, conversion.fileChannels, conversion.BlockFrames());
  const std::int64_t directFrames = LOAD_WORKING_BYTES / (conversion.channels * OUTPUT_SAMPLE_BYTES);
  std::int64_t frames = 0;
  for (;;) {
    // Samples already as the output plays them go straight into their place, at most the load's
    // working bytes at a time: the library clears all it is asked for past the end of the sound,
    // and the room of a length not told is the bounds'.
    const bool direct = conversion.whole && !converter && output.Room() > 0;
    const sf_count_t read =
        direct ? std::max<sf_count_t>(sf_readf_short(file, output.End(), std::min(output.Room(), directFrames)), 0)
               : block.Read(file);
    if (read == 0) break;
    frames += read;
    if (frames > maxFrames) {
      error = PassedBoundsError();
      return false;
    }
    // The library gives no more frames than the header tells, which the block is sized for.
    if (frames > length) {
      error = "it gave more frames than its header tells";
      return false;
    }
    if (direct) {
      if (!output.Commit(read)) return HandOverFailed(error);
    } else if (converter) {
      const std::size_t bytes = static_cast<std::size_t>(read * conversion.fileChannels) * block.SampleBytes();
      if (SDL_AudioStreamPut(converter.get(), block.Data(), static_cast<int>(bytes)) < 0) {
        error = SDL_GetError();
        return false;
      }
      if (!Drain(converter.get(), conversion, capacity, output, error)) return false;
    } else {
      const auto floats = block.Floats().begin();
      const auto samples = static_cast<std::ptrdiff_t>(read * conversion.fileChannels);
      if (!output.MakeRoom(read)) return HandOverFailed(error);
      std::transform(floats, floats + samples, output.End(), Sample);
      if (!output.Commit(read)) return HandOverFailed(error);
    }
  }

  const std::int64_t outputFrames = conversion.OutputFrames(frames);
  if (converter) {
    // The converter keeps the end of the sound in its filter: silence pushes it out, and the
    // output is cut at the sound's length.
    block.Silence();
    const auto sampleBytes = static_cast<sf_count_t>(block.SampleBytes());
    const int silence = static_cast<int>(block.Frames() * conversion.fileChannels * sampleBytes);
    for (int i = 0; i < CONVERTER_TAIL_BLOCKS && output.Frames() < outputFrames; ++i) {
      if (SDL_AudioStreamPut(converter.get(), block.Data(), silence) < 0) {
        error = SDL_GetError();
        return false;
      }
      if (!Drain(converter.get(), conversion, outputFrames, output, error)) return false;
    }
  }
  if (output.Frames() == 0) {
    error = "it holds no audio";
    return false;
  }
  soundFrames = outputFrames;
  return true;
}

// The file opened and decoded into `output`, the frames the sound holds in `soundFrames`; the
// file is closed on return.
bool DecodeFile(const std::string& path, std::int64_t outputRate, std::int64_t outputChannels,
                DecodedSamplesWriter& output, std::int64_t& soundFrames, std::string& error) {
  SF_INFO info{};
  const OpenedSound opened = OpenSound(path, info, error);
  if (!opened.file) return false;
  // The decoder gives an unknown length as the largest count.
  const bool lengthKnown = info.frames > 0 && info.frames != SF_COUNT_MAX;
  const SoundHeader header{info.samplerate, info.channels, lengthKnown ? info.frames : 0};
  error = SoundHeaderProblem(header, outputRate, outputChannels);
  if (!error.empty()) return false;
  if (header.rate <= 0 || header.channels <= 0) {
    error = "its header tells no sample rate or channels";
    return false;
  }
  const std::int64_t maxFrames = MaxSoundFrames(header, outputRate, outputChannels);
  const Conversion conversion{outputRate, outputChannels, header.rate, header.channels, HasWholeSamples(info.format)};
  // Within the bounds, the length told is trusted with the samples' block as address space: once
  // decoded, the block is cut to the frames the file held. A length not told takes the bounds'.
  return DecodeInto(opened.file.get(), conversion, lengthKnown ? header.frames : maxFrames, maxFrames, output,
                    soundFrames, error);
}

}  // namespace

bool DecodeSoundTo(const std::string& path, std::int64_t outputRate, std::int64_t outputChannels,
                   DecodedSamplesWriter& output, std::string& error) {
  std::int64_t frames = 0;
  if (!DecodeFile(path, outputRate, outputChannels, output, frames, error)) return false;
  // The answer ends once the file is given back: a decoder that has answered holds no file.
  return output.Finish(frames) || HandOverFailed(error);
}

}  // namespace Platform
