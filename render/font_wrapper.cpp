#include "render/font_wrapper.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "core/diagnostics.h"
#include "core/resource_manager.h"
#include "platform/content_file.h"
#include "render/file_limits.h"

namespace EngineManagers {

namespace {

// Space between glyphs in the font image, and per-slot padding of its width and height.
constexpr int GLYPH_SPACING = 6;
constexpr int SLOT_PADDING = 12;
constexpr int FIRST_CHAR = 32;
constexpr int LAST_CHAR = 126;
// One slot fewer than characters, as the image has always been sized.
constexpr int IMAGE_SLOTS = LAST_CHAR - FIRST_CHAR;
// FreeType takes sizes up to 65535 pixels, but a one-row image of such glyphs would need hundreds of
// gigabytes; far below that it is already wider than any GL texture.
constexpr int MAX_FONT_PIXELS = 512;

// Loads one character, unrendered; a character the font has no glyph for counts as a failure
// (FreeType would otherwise hand back the font's "missing" box).
bool LoadChar(FT_Face face, int code) {
  if (FT_Get_Char_Index(face, static_cast<FT_ULong>(code)) == 0 ||
      FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_DEFAULT) != 0) {
    Diagnostics::Error("Font") << "Font: ERROR, couldn't load char " << static_cast<char>(code);
    return false;
  }
  return true;
}

// A loaded glyph's size in whole pixels: the bitmap rendering would make (an outline's control
// box, rounded out) and its advance.
struct GlyphSize {
  long width = 0;
  long height = 0;
  long advance = 0;
};

GlyphSize SizeOf(const FT_GlyphSlot slot) {
  GlyphSize size;
  size.advance = std::labs(slot->metrics.horiAdvance >> 6);
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    FT_BBox box;
    FT_Outline_Get_CBox(&slot->outline, &box);
    size.width = ((box.xMax + 63) >> 6) - (box.xMin >> 6);
    size.height = ((box.yMax + 63) >> 6) - (box.yMin >> 6);
  }
  size.width = std::max({size.width, static_cast<long>(slot->bitmap.width), std::labs(slot->metrics.width >> 6)});
  size.height = std::max({size.height, static_cast<long>(slot->bitmap.rows), std::labs(slot->metrics.height >> 6)});
  return size;
}

// The glyphs a font's pixel size cannot need, told in one line.
struct LeftOutGlyphs {
  int count = 0;
  int first = 0;
  GlyphSize firstSize;

  void Add(int code, const GlyphSize& size) {
    if (count++ == 0) {
      first = code;
      firstSize = size;
    }
  }
  void Tell(const std::string& name, int pixelSize, long bound) const {
    if (count == 0) return;
    const bool one = count == 1;
    Diagnostics::Error("Font") << "Font: " << name << ": " << count << (one ? " glyph" : " glyphs") << " at "
                               << pixelSize << " pixels " << (one ? "is" : "are") << " larger than " << bound
                               << " pixels, the most one of that size can need (" << (one ? "" : "the first, ") << '"'
                               << static_cast<char>(first) << "\": " << firstSize.width << " x " << firstSize.height
                               << " pixels, advance " << firstSize.advance << "); " << (one ? "it is" : "they are")
                               << " left out";
  }
};

// Coverage of one bitmap pixel, 0..255, for the gray and the one-bit (embedded strike) forms.
uint8_t Coverage(const FT_Bitmap& bitmap, unsigned row, unsigned column) {
  // A negative pitch stores the rows bottom-up.
  const long pitch = bitmap.pitch;
  const long rowStart = pitch >= 0 ? static_cast<long>(row) * pitch
                                   : static_cast<long>(bitmap.rows - 1 - row) * -pitch;
  const unsigned char* line = bitmap.buffer + rowStart;
  if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
    return (line[column / 8] & (0x80 >> (column % 8))) != 0 ? 255 : 0;
  }
  if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) return line[column];
  return 0;
}

int32_t Pixels(FT_Pos fixed26_6) { return static_cast<int32_t>(fixed26_6 >> 6); }

}  // namespace

FontWrapper& FontWrapper::Instance() {
  static FontWrapper instance;
  return instance;
}

int FontWrapper::StartUp() {
  FT_Library library = nullptr;
  const FT_Error error = FT_Init_FreeType(&library);
  if (error != 0) {
    Diagnostics::Error("Font") << "ERROR IN INSTALLATION: " << error;
    return 1;
  }
  library_ = library;
  Diagnostics::Info("Font") << "Font: Successful loading!";
  return 0;
}

int FontWrapper::ShutDown() {
  if (library_ != nullptr) FT_Done_FreeType(library_);
  library_ = nullptr;
  return 0;
}

namespace {

std::string FindFontPath(const std::string& name) {
  const ResourceFile file = ResourceManager::Instance().FindFile(name, "ttf", "Fonts");
  return file.id == 0 ? std::string() : file.fullPath;
}

}  // namespace

void FontWrapper::LoadFont(FontBitmap& record) {
  std::string name = "arial";
  int size = 12;
  std::string path;
  if (!record.name.empty() && record.pixelSize != 0) {
    size = record.pixelSize;
    path = FindFontPath(record.name);
    if (!path.empty()) name = record.name;
  }
  if (path.empty()) path = FindFontPath("arial");
  RasteriseFont(path, name, size, record);
}

