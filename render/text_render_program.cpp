/*
 * Turns a string into one instanced quad per glyph. LayOut walks the bytes, and for each glyph the
 * font has, it pushes a record with colour and texture rectangle plus a matrix that places the
 * unit quad in design-space fractions. Upload binds the font texture and replaces the instance and
 * matrix buffers. UploadText does this at once for one text. AppendText gathers several texts in
 * the pending vectors until UploadAppended sends them together and empties them. The font lookup
 * is file-scope state shared by every TextRenderProgram.
 */
#include "render/text_render_program.h"

#include <vector>

#include "render/gl_check.h"
#include "render/graphics_wrapper.h"

namespace L_Shader {

namespace {

TextRenderProgram::FontLookup fontLookup = nullptr;

// Eight floats: colour 16 bytes, uvPos at 16, uvSize at 24, matching the offsets given to
// SetupAttribute in Init.
constexpr GLsizei GLYPH_RECORD_BYTES = 32;

using GlyphInstance = TextRenderProgram::GlyphInstance;
// The records are uploaded straight from records.data(), so the struct must have no padding beyond
// these 32 bytes.
static_assert(sizeof(GlyphInstance) == GLYPH_RECORD_BYTES);

struct Point {
  float x, y;
};

// T x (x, y, 0, 1), keeping x and y.
Point ApplyTransform(const L_Math::Matrix4& t, float x, float y) {
  // Reads the matrix with the translation in column 3, the same layout LayOut writes its glyph
  // matrices in.
  return {t(0, 0) * x + t(0, 1) * y + t(0, 3), t(1, 0) * x + t(1, 1) * y + t(1, 3)};
}

const EngineManagers::Glyph* FindGlyph(const EngineManagers::FontRecord& font, char byte) {
  // The byte is taken as signed, so bytes above 127 find no glyph.
  const auto code = static_cast<std::uint16_t>(static_cast<std::int16_t>(static_cast<signed char>(byte)));
  for (const EngineManagers::Glyph& g : font.glyphs) {
    if (g.code == code) return &g;
  }
  return nullptr;
}

}  // namespace

void TextRenderProgram::SetFontLookup(FontLookup lookup) { fontLookup = lookup; }

void TextRenderProgram::Init() {
  CompileAndLink(true);
  MakeQuad();
  GL_CHECK(glGenBuffers(1, &_instanceBuffer));
  GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer));
  // The buffer starts with room for one record; Upload replaces its contents with each text.
  GL_CHECK(glBufferData(GL_ARRAY_BUFFER, GLYPH_RECORD_BYTES, nullptr, GL_DYNAMIC_DRAW));
  SetupAttribute("iColor", 4, GL_FLOAT, GLYPH_RECORD_BYTES, 0, 1);
  SetupAttribute("iFontUVPos", 2, GL_FLOAT, GLYPH_RECORD_BYTES, 16, 1);
  SetupAttribute("iFontUVSize", 2, GL_FLOAT, GLYPH_RECORD_BYTES, 24, 1);
  MakeMatrixBuffer(_matrixBuffer);
  GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, 0));
}

void TextRenderProgram::UploadText(const TextStyle& style, const std::string& text, float x, float y) {
  if (fontLookup == nullptr) {
    // With no lookup, the empty FontRecord finds no glyphs, so zero instances are uploaded and any
    // previous text is replaced.
    UploadText(EngineManagers::FontRecord{}, style, text, x, y);
    return;
  }
  UploadText(fontLookup(style.fontSize, style.fontName), style, text, x, y);
}

void TextRenderProgram::UploadText(const EngineManagers::FontRecord& font, const TextStyle& style,
                                   const std::string& text, float x, float y) {
  std::vector<GlyphInstance> records;
  std::vector<L_Math::Matrix4> matrices;
  LayOut(font, style, text, x, y, records, matrices);
  Upload(font.texture, records, matrices);
}

