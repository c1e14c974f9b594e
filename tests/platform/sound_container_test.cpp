// The game's own reading of a sound file before the decoder's library sees it: an Ogg file's walk
// of its pages (CRCs, each stream's page numbers and granule positions, the streams and pages a
// file may hold), the ID3v2 tags before a stream and the window through which a file is read.

#include "platform/sound_container.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sound_decoder.h"
#include "tests/platform/ogg_pages.h"
#include "tests/platform/sound_files.h"
#include "tests/platform/temp_folder.h"

namespace {

// What the walk gives the decoder's library of the file: its pieces, "bytes A to B" for a range of
// the file and "N bytes of its own" for one of the game's making, or "refused: why".
std::string PiecesOf(const std::string& path) {
  const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat status {};
  if (file < 0 || fstat(file, &status) != 0) return "cannot open " + path;
  std::vector<Platform::SoundPiece> pieces;
  const std::string refusal = Platform::SoundPieces(file, status.st_size, pieces);
  close(file);
  if (!refusal.empty()) return "refused: " + refusal;
  std::string laid;
  for (const Platform::SoundPiece& piece : pieces) {
    if (!laid.empty()) laid += ", ";
    laid += piece.own.empty() ? "bytes " + std::to_string(piece.fileOffset) + " to " +
                                    std::to_string(piece.fileOffset + piece.fileBytes)
                              : std::to_string(piece.own.size()) + " bytes of its own";
  }
  return laid;
}

std::string WholeOf(const std::string& bytes) { return "bytes 0 to " + std::to_string(bytes.size()); }

std::string RefusedAt(std::size_t at, const std::string& why) {
  return "refused: its Ogg page at byte " + std::to_string(at) + why;
}

std::string PageInPlaceOf(std::uint64_t number, std::uint64_t expected) {
  return " is page " + std::to_string(number) + " of its stream where page " + std::to_string(expected) +
         " should be";
}

// The pages' numbers counting up from `first`, in 64 bits: a field takes their low 32 bits.
std::vector<std::uint64_t> NumberedFrom(std::uint64_t first, std::size_t pages) {
  std::vector<std::uint64_t> numbers;
  for (std::size_t p = 0; p < pages; ++p) numbers.push_back(first + p);
  return numbers;
}

// A short Opus stream written by the decoder's own library in pages of 100 ms: two header pages and
// five of sound.
std::string OpusStream(const TempFolder& folder, int channels) {
  return ReadWholeFile(WriteOpus(folder, "stream" + std::to_string(channels) + ".opus", channels, OPUS_SHAPE_FRAMES));
}

// The file decoded in its own rate (48 kHz) and channels: its samples, or none and why in `refusal`.
std::vector<std::int16_t> Heard(const std::string& path, int channels, std::string& refusal) {
  Platform::OutputSound sound;
  refusal.clear();
  if (!Platform::DecodeSound(path, 48000, channels, sound, refusal)) return {};
  const std::int16_t* samples = sound.samples.get();
  return {samples, samples + sound.bytes / sizeof(std::int16_t)};
}

// An ID3v2.3 tag of 100 bytes of padding.
std::string PaddingTag() { return std::string("ID3\x03\x00\x00\x00\x00\x00\x64", 10) + std::string(100, '\0'); }

// The read calls this thread has made, as the kernel counts them (each reading of the count is one
// more); -1 when the count cannot be read.
std::int64_t ReadCalls() {
  const int file = open("/proc/thread-self/io", O_RDONLY | O_CLOEXEC);
  if (file < 0) return -1;
  char text[512] = {};
  const ssize_t got = read(file, text, sizeof text - 1);
  close(file);
  const char* field = got > 0 ? std::strstr(text, "syscr: ") : nullptr;
  return field == nullptr ? -1 : std::strtoll(field + 7, nullptr, 10);
}

// The read calls of the file that the walk of `path` makes.
int ReadsOfWalk(const std::string& path) {
  const std::int64_t before = ReadCalls();
  const std::int64_t own = ReadCalls() - before;
  const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat status {};
  if (file < 0 || fstat(file, &status) != 0) return -1;
  std::vector<Platform::SoundPiece> pieces;
  const std::int64_t start = ReadCalls();
  Platform::SoundPieces(file, status.st_size, pieces);
  const std::int64_t reads = ReadCalls() - start - own;
  close(file);
  return before < 0 ? -1 : static_cast<int>(reads);
}

}  // namespace

