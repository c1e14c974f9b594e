// The sound decoder on files of every container it reads, and on files made to set its library
// looping, to cost memory for nothing, to hide their length or to keep their file open.

#include "platform/sound_decoder.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/mixer_sound_library.h"
#include "platform/opened_sound.h"
#include "platform/sound_header.h"
#include "tests/platform/small_address_space.h"
#include "tests/platform/sound_files.h"
#include "tests/platform/temp_folder.h"
#include "tests/platform/vorbis_setup.h"

namespace {

// The mixer opened on SDL's dummy output, whose rate and channels the sounds are decoded for.
class SoundDecoder : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(library.Open(error), Platform::OpenResult::Ready) << error;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    // The mixer's own loader reads MP3 only once its decoder is started (the game never does).
    Mix_Init(MIX_INIT_MP3);
  }

  // The file decoded for the output (or for the given rate and channels); empty, with the reason
  // in `error`, when it is refused.
  std::vector<std::int16_t> Decoded(const std::string& path) { return Decoded(path, rate, channels); }
  std::vector<std::int16_t> Decoded(const std::string& path, int outputRate, int outputChannels) {
    Platform::OutputSound sound;
    error.clear();
    if (!Platform::DecodeSound(path, outputRate, outputChannels, sound, error)) return {};
    const std::int16_t* samples = sound.samples.get();
    return {samples, samples + sound.bytes / sizeof(std::int16_t)};
  }
  std::int64_t DecodedFrames(const std::string& path) {
    return static_cast<std::int64_t>(Decoded(path).size()) / channels;
  }
  // The frames SDL2_mixer's own loader gives the file, converted to the same output; -1 when it
  // cannot load it.
  std::int64_t MixersFrames(const std::string& path) {
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
    if (chunk == nullptr) return -1;
    const std::int64_t frames = chunk->alen / (2 * channels);
    Mix_FreeChunk(chunk);
    return frames;
  }
  // Output frames of `frames` frames at `fileRate` Hz.
  std::int64_t OutputFrames(std::int64_t frames, std::int64_t fileRate) const { return frames * rate / fileRate; }

  Platform::MixerSoundLibrary library;
  std::string error;
  int rate = 0;
  int channels = 0;
};

// The sound of the made files: 0.1 s of a 440 Hz sine at 8 kHz, one channel, as 16-bit samples.
constexpr std::uint32_t SOUND_RATE = 8000;
constexpr std::uint32_t SOUND_FRAMES = 800;

std::string SineSamples(bool bigEndian) {
  std::string bytes;
  for (std::uint32_t i = 0; i < SOUND_FRAMES; ++i) {
    const auto sample = static_cast<std::uint16_t>(std::lround(12000 * std::sin(i * 2 * 3.14159265358979 * 440 / SOUND_RATE)));
    bytes += bigEndian ? Big(sample, 2) : Little(sample, 2);
  }
  return bytes;
}

// A chunk as RIFX (big-endian) writes it: its tag, size, body and the pad byte of an odd size.
std::string BigChunk(const char* tag, const std::string& body) {
  std::string bytes = std::string(tag) + Big(body.size(), 4) + body;
  if (body.size() % 2 != 0) bytes += '\0';
  return bytes;
}

std::string Fmt(bool bigEndian) {
  const auto number = [&](std::uint64_t value, int count) { return bigEndian ? Big(value, count) : Little(value, count); };
  const std::string body = number(1, 2) + number(1, 2) + number(SOUND_RATE, 4) + number(SOUND_RATE * 2, 4) +
                           number(2, 2) + number(16, 2);
  return bigEndian ? BigChunk("fmt ", body) : Chunk("fmt ", body);
}

std::string SineData(bool bigEndian) {
  return bigEndian ? BigChunk("data", SineSamples(true)) : Chunk("data", SineSamples(false));
}

std::string Rifx(const std::string& chunks) { return "RIFX" + Big(4 + chunks.size(), 4) + "WAVE" + chunks; }

// An RF64 file: its RIFF and data sizes 2^32 - 1, the true ones in ds64 (which the data follows
// at once, then `after`).
std::string Rf64(const std::string& before, const std::string& after) {
  const std::string samples = SineSamples(false);
  const std::string dataAndAfter = "data" + Little(0xFFFFFFFF, 4) + samples + after;
  const std::string ds64Body = Little(0, 8) + Little(samples.size(), 8) + Little(SOUND_FRAMES, 8) + Little(0, 4);
  const std::string chunks = Chunk("ds64", ds64Body) + before + Fmt(false) + dataAndAfter;
  std::string bytes = "RF64" + Little(0xFFFFFFFF, 4) + "WAVE" + chunks;
  // The RIFF size in ds64.
  return Patched(bytes, 20, bytes.size() - 8, 8);
}

// An ID3v2.3 tag of `padding` bytes of padding; with `footer`, an ID3v2.4 tag with its footer.
std::string Id3(std::uint32_t padding, bool footer = false) {
  std::string size;
  for (int shift = 21; shift >= 0; shift -= 7) size += static_cast<char>((padding >> shift) & 0x7F);
  const std::string header = std::string("ID3") + (footer ? "\x04" : "\x03") + '\0' + (footer ? '\x10' : '\0') + size;
  return header + std::string(padding, '\0') + (footer ? "3DI" + header.substr(3) : "");
}

// An AIFF file of the sound with `before` between FORM's header and its COMM chunk.
std::string AiffOfSine(const std::string& before) { return Aiff(SOUND_RATE, SOUND_FRAMES, SineSamples(true), before); }

