// The hostile Vorbis files the tests make: a sane file with codebooks added to its setup header
// stays a file that libsndfile reads as before, and the hostile shapes stay small.

#include "tests/platform/vorbis_setup.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "tests/platform/ogg_pages.h"
#include "tests/platform/sound_files.h"
#include "tests/platform/temp_folder.h"

namespace {

// 1 s of the test signal, mono at 48 kHz, as libsndfile writes it in Ogg Vorbis.
std::string SaneVorbis(const TempFolder& folder) {
  const std::string path = WriteSignal(folder, "sane.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 48000, 1, 48000);
  return path.empty() ? std::string() : ReadWholeFile(path);
}

// Every sample libsndfile decodes from the file; empty when it cannot open it.
std::vector<float> SamplesOf(const std::string& path) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) return {};
  std::vector<float> samples;
  std::vector<float> piece(4096 * static_cast<std::size_t>(info.channels));
  for (sf_count_t got = 0; (got = sf_readf_float(file, piece.data(), 4096)) > 0;) {
    samples.insert(samples.end(), piece.begin(), piece.begin() + got * info.channels);
  }
  sf_close(file);
  return samples;
}

// Whether the file's pages are numbered 0, 1, 2..., each marked as continuing a packet exactly
// when the page before ends inside one, with a granule position of -1 where no packet ends on it,
// and with its CRC right.
bool PagesAreWellFormed(const std::string& ogg) {
  const std::vector<OggPage> pages = OggPagesOf(ogg);
  bool insidePacket = false;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    std::string page = ogg.substr(pages[p].at, pages[p].bytes);
    const bool continues = (page[5] & 0x01) != 0;
    const std::size_t segments = static_cast<unsigned char>(page[26]);
    bool packetEnds = false;
    for (std::size_t s = 0; s < segments; ++s) packetEnds = packetEnds || static_cast<unsigned char>(page[27 + s]) < 255;
    if (vorbis_setup_detail::LittleEndian32(page, 18) != p || continues != insidePacket ||
        (!packetEnds && pages[p].granule != ~std::uint64_t{0})) {
      return false;
    }
    insidePacket = segments > 0 && static_cast<unsigned char>(page[26 + segments]) == 255;
    RedoOggCrc(page, OggPage{0, page.size(), 0});
    if (page != ogg.substr(pages[p].at, pages[p].bytes)) return false;
  }
  return !pages.empty();
}

// The last byte of the file's setup packet: not 0 when the packet ends with the byte that holds
// its framing bit, as a writer makes it.
char SetupPacketEnd(const std::string& ogg) {
  std::vector<std::string> packets;
  std::size_t after = 0;
  if (!vorbis_setup_detail::CommentAndSetup(ogg, OggPagesOf(ogg), packets, after) || packets[1].empty()) return '\0';
  return packets[1].back();
}

TEST(VorbisSetup, AFileGivenNoExtraCodebooksIsMadeAgainByteForByte) {
  TempFolder folder;
  const std::string sane = SaneVorbis(folder);
  ASSERT_FALSE(sane.empty());
  const std::string made = WithExtraCodebooks(sane, {});
  ASSERT_EQ(made.size(), sane.size());
  const auto differ = std::mismatch(made.begin(), made.end(), sane.begin());
  EXPECT_TRUE(differ.first == made.end()) << "they differ from byte " << differ.first - made.begin();
}

TEST(VorbisSetup, AFileWithExtraCodebooksDecodesToTheSameSamples) {
  TempFolder folder;
  const std::string sane = SaneVorbis(folder);
  ASSERT_FALSE(sane.empty());
  const std::vector<float> expected = SamplesOf(folder.Write("expected.ogg", sane));
  ASSERT_EQ(expected.size(), 48000u);
  struct Case {
    const char* name;
    std::vector<Codebook> extra;
    bool morePages;  // the setup header then spans more pages than the file's own
  };
  const std::vector<Case> cases = {
      {"one codebook of 16 entries, 4 bits each, ordered", {Codebook{1, 16, 4, true, 0}}, false},
      {"one of 16 entries x 2 dimensions, lengths one by one, a value for each", {Codebook{2, 16, 4, false, 2}},
       false},
      {"one of 16 entries x 3 dimensions with a lattice of values", {Codebook{3, 16, 4, true, 1}}, false},
      {"sixty of 4,096 entries, lengths one by one: 150 KB more header, on three pages",
       std::vector<Codebook>(60, Codebook{1, 4096, 12, false, 0}), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string made = WithExtraCodebooks(sane, c.extra);
    ASSERT_FALSE(made.empty());
    EXPECT_EQ(SetupCodebookCount(made), SetupCodebookCount(sane) + static_cast<int>(c.extra.size()));
    EXPECT_EQ(OggPagesOf(made).size() > OggPagesOf(sane).size(), c.morePages);
    EXPECT_TRUE(PagesAreWellFormed(made));
    EXPECT_NE(SetupPacketEnd(made), '\0');
    const std::vector<float> samples = SamplesOf(folder.Write("made.ogg", made));
    EXPECT_EQ(samples.size(), expected.size());
    EXPECT_TRUE(samples == expected);
  }
}

TEST(VorbisSetup, HostileShapesAreSmallFilesListingTheirCodebooksAfterTheFilesOwn) {
  TempFolder folder;
  const std::string sane = SaneVorbis(folder);
  const int own = SetupCodebookCount(sane);
  ASSERT_GT(own, 0);
  const int room = MOST_SETUP_CODEBOOKS - own;
  struct Case {
    const char* name;
    std::vector<Codebook> extra;
  };
  const std::vector<Case> cases = {
      {"a codebook past the stack", CodebookPastTheStack()},
      {"codebooks whose floats cannot be allocated", CodebooksOfUnallocatableFloats(room)},
      {"many large codebooks", ManyLargeCodebooks(room)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string made = WithExtraCodebooks(sane, c.extra);
    EXPECT_EQ(SetupCodebookCount(made), own + static_cast<int>(c.extra.size()));
    EXPECT_LT(made.size(), sane.size() + 8 * 1024);
  }
  EXPECT_EQ(WithExtraCodebooks(sane, ManyLargeCodebooks(room + 1)), "");
}

}  // namespace
