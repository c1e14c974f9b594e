#pragma once

// Sound files made by the tests: RIFF and AIFF files written byte by byte, files written by the
// decoder's own library, and what a load leaves behind (open files, resident memory).

#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/decoder_service.h"
#include "tests/platform/ogg_pages.h"
#include "tests/platform/temp_folder.h"

// A WAV file of 16-bit silence (8-bit when `bits` is 8) with the header's numbers as given.
inline std::string Wav(std::uint32_t rate, std::uint16_t channels, std::uint32_t dataBytes, std::uint16_t bits = 16) {
  std::string bytes;
  const auto put = [&](std::uint64_t value, int count) {
    for (int i = 0; i < count; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  const std::uint16_t blockAlign = static_cast<std::uint16_t>(channels * bits / 8);
  bytes += "RIFF";
  put(36 + dataBytes, 4);
  bytes += "WAVEfmt ";
  put(16, 4);
  put(1, 2);
  put(channels, 2);
  put(rate, 4);
  put(std::uint64_t{rate} * blockAlign, 4);
  put(blockAlign, 2);
  put(bits, 2);
  bytes += "data";
  put(dataBytes, 4);
  bytes += std::string(dataBytes, bits == 8 ? '\x80' : '\0');
  return bytes;
}

// The bytes with a little-endian number written over `count` bytes at `at`.
inline std::string Patched(std::string bytes, std::size_t at, std::uint64_t value, int count) {
  for (int i = 0; i < count; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  return bytes;
}

// A RIFF chunk: its tag, little-endian size, body and the pad byte of an odd size.
inline std::string Chunk(const char* tag, const std::string& body) {
  std::string bytes = Patched(std::string(tag) + "0000", 4, body.size(), 4) + body;
  if (body.size() % 2 != 0) bytes += '\0';
  return bytes;
}

inline std::string Little(std::uint64_t value, int count) { return Patched(std::string(count, '\0'), 0, value, count); }

inline std::string FmtChunk(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t blockAlign,
                     std::uint16_t bits, const std::string& extra = "") {
  return Chunk("fmt ", Little(tag, 2) + Little(channels, 2) + Little(rate, 4) + Little(rate * blockAlign, 4) +
                           Little(blockAlign, 2) + Little(bits, 2) + extra);
}

inline std::string Riff(const std::string& chunks) { return Patched("RIFF0000WAVE", 4, 4 + chunks.size(), 4) + chunks; }

// Big-endian bytes, as AIFF writes its numbers.
inline std::string Big(std::uint64_t value, int count) {
  std::string bytes(count, '\0');
  for (int i = 0; i < count; ++i) bytes[count - 1 - i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  return bytes;
}

// An AIFF COMM chunk's fields for `frames` 16-bit mono samples at a whole number of Hz: channels,
// frames, sample size and the rate as an 80-bit float.
inline std::string AiffFields(std::uint32_t rate, std::uint32_t frames) {
  int exponent = 0;
  while ((rate >> (exponent + 1)) != 0) ++exponent;
  // The rate's exponent biased by 16383, then its mantissa with the leading 1.
  const std::string rate80 = Big(16383 + exponent, 2) + Big(std::uint64_t{rate} << (63 - exponent), 8);
  return Big(1, 2) + Big(frames, 4) + Big(16, 2) + rate80;
}

// An AIFF file of `frames` 16-bit mono samples (big-endian; silence when none are given) at a
// whole number of Hz, with the chunks `before` ahead of its COMM chunk.
inline std::string Aiff(std::uint32_t rate, std::uint32_t frames, std::string samples = {},
                        const std::string& before = {}) {
  if (samples.empty()) samples.assign(2 * std::size_t{frames}, '\0');
  const std::string comm = "COMM" + Big(18, 4) + AiffFields(rate, frames);
  const std::string ssnd = "SSND" + Big(8 + samples.size(), 4) + Big(0, 8) + samples;
  return "FORM" + Big(4 + before.size() + comm.size() + ssnd.size(), 4) + "AIFF" + before + comm + ssnd;
}

// A sound file opened for writing by the decoder's own library; null when it cannot be.
inline SNDFILE* OpenToWrite(const std::string& path, int format, int rate, int channels) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format;
  return sf_open(path.c_str(), SFM_WRITE, &info);
}

// A number of bytes from /proc/self/status ("VmRSS:", "VmHWM:"); -1 when it cannot be read.
inline std::int64_t StatusBytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with(field)) return std::stoll(line.substr(field.size())) * 1024;
  }
  return -1;
}

