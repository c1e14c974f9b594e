/*
 * Drives one OpenGL context for the game window. StartUp makes the context current, loads GLEW,
 * builds the six shader programs and the atlas pages, and hooks window move and size events so the
 * viewport is refitted. Each frame, BeginFrame clears the screen (or, while a frame signature is
 * recording, hashes the viewport placement), makes the current program used and resets the
 * transform; callers then switch programs, set sprite uniforms and call Draw. A record of the
 * texture on unit 0 lets repeated sprites skip rebinding, and it is dropped whenever a program's
 * Use or CreateTexture may have changed that unit. Image textures are cached per resource file id
 * until ShutDown.
 */
#include "render/graphics_wrapper.h"

#include <cmath>
#include <cstdlib>

#include "core/diagnostics.h"
#include "core/event_manager.h"
#include "core/geometry.h"
#include "core/image_file.h"
#include "core/resource_manager.h"
#include "platform/gl_window.h"
#include "platform/messages.h"
#include "render/atlas_builder.h"
#include "render/basic_render_program.h"
#include "render/debug_render_program.h"
#include "render/file_limits.h"
#include "render/frame_signature.h"
#include "render/gl_check.h"
#include "render/particle_render_program.h"
#include "render/text_render_program.h"
#include "render/tilemap_render_program.h"
#include "render/ui_render_program.h"

namespace EngineManagers {

namespace {

// Rounds up, so a fitted size of 799.2 pixels becomes 800 and the viewport never falls short of
// the fitted rectangle.
int CeilToInt(float value) { return static_cast<int>(static_cast<float>(std::ceil(static_cast<double>(value)))); }

template <typename Program>
std::unique_ptr<L_Shader::IRenderProgram> MakeProgram(const std::string& name) {
  // Shader sources are resources named after the program: "Basic" reads "BasicVertexShader" and
  // "BasicFragmentShader", each up to MAX_SHADER_FILE_BYTES.
  auto program = std::make_unique<Program>(ReadResourceText(name + "VertexShader", "", MAX_SHADER_FILE_BYTES),
                                            ReadResourceText(name + "FragmentShader", "", MAX_SHADER_FILE_BYTES));
  // Init runs at once, so every program put into the table has already been initialised.
  program->Init();
  return program;
}

// BMP pixels come bottom row first, blue before red; textures take RGB rows from the top.
// Empty when the buffer is too short for the picture.
std::vector<std::uint8_t> BmpToRgbRows(const std::vector<std::uint8_t>& bmp, unsigned width, unsigned height) {
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
  // Rows are taken as tightly packed at width*3 bytes with no padding; a 2x2 picture needs 12
  // bytes.
  if (bmp.size() < rowBytes * height) return {};
  std::vector<std::uint8_t> rgb(rowBytes * height);
  for (unsigned row = 0; row < height; ++row) {
    // Output row 0 reads the last input row: with height 3, output rows 0, 1 and 2 read input rows
    // 2, 1 and 0.
    const std::uint8_t* src = bmp.data() + rowBytes * (height - 1 - row);
    std::uint8_t* dst = rgb.data() + rowBytes * row;
    for (unsigned x = 0; x < width; ++x) {
      // Bytes 0 and 2 of each pixel swap places, turning blue-green-red into red-green-blue.
      dst[x * 3 + 0] = src[x * 3 + 2];
      dst[x * 3 + 1] = src[x * 3 + 1];
      dst[x * 3 + 2] = src[x * 3 + 0];
    }
  }
  return rgb;
}

}  // namespace

GraphicsWrapper_OpenGL& GraphicsWrapper_OpenGL::Instance() {
  // A function-local static, built on the first call and shared by every later one.
  static GraphicsWrapper_OpenGL instance;
  return instance;
}

int GraphicsWrapper_OpenGL::CreateContext() {
  // Without a window there is no context to make current; StartUp turns this 1 into -1.
  if (_window == nullptr) return 1;
  if (!_window->MakeCurrent()) {
    Diagnostics::Failure("Graphics") << "Graphics: the OpenGL context cannot be made current: " << _window->LastError();
    return 1;
  }
  // Core contexts need the experimental path for GLEW to load every entry point.
  glewExperimental = GL_TRUE;
  const GLenum glewStatus = glewInit();
  if (glewStatus != GLEW_OK) {
    Diagnostics::Failure("Graphics") << "Graphics: GLEW cannot load OpenGL: " << glewGetErrorString(glewStatus);
    return 1;
  }
  // glewInit may leave an error behind on a core context; it is not ours.
  while (glGetError() != GL_NO_ERROR) {
  }
  if (!GLEW_VERSION_3_2) {
    const GLubyte* version = glGetString(GL_VERSION);
    Diagnostics::Failure("Graphics") << "Graphics: the context offers OpenGL "
                                     << (version != nullptr ? reinterpret_cast<const char*>(version)
                                                            : "of no known version")
                                     << ", not 3.2";
    return 1;
  }
  // Standard alpha blending: the source is weighted by its alpha and the destination by one minus
  // that alpha.
  GL_CHECK(glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA));
  GL_CHECK(glEnable(GL_BLEND));
  // RGB rows need not be four-byte aligned.
  GL_CHECK(glPixelStorei(GL_UNPACK_ALIGNMENT, 1));
  // Reads back from the framebuffer also use tightly packed rows.
  GL_CHECK(glPixelStorei(GL_PACK_ALIGNMENT, 1));
  return 0;
}