// The library gets an Ogg file's run of whole pages from its start (after any ID3v2 tags), up to
// the first page that is damaged (its CRC does not match its bytes), cut short or no page at all,
// and not a byte of that page; a file whose first page is so is refused.
TEST(SoundContainer, AnOggFileIsGivenAsItsWholePagesUpToTheFirstDamagedOne) {
  TempFolder folder;
  const std::string ogg = OpusStream(folder, 1);
  const std::vector<OggPage> pages = OggPagesOf(ogg);
  ASSERT_EQ(pages.size(), 7u);
  std::string bodyChanged = ogg;
  bodyChanged[pages[4].at + pages[4].bytes - 1] ^= 0x01;
  std::string crcChanged = ogg;
  crcChanged[pages[4].at + 22] ^= 0x01;
  std::string firstChanged = ogg;
  firstChanged[pages[0].at + 30] ^= 0x01;
  const std::string tag = PaddingTag();
  struct Case {
    const char* name;
    std::string bytes;
    std::string pieces;
  };
  const Case cases[] = {
      {"as written", ogg, WholeOf(ogg)},
      {"behind an ID3v2 tag", tag + ogg,
       "bytes " + std::to_string(tag.size()) + " to " + std::to_string(tag.size() + ogg.size())},
      {"followed by zeros", ogg + std::string(5000, '\0'), WholeOf(ogg)},
      {"a byte of a page's body changed", bodyChanged, "bytes 0 to " + std::to_string(pages[4].at)},
      {"a page's CRC changed", crcChanged, "bytes 0 to " + std::to_string(pages[4].at)},
      {"cut short inside its last page", ogg.substr(0, ogg.size() - 1), "bytes 0 to " + std::to_string(pages[6].at)},
      {"cut short inside a page's lacing values", ogg.substr(0, pages[5].at + 28),
       "bytes 0 to " + std::to_string(pages[5].at)},
      {"its first page damaged", firstChanged, "refused: its first Ogg page is cut short or damaged"},
      {"its first page cut short", ogg.substr(0, 40), "refused: its first Ogg page is cut short or damaged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PiecesOf(folder.Write("walked.ogg", c.bytes)), c.pieces);
  }
}

// libogg keeps the number of the page a stream expects next in 64 bits and takes any other page
// for a hole: one skipped, one repeated, or any after page 2^32 - 1, which expects page 2^32 that
// no page can hold (the library's Opus reader then plays a buffer it never wrote). Each such run
// is refused in one line; the first page of a stream may have any number, and each stream of a
// file (two interleaved here) is counted on its own.
TEST(SoundContainer, AStreamsPagesAreCountedAsLibOggCountsThem) {
  TempFolder folder;
  const std::string ogg = OpusStream(folder, 1);
  const std::vector<OggPage> pages = OggPagesOf(ogg);
  ASSERT_EQ(pages.size(), 7u);
  const std::uint64_t WRAP = std::uint64_t{1} << 32;
  const std::string otherStream = WithSerials(ogg, std::vector<std::uint64_t>(pages.size(), 0x5EC0FF));
  const std::vector<OggPage> otherPages = OggPagesOf(otherStream);
  std::string interleaved;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    interleaved += ogg.substr(pages[p].at, pages[p].bytes) + otherStream.substr(otherPages[p].at, otherPages[p].bytes);
  }
  std::string interleavedSkipping = interleaved;
  interleavedSkipping.erase(2 * pages[0].bytes + pages[1].bytes, otherPages[1].bytes);
  struct Case {
    const char* name;
    std::string bytes;
    std::string pieces;
  };
  const Case cases[] = {
      {"numbered from 0", ogg, WholeOf(ogg)},
      {"numbered from 1000", WithPageNumbers(ogg, NumberedFrom(1000, pages.size())), WholeOf(ogg)},
      {"its last page numbered 2^32 - 1", WithPageNumbers(ogg, NumberedFrom(WRAP - pages.size(), pages.size())),
       WholeOf(ogg)},
      {"a page skipped", WithPageNumbers(ogg, {0, 1, 2, 4, 5, 6, 7}), RefusedAt(pages[3].at, PageInPlaceOf(4, 3))},
      {"a number repeated", WithPageNumbers(ogg, {0, 1, 2, 2, 3, 4, 5}), RefusedAt(pages[3].at, PageInPlaceOf(2, 3))},
      {"a number gone back", WithPageNumbers(ogg, {5, 6, 7, 8, 1, 2, 3}), RefusedAt(pages[4].at, PageInPlaceOf(1, 9))},
      {"numbered from 2^32 - 3, on past 2^32 - 1 to 0", WithPageNumbers(ogg, NumberedFrom(WRAP - 3, pages.size())),
       RefusedAt(pages[3].at, PageInPlaceOf(0, WRAP))},
      {"two streams interleaved, each numbered from 0", interleaved, WholeOf(interleaved)},
      {"two streams interleaved, the second skipping its page 1", interleavedSkipping,
       RefusedAt(2 * pages[0].bytes + pages[1].bytes + pages[2].bytes, PageInPlaceOf(2, 1))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PiecesOf(folder.Write("walked.opus", c.bytes)), c.pieces);
  }
}

