// The view of a sound file that the decoder's library reads: the file's container laid out anew
// from pieces of the game's own making and ranges of the file.

#include "platform/sound_file_view.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/platform/sound_files.h"
#include "tests/platform/temp_folder.h"

namespace {

// A 16-bit mono sound of `frames` frames whose samples count up, so that each byte tells its place.
std::string CountingSamples(std::size_t frames) {
  std::string bytes;
  for (std::size_t i = 0; i < frames; ++i) bytes += Little(i, 2);
  return bytes;
}

std::string PcmFmt() { return FmtChunk(1, 1, 8000, 2, 16); }

// Files whose views are the bytes of a plain file: the container's header and its format and
// sample chunks alone, each a piece of its own.
struct ViewedFile {
  const char* name;
  std::string bytes;
  std::string view;
};

std::vector<ViewedFile> ViewedFiles() {
  const std::string samples = CountingSamples(300);
  const std::string fields = AiffFields(8000, 300);
  const std::string aifcComm = fields + "NONE" + "\x0Enot compressed" + '\0';
  const auto aiff = [&](const char* form, const std::string& comm, const std::string& before) {
    const std::string chunks = before + "COMM" + Big(comm.size(), 4) + comm + "SSND" + Big(8 + samples.size(), 4) +
                               Big(0, 8) + samples;
    return "FORM" + Big(4 + chunks.size(), 4) + form + chunks;
  };
  return {
      {"WAV with chunks before, between and after", 
       Riff(Chunk("junk", "abc") + PcmFmt() + Chunk("LIST", "INFOISFT" + Little(4, 4) + "name") +
            Chunk("data", samples) + Chunk("cue ", "12345678")),
       Riff(PcmFmt() + Chunk("data", samples))},
      {"AIFC with a long COMM body and a NAME chunk", aiff("AIFC", aifcComm + std::string(9000, 'x'), "NAME" + Big(4, 4) + "song"),
       aiff("AIFC", fields + "NONE" + std::string(2, '\0'), "")},
  };
}

std::string ReadAt(Platform::SoundFileView& view, std::int64_t at, std::int64_t bytes) {
  std::string read(static_cast<std::size_t>(bytes), '\0');
  EXPECT_EQ(view.Seek(at, SEEK_SET), at);
  const std::int64_t got = view.Read(read.data(), bytes);
  EXPECT_GE(got, 0);
  read.resize(static_cast<std::size_t>(std::max<std::int64_t>(got, 0)));
  EXPECT_EQ(view.Tell(), at + std::ssize(read));
  return read;
}

}  // namespace

// A read gives the bytes laid out from wherever it starts, inside a piece of the game's own or a
// range of the file, for as far as it asks: over the end of a piece, over several, to the end.
TEST(SoundFileView, AReadFromAnyPlaceGivesTheBytesLaidOutOverAnyNumberOfPieces) {
  TempFolder folder;
  for (const ViewedFile& file : ViewedFiles()) {
    SCOPED_TRACE(file.name);
    std::string error;
    const auto view = Platform::SoundFileView::Open(folder.Write("sound", file.bytes), error);
    ASSERT_NE(view, nullptr) << error;
    ASSERT_EQ(view->Length(), std::ssize(file.view));
    const auto length = static_cast<std::int64_t>(file.view.size());
    for (std::int64_t at = 0; at <= length; ++at) {
      for (const std::int64_t bytes : {std::int64_t{1}, std::int64_t{3}, std::int64_t{8}, std::int64_t{29}, length}) {
        SCOPED_TRACE("from byte " + std::to_string(at) + ", " + std::to_string(bytes) + " bytes");
        ASSERT_EQ(ReadAt(*view, at, bytes), file.view.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(bytes)));
      }
    }
    // Reads one after another, five bytes at a time, give the whole.
    ASSERT_EQ(view->Seek(0, SEEK_SET), 0);
    std::string whole;
    char piece[5];
    for (std::int64_t got; (got = view->Read(piece, sizeof piece)) > 0;) whole.append(piece, static_cast<std::size_t>(got));
    EXPECT_EQ(whole, file.view);
  }
}

// Seeks go from the start or from the place; one from the end or to before the start is refused
// and leaves the place, so that a stream decoder reads to the end rather than guess its length.
TEST(SoundFileView, SeeksGoFromTheStartOrThePlaceAndNeverFromTheEnd) {
  TempFolder folder;
  const ViewedFile file = ViewedFiles().front();
  std::string error;
  const auto view = Platform::SoundFileView::Open(folder.Write("sound.wav", file.bytes), error);
  ASSERT_NE(view, nullptr) << error;
  EXPECT_EQ(view->Seek(20, SEEK_SET), 20);
  EXPECT_EQ(view->Seek(4, SEEK_CUR), 24);
  EXPECT_EQ(view->Seek(-8, SEEK_CUR), 16);
  EXPECT_EQ(view->Seek(0, SEEK_END), -1);
  EXPECT_EQ(view->Seek(-17, SEEK_CUR), -1);
  EXPECT_EQ(view->Tell(), 16);
  // Past the end a read gives nothing.
  char byte = 0;
  EXPECT_EQ(view->Seek(view->Length() + 10, SEEK_SET), view->Length() + 10);
  EXPECT_EQ(view->Read(&byte, 1), 0);
}

// A file cut shorter after its view was laid out ends the view's reads where its bytes end.
TEST(SoundFileView, AFileCutShortWhileOpenEndsTheReadsThere) {
  TempFolder folder;
  const ViewedFile file = ViewedFiles().front();
  const std::string path = folder.Write("sound.wav", file.bytes);
  std::string error;
  const auto view = Platform::SoundFileView::Open(path, error);
  ASSERT_NE(view, nullptr) << error;
  // Cut inside the samples, 100 bytes before the file's end and the cue chunk after them.
  std::filesystem::resize_file(path, file.bytes.size() - 116);
  std::string read(static_cast<std::size_t>(view->Length()), '\0');
  const std::int64_t got = view->Read(read.data(), view->Length());
  EXPECT_EQ(got, view->Length() - 100);
  EXPECT_EQ(read.substr(0, static_cast<std::size_t>(got)), file.view.substr(0, static_cast<std::size_t>(got)));
}