int GraphicsWrapper_OpenGL::StartUp(Platform::GlWindow& window, int left, int top, int right, int bottom) {
  _window = &window;
  if (CreateContext() != 0) {
    // Cleared after a failed start so that SwapBuffers has no window to act on.
    _window = nullptr;
    return -1;
  }
  // The first client rectangle becomes both the design size and the starting viewport;
  // 0,0,1280,720 gives 1280x720.
  _designWidth = _viewportWidth = right - left;
  _designHeight = _viewportHeight = bottom - top;
  // The offsets start at 0, and the call below does not centre, so the viewport starts at the
  // window's corner.
  _offsetX = _offsetY = 0;
  SetViewport(left, top, right, bottom, false);
  GL_CHECK(glClearColor(0.2f, 0.2f, 0.2f, 1.0f));
  // The programs must exist before _currentProgram names one; PROGRAM_UI is the one that
  // BeginFrame uses first.
  MakePrograms();
  _currentProgram = PROGRAM_UI;
  _boundTextureKnown = false;
  // Counted before the atlases load, so anything cached against the count sees a new count
  // together with the new pages.
  ++_startCount;
  LoadAtlases();
  auto& events = EventManager::Instance();
  // Both channels reach one handler, which tells them apart by the message.
  events.channels[CHANNEL_MOVE].Connect(10.0f, this, &GraphicsWrapper_OpenGL::OnWindowEvent);
  events.channels[CHANNEL_SIZE].Connect(10.0f, this, &GraphicsWrapper_OpenGL::OnWindowEvent);
  return 0;
}

void GraphicsWrapper_OpenGL::MakePrograms() {
  using namespace L_Shader;
  // Each slot is filled at its ProgramIndex, which GetProgram and Current index directly;
  // DrawSpriteInstances relies on the PROGRAM_BASIC slot holding a BasicRenderProgram.
  _programs[PROGRAM_BASIC] = MakeProgram<BasicRenderProgram>("Basic");
  _programs[PROGRAM_TILEMAP] = MakeProgram<TilemapRenderProgram>("Tilemap");
  _programs[PROGRAM_UI] = MakeProgram<UIRenderProgram>("UI");
  _programs[PROGRAM_DEBUG] = MakeProgram<DebugRenderProgram>("Debug");
  _programs[PROGRAM_TEXT] = MakeProgram<TextRenderProgram>("Text");
  _programs[PROGRAM_PARTICLE] = MakeProgram<ParticleRenderProgram>("Particle");
  // No program is left in use after building; BeginFrame makes the current one used.
  GL_CHECK(glUseProgram(0));
}

