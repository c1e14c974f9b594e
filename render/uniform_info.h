#pragma once

#include <GL/glew.h>

namespace L_Shader {

// Sends one uniform to a program object whether or not it is current. Made on the stack at the
// call, one per send.
class IUniformInfo {
 public:
  virtual bool Apply(GLuint program, GLint location, const void* data) const = 0;
  // Adds the values sent to the frame's signature.
  virtual void Sign(const void* data) const = 0;

 protected:
  ~IUniformInfo() = default;
};

struct Uniform1iInfo final : IUniformInfo {
  explicit Uniform1iInfo(int v) : value(v) {}
  bool Apply(GLuint program, GLint location, const void* data) const override;
  void Sign(const void* data) const override;
  int value;
};

struct Uniform1fInfo final : IUniformInfo {
  explicit Uniform1fInfo(float v) : value(v) {}
  bool Apply(GLuint program, GLint location, const void* data) const override;
  void Sign(const void* data) const override;
  float value;
};

struct Uniform2IVsInfo final : IUniformInfo {
  explicit Uniform2IVsInfo(int c = 1) : count(c) {}
  bool Apply(GLuint program, GLint location, const void* data) const override;
  void Sign(const void* data) const override;
  int count;
};

struct Uniform2FVsInfo final : IUniformInfo {
  explicit Uniform2FVsInfo(int c = 1) : count(c) {}
  bool Apply(GLuint program, GLint location, const void* data) const override;
  void Sign(const void* data) const override;
  int count;
};

struct Uniform3FVsInfo final : IUniformInfo {
  explicit Uniform3FVsInfo(int c = 1) : count(c) {}
  bool Apply(GLuint program, GLint location, const void* data) const override;
  void Sign(const void* data) const override;
  int count;
};

struct Uniform4FVsInfo final : IUniformInfo {
  explicit Uniform4FVsInfo(int c = 1) : count(c) {}
  bool Apply(GLuint program, GLint location, const void* data) const override;
  void Sign(const void* data) const override;
  int count;
};

struct UniformMatrix4FVsInfo final : IUniformInfo {
  explicit UniformMatrix4FVsInfo(int c = 1, bool t = true) : count(c), transpose(t) {}
  bool Apply(GLuint program, GLint location, const void* data) const override;
  void Sign(const void* data) const override;
  int count;
  bool transpose;
};

// The glProgramUniform* entry points are core only from OpenGL 4.1 (or with the separate-shader-
// objects extension). Without them, a send makes the program current for the call and restores
// the previous one. Forcing the fallback lets tests exercise it on drivers that have both.
bool HasProgramUniforms();
void ForceUniformFallback(bool force);

}  // namespace L_Shader
