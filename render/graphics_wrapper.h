#pragma once

#include <GL/glew.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/core_manager.h"
#include "core/rect.h"
#include "render/atlas_page.h"
#include "core/vector2d.h"
#include "core/window_event.h"
#include "core/matrix.h"
#include "render/render_program.h"

namespace L_Shader {
struct SpriteInstance;
}

namespace Platform {
class GlWindow;
}

namespace EngineManagers {

// Fixed indices of the program table; render layers name their program by these numbers.
enum ProgramIndex : int {
  PROGRAM_UI = 0,
  PROGRAM_TEXT = 1,
  PROGRAM_BASIC = 2,
  PROGRAM_TILEMAP = 3,
  PROGRAM_DEBUG = 4,
  PROGRAM_PARTICLE = 5,
  PROGRAM_COUNT = 6,
};

// Owns the drawing state of the game window's OpenGL context: the viewport that keeps the design
// aspect, the six shader programs, image textures and the current colour and transform.
class GraphicsWrapper_OpenGL final : public ICoreManager {
 public:
  static GraphicsWrapper_OpenGL& Instance();

  // Started directly by the system manager with its window, never through the manager table.
  int StartUp() override { return 1; }
  void Update() override {}
  int ShutDown() override;

  // 0 on success, -1 when no usable context (nothing else is made then). The client rectangle
  // gives the design size.
  int StartUp(Platform::GlWindow& window, int left, int top, int right, int bottom);

  void BeginFrame();
  void SetProgram(int index);
  void Draw();
  void SetSpriteUniforms(GLuint texture, L_Math::Vector2D uvOffset, L_Math::Vector2D uvSize, int atlasIndex,
                         const std::string& imageName);
  // Where an image lies in its texture, as fractions of it: its rectangle on its atlas page, or
  // the whole texture for an image with a texture of its own or one its page does not hold.
  void AtlasRect(int atlasIndex, const std::string& imageName, float offset[2], float size[2]) const;
  // Quads of the Basic program, which must be current, in one instanced call; texture 0 leaves
  // unit 0 as it is (for plain quads). Nothing when the program cannot draw instances.
  void DrawSpriteInstances(GLuint texture, const L_Shader::SpriteInstance* instances, int count);

  // The first atlas page holding the image gives its texture, page id and rectangle; on a miss
  // texture 0 and page id -1, and rect is not written.
  void FindImage(const std::string& name, GLuint& texture, int& pageId, L_Math::Rect& rect) const;
  // The first page with that id, else the first page; null when there are no pages.
  const AtlasPage* FindAtlasPage(int pageId) const;
  const std::vector<AtlasPage>& AtlasPages() const { return _atlasPages; }
  void SetUntextured();
  void SetAlpha(float alpha);
  // Ends the frame on the window.
  void SwapBuffers();

  // The cached texture of an image file; width and height are written on every answer that has a
  // texture. 0 when the file is missing, cannot be decoded or is neither "png" nor "bmp".
  GLuint LoadTexture(const std::string& name, const std::string& extension, unsigned& width,
                     unsigned& height);
  // RGBA (alpha) or RGB rows in buffer order, the first row at v = 0; nearest filtering, clamped.
  GLuint CreateTexture(std::vector<std::uint8_t> pixels, unsigned width, unsigned height, bool alpha);

  void SetViewport(int left, int top, int right, int bottom, bool centre);
  // Connected to the move and size channels: a move gives the new client origin and keeps the
  // viewport, a size gives the new client width and height and refits and centres it.
  static void OnWindowEvent(void* device, WindowEvent e);

  L_Shader::IRenderProgram* GetProgram(int index) const;
  template <typename T>
  T* GetProgram(int index) const {
    return static_cast<T*>(GetProgram(index));
  }
  int CurrentProgram() const { return _currentProgram; }

  int ViewportWidth() const { return _viewportWidth; }
  int ViewportHeight() const { return _viewportHeight; }
  int ViewportOffsetX() const { return _offsetX; }
  int ViewportOffsetY() const { return _offsetY; }
  int DesignWidth() const { return _designWidth; }
  int DesignHeight() const { return _designHeight; }
  void SetDesignSize(int width, int height) {
    _designWidth = width;
    _designHeight = height;
  }
  GLuint WhiteTexture() const { return _whiteTexture; }
  // How many times the device started: what was worked out from its atlas pages holds while
  // this stays the same.
  unsigned StartCount() const { return _startCount; }

  // Written directly by the drawing code: r, g, b here, alpha through SetAlpha.
  std::array<float, 4> currentColor{};
  // The model-view-projection sent by Draw to the Basic and Tilemap programs.
  L_Math::Matrix4 currentTransform{};

 private:
  struct FileTexture {
    int fileId;
    GLuint texture;
    unsigned width;
    unsigned height;
    // False for an atlas page's texture, which the page deletes.
    bool owned;
  };

  int CreateContext();
  void MakePrograms();
  void LoadAtlases();
  L_Shader::IRenderProgram* Current() const { return _programs[_currentProgram].get(); }
  void BindUnitZero(GLuint texture);

  Platform::GlWindow* _window = nullptr;
  GLuint _whiteTexture = 0;
  // The texture last bound to unit 0 through this device; not known at the start of a frame,
  // because the programs' use operations bind their own textures there.
  GLuint _boundTexture = 0;
  bool _boundTextureKnown = false;
  std::vector<FileTexture> _fileTextures;
  // Built or read once at start-up, in that order; sprites name their page by its id.
  std::vector<AtlasPage> _atlasPages;
  // The fitted viewport size in pixels and the rectangle last given to SetViewport.
  int _viewportWidth = 0;
  int _viewportHeight = 0;
  int _viewportLeft = 0;
  int _viewportTop = 0;
  // Where the viewport sits inside the window; only a centring SetViewport changes them.
  int _offsetX = 0;
  int _offsetY = 0;
  int _designWidth = 0;
  int _designHeight = 0;
  std::array<std::unique_ptr<L_Shader::IRenderProgram>, PROGRAM_COUNT> _programs;
  int _currentProgram = 0;
  unsigned _startCount = 0;
};

}  // namespace EngineManagers
