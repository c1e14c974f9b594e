// The shipped sprite sheets and animation descriptions against the textures the build draws:
// every sheet reads, its frames lie inside its image, and every described animation finds frames
// of one size in some sheet.

#include <gtest/gtest.h>
#include <lodepng.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "render/animation_desc.h"
#include "render/sprite_sheet.h"

namespace {

namespace fs = std::filesystem;

// Rooted at the source tree given by the QUORVANE_SOURCE_DIR macro, so the tests read the files
// kept under Holbrax/Resources there.
const fs::path RESOURCES = fs::path(QUORVANE_SOURCE_DIR) / "Holbrax" / "Resources";

// Regular .xml files directly in the folder, not in subfolders. A missing folder gives an empty
// list, which the tests then fail on.
std::vector<fs::path> XmlFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  if (!fs::is_directory(folder)) return files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path().extension() == ".xml") files.push_back(entry.path());
  }
  // directory_iterator gives no fixed order; sorting keeps the order of failures the same from one
  // run to the next.
  std::sort(files.begin(), files.end());
  return files;
}

// Textures by file name without extension, anywhere under Textures.
std::map<std::string, fs::path> TextureFiles() {
  std::map<std::string, fs::path> textures;
  const fs::path folder = RESOURCES / "Textures";
  if (!fs::is_directory(folder)) return textures;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path().extension() == ".png") {
      // Keyed by stem, so two PNGs with the same stem in different subfolders keep whichever the
      // recursive walk meets last.
      textures[entry.path().stem().string()] = entry.path();
    }
  }
  return textures;
}

// The sheet with the file name it came from, used only to label failures.
struct LoadedSheet {
  std::string file;
  SpriteSheet sheet;
};

std::vector<LoadedSheet> ShippedSheets() {
  std::vector<LoadedSheet> sheets;
  for (const fs::path& path : XmlFiles(RESOURCES / "SpriteSheets")) {
    // The sheet is named after its file's stem. Any problems the load met are dropped; only its
    // value is kept.
    sheets.push_back({path.filename().string(), LoadSpriteSheetFile(path.string(), path.stem().string(), "").value});
  }
  return sheets;
}

// Frame coordinates are fractions of the sheet size, rounded to whole pixels: 0.25 of 512 gives
// 128, and 0.3 of 10 gives 3.
long Pixels(float fraction, uint32_t size) { return std::lround(fraction * static_cast<float>(size)); }

}  // namespace

TEST(ArtContent, EverySheetFitsTheImageTheBuildDraws) {
  const std::vector<LoadedSheet> sheets = ShippedSheets();
  ASSERT_FALSE(sheets.empty());
  const std::map<std::string, fs::path> textures = TextureFiles();
  for (const LoadedSheet& loaded : sheets) {
    SCOPED_TRACE(loaded.file);
    const SpriteSheet& sheet = loaded.sheet;
    ASSERT_FALSE(sheet.name.empty());
    ASSERT_FALSE(sheet.frames.empty());
    // The last part of imagePath is looked up among texture stems, so it must match a PNG's name
    // without ".png".
    const std::string image = fs::path(sheet.imagePath).filename().string();
    auto texture = textures.find(image);
    ASSERT_NE(texture, textures.end()) << "no texture " << image << ".png";
    unsigned width = 0;
    unsigned height = 0;
    std::vector<unsigned char> pixels;
    // lodepng::decode returns 0 on success; the pixels themselves are not checked, only the size.
    ASSERT_EQ(lodepng::decode(pixels, width, height, texture->second.string()), 0u);
    // The sheet's stated size must match the decoded image; otherwise every fraction converts to
    // the wrong pixels.
    EXPECT_EQ(width, sheet.width);
    EXPECT_EQ(height, sheet.height);
    for (const auto& [key, frame] : sheet.frames) {
      SCOPED_TRACE(key);
      const long x = Pixels(frame.x, sheet.width);
      const long y = Pixels(frame.y, sheet.height);
      const long w = Pixels(frame.w, sheet.width);
      const long h = Pixels(frame.h, sheet.height);
      EXPECT_GE(x, 0);
      EXPECT_GE(y, 0);
      EXPECT_GT(w, 0);
      EXPECT_GT(h, 0);
      // A frame may end exactly on the image's edge, but not past it.
      EXPECT_LE(x + w, static_cast<long>(width));
      EXPECT_LE(y + h, static_cast<long>(height));
    }
  }
}

TEST(ArtContent, EveryAnimationFindsFramesOfOneSize) {
  const std::vector<LoadedSheet> sheets = ShippedSheets();
  const std::vector<fs::path> files = XmlFiles(RESOURCES / "Animations");
  ASSERT_FALSE(files.empty());
  for (const fs::path& path : files) {
    SCOPED_TRACE(path.filename().string());
    const ReadResult<std::optional<std::vector<AnimationSetDesc>>> read = ReadAnimationDescription(path.string());
    // A file that begins with a declaration or a comment would read as holding no set.
    ASSERT_TRUE(read.value.has_value());
    EXPECT_TRUE(read.problems.empty());
    const std::vector<AnimationSetDesc>& sets = *read.value;
    ASSERT_FALSE(sets.empty());
    for (const AnimationSetDesc& set : sets) {
      ASSERT_FALSE(set.animDataVec.empty());
      for (const AnimationDesc& anim : set.animDataVec) {
        // An entry without a frame name is looked up by its animation name.
        const std::string key = anim.animFrameName.empty() ? anim.animName : anim.animFrameName;
        SCOPED_TRACE(key);
        EXPECT_GT(anim.animTime, 0.0f);
        bool found = false;
        for (const LoadedSheet& loaded : sheets) {
          // Every sheet is searched, and each one holding matching frames is checked on its own.
          const std::vector<SpriteFrame> frames = loaded.sheet.FindSprites(true, key);
          if (frames.empty()) continue;
          found = true;
          for (const SpriteFrame& frame : frames) {
            // Sizes are compared with the first matching frame of the same sheet, so frames in
            // different sheets may differ in size.
            EXPECT_EQ(Pixels(frame.w, loaded.sheet.width), Pixels(frames.front().w, loaded.sheet.width))
                << loaded.file << " " << frame.name;
            EXPECT_EQ(Pixels(frame.h, loaded.sheet.height), Pixels(frames.front().h, loaded.sheet.height))
                << loaded.file << " " << frame.name;
          }
        }
        EXPECT_TRUE(found) << "no sheet has frames for " << key;
      }
    }
  }
}