void GraphicsWrapper_OpenGL::LoadAtlases() {
  // A 1x1 opaque white RGBA texture, handed out by WhiteTexture.
  _whiteTexture = CreateTexture({255, 255, 255, 255}, 1, 1, true);
  // Cleared before the pages load, because LoadTexture adds entries that point at page textures.
  _fileTextures.clear();
  LoadAtlasPages(_atlasPages);
}

void GraphicsWrapper_OpenGL::FindImage(const std::string& name, GLuint& texture, int& pageId,
                                       L_Math::Rect& rect) const {
  ::FindImage(_atlasPages, name, texture, pageId, rect);
}

const AtlasPage* GraphicsWrapper_OpenGL::FindAtlasPage(int pageId) const {
  return ::FindAtlasPage(_atlasPages, pageId);
}

int GraphicsWrapper_OpenGL::ShutDown() {
  // Each program releases its own buffers and shaders before its GL program object is deleted;
  // empty slots, as after a failed start, are skipped.
  for (auto& program : _programs) {
    if (program == nullptr) continue;
    program->Release();
    GL_CHECK(glDeleteProgram(program->Program()));
    program.reset();
  }
  // The window keeps its context for whoever owns it, so the textures go here.
  for (const FileTexture& entry : _fileTextures) {
    // Entries with owned false hold an atlas page's texture and are left for ReleaseAtlasPages;
    // failed loads hold 0 and need nothing.
    if (entry.texture != 0 && entry.owned) GL_CHECK(glDeleteTextures(1, &entry.texture));
  }
  _fileTextures.clear();
  ReleaseAtlasPages(_atlasPages);
  if (_whiteTexture != 0) GL_CHECK(glDeleteTextures(1, &_whiteTexture));
  _whiteTexture = 0;
  _boundTextureKnown = false;
  _currentProgram = PROGRAM_UI;
  _window = nullptr;
  auto& events = EventManager::Instance();
  events.channels[CHANNEL_MOVE].Disconnect(this, &GraphicsWrapper_OpenGL::OnWindowEvent);
  events.channels[CHANNEL_SIZE].Disconnect(this, &GraphicsWrapper_OpenGL::OnWindowEvent);
  return 0;
}

void GraphicsWrapper_OpenGL::SetViewport(int left, int top, int right, int bottom, bool centre) {
  // A minimised window has no client area: the viewport keeps its size until the window returns,
  // so that mouse positions, scaled across it, never divide by zero.
  if (right == left || bottom == top) return;
  const L_Math::Rect bounds = {static_cast<float>(left), static_cast<float>(top), static_cast<float>(right),
                               static_cast<float>(bottom)};
  const L_Math::Rect design = {0, 0, static_cast<float>(_designWidth), static_cast<float>(_designHeight)};
  // The design rectangle is fitted inside the client rectangle keeping its aspect; a 1280x720
  // design in a 1000x1000 client area comes to 1000x562.5, so the viewport is 1000x563.
  const L_Math::Rect fitted = L_Math::FitRectKeepAspect(bounds, design);
  _viewportWidth = CeilToInt(std::fabs(fitted.right - fitted.left));
  _viewportHeight = CeilToInt(std::fabs(fitted.top - fitted.bottom));
  _viewportLeft = left;
  _viewportTop = top;
  if (centre) {
    // Centring splits the spare space evenly: a 1000-pixel-wide client with an 800-wide viewport
    // gives offset 100; integer division drops any half pixel.
    _offsetX = (std::abs(right - left) - _viewportWidth) / 2;
    _offsetY = (std::abs(top - bottom) - _viewportHeight) / 2;
  }
  // When centre is false, the offsets from the last centring call still apply.
  GL_CHECK(glViewport(_offsetX, _offsetY, std::abs(_viewportWidth), std::abs(_viewportHeight)));
  EventManager::Instance().SetViewportSize(_viewportWidth, _viewportHeight);
}

