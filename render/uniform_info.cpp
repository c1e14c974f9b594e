/*
 * Sends uniform values to a chosen program and adds the same values to the frame signature. Apply
 * uses the glProgramUniform* calls when HasProgramUniforms is true. Otherwise it makes the program
 * current for the call and restores the previous one. A single file-level flag shared by every
 * Info type can force that fallback.
 */
#include "render/uniform_info.h"

#include "render/frame_signature.h"
#include "render/gl_check.h"

namespace L_Shader {

namespace {

// When this is true, every Apply takes the bind-and-restore path, even if the driver has the
// direct calls.
bool forceFallback = false;

// Runs `send` with `program` current, then puts the previous program back.
template <typename Send>
void SendThroughCurrent(GLuint program, Send send) {
  // The current program is queried on every send. glUseProgram is called only when the target
  // differs, both when switching and when switching back.
  GLint previous = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &previous);
  if (static_cast<GLuint>(previous) != program) GL_CHECK(glUseProgram(program));
  send();
  if (static_cast<GLuint>(previous) != program) GL_CHECK(glUseProgram(static_cast<GLuint>(previous)));
}

}  // namespace

// All seven entry points must be loaded. If even one is missing, every uniform type goes through
// the fallback.
bool HasProgramUniforms() {
  return !forceFallback && glProgramUniform1i != nullptr && glProgramUniform1f != nullptr &&
         glProgramUniform2iv != nullptr && glProgramUniform2fv != nullptr &&
         glProgramUniform3fv != nullptr && glProgramUniform4fv != nullptr &&
         glProgramUniformMatrix4fv != nullptr;
}

void ForceUniformFallback(bool force) { forceFallback = force; }

namespace {

// Nothing is added for null data or a count of zero or less. The bytes signed are count times
// valueBytes; for example, two matrices give 2 × 64 = 128.
void SignValues(const void* data, int count, std::size_t valueBytes) {
  if (data != nullptr && count > 0) FrameSignature::Add(data, static_cast<std::size_t>(count) * valueBytes);
}

}  // namespace

// The scalar types sign their stored value and ignore data.
void Uniform1iInfo::Sign(const void*) const { FrameSignature::AddValue(value); }
void Uniform1fInfo::Sign(const void*) const { FrameSignature::AddValue(value); }
void Uniform2IVsInfo::Sign(const void* data) const { SignValues(data, count, 2 * sizeof(GLint)); }
void Uniform2FVsInfo::Sign(const void* data) const { SignValues(data, count, 2 * sizeof(GLfloat)); }
void Uniform3FVsInfo::Sign(const void* data) const { SignValues(data, count, 3 * sizeof(GLfloat)); }
void Uniform4FVsInfo::Sign(const void* data) const { SignValues(data, count, 4 * sizeof(GLfloat)); }
void UniformMatrix4FVsInfo::Sign(const void* data) const {
  // The transpose flag is signed before the data, so the same matrices sent with and without
  // transposing give different signatures.
  FrameSignature::AddValue(transpose);
  SignValues(data, count, 16 * sizeof(GLfloat));
}

// Every Apply returns true, whichever path it takes.
bool Uniform1iInfo::Apply(GLuint program, GLint location, const void*) const {
  if (HasProgramUniforms()) {
    GL_CHECK(glProgramUniform1i(program, location, value));
  } else {
    SendThroughCurrent(program, [&] { GL_CHECK(glUniform1i(location, value)); });
  }
  return true;
}

bool Uniform1fInfo::Apply(GLuint program, GLint location, const void*) const {
  if (HasProgramUniforms()) {
    GL_CHECK(glProgramUniform1f(program, location, value));
  } else {
    SendThroughCurrent(program, [&] { GL_CHECK(glUniform1f(location, value)); });
  }
  return true;
}

bool Uniform2IVsInfo::Apply(GLuint program, GLint location, const void* data) const {
  const GLint* v = static_cast<const GLint*>(data);
  if (HasProgramUniforms()) {
    GL_CHECK(glProgramUniform2iv(program, location, count, v));
  } else {
    SendThroughCurrent(program, [&] { GL_CHECK(glUniform2iv(location, count, v)); });
  }
  return true;
}

bool Uniform2FVsInfo::Apply(GLuint program, GLint location, const void* data) const {
  const GLfloat* v = static_cast<const GLfloat*>(data);
  if (HasProgramUniforms()) {
    GL_CHECK(glProgramUniform2fv(program, location, count, v));
  } else {
    SendThroughCurrent(program, [&] { GL_CHECK(glUniform2fv(location, count, v)); });
  }
  return true;
}

bool Uniform3FVsInfo::Apply(GLuint program, GLint location, const void* data) const {
  const GLfloat* v = static_cast<const GLfloat*>(data);
  if (HasProgramUniforms()) {
    GL_CHECK(glProgramUniform3fv(program, location, count, v));
  } else {
    SendThroughCurrent(program, [&] { GL_CHECK(glUniform3fv(location, count, v)); });
  }
  return true;
}

bool Uniform4FVsInfo::Apply(GLuint program, GLint location, const void* data) const {
  const GLfloat* v = static_cast<const GLfloat*>(data);
  if (HasProgramUniforms()) {
    GL_CHECK(glProgramUniform4fv(program, location, count, v));
  } else {
    SendThroughCurrent(program, [&] { GL_CHECK(glUniform4fv(location, count, v)); });
  }
  return true;
}

bool UniformMatrix4FVsInfo::Apply(GLuint program, GLint location, const void* data) const {
  const GLfloat* v = static_cast<const GLfloat*>(data);
  // The header makes transpose default to true, so matrices are sent transposed unless asked
  // otherwise.
  const GLboolean t = transpose ? GL_TRUE : GL_FALSE;
  if (HasProgramUniforms()) {
    GL_CHECK(glProgramUniformMatrix4fv(program, location, count, t, v));
  } else {
    SendThroughCurrent(program, [&] { GL_CHECK(glUniformMatrix4fv(location, count, t, v)); });
  }
  return true;
}

}  // namespace L_Shader
