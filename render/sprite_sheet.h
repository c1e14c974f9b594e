#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/diagnostics.h"
#include "core/vector2d.h"

// One named frame of a sprite sheet, as fractions of the sheet's size.
struct SpriteFrame {
  std::string name;
  float x = 0.0f;  // left edge, 0..1 of the sheet width
  float y = 0.0f;  // top edge, 0..1 of the sheet height
  float w = 0.0f;
  float h = 0.0f;
};

// Named frames cut from one image, read from a description in "SpriteSheets".
struct SpriteSheet {
  std::string name;  // empty when no usable description was found
  std::string imagePath;
  uint32_t width = 0;   // pixels
  uint32_t height = 0;  // pixels
  std::map<std::string, SpriteFrame> frames;

  // Exact: keys whose part before their first "0" equals text (Walk matches Walk0001, not Walk1);
  // otherwise keys that begin with text. Copies, in key order.
  std::vector<SpriteFrame> FindSprites(bool exact, const std::string& text) const;
  // As FindSprites, but the inexact mode matches keys that end with text.
  std::vector<SpriteFrame> FindSpritesBySuffix(bool exact, const std::string& text) const;
  // The (x, y) of each frame that FindSprites(exact, text) returns.
  std::vector<L_Math::Vector2D> GetFrameOffsets(bool exact, const std::string& text) const;
};

// The sheet described by sheetName in "SpriteSheets"; without a description the name is empty and
// the sheet has no frames. An empty imagePath takes the description's "imagePath" without its
// extension. The problems the description holds come back with the sheet, for the caller to pass
// on.
ReadResult<SpriteSheet> LoadSpriteSheet(const std::string& sheetName, const std::string& imagePath);

// Reads the sheet description at path (an empty path means there is none: no problem). An empty
// imagePath takes the description's "imagePath" without its extension.
ReadResult<SpriteSheet> LoadSpriteSheetFile(const std::string& path, const std::string& sheetName,
                                            const std::string& imagePath);
