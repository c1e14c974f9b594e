// Drawing an interface: every visible element's quad with the Basic program, and its text with the
// text program.

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "components/game_object.h"
#include "components/transform.h"
#include "core/diagnostics.h"
#include "presentation/ui_limits.h"
#include "presentation/ui_manager.h"
#include "presentation/user_interface.h"
#include "render/camera.h"
#include "render/camera_manager.h"
#include "render/font_manager.h"
#include "render/graphics_wrapper.h"
#include "render/render_layer.h"
#include "render/sprite_batch.h"
#include "render/text_render_program.h"

namespace ComponentManagers {

namespace {

using EngineManagers::ComponentHandle;
using EngineManagers::FontRecord;
using EngineManagers::GraphicsWrapper_OpenGL;
using L_Math::Matrix4;

Matrix4 Identity() {
  Matrix4 m;
  L_Math::Matrix4Identity(m);
  return m;
}

// An axis-aligned rectangle of the screen, -1..1 across it.
struct ScreenRect {
  float left, bottom, right, top;

  bool Overlaps(const ScreenRect& other) const {
    return left < other.right && other.left < right && bottom < other.top && other.bottom < top;
  }
};

// The part of the screen a rectangle covers, in screens.
float ScreensCovered(const ScreenRect& rect) {
  const float width = std::min(rect.right, 1.0f) - std::max(rect.left, -1.0f);
  const float height = std::min(rect.top, 1.0f) - std::max(rect.bottom, -1.0f);
  // Not a number (an infinite scale) is taken as the whole screen.
  if (!(width > 0.0f) || !(height > 0.0f)) return std::isnan(width) || std::isnan(height) ? 1.0f : 0.0f;
  return width * height * 0.25f;
}

// Where the unit quad lands under the matrix.
ScreenRect QuadRect(const Matrix4& m) {
  ScreenRect rect{1e30f, 1e30f, -1e30f, -1e30f};
  for (const float x : {-0.5f, 0.5f}) {
    for (const float y : {-0.5f, 0.5f}) {
      const float sx = m(0, 0) * x + m(0, 1) * y + m(0, 3);
      const float sy = m(1, 0) * x + m(1, 1) * y + m(1, 3);
      rect = {std::min(rect.left, sx), std::min(rect.bottom, sy), std::max(rect.right, sx), std::max(rect.top, sy)};
    }
  }
  return rect;
}

const EngineManagers::Glyph* FindGlyph(const FontRecord& font, char byte) {
  for (const EngineManagers::Glyph& glyph : font.glyphs) {
    if (glyph.code == static_cast<std::uint16_t>(static_cast<unsigned char>(byte))) return &glyph;
  }
  return nullptr;
}

// The extent of a text as the text program lays it out, in font pixels: the widest line, the
// highest point above the first baseline and the lowest below it, and the number of lines.
struct TextExtent {
  float width = 0.0f;
  float ascent = 0.0f;
  float descent = 0.0f;
  int lines = 1;
};

TextExtent MeasureText(const FontRecord& font, const TextStyle& style, const std::string& text) {
  TextExtent extent;
  float line = 0.0f;
  int column = 0;
  const auto newLine = [&] {
    extent.width = std::max(extent.width, line);
    line = 0.0f;
    column = 0;
    ++extent.lines;
  };
  for (char byte : text) {
    if (byte == '\t') continue;
    if (byte == '\n') {
      newLine();
      continue;
    }
    const EngineManagers::Glyph* glyph = FindGlyph(font, byte);
    if (glyph == nullptr) continue;
    extent.ascent = std::max(extent.ascent, static_cast<float>(glyph->bearingY));
    extent.descent = std::max(extent.descent, static_cast<float>(glyph->height - glyph->bearingY));
    if (style.lineSize > 0 && ++column % style.lineSize == 0) {
      line += static_cast<float>(glyph->bearingX + glyph->width);
      newLine();
    } else {
      line += static_cast<float>(glyph->advance + style.letterSpacing);
    }
  }
  extent.width = std::max(extent.width, line);
  return extent;
}

// The glyphs of a text as the text program draws them, in screens: a glyph of w x h font pixels is
// w / W by h / H of the device's -1..1 (W x H the design size).
float TextScreens(const UI_Elem& element) {
  const TextStyle& style = element.textStyle;
  const FontRecord& font = EngineManagers::FontManager::Instance().GetFont(style.fontSize, style.fontName);
  GraphicsWrapper_OpenGL& device = GraphicsWrapper_OpenGL::Instance();
  const double width = std::max(device.DesignWidth(), 1);
  const double height = std::max(device.DesignHeight(), 1);
  double pixels = 0.0;
  for (char byte : element.text) {
    const EngineManagers::Glyph* glyph = FindGlyph(font, byte);
    if (glyph != nullptr) pixels += static_cast<double>(glyph->width) * glyph->height;
  }
  return static_cast<float>(pixels / (width * height) * 0.25);
}

// What one interface has left to draw this frame: MAX_UI_QUADS quads and MAX_UI_SCREENS screens.
class DrawBudget {
 public:
  // Takes the quads when they fit what is left.
  bool TakeQuads(std::size_t count) {
    if (count > quadsLeft) return false;
    quadsLeft -= count;
    return true;
  }
  // Takes the area when it fits what is left.
  bool TakeScreens(float screens) {
    if (!(screens <= screensLeft)) return false;
    screensLeft -= screens;
    return true;
  }

