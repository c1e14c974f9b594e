#include "render/font_manager.h"

#include <GL/glew.h>

#include <utility>

namespace EngineManagers {

FontManager& FontManager::Instance() {
  static FontManager instance;
  return instance;
}

int FontManager::ShutDown() {
  ClearFonts();
  return 0;
}

FontRecord& FontManager::GetFont(int pixelSize, const std::string& name) {
  for (FontRecord& font : fonts_) {
    if (font.name == name && font.pixelSize == pixelSize) return font;
  }
  FontRecord& entry = fonts_.emplace_back();
  entry.name = name;
  entry.pixelSize = pixelSize;
  BuildFontTexture(entry);
  return entry;
}

void FontManager::BuildFontTexture(FontRecord& entry) {
  FontBitmap bitmap;
  bitmap.name = entry.name;
  bitmap.pixelSize = entry.pixelSize;
  FontWrapper::Instance().LoadFont(bitmap);

  if (entry.texture == 0) glGenTextures(1, &entry.texture);
  glBindTexture(GL_TEXTURE_2D, entry.texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Rows of a one-byte-per-pixel image are not padded to four bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, bitmap.imageWidth, bitmap.imageHeight, 0, GL_RED,
               GL_UNSIGNED_BYTE, bitmap.image.empty() ? nullptr : bitmap.image.data());
  glBindTexture(GL_TEXTURE_2D, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);

  entry.textureWidth = bitmap.imageWidth;
  entry.textureHeight = bitmap.imageHeight;
  entry.glyphs.swap(bitmap.glyphs);
}

void FontManager::ClearFonts() {
  for (FontRecord& font : fonts_) {
    if (font.texture != 0) glDeleteTextures(1, &font.texture);
  }
  fonts_.clear();
}

}  // namespace EngineManagers
