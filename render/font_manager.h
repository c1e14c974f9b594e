#pragma once

#include <deque>
#include <string>
#include <vector>

#include "core/core_manager.h"
#include "render/font_wrapper.h"

namespace EngineManagers {

// One font of the table: its glyphs and its single-channel coverage texture.
struct FontRecord {
  std::string name;
  int pixelSize = 0;  // also the line height
  std::vector<Glyph> glyphs;
  unsigned texture = 0;  // GL texture name; 0 until made
  int textureWidth = 0;
  int textureHeight = 0;
};

// Every font asked for, by name and pixel size, each built once on first request.
class FontManager : public ICoreManager {
 public:
  static FontManager& Instance();

  int StartUp() override { return 0; }
  void Update() override {}
  int ShutDown() override;

  // The entry of that name and size, built the first time it is asked for. The reference stays
  // valid until ClearFonts.
  FontRecord& GetFont(int pixelSize, const std::string& name);
  // Rasterises the entry's font and uploads its coverage image (needs the GL context).
  void BuildFontTexture(FontRecord& entry);
  // Deletes every texture and empties the table.
  void ClearFonts();

 private:
  std::deque<FontRecord> fonts_;  // a deque, so entries never move as the table grows
};

}  // namespace EngineManagers