// How far the resident memory rose above its size at the start while `run` ran: the kernel's
// peak is set back to the current size first. None when the peak cannot be set back.
inline std::optional<std::int64_t> PeakGrowth(const std::function<void()>& run) {
  std::ofstream reset("/proc/self/clear_refs");
  reset << "5" << std::flush;
  if (!reset) return std::nullopt;
  const std::int64_t before = StatusBytes("VmRSS:");
  run();
  return StatusBytes("VmHWM:") - before;
}

// The /proc folders of the processes this one (or `of`) started: the sound decoder's among them.
inline std::vector<std::filesystem::path> ChildProcesses(pid_t of = getpid()) {
  std::vector<std::filesystem::path> children;
  for (const auto& process : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(process.path() / "stat");
    std::string line;
    if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) continue;
    // After the name in brackets: the state, then the parent's id.
    std::istringstream fields(line.substr(line.rfind(')') + 1));
    std::string state;
    pid_t parent = 0;
    if (fields >> state >> parent && parent == of) children.push_back(process.path());
  }
  return children;
}

// Files open in this process, and those the processes it started hold beyond their standard
// streams and socket: what the sound decoder's process holds of the sound files once it has
// answered (it gives a file back before its answer ends), whatever process it is.
inline std::size_t OpenFileCount() {
  std::size_t count = 0;
  const auto countIn = [&](const std::filesystem::path& process, int first) {
    std::error_code error;
    for (std::filesystem::directory_iterator fd(process / "fd", error), end; !error && fd != end;
         fd.increment(error)) {
      if (std::stoi(fd->path().filename().string()) >= first) ++count;
    }
  };
  countIn("/proc/self", 0);
  for (const std::filesystem::path& child : ChildProcesses()) countIn(child, Platform::DECODER_SOCKET + 1);
  return count;
}

// A copy of a test file of the source tree.
inline std::string TestData(const std::string& name) {
  return std::string(QUORVANE_SOURCE_DIR) + "/tests/platform/data/" + name;
}

// Channel `channel`'s test signal at `seconds`, `level` times its usual height: a different sine
// on each side, so that a swap, a sign or a level shows. Both are at zero every 0.05 s.
inline double TestSignal(int channel, double seconds, double level) {
  constexpr double PI = 3.14159265358979323846;
  return channel == 0 ? level * 0.5 * std::sin(2 * PI * 110 * seconds) : level * -0.8 * std::sin(2 * PI * 70 * seconds);
}

// A file of `frames` frames of the test signal (its left channel alone when mono), written by the
// decoder's own library in `format`.
inline std::string WriteSignal(const TempFolder& folder, const std::string& name, int format, int rate, int channels,
                        sf_count_t frames, double level = 1.0) {
  const std::string path = (folder.path / name).string();
  SNDFILE* file = OpenToWrite(path, format, rate, channels);
  if (file == nullptr) return {};
  std::vector<double> samples(static_cast<std::size_t>(frames * channels));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const auto frame = static_cast<double>(i / static_cast<std::size_t>(channels));
    samples[i] = TestSignal(static_cast<int>(i % static_cast<std::size_t>(channels)), frame / rate, level);
  }
  // In pieces: the Vorbis encoder takes a piece at a time on its stack.
  constexpr sf_count_t PIECE_FRAMES = 65536;
  for (sf_count_t at = 0; at < frames; at += PIECE_FRAMES) {
    sf_writef_double(file, samples.data() + at * channels, std::min(PIECE_FRAMES, frames - at));
  }
  sf_close(file);
  return path;
}

