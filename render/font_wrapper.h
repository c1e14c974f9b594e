#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/core_manager.h"
#include "render/font_record.h"

struct FT_LibraryRec_;

namespace EngineManagers {

// A font rasterised at one pixel size: its glyphs and a one-row 8-bit coverage image.
struct FontBitmap {
  std::string name;
  int pixelSize = 0;
  std::vector<Glyph> glyphs;
  std::vector<uint8_t> image;  // imageWidth x imageHeight bytes, row by row
  int imageWidth = 0;
  int imageHeight = 0;
};

// Holds the FreeType library and turns font files into glyph tables and coverage images.
class FontWrapper : public ICoreManager {
 public:
  static FontWrapper& Instance();

  int StartUp() override;
  void Update() override {}
  int ShutDown() override;

  // Rasterises record's font at record's size; the file comes from "Fonts", and "arial" (at 12
  // pixels when the name is empty or the size 0) stands in for a missing one.
  void LoadFont(FontBitmap& record);
  // Rasterises the characters 32..126 of the font file at path into record's glyphs and image;
  // name is the font's name in messages. Record's own name and size are not changed. A file that is
  // not read (missing, no regular file, past MAX_FONT_FILE_BYTES) leaves the record empty, with a line.
  void RasteriseFont(const std::string& path, const std::string& name, int size,
                     FontBitmap& record);

 private:
  FT_LibraryRec_* library_ = nullptr;
};

}  // namespace EngineManagers