// The size that sets libsndfile's reading of a LIST or INFO chunk looping: its 32-bit count of
// the bytes read wraps back by 8.
constexpr std::uint32_t WRAPPING_SIZE = 0xFFFFFFF8;

// An AIFF or AIFC file (`form`) of the sound whose COMM chunk has the body given.
std::string AiffForm(const char* form, const std::string& commBody) {
  const std::string chunks = BigChunk("COMM", commBody) + BigChunk("SSND", Big(0, 8) + SineSamples(true));
  return "FORM" + Big(4 + chunks.size(), 4) + form + chunks;
}

// An AIFC COMM body of `bytes` bytes: the sound's fields, no compression and its name, then
// `hidden` (a chunk header, say) at byte `hiddenAt` of the body.
std::string AifcComm(std::size_t bytes, std::size_t hiddenAt, const std::string& hidden) {
  std::string body = AiffFields(SOUND_RATE, SOUND_FRAMES) + "NONE" + "\x0Enot compressed" + '\0';
  body.resize(bytes, 'x');
  return body.replace(hiddenAt, hidden.size(), hidden);
}

// The chunks the decoder's library read as it opened the file, as "tag size" each, from the log it
// keeps of its reading (a chunk it meets is logged as its tag and size, at the start of a line).
std::vector<std::string> ChunksTheLibraryRead(const std::string& path) {
  SF_INFO info{};
  std::string error;
  const Platform::OpenedSound opened = Platform::OpenSound(path, info, error);
  if (!opened.file) return {"not opened: " + error};
  std::string log(1 << 16, '\0');
  sf_command(opened.file.get(), SFC_GET_LOG_INFO, log.data(), static_cast<int>(log.size()));
  log.resize(std::strlen(log.c_str()));
  const std::regex chunkLine(R"(^(?:\*\*\* )? ?([ -~]{4}) : (\d+))");
  std::vector<std::string> chunks;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    if (std::regex_search(line, match, chunkLine) && match[1] != "File") {
      chunks.push_back(match[1].str() + " " + match[2].str());
    } else if (line.find("chunk marker") != std::string::npos) {
      chunks.push_back(line);
    }
  }
  return chunks;
}

// The chunks of what the decoder gives its library to read, as "tag size" each: the container's
// header and the chunks after it.
std::vector<std::string> ChunksOfTheView(const std::string& path) {
  std::string error;
  const std::unique_ptr<Platform::SoundFileView> view = Platform::SoundFileView::Open(path, error);
  if (!view) return {"no view: " + error};
  std::string bytes(static_cast<std::size_t>(view->Length()), '\0');
  bytes.resize(static_cast<std::size_t>(std::max<std::int64_t>(view->Read(bytes.data(), view->Length()), 0)));
  const bool bigEndian = bytes.starts_with("RIFX") || bytes.starts_with("FORM");
  const auto number = [&](std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= std::uint32_t{static_cast<unsigned char>(bytes[at + (bigEndian ? 3 - i : i)])} << (8 * i);
    return value;
  };
  std::vector<std::string> chunks;
  if (bytes.size() < 12) return {"a view of " + std::to_string(bytes.size()) + " bytes"};
  chunks.push_back(bytes.substr(0, 4) + " " + std::to_string(number(4)));
  for (std::size_t at = 12; at + 8 <= bytes.size(); at += 8 + number(at + 4) + (number(at + 4) & 1)) {
    chunks.push_back(bytes.substr(at, 4) + " " + std::to_string(number(at + 4)));
  }
  return chunks;
}