void FontWrapper::RasteriseFont(const std::string& path, const std::string& name, int size,
                                FontBitmap& record) {
  // FreeType reads the face from these bytes for as long as it lives: they outlive it, in this call.
  std::string bytes;
  std::string why;
  if (library_ != nullptr && !Platform::ReadContentFile(path, MAX_FONT_FILE_BYTES, bytes, why)) {
    // Told as FreeType tells a path it opens: what is no regular file (a folder, a pipe) as a file
    // of a format it does not know, anything else as a file it cannot open.
    struct stat status {};
    const bool irregular = !path.empty() && stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
    const std::string reason = (path.empty() ? "no font file" : path + ": " + why) + "; it has no glyphs";
    if (irregular) {
      Diagnostics::Error("Font") << "Font: BAD FORMAT: " << name << ": " << reason;
    } else {
      Diagnostics::Error("Font") << "Font: Loading ERROR: " << name << ": " << FT_Err_Cannot_Open_Resource << ": "
                                 << reason;
    }
    return;
  }
  FT_Face face = nullptr;
  FT_Error error = library_ == nullptr ? FT_Err_Invalid_Library_Handle
                                       : FT_New_Memory_Face(library_, reinterpret_cast<const FT_Byte*>(bytes.data()),
                                                            static_cast<FT_Long>(bytes.size()), 0, &face);
  // Read from memory, bytes that end before their format shows fail as a stream operation.
  if (error == FT_Err_Unknown_File_Format || error == FT_Err_Invalid_Stream_Operation) {
    Diagnostics::Error("Font") << "Font: BAD FORMAT: " << name;
    return;
  }
  if (error != 0) {
    Diagnostics::Error("Font") << "Font: Loading ERROR: " << name << ": " << error;
    return;
  }
  if (size > MAX_FONT_PIXELS) {
    Diagnostics::Error("Font") << "Font: size " << size << " of " << name << " is too large; " << MAX_FONT_PIXELS
                               << " is used";
    size = MAX_FONT_PIXELS;
  }
  error = FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::max(size, 0)));
  if (error != 0) {
    Diagnostics::Error("Font") << "Font: Char size " << size << " ERROR: " << name << " : " << error;
    FT_Done_Face(face);
    return;
  }

  // First pass: each glyph measured before it is rendered, those larger than the size can need
  // left out; the largest glyph, and how far the pen reaches, so that the image holds every glyph
  // whatever the advances add up to.
  const long bound = static_cast<long>(MAX_GLYPH_EMS) * std::max(size, 0) + GLYPH_ROUNDING_PIXELS;
  std::array<bool, LAST_CHAR - FIRST_CHAR + 1> tooLarge{};
  LeftOutGlyphs leftOut;
  int largestWidth = 0;
  int largestHeight = 0;
  long penEnd = 0;
  long pen = 0;
  for (int code = FIRST_CHAR; code <= LAST_CHAR; ++code) {
    if (!LoadChar(face, code)) continue;
    const FT_GlyphSlot slot = face->glyph;
    const GlyphSize measured = SizeOf(slot);
    if (measured.width > bound || measured.height > bound || measured.advance > bound) {
      tooLarge[static_cast<std::size_t>(code - FIRST_CHAR)] = true;
      leftOut.Add(code, measured);
      continue;
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
      Diagnostics::Error("Font") << "Font: ERROR, couldn't load char " << static_cast<char>(code);
      continue;
    }
    const int bitmapWidth = static_cast<int>(slot->bitmap.width);
    const int bitmapRows = static_cast<int>(slot->bitmap.rows);
    largestWidth = std::max({largestWidth, Pixels(slot->metrics.width), bitmapWidth});
    largestHeight = std::max({largestHeight, Pixels(slot->metrics.height), bitmapRows});
    penEnd = std::max(penEnd, pen + bitmapWidth);
    pen = std::max(0L, pen + Pixels(slot->metrics.horiAdvance) + GLYPH_SPACING);
  }
  leftOut.Tell(name, size, bound);
  record.imageWidth = static_cast<int>(
      std::max(static_cast<long>(largestWidth + SLOT_PADDING) * IMAGE_SLOTS, penEnd));
  record.imageHeight = largestHeight + SLOT_PADDING;
  record.image.assign(static_cast<size_t>(record.imageWidth) * record.imageHeight, 0);

  // Second pass: glyphs side by side along the image's top row.
  pen = 0;
  for (int code = FIRST_CHAR; code <= LAST_CHAR; ++code) {
    if (tooLarge[static_cast<std::size_t>(code - FIRST_CHAR)]) continue;
    if (!LoadChar(face, code)) continue;
    const FT_GlyphSlot slot = face->glyph;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
      Diagnostics::Error("Font") << "Font: ERROR, couldn't load char " << static_cast<char>(code);
      continue;
    }
    Glyph glyph;
    glyph.code = static_cast<uint16_t>(code);
    glyph.width = Pixels(slot->metrics.width);
    glyph.height = Pixels(slot->metrics.height);
    glyph.advance = Pixels(slot->metrics.horiAdvance);
    glyph.bearingX = Pixels(slot->metrics.horiBearingX);
    glyph.bearingY = Pixels(slot->metrics.horiBearingY);
    glyph.textureX = static_cast<int32_t>(pen);
    glyph.textureY = 0;

    const FT_Bitmap& bitmap = slot->bitmap;
    const unsigned rows = std::min(bitmap.rows, static_cast<unsigned>(record.imageHeight));
    const long columns = std::min(static_cast<long>(bitmap.width), record.imageWidth - pen);
    for (unsigned i = 0; i < rows; ++i) {
      for (long j = 0; j < columns; ++j) {
        record.image[static_cast<size_t>(i) * record.imageWidth + pen + j] =
            Coverage(bitmap, i, static_cast<unsigned>(j));
      }
    }
    record.glyphs.push_back(glyph);
    pen = std::max(0L, pen + glyph.advance + GLYPH_SPACING);
  }
  FT_Done_Face(face);
}

}  // namespace EngineManagers