// A stream numbered from any start that does not run past page 2^32 - 1 plays exactly as numbered
// from 0, in one, two and eight channels; numbered from 2^32 - 3, or with a number repeated, it is
// refused in one line, as the shared file is (pages 2^32 - 3 to 2^32 - 1, then 0 and 1).
TEST(SoundContainer, AStreamPlaysAsNumberedFromZeroOrIsRefusedWhereLibOggWouldSeeAHole) {
  TempFolder folder;
  const std::uint64_t WRAP = std::uint64_t{1} << 32;
  for (const int channels : {1, 2, 8}) {
    SCOPED_TRACE(std::to_string(channels) + " channels");
    const std::string ogg = OpusStream(folder, channels);
    const std::vector<OggPage> pages = OggPagesOf(ogg);
    ASSERT_GE(pages.size(), 5u);
    std::string refusal;
    const std::vector<std::int16_t> fromZero = Heard(folder.Write("0.opus", ogg), channels, refusal);
    ASSERT_EQ(std::ssize(fromZero), OPUS_SHAPE_FRAMES * channels) << refusal;
    for (const std::uint64_t first : {std::uint64_t{1}, std::uint64_t{1000}, WRAP - 100, WRAP - pages.size()}) {
      SCOPED_TRACE("numbered from " + std::to_string(first));
      const std::string renumbered = WithPageNumbers(ogg, NumberedFrom(first, pages.size()));
      EXPECT_EQ(Heard(folder.Write("renumbered.opus", renumbered), channels, refusal), fromZero) << refusal;
    }
    std::vector<std::uint64_t> repeated = NumberedFrom(0, pages.size());
    for (std::size_t p = 3; p < repeated.size(); ++p) --repeated[p];
    struct Case {
      const char* name;
      std::string bytes;
      std::string refusal;
    };
    const Case cases[] = {
        {"numbered from 2^32 - 3", WithPageNumbers(ogg, NumberedFrom(WRAP - 3, pages.size())),
         "its Ogg page at byte " + std::to_string(pages[3].at) + PageInPlaceOf(0, WRAP)},
        {"a number repeated", WithPageNumbers(ogg, repeated),
         "its Ogg page at byte " + std::to_string(pages[3].at) + PageInPlaceOf(2, 3)},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      EXPECT_TRUE(Heard(folder.Write("refused.opus", c.bytes), channels, refusal).empty());
      EXPECT_EQ(refusal, c.refusal);
    }
  }
  std::string refusal;
  EXPECT_TRUE(Heard(TestData("opus_page_numbers_wrap_at_2p32_plays_unwritten.opus"), 1, refusal).empty());
  EXPECT_EQ(refusal, "its Ogg page at byte 1139" + PageInPlaceOf(0, WRAP));
}