// A chunk container's chunks are read by the decoder itself: its library, whose reading of a LIST
// or INFO chunk loops for ever on a size that wraps its count, reads a header of the decoder's own
// with the format and the samples alone. Each shape, of every way the library reaches that reading
// (a top-level INFO chunk, a LIST of another type, an ID3v2 tag before the file, RF64 with its LIST
// after the data, big-endian RIFX, a LIST holding the data chunk, an AIFF COMM body that the
// library stops reading inside or takes the size of as byte-swapped) plays the file's sound whole,
// sample for sample, or is refused with why, at once; and the chunks the library read, by its own
// log, are the decoder's header's, not one of the file's.
TEST_F(SoundDecoder, AContainersChunksAreNeverWalkedByTheLibrary) {
  TempFolder folder;
  const std::string plain = folder.Write("plain.wav", Riff(Fmt(false) + SineData(false)));
  const std::vector<std::int16_t> sound = Decoded(plain);
  ASSERT_EQ(std::ssize(sound), OutputFrames(SOUND_FRAMES, SOUND_RATE) * channels) << error;
  const std::string wrappingInfo = Chunk("INFO", "abcd" + Little(WRAPPING_SIZE, 4));
  const std::string wrappingList = Chunk("LIST", "INFOISFT" + Little(WRAPPING_SIZE, 4));
  const std::string bigWrappingInfo = BigChunk("INFO", "abcd" + Big(WRAPPING_SIZE, 4));
  const std::string bigWrappingList = BigChunk("LIST", "INFOISFT" + Big(WRAPPING_SIZE, 4));
  struct Case {
    const char* name;
    std::string path;
    // Empty when the sound plays.
    const char* refusal = "";
  };
  // The shared files hold a sound of their own, of the same length.
  const auto playsItsOwn = [&](const std::string& path) {
    EXPECT_EQ(DecodedFrames(path), OutputFrames(SOUND_FRAMES, SOUND_RATE)) << error;
  };
  const Case cases[] = {
      {"257-byte WAV whose LIST runs past the file, and no fmt chunk after it", TestData("wav_info_chunk_hangs_open.wav"),
       "it holds no fmt chunk: its chunks were read to byte 12, where a chunk \"LIST\" of 16777232 bytes runs past "
       "the end of the file"},
      {"the same behind an ID3v2 tag", TestData("wav_behind_id3_hangs_open.wav"),
       "it holds no fmt chunk: its chunks were read to byte 32, where a chunk \"LIST\" of 16777232 bytes runs past "
       "the end of the file"},
      {"WAV: INFO before fmt", folder.Write("a.wav", Riff(wrappingInfo + Fmt(false) + SineData(false)))},
      {"WAV: LIST between fmt and data", folder.Write("b.wav", Riff(Fmt(false) + wrappingList + SineData(false)))},
      {"WAV: LIST after data", folder.Write("c.wav", Riff(Fmt(false) + SineData(false) + wrappingList))},
      {"WAV: LIST holding the data chunk",
       folder.Write("d.wav", Riff(Fmt(false) + Chunk("LIST", "adtl" + SineData(false)))), "it holds no data chunk"},
      {"WAV behind two ID3v2 tags, one with a footer",
       folder.Write("e.wav", Id3(10) + Id3(30, true) + Riff(Fmt(false) + wrappingList + SineData(false)))},
      {"RIFX: INFO before fmt", folder.Write("f.wav", Rifx(bigWrappingInfo + Fmt(true) + SineData(true)))},
      {"RIFX: LIST between fmt and data", folder.Write("g.wav", Rifx(Fmt(true) + bigWrappingList + SineData(true)))},
      {"RIFX behind an ID3v2 tag: LIST of type abcd",
       folder.Write("h.wav", Id3(20) + Rifx(Fmt(true) + BigChunk("LIST", "abcd" + Big(WRAPPING_SIZE, 4)) + SineData(true)))},
      {"RF64: INFO before fmt", folder.Write("i.wav", Rf64(wrappingInfo, ""))},
      {"RF64: LIST after data", folder.Write("j.wav", Rf64("", wrappingList))},
      {"RF64 behind an ID3v2 tag: LIST after data", folder.Write("k.wav", Id3(40) + Rf64("", wrappingList))},
      {"AIFF: a chunk of a wrapping size before COMM", folder.Write("l.aiff", AiffOfSine("NAME" + Big(WRAPPING_SIZE, 4))),
       "it holds no COMM chunk: its chunks were read to byte 12, where a chunk \"NAME\" of 4294967288 bytes runs past "
       "the end of the file"},
      {"AIFF: COMT and ANNO before COMM", folder.Write("m.aiff", AiffOfSine(BigChunk("COMT", Big(WRAPPING_SIZE, 4)) + BigChunk("ANNO", "x")))},
      {"AIFC: a COMM body of 9,008 bytes with an SSND header at byte 8,192, where the library stops reading it",
       folder.Write("n.aiff", AiffForm("AIFC", AifcComm(9008, 8192, "SSND" + Big(0x7FFFFFF0, 4))))},
      {"AIFC: a COMM size the library takes as byte-swapped (0x20000 as 512), a MARK header at byte 512",
       folder.Write("o.aiff", AiffForm("AIFC", AifcComm(0x20000, 512, "MARK" + Big(WRAPPING_SIZE, 4))))},
      {"AIFF: a COMM of 40 bytes, an INST header after its fields",
       folder.Write("p.aiff", AiffForm("AIFF", AiffFields(SOUND_RATE, SOUND_FRAMES) + "INST" + Big(WRAPPING_SIZE, 4) +
                                                   std::string(14, 'x')))},
      {"WAV behind an ID3v2 tag of 3,000 bytes, whose size needs all four of its 7-bit bytes",
       folder.Write("q.wav", Id3(3000) + Riff(Fmt(false) + SineData(false)))},
      {"WAV: an odd-sized fmt chunk and its pad byte",
       folder.Write("r.wav", Riff(Chunk("fmt ", Fmt(false).substr(8) + "x") + SineData(false)))},
      {"RF64 whose ds64 tells 4 GB of data: the samples the file holds",
       folder.Write("s.wav", Patched(Rf64("", ""), 28, std::uint64_t{1} << 32, 8))},
  };
  for (const char* shared : {"wav_top_level_info_hangs_open.wav", "wav_list_type_not_info_hangs_open.wav",
                             "rf64_list_after_data_hangs_open.wav", "aifc_comm_body_holds_an_ssnd_plays_its_bytes.aiff"}) {
    SCOPED_TRACE(shared);
    playsItsOwn(TestData(shared));
    EXPECT_EQ(ChunksTheLibraryRead(TestData(shared)), ChunksOfTheView(TestData(shared)));
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::int16_t> decoded = Decoded(c.path);
    if (*c.refusal == '\0') {
      EXPECT_EQ(decoded, sound) << error;
      EXPECT_EQ(ChunksTheLibraryRead(c.path), ChunksOfTheView(c.path));
    } else {
      EXPECT_TRUE(decoded.empty());
      EXPECT_EQ(error, c.refusal);
    }
  }
}

}  // namespace