 private:
  std::size_t quadsLeft = MAX_UI_QUADS;
  float screensLeft = MAX_UI_SCREENS;
};

// The elements' quads, gathered while nothing else draws and drawn as one instanced batch where
// the device can: the same pixels, in the same order, as drawing each alone.
class QuadBatch {
 public:
  QuadBatch() : batching(SpriteBatch::Available()) {
    // The batch keeps the address of each queued image until it is drawn.
    images.clear();
    images.reserve(UI_ELEMENT_POOL_CAPACITY);
  }

  // The device's transform, texture uniforms and colour for one quad; drawn now or queued.
  void Add(const Matrix4& m, const SpriteInfo* image, const UI_Elem& element) {
    // The Basic program adds the colour to the texel, so white leaves the image as it is.
    const auto& c = element.colour;
    // The program scales its output's alpha by the colour's: at 0 the quad leaves every pixel as
    // it is (a panel faded out).
    if (c[3] == 0.0f) return;
    const std::array<float, 4> colour{c[0] - 1.0f, c[1] - 1.0f, c[2] - 1.0f, c[3]};
    // An image without a texture samples whatever unit 0 holds when drawn alone; a batch would
    // draw it plain, so it keeps the single draw.
    if (!batching || (image != nullptr && image->textureId == 0)) {
      Flush();
      DrawAlone(m, image, element, colour);
      return;
    }
    SpriteInfo& queued = images.emplace_back();
    if (image != nullptr) {
      queued.textureId = image->textureId;
      queued.atlasIndex = image->atlasIndex;
      queued.imageName = image->imageName;
      queued.uvOffset = element.uvOffset;
      queued.uvSize = element.uvSize;
    }
    queued.colour = colour;
    batch.Add(m, queued);
  }

  void Flush() {
    batch.Flush();
    images.clear();
  }

 private:
  static void DrawAlone(const Matrix4& m, const SpriteInfo* image, const UI_Elem& element,
                        const std::array<float, 4>& colour) {
    GraphicsWrapper_OpenGL& device = GraphicsWrapper_OpenGL::Instance();
    device.currentTransform = m;
    if (image != nullptr) {
      device.SetSpriteUniforms(image->textureId, element.uvOffset, element.uvSize, image->atlasIndex, image->imageName);
    } else {
      device.SetUntextured();
    }
    device.currentColor[0] = colour[0];
    device.currentColor[1] = colour[1];
    device.currentColor[2] = colour[2];
    device.SetAlpha(colour[3]);
    device.Draw();
  }

