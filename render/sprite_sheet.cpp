/*
 * Loads a sprite sheet from an XML TextureAtlas description and answers name queries on its
 * frames. LoadSpriteSheet finds the description as an "xml" resource under "SpriteSheets".
 * LoadSpriteSheetFile runs ReadSheet under Diagnostics::Gathered, so every error reported while
 * reading returns with the sheet in the ReadResult. ReadSheet parses the document, and
 * ReadAtlasElement fills the frame map with rectangles divided by the sheet's pixel size.
 * FindSprites, FindSpritesBySuffix and GetFrameOffsets then filter that map by key.
 */
#include "render/sprite_sheet.h"

#include <tinyxml2.h>

#include "core/diagnostics.h"
#include "core/paths.h"
#include "core/resource_manager.h"
#include "core/xml_file.h"
#include "render/content_reading.h"
#include "render/file_limits.h"

namespace {

// Without any '0' in the key, find gives npos and substr keeps the whole key, so "Walk" also
// matches a key that is exactly "Walk". "Walk10" cuts to "Walk1", which does not match "Walk".
bool ExactFrameMatch(const std::string& key, const std::string& text) {
  return key.substr(0, key.find('0')) == text;
}

// Walks the map in key order and copies each frame whose key passes match; an empty map or no
// match gives an empty vector.
template <typename Match>
std::vector<SpriteFrame> CollectFrames(const std::map<std::string, SpriteFrame>& frames,
                                       Match match) {
  std::vector<SpriteFrame> found;
  for (const auto& [key, frame] : frames) {
    if (match(key)) found.push_back(frame);
  }
  return found;
}

}  // namespace

// The lambda captures text by reference; it is used only inside CollectFrames, before this call
// returns.
std::vector<SpriteFrame> SpriteSheet::FindSprites(bool exact, const std::string& text) const {
  return CollectFrames(frames, [&](const std::string& key) {
    return exact ? ExactFrameMatch(key, text) : key.starts_with(text);
  });
}

std::vector<SpriteFrame> SpriteSheet::FindSpritesBySuffix(bool exact,
                                                          const std::string& text) const {
  return CollectFrames(frames, [&](const std::string& key) {
    return exact ? ExactFrameMatch(key, text) : key.ends_with(text);
  });
}

// The offsets are the frames' fractions of the sheet size, not pixels. For example, a frame at
// pixel x 64 on a 256-wide sheet gives 0.25.
std::vector<L_Math::Vector2D> SpriteSheet::GetFrameOffsets(bool exact, const std::string& text) const {
  std::vector<L_Math::Vector2D> offsets;
  for (const SpriteFrame& frame : FindSprites(exact, text)) offsets.push_back({frame.x, frame.y});
  return offsets;
}