void GraphicsWrapper_OpenGL::OnWindowEvent(void* device, WindowEvent e) {
  auto& self = *static_cast<GraphicsWrapper_OpenGL*>(device);
  // A move keeps the current viewport width and height and changes only the origin.
  if (e.message == WM_MOVE) {
    self.SetViewport(static_cast<int>(e.x), static_cast<int>(e.y), static_cast<int>(self._viewportWidth + e.x),
                     static_cast<int>(self._viewportHeight + e.y), false);
  } else if (e.message == WM_SIZE) {
    // A size event carries the new client width and height in x and y; they are measured from the
    // last origin, and the refit is centred.
    self.SetViewport(self._viewportLeft, self._viewportTop, static_cast<int>(self._viewportLeft + e.x),
                     static_cast<int>(self._viewportTop + e.y), true);
  }
}

L_Shader::IRenderProgram* GraphicsWrapper_OpenGL::GetProgram(int index) const {
  // Out-of-range indices, PROGRAM_COUNT included, give null instead of reading past the table;
  // SetProgram treats null as no change.
  if (index < 0 || index >= PROGRAM_COUNT) return nullptr;
  return _programs[index].get();
}

void GraphicsWrapper_OpenGL::BeginFrame() {
  if (L_Shader::FrameSignature::Recording()) {
    // While recording, nothing is cleared; the placement numbers go into the signature instead, so
    // a change of viewport changes the hash.
    const int placement[6] = {_offsetX, _offsetY, _viewportWidth, _viewportHeight, _designWidth, _designHeight};
    L_Shader::FrameSignature::AddValue(placement);
  } else {
    GL_CHECK(glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));
  }
  Current()->Use();
  // The use operation may have bound the program's own texture to unit 0.
  _boundTextureKnown = false;
  // Only the Basic program gets the colour at the start of a frame; the other programs receive it
  // only through SetAlpha.
  if (_currentProgram == PROGRAM_BASIC) {
    Current()->SetUniform("uColor", L_Shader::Uniform4FVsInfo(1), currentColor.data());
  }
  // Each frame starts from the identity, so no transform carries over from the previous frame.
  L_Math::Matrix4Identity(currentTransform);
}

void GraphicsWrapper_OpenGL::SetProgram(int index) {
  // Switching to the same index or to an invalid one does nothing.
  if (index == _currentProgram || GetProgram(index) == nullptr) return;
  // Outside a frame, only the index changes; the next BeginFrame uses the new program.
  if (!Current()->InUse()) {
    _currentProgram = index;
    return;
  }
  Current()->Unuse();
  _currentProgram = index;
  Current()->Use();
  // The new program's Use may have bound its own texture to unit 0, so the recorded texture is
  // bound again to carry sprite state across the switch; when the record is unknown, nothing is
  // rebound.
  if (_boundTextureKnown) {
    Current()->BindTexture(0, _boundTexture);
  }
}

void GraphicsWrapper_OpenGL::BindUnitZero(GLuint texture) {
  _boundTexture = texture;
  // Every bind made here is recorded, which lets SetSpriteUniforms and DrawSpriteInstances skip
  // binding the same texture twice.
  _boundTextureKnown = true;
  Current()->BindTexture(0, texture);
}

void GraphicsWrapper_OpenGL::Draw() {
  // The program index is passed to the frame signature before every draw.
  L_Shader::FrameSignature::AddValue(_currentProgram);
  if (_currentProgram == PROGRAM_BASIC || _currentProgram == PROGRAM_TILEMAP) {
    const L_Math::Matrix4 transform = currentTransform;
    // Only these two programs take the transform as a uniform; the instanced programs use
    // per-instance matrices, and particles arrive already transformed.
    Current()->SetUniform("uTransMtx", L_Shader::UniformMatrix4FVsInfo(1, true), transform.m.data());
  }
  Current()->DrawBound();
}

