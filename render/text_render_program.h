#pragma once

#include <string>
#include <vector>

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
  // Lays out the text as UploadText does, through the current text transform, but keeps its glyphs
  // for one later upload: many texts of one font then draw in one call. The font's texture is the
  // one UploadAppended binds.
  void AppendText(const EngineManagers::FontRecord& font, const TextStyle& style, const std::string& text,
                  float x, float y);
  // Uploads every glyph appended since the last upload and binds their font's texture; false (and
  // nothing uploaded) when none was appended.
  bool UploadAppended();

  // Where fonts come from (the font table); without one, texts place no glyphs.
  static void SetFontLookup(FontLookup lookup);

  // One glyph as the shader takes it.
  struct GlyphInstance {
    float colour[4];
    float uvPos[2];
    float uvSize[2];
  };

 private:
  // Appends the glyph records and matrices of the text laid out at (x, y).
  void LayOut(const EngineManagers::FontRecord& font, const TextStyle& style, const std::string& text, float x,
              float y, std::vector<GlyphInstance>& records, std::vector<L_Math::Matrix4>& matrices) const;
  void Upload(GLuint texture, const std::vector<GlyphInstance>& records, const std::vector<L_Math::Matrix4>& matrices);

  L_Math::Matrix4 _textTransform{};
  // Appended texts waiting for UploadAppended.
  GLuint _pendingTexture = 0;
  std::vector<GlyphInstance> _pendingRecords;
  std::vector<L_Math::Matrix4> _pendingMatrices;
};

}  // namespace L_Shader