// A stream's granule positions may only grow, as unsigned 64-bit numbers (a position from 2^63 on
// is no negative one), and a page on which no packet ends (granule position -1) is passed over.
TEST(SoundContainer, GranulePositionsGrowAsUnsignedNumbersPassingOverPagesWhereNoPacketEnds) {
  TempFolder folder;
  const std::string ogg = OpusStream(folder, 1);
  const std::vector<OggPage> pages = OggPagesOf(ogg);
  ASSERT_EQ(pages.size(), 7u);
  std::vector<std::uint64_t> granules;
  for (const OggPage& page : pages) granules.push_back(page.granule);
  const std::uint64_t HIGH = std::uint64_t{1} << 63;
  std::vector<std::uint64_t> noneEnding = granules;
  noneEnding[4] = ~std::uint64_t{0};
  // The sound pages' positions from 2^63 - 2 * a page's on, growing past 2^63.
  std::vector<std::uint64_t> pastHalf = granules;
  for (std::size_t p = 2; p < pastHalf.size(); ++p) pastHalf[p] += HIGH - 2 * granules[2];
  std::vector<std::uint64_t> backFromHigh = granules;
  backFromHigh[4] = HIGH + 100;
  backFromHigh[5] = 100;
  std::vector<std::uint64_t> backByOne = granules;
  backByOne[5] = granules[4] - 1;
  const auto runsBack = [&](std::size_t page, const std::vector<std::uint64_t>& changed) {
    return RefusedAt(pages[page].at, " runs its granule position back from " + std::to_string(changed[page - 1]) +
                                         " to " + std::to_string(changed[page]));
  };
  struct Case {
    const char* name;
    std::vector<std::uint64_t> granules;
    std::string pieces;
  };
  const Case cases[] = {
      {"as written", granules, WholeOf(ogg)},
      {"a page where no packet ends", noneEnding, WholeOf(ogg)},
      {"growing past 2^63", pastHalf, WholeOf(ogg)},
      {"back from 2^63 + 100 to 100", backFromHigh, runsBack(5, backFromHigh)},
      {"back by 1", backByOne, runsBack(5, backByOne)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PiecesOf(folder.Write("walked.opus", WithGranules(ogg, c.granules))), c.pieces);
  }
}

// A file of 16 logical streams (a chained recording of 16 sounds) is walked; one of 17 is refused
// where its 17th starts, so the walk's search of its streams stays short.
TEST(SoundContainer, AnOggFileOfMoreThan16StreamsIsRefused) {
  TempFolder folder;
  const std::string ogg = OpusStream(folder, 1);
  const std::size_t pageCount = OggPagesOf(ogg).size();
  std::string chained;
  for (std::uint64_t serial = 1; serial <= 16; ++serial) {
    chained += WithSerials(ogg, std::vector<std::uint64_t>(pageCount, serial));
  }
  EXPECT_EQ(PiecesOf(folder.Write("16.opus", chained)), WholeOf(chained));
  const std::string more = chained + WithSerials(ogg, std::vector<std::uint64_t>(pageCount, 17));
  EXPECT_EQ(PiecesOf(folder.Write("17.opus", more)), RefusedAt(chained.size(), " starts a stream after 16"));
}