// An Opus file of `frames` frames of the test signal in `channels` channels at 48 kHz, written by
// the decoder's own library in pages of 100 ms: several pages, to run a granule position back over.
// A sound of `seconds` seconds written a second at a time, so that a long one takes little memory:
// a tone in each channel and a little noise, so that lossy coders have work to do. Empty when it
// cannot be written.
inline std::string WriteLongSignal(const TempFolder& folder, const std::string& name, int format, int rate,
                                   int channels, int seconds) {
  const std::string path = (folder.path / name).string();
  SNDFILE* file = OpenToWrite(path, format, rate, channels);
  if (file == nullptr) return {};
  std::vector<float> second(static_cast<std::size_t>(rate * channels));
  unsigned noise = 1;
  for (int s = 0; s < seconds; ++s) {
    for (std::size_t i = 0; i < second.size(); ++i) {
      const double time = s + static_cast<double>(i / static_cast<std::size_t>(channels)) / rate;
      noise = noise * 1103515245u + 12345u;
      const double hiss = static_cast<double>(noise >> 16) / 65536.0 - 0.5;
      const double tone = std::sin(2 * 3.14159265358979 * (110.0 + 40.0 * static_cast<double>(i % channels)) * time);
      second[i] = static_cast<float>(0.4 * tone + 0.05 * hiss);
    }
    sf_writef_float(file, second.data(), rate);
  }
  sf_close(file);
  return path;
}

inline std::string WriteOpus(const TempFolder& folder, const std::string& name, int channels, sf_count_t frames) {
  const std::string path = (folder.path / name).string();
  SNDFILE* file = OpenToWrite(path, SF_FORMAT_OGG | SF_FORMAT_OPUS, 48000, channels);
  if (file == nullptr) return {};
  double pageMilliseconds = 100;
  sf_command(file, SFC_SET_OGG_PAGE_LATENCY_MS, &pageMilliseconds, sizeof pageMilliseconds);
  std::vector<double> samples(static_cast<std::size_t>(frames * channels));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const auto frame = static_cast<double>(i / static_cast<std::size_t>(channels));
    samples[i] = TestSignal(static_cast<int>(i % static_cast<std::size_t>(channels)) % 2, frame / 48000, 1.0);
  }
  sf_writef_double(file, samples.data(), frames);
  sf_close(file);
  return path;
}

// An Ogg Opus stream as written, or made to run its granule positions back at its end page, and
// the decoder's refusal of it (empty for the stream as written, which plays).
struct OpusShape {
  std::string name;
  std::string path;
  std::string refusal;
};

inline constexpr sf_count_t OPUS_SHAPE_FRAMES = 24000;

// In one, two and eight channels: the stream as written; its end page's granule position 100
// below the page before's; and every page of sound 2^32 on (a stream may start anywhere) with the
// end page 2^31 below the page before. Empty when the files cannot be written.
inline std::vector<OpusShape> OpusStreamsRunningBack(const TempFolder& folder) {
  std::vector<OpusShape> shapes;
  for (const int channels : {1, 2, 8}) {
    const std::string name = std::to_string(channels) + " channels";
    const std::string written = WriteOpus(folder, std::to_string(channels) + ".opus", channels, OPUS_SHAPE_FRAMES);
    const std::string ogg = written.empty() ? std::string() : ReadWholeFile(written);
    const std::vector<OggPage> pages = OggPagesOf(ogg);
    // Two header pages and three of sound at least.
    if (pages.size() < 5) return {};
    std::vector<std::uint64_t> granules;
    for (const OggPage& page : pages) granules.push_back(page.granule);
    const auto runBack = [&](const char* how, std::vector<std::uint64_t> changed, std::uint64_t back) {
      changed.back() = changed[changed.size() - 2] - back;
      shapes.push_back({name + ", " + how, folder.Write(name + " " + how + ".opus", WithGranules(ogg, changed)),
                        "its Ogg page at byte " + std::to_string(pages.back().at) +
                            " runs its granule position back from " + std::to_string(changed[changed.size() - 2]) +
                            " to " + std::to_string(changed.back())});
    };
    shapes.push_back({name + ", as written", written, ""});
    runBack("back by 100", granules, 100);
    std::vector<std::uint64_t> far = granules;
    for (std::uint64_t& granule : far) granule += granule != 0 ? std::uint64_t{1} << 32 : 0;
    runBack("back by 2^31", far, std::uint64_t{1} << 31);
  }
  return shapes;
}