void TextRenderProgram::AppendText(const EngineManagers::FontRecord& font, const TextStyle& style,
                                   const std::string& text, float x, float y) {
  // Each call overwrites the pending texture, so everything pending draws with the texture of the
  // last font appended.
  _pendingTexture = font.texture;
  LayOut(font, style, text, x, y, _pendingRecords, _pendingMatrices);
}

bool TextRenderProgram::UploadAppended() {
  // Leaves the buffers holding the previous upload when nothing is pending.
  if (_pendingRecords.empty()) return false;
  Upload(_pendingTexture, _pendingRecords, _pendingMatrices);
  _pendingRecords.clear();
  _pendingMatrices.clear();
  return true;
}

void TextRenderProgram::Upload(GLuint texture, const std::vector<GlyphInstance>& records,
                               const std::vector<L_Math::Matrix4>& matrices) {
  // Through the program's binding, so that the font goes into the frame's signature: two fonts
  // may lay out the same glyph records.
  BindTexture(0, texture);
  // The instance count follows the records; there is one matrix for each record.
  _instanceCount = static_cast<int>(records.size());
  Replace(_instanceBuffer, records.data(), static_cast<GLsizeiptr>(records.size() * GLYPH_RECORD_BYTES));
  Replace(_matrixBuffer, matrices.data(), static_cast<GLsizeiptr>(matrices.size() * sizeof(L_Math::Matrix4)));
}

void TextRenderProgram::LayOut(const EngineManagers::FontRecord& font, const TextStyle& style,
                               const std::string& text, float x, float y, std::vector<GlyphInstance>& records,
                               std::vector<L_Math::Matrix4>& matrices) const {
  const auto& device = EngineManagers::GraphicsWrapper_OpenGL::Instance();
  const float w = static_cast<float>(device.DesignWidth());
  const float h = static_cast<float>(device.DesignHeight());
  const float textureW = static_cast<float>(font.textureWidth);
  const float textureH = static_cast<float>(font.textureHeight);
  // Only the starting point goes through the text transform; glyph sizes and advances below are
  // plain fractions of the design size.
  const Point lineStart = ApplyTransform(_textTransform, x, y);
  Point pen = lineStart;
  int lines = 0;
  unsigned column = 0;
  auto newLine = [&] {
    ++lines;
    column = 0;
    pen = lineStart;
    pen.y -= static_cast<float>(font.pixelSize * lines) / h;
  };

  for (char byte : text) {
    // A tab places nothing and does not move the pen.
    if (byte == '\t') continue;
    if (byte == '\n') {
      newLine();
      continue;
    }
    // A byte the font has no glyph for is passed over without moving the pen.
    const EngineManagers::Glyph* g = FindGlyph(font, byte);
    if (g == nullptr) continue;

    const float gw = static_cast<float>(g->width);
    const float gh = static_cast<float>(g->height);
    // Translate(centre) x Scale(size): the unit quad becomes the glyph's rectangle.
    const float cx = pen.x + (static_cast<float>(g->bearingX) + gw * 0.5f) / w;
    const float cy = pen.y + (static_cast<float>(g->bearingY) - gh * 0.5f) / h;
    matrices.push_back({{gw / w, 0, 0, cx, 0, gh / h, 0, cy, 0, 0, 1, 0, 0, 0, 0, 1}});
    GlyphInstance record{};
    for (int i = 0; i < 4; ++i) record.colour[i] = style.colour[i];
    // A font without texture size leaves the UVs at zero rather than dividing by zero.
    if (textureW > 0 && textureH > 0) {
      record.uvPos[0] = static_cast<float>(g->textureX) / textureW;
      record.uvPos[1] = static_cast<float>(g->textureY) / textureH;
      record.uvSize[0] = gw / textureW;
      record.uvSize[1] = gh / textureH;
    }
    records.push_back(record);

    if (style.charsPerLine != 0 && ++column % style.charsPerLine == 0) {
      newLine();
    } else {
      pen.x += static_cast<float>(g->advance + style.extraAdvance) / w;
    }
  }
}

}  // namespace L_Shader
