#pragma once

#include <string>

#include "render/font_record.h"
#include "render/instanced_quad.h"
#include "core/matrix.h"

namespace L_Shader {

// How a text is drawn; the user-interface component owns the values.
struct TextStyle {
  int fontSize = 0;
  // Added to every glyph's advance, in pixels.
  int extraAdvance = 0;
  float colour[4] = {1, 1, 1, 1};
  std::string fontName;
  // 0: no wrapping.
  unsigned charsPerLine = 0;
};

// A text as one instanced strip: one quad per glyph, cut from the font's glyph texture.
class TextRenderProgram final : public InstancedQuadProgram {
 public:
  using FontLookup = EngineManagers::FontRecord& (*)(int pixelSize, const std::string& name);

  using InstancedQuadProgram::InstancedQuadProgram;

  void Init() override;

  void SetTransform(const L_Math::Matrix4& m) { _textTransform = m; }
  const L_Math::Matrix4& Transform() const { return _textTransform; }
  // Lays out the text at (x, y) through the text transform and fills the instance buffers; binds
  // the font's texture on the active unit. Does not draw.
  void UploadText(const TextStyle& style, const std::string& text, float x, float y);
  // Lays out with a font the caller already has.
  void UploadText(const EngineManagers::FontRecord& font, const TextStyle& style,
                  const std::string& text, float x, float y);

  // Where fonts come from (the font table); without one, texts place no glyphs.
  static void SetFontLookup(FontLookup lookup);

 private:
  L_Math::Matrix4 _textTransform{};
};

}  // namespace L_Shader