namespace {

// The sheet that the document's TextureAtlas element describes.
void ReadAtlasElement(const tinyxml2::XMLElement& root, const std::string& path, SpriteSheet& sheet) {
  // An imagePath passed in by the caller wins; the description's attribute is read only when none
  // was given.
  if (sheet.imagePath.empty()) {
    const char* described = root.Attribute("imagePath");
    if (described != nullptr) sheet.imagePath = StripFileExtension(described, true);
    if (sheet.imagePath.empty()) {
      Diagnostics::Error("Sprite sheet") << "Sprite sheet: " << path << ": TextureAtlas has no imagePath; none used";
    }
  }

  int width = 0;
  int height = 0;
  ReadNumberAttribute(root, "width", width, path);
  ReadNumberAttribute(root, "height", height, path);
  // Frame rectangles are divided by these sizes, so a zero or negative size stops before any frame
  // is read. sheet.width and sheet.height then keep their earlier values.
  if (width <= 0 || height <= 0) {
    Diagnostics::Error("Sprite sheet") << "Sprite sheet: " << path << ": TextureAtlas width " << width << " or height "
                                       << height << " is not positive; no frames read";
    return;
  }
  sheet.width = static_cast<uint32_t>(width);
  sheet.height = static_cast<uint32_t>(height);
  const float sheetWidth = static_cast<float>(sheet.width);
  const float sheetHeight = static_cast<float>(sheet.height);

  // NextSiblingElement() is called without a name, so every element after the first "sprite" is
  // read as a frame, whatever its name; that is why the error message prints the element's own
  // name.
  for (const tinyxml2::XMLElement* sprite = root.FirstChildElement("sprite"); sprite != nullptr;
       sprite = sprite->NextSiblingElement()) {
    const char* frameName = sprite->Attribute("n");
    if (frameName == nullptr) {
      Diagnostics::Error("Sprite sheet") << "Sprite sheet: " << path << ": a " << sprite->Name()
                                         << " element has no n attribute; skipped";
      continue;
    }
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    ReadNumberAttribute(*sprite, "x", x, path);
    ReadNumberAttribute(*sprite, "y", y, path);
    ReadNumberAttribute(*sprite, "w", w, path);
    ReadNumberAttribute(*sprite, "h", h, path);
    // The map is keyed by the name without its extension, and operator[] lets a later element with
    // the same name replace an earlier one.
    const std::string key = StripFileExtension(frameName, true);
    // Each pixel value becomes a fraction of the sheet: x 32 and w 16 on a 128-wide sheet give
    // 0.25 and 0.125.
    sheet.frames[key] = SpriteFrame{key, static_cast<float>(x) / sheetWidth,
                                    static_cast<float>(y) / sheetHeight,
                                    static_cast<float>(w) / sheetWidth,
                                    static_cast<float>(h) / sheetHeight};
  }
}

// Every failure before any frame is read clears the name, which is how callers tell that no usable
// description was found. A fault later in the document keeps the name and the frames read before
// it.
SpriteSheet ReadSheet(const std::string& path, const std::string& sheetName, const std::string& imagePath) {
  SpriteSheet sheet;
  sheet.name = sheetName;
  sheet.imagePath = imagePath;
  // An empty path is the "no description" case: the sheet comes back empty and nothing is
  // reported.
  if (path.empty()) {
    sheet.name.clear();
    return sheet;
  }

  tinyxml2::XMLDocument document;
  std::string error;
  // The read is capped at MAX_SPRITE_SHEET_FILE_BYTES; the early return is taken only when an
  // error text came back.
  if (!ReadXmlFile(document, path, MAX_SPRITE_SHEET_FILE_BYTES, error) && !error.empty()) {
    Diagnostics::Error("Sprite sheet") << "Sprite sheet: " << path << ": " << error << "; the sheet is empty";
    sheet.name.clear();
    return sheet;
  }
  const tinyxml2::XMLElement* root = document.FirstChildElement("TextureAtlas");
  if (root == nullptr) {
    Diagnostics::Error("Sprite sheet") << "Sprite sheet: " << path << ": "
                                       << (IsMalformed(document)
                                               ? MalformedAt(document) + ", with no TextureAtlas element before that"
                                               : std::string("no TextureAtlas element"))
                                       << "; the sheet is empty";
    sheet.name.clear();
    return sheet;
  }
  // The atlas is read before the malformed check so that the elements parsed ahead of a fault
  // still give their frames.
  ReadAtlasElement(*root, path, sheet);
  // Read as far as it parses: the whole sheet, when only what follows it is at fault.
  if (IsMalformed(document)) {
    Diagnostics::Error("Sprite sheet") << "Sprite sheet: " << path << ": "
                                       << ReadUpToTheFault(document, sheet.frames.size(), "frame", "frames");
  }
  return sheet;
}

}  // namespace

ReadResult<SpriteSheet> LoadSpriteSheetFile(const std::string& path, const std::string& sheetName,
                                            const std::string& imagePath) {
  return Diagnostics::Gathered([&] { return ReadSheet(path, sheetName, imagePath); });
}

ReadResult<SpriteSheet> LoadSpriteSheet(const std::string& sheetName, const std::string& imagePath) {
  const ResourceFile file =
      EngineManagers::ResourceManager::Instance().FindFile(sheetName, "xml", "SpriteSheets");
  // A file id of 0 is treated as "not found": an empty path is passed on, so the sheet is empty
  // and no error is raised.
  return LoadSpriteSheetFile(file.id == 0 ? std::string() : file.fullPath, sheetName, imagePath);
}
