#pragma once

#include <deque>
#include <string>

#include "core/core_manager.h"
#include "render/font_record.h"

namespace EngineManagers {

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