// The walk's cost is bounded however small the pages: a stream followed by empty pages (27 bytes
// each) to 2^20 pages in all is walked; one page more is refused in one line.
TEST(SoundContainer, AnOggFileOfMorePagesThanASoundHasIsRefused) {
  TempFolder folder;
  const std::string ogg = OpusStream(folder, 1);
  const std::vector<OggPage> pages = OggPagesOf(ogg);
  const auto serial = static_cast<std::uint32_t>(PageField(ogg, pages.back(), 14, 4));
  const auto next = static_cast<std::uint32_t>(PageField(ogg, pages.back(), 18, 4) + 1);
  constexpr std::size_t BOUND = std::size_t{1} << 20;
  const std::string bytes = ogg + EmptyOggPages(serial, next, BOUND - pages.size());
  const std::string path = folder.Write("pages.opus", bytes);
  EXPECT_EQ(PiecesOf(path), WholeOf(bytes));
  const auto pastNumber = static_cast<std::uint32_t>(next + BOUND - pages.size());
  std::ofstream(path, std::ios::binary | std::ios::app) << EmptyOggPages(serial, pastNumber, 1);
  EXPECT_EQ(PiecesOf(path), "refused: its Ogg page at byte " + std::to_string(bytes.size()) +
                                " comes after 1048576 pages, more than a sound has");
}

// Up to 16 ID3v2 tags before a stream are stepped over; a file that starts with more is refused
// in a line that says so.
TEST(SoundContainer, MoreThan16Id3TagsBeforeASoundAreRefused) {
  TempFolder folder;
  const std::string ogg = OpusStream(folder, 1);
  std::string tags;
  for (int i = 0; i < 16; ++i) tags += PaddingTag();
  EXPECT_EQ(PiecesOf(folder.Write("16.opus", tags + ogg)),
            "bytes " + std::to_string(tags.size()) + " to " + std::to_string(tags.size() + ogg.size()));
  EXPECT_EQ(PiecesOf(folder.Write("17.opus", PaddingTag() + tags + ogg)),
            "refused: it starts with more than 16 ID3v2 tags");
}

// The chunk walk reads the file through a window of 4096 bytes and reads it again only for bytes the
// window does not hold: a chunk header that ends at the window's last byte is read from it, one that
// ends a byte past it is read afresh, and the COMM fields behind it once more. Each header here is
// the file's last bytes, so it is read to the file's end exactly.
TEST(SoundContainer, TheChunkWalkReadsTheFileAgainOnlyForBytesPastItsWindow) {
  TempFolder folder;
  const std::string comm = "COMM" + Big(18, 4) + AiffFields(8000, 0);
  // An ID3v2 tag of 11 bytes: the chunks after it start at odd bytes.
  const std::string oddTag("ID3\x03\x00\x00\x00\x00\x00\x01\x00", 11);
  struct Case {
    const char* name;
    std::string before;
    std::size_t end;
    int reads;
  };
  const Case cases[] = {
      {"an SSND header ending at the window's last byte", "", 4096, 1},
      {"an SSND header ending a byte past the window", oddTag, 4097, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // FORM, COMM, a filler chunk up to the SSND header and the header of an SSND chunk of no bytes.
    const std::size_t fillerBody = c.end - 8 - (c.before.size() + 12 + comm.size() + 8);
    ASSERT_EQ(fillerBody % 2, 0u);
    const std::string chunks = comm + "APPL" + Big(fillerBody, 4) + std::string(fillerBody, '\0') + "SSND" + Big(0, 4);
    const std::string bytes = c.before + "FORM" + Big(4 + chunks.size(), 4) + "AIFF" + chunks;
    ASSERT_EQ(bytes.size(), c.end);
    const std::string path = folder.Write("edge.aiff", bytes);
    EXPECT_EQ(PiecesOf(path), "20 bytes of its own, 18 bytes of its own, 8 bytes of its own, bytes " +
                                  std::to_string(c.end) + " to " + std::to_string(c.end));
    EXPECT_EQ(ReadsOfWalk(path), c.reads);
  }
}