void GraphicsWrapper_OpenGL::SetSpriteUniforms(GLuint texture, L_Math::Vector2D uvOffset, L_Math::Vector2D uvSize,
                                               int atlasIndex, const std::string& imageName) {
  L_Shader::IRenderProgram* program = Current();
  program->SetUniform("uHasTex", L_Shader::Uniform1iInfo(1), nullptr);
  program->SetUniform("uTexOffset", L_Shader::Uniform2FVsInfo(1), &uvOffset.x);
  program->SetUniform("uTexSize", L_Shader::Uniform2FVsInfo(1), &uvSize.x);
  // Binding is skipped when unit 0 already holds this texture from an earlier call.
  if (!_boundTextureKnown || texture != _boundTexture) BindUnitZero(texture);
  // Only the Basic program takes the atlas uniforms.
  if (_currentProgram != PROGRAM_BASIC) return;
  float atlasOffset[2];
  float atlasSize[2];
  AtlasRect(atlasIndex, imageName, atlasOffset, atlasSize);
  program->SetUniform("uTexAtlasOffset", L_Shader::Uniform2FVsInfo(1), atlasOffset);
  program->SetUniform("uTexAtlasSize", L_Shader::Uniform2FVsInfo(1), atlasSize);
}

void GraphicsWrapper_OpenGL::AtlasRect(int atlasIndex, const std::string& imageName, float offset[2],
                                       float size[2]) const {
  // The defaults cover the whole texture (offset 0,0, size 1,1) and stay when the index is -1 or
  // when the page or the image is not found.
  offset[0] = offset[1] = 0;
  size[0] = size[1] = 1;
  const AtlasPage* page = atlasIndex == -1 ? nullptr : FindAtlasPage(atlasIndex);
  const L_Math::Rect* r = page == nullptr ? nullptr : page->FindRect(imageName);
  if (r == nullptr) return;
  const float w = static_cast<float>(page->width);
  const float h = static_cast<float>(page->height);
  // Fractions of the page: on a 256x256 page, rect left 64, top 192, right 128, bottom 128 gives
  // offset 0.25, 0.25 and size 0.25, 0.25.
  offset[0] = r->left / w;
  // Rect y counts upward (top above bottom), so top becomes the distance from the texture's top
  // edge: (256-192)/256 = 0.25.
  offset[1] = (h - r->top) / h;
  size[0] = (r->right - r->left) / w;
  size[1] = (r->top - r->bottom) / h;
}

void GraphicsWrapper_OpenGL::DrawSpriteInstances(GLuint texture, const L_Shader::SpriteInstance* instances,
                                                 int count) {
  if (_currentProgram != PROGRAM_BASIC) return;
  // The cast relies on MakePrograms filling the PROGRAM_BASIC slot with a BasicRenderProgram.
  auto* basic = static_cast<L_Shader::BasicRenderProgram*>(Current());
  if (!basic->CanDrawInstances()) return;
  // Texture 0 skips binding and leaves unit 0 as it is.
  if (texture != 0 && (!_boundTextureKnown || texture != _boundTexture)) BindUnitZero(texture);
  basic->DrawInstances(instances, count);
}

void GraphicsWrapper_OpenGL::SetUntextured() {
  Current()->SetUniform("uHasTex", L_Shader::Uniform1iInfo(0), nullptr);
}

void GraphicsWrapper_OpenGL::SetAlpha(float alpha) {
  // The r, g and b values stay as the drawing code wrote them; the whole colour is sent again.
  currentColor[3] = alpha;
  Current()->SetUniform("uColor", L_Shader::Uniform4FVsInfo(1), currentColor.data());
}

void GraphicsWrapper_OpenGL::SwapBuffers() {
  if (_window != nullptr) _window->SwapBuffers();
}