  bool batching;
  // Kept between frames so that their room is not allocated again; one interface draws at a time.
  static inline SpriteBatch batch;
  static inline std::vector<SpriteInfo> images;
};

// Texts waiting to be drawn together: each upload of glyphs costs far more than the glyphs do, so
// the texts of one font go in one call. A quad that would cover a waiting text draws them first,
// which keeps later elements over earlier ones.
class TextBatch {
 public:
  explicit TextBatch(QuadBatch& quadsBefore) : quads(quadsBefore) {}

  bool Covers(const ScreenRect& quad) const {
    return std::any_of(covered.begin(), covered.end(), [&](const ScreenRect& text) { return text.Overlaps(quad); });
  }

  void Add(const UI_Elem& element, const Matrix4& m) {
    GraphicsWrapper_OpenGL& device = GraphicsWrapper_OpenGL::Instance();
    const TextStyle& style = element.textStyle;
    const FontRecord& font = EngineManagers::FontManager::Instance().GetFont(style.fontSize, style.fontName);
    if (&font != batchFont) Flush();
    batchFont = &font;

    const TextExtent extent = MeasureText(font, style, element.text);
    const float lineHeight = static_cast<float>(font.pixelSize);
    const float below = static_cast<float>(extent.lines - 1) * lineHeight + extent.descent;
    // The first line's start relative to the element's centre, in font pixels, y upward.
    float x = -extent.width * 0.5f;
    if (style.alignH == FONT_ALIGN_H_LEFT) x = 0.0f;
    if (style.alignH == FONT_ALIGN_H_RIGHT) x = -extent.width;
    float y = (below - extent.ascent) * 0.5f;
    if (style.alignV == FONT_ALIGN_V_TOP) y = -extent.ascent;
    if (style.alignV == FONT_ALIGN_V_BOTTOM) y = below;

    // The text program spaces glyphs across the design size, so the offsets are scaled alike.
    const float width = static_cast<float>(std::max(device.DesignWidth(), 1));
    const float height = static_cast<float>(std::max(device.DesignHeight(), 1));
    Matrix4 anchor = Identity();
    anchor(0, 3) = m(0, 3) + x / width;
    anchor(1, 3) = m(1, 3) + y / height;
    // Generous by a line on every side: glyphs may reach past their advances.
    const float marginX = lineHeight / width;
    const float marginY = lineHeight / height;
    covered.push_back({anchor(0, 3) - marginX, anchor(1, 3) - below / height - marginY,
                       anchor(0, 3) + extent.width / width + marginX, anchor(1, 3) + extent.ascent / height + marginY});

    L_Shader::TextStyle drawn;
    drawn.fontSize = style.fontSize;
    drawn.extraAdvance = style.letterSpacing;
    std::copy(style.colour.begin(), style.colour.end(), drawn.colour);
    drawn.fontName = style.fontName;
    drawn.charsPerLine = style.lineSize > 0 ? static_cast<unsigned>(style.lineSize) : 0u;
    auto* program = device.GetProgram<L_Shader::TextRenderProgram>(EngineManagers::PROGRAM_TEXT);
    program->SetTransform(anchor);
    program->AppendText(font, drawn, element.text, 0.0f, 0.0f);
  }

  // Draws the quads queued before, then the waiting texts, and leaves the Basic program current.
  void Flush() {
    quads.Flush();
    covered.clear();
    batchFont = nullptr;
    GraphicsWrapper_OpenGL& device = GraphicsWrapper_OpenGL::Instance();
    auto* program = device.GetProgram<L_Shader::TextRenderProgram>(EngineManagers::PROGRAM_TEXT);
    device.SetProgram(EngineManagers::PROGRAM_TEXT);
    if (program->UploadAppended()) device.Draw();
    device.SetProgram(EngineManagers::PROGRAM_BASIC);
  }