// The sound in each container the decoder reads as chunks, with a LIST/INFO chunk (in AIFF, a NAME
// and an ANNO chunk) between its format chunk and its samples, holding a chunk of a size that
// wraps libsndfile's count; and whether its numbers are big-endian.
struct ChunkedFile {
  const char* name;
  std::string bytes;
  bool bigEndian;
};

std::vector<ChunkedFile> ChunkedFiles() {
  const std::string list = Chunk("LIST", "INFOabcd" + Little(WRAPPING_SIZE, 4) + Chunk("INAM", "a song"));
  const std::string bigList = BigChunk("LIST", "INFOabcd" + Big(WRAPPING_SIZE, 4) + BigChunk("INAM", "a song"));
  return {
      {"WAV", Riff(Fmt(false) + list + SineData(false)), false},
      {"RIFX", Rifx(Fmt(true) + bigList + SineData(true)), true},
      {"RF64", Rf64(list, list), false},
      {"AIFF", AiffOfSine(BigChunk("NAME", "sine") + BigChunk("ANNO", "made for a test")), true},
  };
}

// A file in memory, written over and over without touching a disk.
class MemoryFile {
 public:
  MemoryFile() : file(memfd_create("sound", MFD_CLOEXEC)) {}
  ~MemoryFile() { close(file); }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  // Its path, holding the bytes: this process's, for the decoder's process to open.
  std::string Holding(const std::string& bytes) const {
    if (ftruncate(file, 0) != 0 || pwrite(file, bytes.data(), bytes.size(), 0) != std::ssize(bytes)) return {};
    return "/proc/" + std::to_string(getpid()) + "/fd/" + std::to_string(file);
  }

 private:
  int file;
};

// Whatever four bytes stand anywhere in a container's chunks, the decoder returns: the sound
// plays or the file is refused with why. Each file's first 120 bytes (its headers and chunks, into
// its samples) and its last 60 are set in turn to numbers that wrap, end or overflow a count of
// bytes read, and to the tags that lead libsndfile into its reading of a LIST: a top-level INFO
// chunk, or a LIST of another type. (Decoded as they are: a conversion would only cost time.)
TEST_F(SoundDecoder, NoFourBytesInAContainersChunksHoldTheDecoder) {
  const MemoryFile memory;
  const std::uint32_t numbers[] = {0, 1, 3, 0x7FFFFFFF, 0x80000000, WRAPPING_SIZE, 0xFFFFFFFF};
  // The decoder's process, kept from the first decoding on, started first.
  ASSERT_FALSE(Decoded(memory.Holding(ChunkedFiles().front().bytes)).empty()) << error;
  const std::size_t filesOpen = OpenFileCount();
  for (const ChunkedFile& file : ChunkedFiles()) {
    SCOPED_TRACE(file.name);
    std::vector<std::string> replacements = {"INFO", "LIST", "abcd"};
    for (const std::uint32_t number : numbers) replacements.push_back(file.bigEndian ? Big(number, 4) : Little(number, 4));
    const std::string path = memory.Holding(file.bytes);
    ASSERT_EQ(DecodedFrames(path), OutputFrames(SOUND_FRAMES, SOUND_RATE)) << error;
    int played = 0;
    int refused = 0;
    std::vector<std::size_t> places(120);
    std::iota(places.begin(), places.end(), 0);
    for (std::size_t at = file.bytes.size() - 60; at + 4 <= file.bytes.size(); ++at) places.push_back(at);
    for (const std::size_t at : places) {
      for (const std::string& replacement : replacements) {
        std::string bytes = file.bytes;
        bytes.replace(at, 4, replacement);
        const std::vector<std::int16_t> decoded = Decoded(memory.Holding(bytes), SOUND_RATE, 1);
        if (decoded.empty()) {
          ++refused;
          EXPECT_FALSE(error.empty()) << "at byte " << at;
        } else {
          ++played;
        }
      }
    }
    // Both ways are taken: the sweep reaches the headers the decoder reads and the chunks it skips.
    EXPECT_GT(played, 0);
    EXPECT_GT(refused, 0);
  }
  EXPECT_EQ(OpenFileCount(), filesOpen);
}