GLuint GraphicsWrapper_OpenGL::CreateTexture(std::vector<std::uint8_t> pixels, unsigned width, unsigned height,
                                             bool alpha) {
  const GLenum format = alpha ? GL_RGBA : GL_RGB;
  GLuint texture = 0;
  // The frame signature is told of the change before the texture is made.
  L_Shader::FrameSignature::TexturesChanged();
  GL_CHECK(glGenTextures(1, &texture));
  GL_CHECK(glBindTexture(GL_TEXTURE_2D, texture));
  GL_CHECK(glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), static_cast<GLsizei>(width),
                        static_cast<GLsizei>(height), 0, format, GL_UNSIGNED_BYTE, pixels.data()));
  GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
  GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
  GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST));
  GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST));
  // Unit 0 now holds this texture, whatever the record said.
  _boundTextureKnown = false;
  return texture;
}

GLuint GraphicsWrapper_OpenGL::LoadTexture(const std::string& name, const std::string& extension,
                                           unsigned& width, unsigned& height) {
  // FindFile resolves the name and extension to a file with an id; the later steps treat id 0 as
  // no file.
  const ResourceFile file = ResourceManager::Instance().FindFile(name, extension);
  for (const FileTexture& entry : _fileTextures) {
    // Lookups go by file id, and failed loads are cached too, with texture 0: a failing file is
    // never decoded again, and any later lookup whose id is also 0 returns that 0 at once.
    if (entry.fileId != file.id) continue;
    // A cached failure leaves width and height unwritten.
    if (entry.texture != 0) {
      width = entry.width;
      height = entry.height;
    }
    return entry.texture;
  }

  // An image that fills an atlas page alone is that page's texture already: no decoding and no
  // second copy.
  if (file.id != 0 && file.extension == "png" && file.folder.rfind("/Textures/", 0) == 0) {
    for (const AtlasPage& page : _atlasPages) {
      const std::string* lone = page.LoneImage();
      // A page is used only when it has a texture and its lone image has the file's name; the
      // folder must start with "/Textures/".
      if (page.texture == 0 || lone == nullptr || *lone != file.name) continue;
      width = page.width;
      height = page.height;
      // Recorded as not owned, so ShutDown leaves deleting this texture to the page.
      _fileTextures.push_back({file.id, page.texture, page.width, page.height, false});
      return page.texture;
    }
  }

  GLuint texture = 0;
  unsigned w = 0;
  unsigned h = 0;
  // Other extensions skip decoding but are still cached below, with texture 0.
  const bool known = file.extension == "png" || file.extension == "bmp";
  if (file.id != 0 && known) {
    ReadResult<DecodedImage> read = LoadImagePixels(file);
    // Reader problems are reported whether or not any pixels came back.
    Diagnostics::Report(read.problems);
    std::vector<std::uint8_t> pixels = std::move(read.value.pixels);
    w = read.value.width;
    h = read.value.height;
    // A BMP too short for its size comes back empty from BmpToRgbRows, so it makes no texture and
    // prints no error below.
    if (!pixels.empty() && file.extension == "bmp") pixels = BmpToRgbRows(pixels, w, h);
    // Expected bytes are four per pixel for PNG and three for BMP; a 10x4 PNG needs 160.
    const std::size_t expected = static_cast<std::size_t>(w) * h * (file.extension == "png" ? 4 : 3);
    // The image readers print their own failures; an empty answer makes no texture.
    if (!pixels.empty() && (w == 0 || h == 0 || pixels.size() < expected)) {
      Diagnostics::Error("Graphics") << "ERROR: Image " << file.fullPath
                                     << " holds fewer pixels than its size; no texture made";
    } else if (!pixels.empty()) {
      // PNG goes up as RGBA and BMP as RGB; width and height are written only here, for a newly
      // made texture.
      texture = CreateTexture(std::move(pixels), w, h, file.extension == "png");
      width = w;
      height = h;
    }
  }
  // The entry is added even for texture 0, so that the outcome is remembered.
  _fileTextures.push_back({file.id, texture, w, h, true});
  return texture;
}

}  // namespace EngineManagers