  bool Empty() const { return covered.empty(); }

 private:
  QuadBatch& quads;
  const FontRecord* batchFont = nullptr;
  std::vector<ScreenRect> covered;
};

// False, drawing nothing, when the element would draw more than the interface has left.
bool DrawElement(const UI_Elem& element, const Matrix4& base, const RenderLayer& layer, QuadBatch& quads,
                 TextBatch& texts, DrawBudget& budget) {
  // Each element on its own: a hidden parent does not hide its children.
  if (!element.visible) return true;
  const Matrix4 m = Product(base, element.worldMatrix);
  bool drawQuad = true;
  const SpriteInfo* image = nullptr;
  if (!element.showImage) {
    image = nullptr;
  } else if (element.externalImage) {
    image = &element.spriteInfo;
  } else if (layer.sprite.textureId != 0 && !element.imageName.empty()) {
    image = &layer.sprite;
  } else {
    drawQuad = false;
  }
  // A quad faded to nothing costs nothing (QuadBatch::Add leaves it out). A text costs a quad a
  // byte, as if each were a glyph, before its glyphs are looked up.
  const bool blendsQuad = drawQuad && element.colour[3] != 0.0f;
  if (!budget.TakeQuads((blendsQuad ? 1 : 0) + element.text.size())) return false;
  const float screens = (blendsQuad ? ScreensCovered(QuadRect(m)) : 0.0f) +
                        (element.text.empty() ? 0.0f : TextScreens(element));
  if (!budget.TakeScreens(screens)) return false;
  if (drawQuad) {
    // Texts waiting to be drawn that this quad covers go first.
    if (texts.Covers(QuadRect(m))) texts.Flush();
    quads.Add(m, image, element);
  }
  if (!element.text.empty()) texts.Add(element, m);
  return true;
}

}  // namespace

void UI_C::Draw(const RenderLayer& layer) {
  Matrix4 base = Identity();
  if (_inGameSpace) {
    // The same camera as the pointer mapping; without one, the camera manager's defaults.
    const Camera_C* camera = UIManager::Get().LevelCamera();
    if (camera != nullptr) {
      base = GameSpaceMatrix(camera);
    } else {
      CameraManager& cameras = CameraManager::Get();
      base = Product(cameras.GetProjectionMatrix(), cameras.GetViewMatrix());
    }
    const Transform_C* transform = owner == nullptr ? nullptr : owner->GetComponent<Transform_C>();
    // Only the owner's position moves an interface in the world, not its rotation or scale.
    if (transform != nullptr) {
      Matrix4 translation = Identity();
      translation(0, 3) = transform->_position.x;
      translation(1, 3) = transform->_position.y;
      base = Product(base, translation);
    }
  } else if (!_ignoreTransform) {
    const Transform_C* transform = owner == nullptr ? nullptr : owner->GetComponent<Transform_C>();
    if (transform != nullptr) base = transform->GetMatrix();
  }
  UIManager& uiManager = UIManager::Get();
  QuadBatch quads;
  TextBatch texts(quads);
  DrawBudget budget;
  for (const ComponentHandle handle : elements) {
    const UI_Elem* element = uiManager.Element(handle);
    if (element == nullptr || DrawElement(*element, base, layer, quads, texts, budget)) continue;
    if (!areaTold) {
      areaTold = true;
      const std::string layout = _uiFile.empty() ? "the interface" : "layout UI/" + _uiFile + ".xml";
      Diagnostics::Error("UI_C") << "ERROR: UI_C: " << layout << " of object "
                                 << (owner == nullptr ? std::string("(none)") : owner->name) << " would draw more than "
                                 << MAX_UI_QUADS << " quads or " << MAX_UI_SCREENS << " screens a frame; element "
                                 << element->name << " and those after it are not drawn";
    }
    break;
  }
  quads.Flush();
  if (!texts.Empty()) texts.Flush();
}

}  // namespace ComponentManagers
