#pragma once

#include <GL/glew.h>

#include <string>
#include <unordered_map>

#include "render/uniform_info.h"

namespace L_Shader {

// Base of the six shader programs. Each owns its GL program, its two shaders, its vertex arrays,
// buffers and textures, and its draw call.
class IRenderProgram {
 public:
  IRenderProgram(std::string vertexSource, std::string fragmentSource)
      : _vertexSource(std::move(vertexSource)), _fragmentSource(std::move(fragmentSource)) {}
  IRenderProgram(const IRenderProgram&) = delete;
  IRenderProgram& operator=(const IRenderProgram&) = delete;
  virtual ~IRenderProgram() = default;

  virtual void Init() = 0;
  virtual void SetDefaultUniforms() {}
  virtual void Release() = 0;
  virtual void BindTexture(int unit, GLuint texture);
  void SetUniform(const std::string& name, const IUniformInfo& info, const void* data);
  // -1 when the shaders lack it. Asked of GL once per name and kept: locations are fixed once
  // the program is linked.
  GLint UniformLocation(const std::string& name);
  virtual void Use() = 0;
  virtual void DrawBound() = 0;
  void Unuse();

  GLuint Program() const { return _program; }
  bool InUse() const { return _inUse; }
  // False when a shader failed to compile or the program failed to link: such a program stays in
  // the table but draws nothing and takes no uniforms.
  bool Linked() const { return _linked; }

 protected:
  // The common part of Init: both shaders compiled and attached, "outColor" bound, linked and
  // made current. With checkLink false no link status or log is printed.
  void CompileAndLink(bool checkLink);
  // Enables and points one attribute of the bound buffer; a name the shaders lack is skipped.
  // A mat4 attribute takes `columns` consecutive locations of `size` components each.
  void SetupAttribute(const char* name, GLint size, GLenum type, GLsizei stride, GLsizei offset,
                      GLuint divisor = 0, int columns = 1);
  // The same for another program object made by this one.
  static void SetupProgramAttribute(GLuint program, const char* name, GLint size, GLenum type, GLsizei stride,
                                    GLsizei offset, GLuint divisor, int columns);
  // Another program object of this one's: its vertex and fragment shaders compiled into
  // `shaders`, "outColor" bound and linked, without printing. Its name, or 0 (and no shaders)
  // when a shader did not compile or it did not link.
  static GLuint LinkExtraProgram(const char* const (&sources)[2], GLuint (&shaders)[2]);
  static void DeleteShaderPair(GLuint (&shaders)[2]);
  // "iPosition", "iColor" and "iTexUVs" of the bound 32-byte sprite vertex buffer.
  void SetupSpriteAttributes();
  // Makes the program current when it linked, else leaves no program current.
  void UseProgramObject();
  void DeleteShaders();

  GLuint _program = 0;
  bool _inUse = false;
  bool _linked = false;
  std::string _vertexSource;
  std::string _fragmentSource;
  GLuint _vertexShader = 0;
  GLuint _fragmentShader = 0;

 private:
  std::unordered_map<std::string, GLint> _uniformLocations;
};

// glVertexAttribDivisor is core from 3.3; a 3.2 context may offer it as ARB_instanced_arrays.
void VertexAttribDivisor(GLuint location, GLuint divisor);

}  // namespace L_Shader
