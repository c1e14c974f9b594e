#include "render/font_manager.h"

#include <GL/glew.h>

#include "render/font_wrapper.h"
#include "render/frame_signature.h"
#include "render/gl_check.h"
#include "render/text_render_program.h"

namespace EngineManagers {

namespace {

FontRecord& LookUpFont(int pixelSize, const std::string& name) {
  return FontManager::Instance().GetFont(pixelSize, name);
}

// The text program asks the font table for its fonts from the first text on.
const bool FONT_LOOKUP_SET = (L_Shader::TextRenderProgram::SetFontLookup(&LookUpFont), true);

}  // namespace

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

  // The unit is left holding what it held: the device remembers what unit 0 holds and does not
  // bind it again, and a font may be made between two quads of one texture.
  GLint previousTexture = 0;
  GL_CHECK(glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture));
  if (entry.texture == 0) GL_CHECK(glGenTextures(1, &entry.texture));
  GL_CHECK(glBindTexture(GL_TEXTURE_2D, entry.texture));
  GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
  GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
  GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR));
  GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
  // Rows of a one-byte-per-pixel image are not padded to four bytes; the device's own alignment
  // is put back afterwards.
  GLint alignment = 4;
  GL_CHECK(glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment));
  GL_CHECK(glPixelStorei(GL_UNPACK_ALIGNMENT, 1));
  L_Shader::FrameSignature::TexturesChanged();
  GL_CHECK(glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, bitmap.imageWidth, bitmap.imageHeight, 0, GL_RED,
                        GL_UNSIGNED_BYTE, bitmap.image.empty() ? nullptr : bitmap.image.data()));
  GL_CHECK(glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture)));
  GL_CHECK(glPixelStorei(GL_UNPACK_ALIGNMENT, alignment));

  entry.textureWidth = bitmap.imageWidth;
  entry.textureHeight = bitmap.imageHeight;
  entry.glyphs.swap(bitmap.glyphs);
}

void FontManager::ClearFonts() {
  for (FontRecord& font : fonts_) {
    if (font.texture != 0) GL_CHECK(glDeleteTextures(1, &font.texture));
  }
  fonts_.clear();
}

}  // namespace EngineManagers
