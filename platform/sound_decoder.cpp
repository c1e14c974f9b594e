#include "platform/sound_decoder.h"

#include <SDL.h>

#include <cstring>
#include <exception>
#include <optional>

#include "platform/decoded_samples.h"
#include "platform/decoder_service.h"
#include "platform/kept_decoder.h"
#include "platform/sound_decoding.h"
#include "platform/sound_header.h"

namespace Platform {

void SdlFree::operator()(void* memory) const { SDL_free(memory); }

namespace {

// The longest path a request carries.
constexpr std::int64_t MAX_REQUEST_PATH_BYTES = 1 << 16;

// A request: the output's rate and channels and the path's length, then the path.
struct RequestHead {
  std::int64_t rate = 0;
  std::int64_t channels = 0;
  std::int64_t pathBytes = 0;
};

std::string Request(const std::string& path, std::int64_t rate, std::int64_t channels) {
  const RequestHead head{rate, channels, static_cast<std::int64_t>(path.size())};
  return std::string(reinterpret_cast<const char*>(&head), sizeof head) + path;
}

// The decoder process's side: a request decoded and answered.
bool ServeDecoding(int socket, const std::string& request) {
  RequestHead head;
  if (request.size() < sizeof head) return false;
  std::memcpy(&head, request.data(), sizeof head);
  if (head.pathBytes < 0 || head.pathBytes > MAX_REQUEST_PATH_BYTES || head.channels <= 0 ||
      request.size() != sizeof head + static_cast<std::size_t>(head.pathBytes)) {
    return false;
  }
  const std::string path = request.substr(sizeof head);
  DecodedSamplesWriter writer(socket, head.channels);
  std::string why;
  try {
    if (!DecodeSoundTo(path, head.rate, head.channels, writer, why)) writer.Fail(why);
  } catch (const std::exception& failure) {
    writer.Fail(failure.what());
  }
  return true;
}

// This program started as the decoder of its sounds serves here, before its main.
constexpr const char* SOUND_SERVICE = "sound";
const DecoderService SOUND_DECODER(SOUND_SERVICE, ServeDecoding);

constexpr DecoderLimits SOUND_LIMITS{MAX_DECODER_MEMORY_BYTES, MAX_DECODING_PROCESSING, MAX_DECODING_TIME};

// The first serves every request that finds it free; the second, those asked while the first serves
// another thread's. A process ends with the thread that started it (one that decodes beside the
// frames ends when its library closes): the next request starts another.
KeptDecoder& TheDecoder(int which) {
  static KeptDecoder decoders[2] = {{SOUND_SERVICE, SOUND_LIMITS}, {SOUND_SERVICE, SOUND_LIMITS}};
  return decoders[which];
}

}  // namespace

void StartSoundDecoder() { TheDecoder(0).Start(); }

bool DecodeSound(const std::string& path, std::int64_t outputRate, std::int64_t outputChannels, OutputSound& sound,
                 std::string& error, const CallOff* off) {
  const std::string request = Request(path, outputRate, outputChannels);
  const auto receive = [&](DecoderProcess& process, std::string& why) {
    return ReceiveDecodedSamples(process, outputRate, outputChannels, sound, why);
  };
  if (const std::optional<bool> served = TheDecoder(0).ServeIfFree(request, receive, error, off)) return *served;
  return TheDecoder(1).Serve(request, receive, error, off);
}

}  // namespace Platform