// Files that libsndfile decodes and SDL2_mixer's own loader plays are not refused, with the
// mixer's frames: INFO strings of odd size without their pad byte, a file cut short inside the
// last string of its LIST, an odd-sized chunk before the format with its pad byte, and a data
// chunk that tells more than the file holds.
TEST_F(SoundDecoder, SaneWavFilesPlayWithTheMixersFrames) {
  TempFolder folder;
  const std::string info = Chunk("LIST", "INFO" + Chunk("ISFT", "Lavf58") + Chunk("INAM", "a longer title"));
  const std::string cut = Riff(Fmt(false) + SineData(false) + info);
  struct Case {
    const char* name;
    std::string path;
  };
  const Case cases[] = {
      {"INFO strings of odd size without pad bytes", TestData("wav_unpadded_info_strings_plays.wav")},
      {"cut short inside its LIST's last string", folder.Write("cut.wav", cut.substr(0, cut.size() - 5))},
      {"an odd-sized chunk before fmt, padded", folder.Write("odd.wav", Riff(Chunk("junk", "seven!!") + Fmt(false) + SineData(false)))},
      {"odd-sized chunks between fmt and data, padded",
       folder.Write("odds.wav", Riff(Fmt(false) + Chunk("junk", "x") + Chunk("PAD ", "abc") + SineData(false)))},
      {"a data chunk that tells more than the file holds",
       folder.Write("long.wav", Patched(Riff(Fmt(false) + SineData(false)), 40, 1u << 20, 4))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::int64_t mixers = MixersFrames(c.path);
    ASSERT_GT(mixers, 0) << Mix_GetError();
    EXPECT_EQ(DecodedFrames(c.path), mixers) << error;
  }
}

// The bytes of the MPEG layer III frame whose header is at `at`.
std::size_t Layer3FrameBytes(const std::string& mp3, std::size_t at) {
  const unsigned version = static_cast<unsigned char>(mp3[at + 1]);
  const unsigned rates = static_cast<unsigned char>(mp3[at + 2]);
  const bool mpeg1 = (version & 0x08) != 0;
  static const int MPEG1_KBPS[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
  static const int MPEG2_KBPS[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
  static const int MPEG1_RATES[4] = {44100, 48000, 32000, 44100};
  const int kbps = (mpeg1 ? MPEG1_KBPS : MPEG2_KBPS)[rates >> 4];
  const int rateDivisor = mpeg1 ? 1 : (version & 0x10) != 0 ? 2 : 4;
  const int frameRate = MPEG1_RATES[(rates >> 2) & 3] / rateDivisor;
  return static_cast<std::size_t>((mpeg1 ? 144000 : 72000) * kbps / frameRate + ((rates >> 1) & 1));
}

// The MP3 file without its first frame, the one that holds its Xing or Info header: a stream that
// tells its length nowhere.
std::string WithoutLengthHeader(const std::string& mp3) {
  const std::size_t header = mp3.find_first_of('\xFF');
  return mp3.substr(0, header) + mp3.substr(header + Layer3FrameBytes(mp3, header));
}

// An MP3 plays whole, however its length is told: by a Xing or Info header (to the written frame,
// the encoder's delay and padding taken off), or nowhere, constant or variable in its bit rate,
// with an ID3v1 tag at its end or not: then with SDL2_mixer's frames, as its own decoder gives
// them. Its length estimated from its size and first frame would cut a VBR file short.
TEST_F(SoundDecoder, AnMp3PlaysWholeWhereverItsLengthIsTold) {
  TempFolder folder;
  const sf_count_t written = rate * 3;
  const std::string told =
      WriteSignal(folder, "told.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, rate, 2, written);
  const std::string bytes = ReadWholeFile(told);
  ASSERT_TRUE(bytes.find("Info") != std::string::npos || bytes.find("Xing") != std::string::npos);
  const std::string untold = WithoutLengthHeader(bytes);
  const std::string id3v1 = "TAG" + std::string(125, 'x');
  EXPECT_EQ(DecodedFrames(told), written) << error;
  struct Case {
    const char* name;
    std::string path;
  };
  const Case cases[] = {
      {"VBR, 3 s, without a Xing header", TestData("mp3_vbr_without_xing_header_plays_whole.mp3")},
      {"without its Info frame", folder.Write("untold.mp3", untold)},
      {"without its Info frame, with an ID3v1 tag", folder.Write("tagged.mp3", untold + id3v1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::int64_t mixers = MixersFrames(c.path);
    ASSERT_GT(mixers, written / 2) << Mix_GetError();
    EXPECT_EQ(DecodedFrames(c.path), mixers) << error;
  }
}

// A sound that holds no frame is refused and costs nothing beyond the load's working buffers,
// though its length is not told and the room kept for it is the bounds': the library is never
// asked to fill more than the working bytes of that room at a time.
TEST_F(SoundDecoder, ASoundHoldingNoFrameCostsOnlyTheWorkingBuffers) {
  TempFolder folder;
  struct Case {
    const char* name;
    std::string path;
    // The file's rate and channels.
    std::int64_t rate;
    std::int64_t channels;
  };
  const Case cases[] = {
      {"44-byte WAV at 44.1 kHz, stereo", TestData("wav_no_frames_costs_100mb.wav"), 44100, 2},
      {"RIFX at 8 kHz", folder.Write("empty.rifx", Rifx(Fmt(true) + BigChunk("data", ""))), 8000, 1},
      {"AIFF at 8 kHz", folder.Write("empty.aiff", Aiff(8000, 0)), 8000, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::int16_t> decoded;
    const std::optional<std::int64_t> growth = PeakGrowth([&] { decoded = Decoded(c.path); });
    EXPECT_TRUE(decoded.empty());
    EXPECT_EQ(error, "it holds no audio");
    ASSERT_TRUE(growth.has_value()) << "the peak of resident memory cannot be set back";
    // The working bytes, and a little for the library's and the converter's own state. Under
    // AddressSanitizer the room kept for the samples (the bounds', its length untold) takes an
    // eighth of its size besides, as the sanitizer's shadow of it.
    std::int64_t allowed = Platform::LOAD_WORKING_BYTES + (std::int64_t{1} << 20);
#if defined(__SANITIZE_ADDRESS__)
    const std::int64_t roomFrames = OutputFrames(Platform::MaxSoundFrames({c.rate, c.channels, 0}, rate, channels), c.rate);
    allowed += roomFrames * channels * 2 / 8;
#endif
    EXPECT_LE(*growth, allowed);
  }
}

// A refused file is named with why, in the decoder's words: the system's reason for a file that
// cannot be opened, a path that is no regular file (a named pipe is refused without waiting for a
// writer), the containers it reads, the chunk that a WAV or AIFF file lacks or has cut short.
TEST_F(SoundDecoder, ARefusedFileSaysWhy) {
  TempFolder folder;
  const std::string pipePath = (folder.path / "pipe.wav").string();
  ASSERT_EQ(mkfifo(pipePath.c_str(), 0600), 0);
  const std::string shortComm = BigChunk("COMM", AiffFields(8000, 10).substr(0, 10)) + BigChunk("SSND", Big(0, 8) + "ab");
  const std::string notGameSound = "it is not a WAV, AIFF, Ogg, FLAC or MP3 file";
  struct Case {
    const char* name;
    std::string path;
    std::string reason;
  };
  const Case cases[] = {
      {"missing", (folder.path / "none.wav").string(), "it cannot be opened (No such file or directory)"},
      {"empty", folder.Write("empty.wav", ""), notGameSound},
      {"text", folder.Write("text.wav", "a sound file, it says"), notGameSound},
      {"Sun AU", WriteSignal(folder, "sound.au", SF_FORMAT_AU | SF_FORMAT_PCM_16, 8000, 1, 800), notGameSound},
      {"Sony Wave64", WriteSignal(folder, "sound.w64", SF_FORMAT_W64 | SF_FORMAT_PCM_16, 8000, 1, 800), notGameSound},
      {"Apple CAF", WriteSignal(folder, "sound.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16, 8000, 1, 800), notGameSound},
      {"a RIFF file of another form", folder.Write("avi.wav", Patched(Riff(Fmt(false) + SineData(false)), 8, 0x20495641, 4)),
       notGameSound},
      {"only a tag", folder.Write("tag.mp3", Id3(100)), notGameSound},
      {"WAV without fmt", folder.Write("nofmt.wav", Riff(SineData(false))), "it holds no fmt chunk"},
      {"WAV without data", folder.Write("nodata.wav", Riff(Fmt(false))), "it holds no data chunk"},
      {"WAV whose fmt runs past its end", folder.Write("cut.wav", Riff(Fmt(false) + SineData(false)).substr(0, 30)),
       "its fmt chunk runs past the end of the file"},
      {"AIFF without COMM", folder.Write("nocomm.aiff", "FORM" + Big(4, 4) + "AIFF"), "it holds no COMM chunk"},
      {"AIFF without SSND", folder.Write("nossnd.aiff", Aiff(8000, 10).substr(0, 38)), "it holds no SSND chunk"},
      {"a named pipe", pipePath, "it is not a regular file"},
      {"a folder", folder.path.string(), "it is a folder"},
      {"a device", "/dev/zero", "it is not a regular file"},
      {"AIFF whose COMM runs past its end", folder.Write("cutcomm.aiff", Aiff(8000, 10).substr(0, 30)),
       "its COMM chunk runs past the end of the file"},
      {"AIFF whose COMM is shorter than its fields",
       folder.Write("shortcomm.aiff", "FORM" + Big(4 + shortComm.size(), 4) + "AIFF" + shortComm),
       "its COMM chunk of 10 bytes is shorter than its fields"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.path.empty());
    EXPECT_TRUE(Decoded(c.path).empty());
    EXPECT_EQ(error, c.reason);
  }
}

// Every decoding gives its file back, whatever its end: refused before the library sees the file,
// by the library, by the bounds or for holding nothing, or played.
TEST_F(SoundDecoder, EveryDecodingClosesItsFile) {
  TempFolder folder;
  const std::string cases[] = {
      folder.Write("text.wav", "a sound file, it says"),
      folder.Write("nofmt.wav", Riff(SineData(false))),
      folder.Write("short.wav", Riff(Chunk("fmt ", "abcd") + SineData(false))),
      folder.Write("slow.wav", Wav(1, 1, 2000)),
      folder.Write("empty.wav", Wav(8000, 1, 0)),
      folder.Write("plays.wav", Riff(Fmt(false) + SineData(false))),
      WriteSignal(folder, "plays.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 8000, 1, 800),
  };
  // The decoder's process, kept from the first decoding on, started first.
  Decoded(cases[5]);
  const std::size_t before = OpenFileCount();
  for (const std::string& path : cases) {
    SCOPED_TRACE(path);
    for (int i = 0; i < 4; ++i) Decoded(path);
    EXPECT_EQ(OpenFileCount(), before) << error;
  }
}

namespace {

// What decoding the file for the output gives, as a line: "plays N frames" or "refused: why";
// decoded in a small desktop's address space (4 GB).
std::string DecodedInASmallAddressSpace(const std::string& path, int rate, int channels) {
  return InASmallAddressSpace(std::uint64_t{4} << 30, [&] {
    Platform::OutputSound sound;
    std::string error;
    return Platform::DecodeSound(path, rate, channels, sound, error)
               ? "plays " + std::to_string(sound.bytes / (2 * static_cast<std::size_t>(channels))) + " frames"
               : "refused: " + error;
  });
}

}  // namespace

// An Ogg stream whose granule positions run back, at its end page by a little, by 2^31 or (the
// shared file's) by 2^33 - 2^32 - 2,000,000,000: the library's Opus reader takes the difference,
// in 32 bits, as the length of the last packet and allocates by it (gigabytes) and copies through
// the null pointer it gets, or plays seconds it never decoded. Each such stream, in one, two and
// eight channels, is refused in one line before the library reads it; the same streams untouched
// play the frames they hold, no more.
// A sound as long as the bounds allow, 600 s, plays whole in every format, its decoding within
// the decoder process's limits: WAV, AIFF, FLAC, Ogg Vorbis, Ogg Opus and MP3. (At a low rate and
// decoded as it is, so that the test stays quick; the costliest sounds, which the limits are set
// from, are measured by sound_decode_limits_bench.)
TEST_F(SoundDecoder, ASoundOf600SecondsPlaysWholeInEveryFormat) {
  TempFolder folder;
  struct Case {
    const char* name;
    int format;
    int rate;
  };
  const Case cases[] = {
      {"long.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000},
      {"long.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 8000},
      {"long.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 8000},
      {"long.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 8000},
      {"long.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, 8000},
      {"long.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 8000},
  };
  constexpr int SECONDS = static_cast<int>(Platform::MAX_SOUND_SECONDS);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = WriteLongSignal(folder, c.name, c.format, c.rate, 1, SECONDS);
    ASSERT_FALSE(path.empty());
    const auto frames = static_cast<double>(Decoded(path, c.rate, 1).size());
    EXPECT_EQ(error, "");
    // Whole, give or take a lossy coder's last block.
    EXPECT_NEAR(frames, static_cast<double>(SECONDS) * c.rate, 0.05 * c.rate);
    std::filesystem::remove(path);
  }
}

// A track cut to ten minutes by an MP3 encoder that does not tell its padding (no Xing header: here
// libsndfile's own, blanked) runs past 600 s by the encoder's delay and last frames, a quarter of
// a second at 8 kHz: it plays whole. A WAV telling a second more is refused.
TEST_F(SoundDecoder, ATrackCutToTenMinutesPlaysWithItsEncodersPadding) {
  TempFolder folder;
  constexpr int RATE = 8000;
  const std::string written = WriteLongSignal(folder, "told.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, RATE, 1,
                                              static_cast<int>(Platform::MAX_SOUND_SECONDS));
  ASSERT_FALSE(written.empty());
  std::string mp3 = ReadWholeFile(written);
  const std::size_t tag = mp3.find("Xing");
  ASSERT_NE(tag, std::string::npos);
  mp3.replace(tag, 4, 4, '\0');
  const std::string padded = folder.Write("padded.mp3", mp3);
  const auto frames = static_cast<std::int64_t>(Decoded(padded, RATE, 1).size());
  EXPECT_EQ(error, "");
  EXPECT_GT(frames, Platform::MAX_SOUND_SECONDS * RATE) << "the padding is heard";
  EXPECT_LE(frames, Platform::MaxLengthFrames(RATE));

  const std::string longer = folder.Write("longer.wav", Wav(RATE, 1, (Platform::MAX_SOUND_SECONDS + 1) * RATE * 2));
  EXPECT_TRUE(Decoded(longer, RATE, 1).empty());
  EXPECT_EQ(error, "its 601 seconds are more than 600");
}

// Vorbis files whose setup header asks libvorbis, as the file is opened, for more than a sound
// needs: a codebook sorted on the stack past its size (the shared file, and one made here), codebooks
// whose floats fill memory until they cannot be allocated, and many large codebooks. libvorbis
// crashes, fills gigabytes or works for tens of seconds on them; the decoding, in a process of its
// own, is ended and the file refused in one line, while this process's memory stays where it was.
// The sane file they are made from plays.
TEST_F(SoundDecoder, AVorbisSetupThatCrashesOrFloodsTheLibraryIsRefusedWhileThisProcessGoesOn) {
  TempFolder folder;
  const std::string sane = WriteSignal(folder, "sane.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 48000, 1, 48000);
  ASSERT_FALSE(sane.empty());
  const std::string bytes = ReadWholeFile(sane);
  const std::string stopped = "its decoder stopped on it (signal 11)";
  // Filling 128 MB, or many large codebooks, which cost time and memory together: on a machine too
  // busy to fill that memory in 30 s (the sanitizers' page faults are slow), a time limit comes
  // first (the decoder process's own tests show that memory is counted).
  const std::string limited = "its decoding ";
  struct Case {
    const char* name;
    std::string path;
    std::string refusal;
  };
  const Case cases[] = {
      {"the shared file", TestData("vorbis_codebook_of_2p20_entries_crashes.ogg"), stopped},
      {"a codebook past the stack", folder.Write("stack.ogg", WithExtraCodebooks(bytes, CodebookPastTheStack())),
       stopped},
      {"codebooks whose floats cannot be allocated",
       folder.Write("floats.ogg", WithExtraCodebooks(bytes, CodebooksOfUnallocatableFloats(217))), limited},
      {"many large codebooks", folder.Write("large.ogg", WithExtraCodebooks(bytes, ManyLargeCodebooks(217))),
       limited},
  };
  EXPECT_EQ(DecodedFrames(sane), OutputFrames(48000, 48000)) << error;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<std::int64_t> growth = PeakGrowth([&] { EXPECT_EQ(DecodedFrames(c.path), 0); });
    EXPECT_TRUE(error == c.refusal || (c.refusal.ends_with(' ') && error.starts_with(c.refusal))) << error;
    if (growth) {
      EXPECT_LT(*growth, std::int64_t{64} << 20);
    }
    // The next sound is decoded as ever.
    EXPECT_EQ(DecodedFrames(sane), OutputFrames(48000, 48000)) << error;
  }
}

TEST_F(SoundDecoder, AnOggStreamWhoseGranulePositionsRunBackIsRefusedBeforeTheLibraryAllocatesByThem) {
  TempFolder folder;
  std::vector<OpusShape> shapes = OpusStreamsRunningBack(folder);
  ASSERT_FALSE(shapes.empty()) << "the Opus files cannot be written";
  shapes.push_back({"the shared file", TestData("opus_8ch_end_granule_back_crashes.opus"),
                    "its Ogg page at byte 10671 runs its granule position back from 8589934592 to 6294967296"});
  for (const OpusShape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    EXPECT_EQ(DecodedInASmallAddressSpace(shape.path, rate, channels),
              shape.refusal.empty() ? "plays " + std::to_string(OutputFrames(OPUS_SHAPE_FRAMES, 48000)) + " frames"
                                    : "refused: " + shape.refusal);
  }
}

// A chunk walk costs a bounded number of chunks, whatever size the file has or tells, and a file it
// stops in without the chunks it needs is refused with where and why: odd-sized chunks written
// without their pad bytes, a header followed by zeros (a sparse file: 4 KB on disk) of any size,
// more chunks than a sound has. The same bounds hold for Ogg, FLAC and MP3 streams followed by
// zeros, whose decoders stop at the zeros.
TEST_F(SoundDecoder, AChunkWalkStopsWithinABoundAndARefusalSaysWhereAndWhy) {
  TempFolder folder;
  const auto sparse = [&](const std::string& name, const std::string& bytes, std::uintmax_t size) {
    const std::string path = folder.Write(name, bytes);
    std::filesystem::resize_file(path, size);
    return path;
  };
  std::string manyChunks;
  for (int i = 0; i < 300; ++i) manyChunks += Chunk("junk", "");
  const std::string unpadded = "junk" + Little(7, 4) + "seven!!" + "afsp" + Little(15, 4) + "fifteen bytes!!";
  const std::uintmax_t GB = std::uintmax_t{1} << 30;
  const std::string sine = WriteSignal(folder, "sine.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 800);
  struct Case {
    const char* name;
    std::string path;
    std::string outcome;
  };
  const Case cases[] = {
      {"odd-sized chunks without pad bytes before data", folder.Write("unpadded.wav", Riff(Fmt(false) + unpadded + SineData(false))),
       "refused: it holds no data chunk: its chunks were read to byte 52, where no chunk tag stands"},
      {"a WAV header and fmt, then zeros to 1 GB", sparse("zeros.wav", Riff(Fmt(false)), GB),
       "refused: it holds no data chunk: its chunks were read to byte 36, where no chunk tag stands"},
      {"an AIFF header and COMM, then zeros to 1 GB", sparse("zeros.aiff", Aiff(8000, 10).substr(0, 38), GB),
       "refused: it holds no SSND chunk: its chunks were read to byte 38, where no chunk tag stands"},
      {"the same WAV to 4 GB", sparse("4gb.wav", Riff(Fmt(false)), 4 * GB),
       "refused: it holds 4 GB, more than the 1 GB its kind may hold"},
      {"the same WAV to 1 TB", sparse("1tb.wav", Riff(Fmt(false)), 1024 * GB),
       "refused: it holds 1 TB, more than the 1 GB its kind may hold"},
      {"300 chunks before fmt", folder.Write("many.wav", Riff(manyChunks + Fmt(false) + SineData(false))),
       "refused: it holds no fmt chunk: its chunks were read to byte 2060, after 256 chunks"},
      {"a WAV of the sound, then zeros to 1 GB", sparse("sound.wav", ReadWholeFile(sine), GB),
       "plays " + std::to_string(OutputFrames(800, 8000)) + " frames"},
      {"an Ogg Vorbis stream, then zeros to 1 GB",
       sparse("zeros.ogg", ReadWholeFile(WriteSignal(folder, "sine.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 8000, 1, 800)), GB),
       "plays " + std::to_string(OutputFrames(800, 8000)) + " frames"},
      {"a FLAC stream, then zeros to 1 GB",
       sparse("zeros.flac", ReadWholeFile(WriteSignal(folder, "sine.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 8000, 1, 800)), GB),
       "plays " + std::to_string(OutputFrames(800, 8000)) + " frames"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::int16_t> decoded = Decoded(c.path);
    EXPECT_EQ(decoded.empty() ? "refused: " + error : "plays " + std::to_string(std::ssize(decoded) / channels) + " frames",
              c.outcome);
  }
}

// A stream behind ID3v2 tags plays as it does without them, sample for sample: the tags are
// skipped by their sizes, four 7-bit bytes each (a tag with cover art runs to kilobytes, where
// reading them as 8-bit bytes goes astray), a footer after the tag where its flags say so.
TEST_F(SoundDecoder, AStreamBehindId3TagsPlaysAsWithoutThem) {
  TempFolder folder;
  struct Stream {
    const char* name;
    std::string path;
  };
  const Stream streams[] = {
      {"MP3", WriteSignal(folder, "plain.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 22050, 1, 11025)},
      {"Ogg Vorbis", WriteSignal(folder, "plain.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 22050, 1, 11025)},
      {"FLAC", WriteSignal(folder, "plain.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 22050, 1, 11025)},
  };
  for (const Stream& stream : streams) {
    SCOPED_TRACE(stream.name);
    const std::vector<std::int16_t> plain = Decoded(stream.path);
    ASSERT_FALSE(plain.empty()) << error;
    const std::string bytes = ReadWholeFile(stream.path);
    for (const std::string& tags : {Id3(3000), Id3(70000) + Id3(200, true)}) {
      SCOPED_TRACE(tags.size());
      EXPECT_EQ(Decoded(folder.Write("tagged", tags + bytes)), plain) << error;
    }
  }
}
