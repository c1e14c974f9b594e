/*
 * Compiles, links and drives the engine's GL shader programs for the derived program classes.
 * CompileAndLink builds the program from the two stored sources and makes it current.
 * SetupAttribute, SetUniform and UniformLocation then act through that program, and they do
 * nothing when compiling or linking failed. Uniform locations are cached by name and dropped on
 * each CompileAndLink. BindTexture and SetUniform also feed the frame signature while one is
 * recording, so the same GL state gives the same frame hash.
 */
#include "render/render_program.h"

#include "core/diagnostics.h"
#include "render/frame_signature.h"
#include "render/gl_check.h"

namespace L_Shader {

namespace {

// GL writes at most this many bytes of a log, terminator included, so a longer log is cut to 1023
// characters.
constexpr GLsizei INFO_LOG_SIZE = 1024;

// Compiles one shader, printing the source on failure and the info log always. Returns the
// shader name and whether it compiled.
GLuint CompileShader(GLenum kind, const std::string& source, bool& compiled) {
  // The shader is returned even when it failed; the caller attaches it regardless and reads the
  // outcome from `compiled`.
  GLuint shader = glCreateShader(kind);
  const char* text = source.c_str();
  GL_CHECK(glShaderSource(shader, 1, &text, nullptr));
  GL_CHECK(glCompileShader(shader));
  GLint status = 0;
  GL_CHECK(glGetShaderiv(shader, GL_COMPILE_STATUS, &status));
  compiled = status == GL_TRUE;
  if (!compiled) Diagnostics::Error("Shaders") << "ERROR IN COMPILING SHADER: " << source;
  char log[INFO_LOG_SIZE] = {};
  GL_CHECK(glGetShaderInfoLog(shader, INFO_LOG_SIZE, nullptr, log));
  // The compiler's log tells what went wrong, when something did.
  Diagnostics::Line(compiled ? Diagnostics::Severity::INFO : Diagnostics::Severity::ERROR, "Shaders")
      << "Info Log: " << log;
  return shader;
}

}  // namespace

// When neither entry point is loaded the divisor is left unset, so the attribute advances per
// vertex rather than per instance.
void VertexAttribDivisor(GLuint location, GLuint divisor) {
  if (glVertexAttribDivisor != nullptr) {
    GL_CHECK(glVertexAttribDivisor(location, divisor));
  } else if (glVertexAttribDivisorARB != nullptr) {
    GL_CHECK(glVertexAttribDivisorARB(location, divisor));
  }
}

void IRenderProgram::CompileAndLink(bool checkLink) {
  // The cached locations belong to the previous program object; a new link may place uniforms
  // elsewhere.
  _uniformLocations.clear();
  _program = glCreateProgram();
  bool vertexOk = false;
  bool fragmentOk = false;
  _vertexShader = CompileShader(GL_VERTEX_SHADER, _vertexSource, vertexOk);
  GL_CHECK(glAttachShader(_program, _vertexShader));
  _fragmentShader = CompileShader(GL_FRAGMENT_SHADER, _fragmentSource, fragmentOk);
  GL_CHECK(glAttachShader(_program, _fragmentShader));
  // Must come before glLinkProgram: a fragment output binding takes effect only at the next link.
  GL_CHECK(glBindFragDataLocation(_program, 0, "outColor"));
  GL_CHECK(glLinkProgram(_program));

  GLint status = 0;
  GL_CHECK(glGetProgramiv(_program, GL_LINK_STATUS, &status));
  // A program that links while one of its shaders failed to compile still counts as unlinked.
  _linked = vertexOk && fragmentOk && status == GL_TRUE;
  if (checkLink) {
    if (status != GL_TRUE) Diagnostics::Error("Shaders") << "ERROR IN LINKING PROGRAM";
    char log[INFO_LOG_SIZE] = {};
    GL_CHECK(glGetProgramInfoLog(_program, INFO_LOG_SIZE, nullptr, log));
    Diagnostics::Line(status == GL_TRUE ? Diagnostics::Severity::INFO : Diagnostics::Severity::ERROR, "Shaders")
        << "Info Log: " << log;
  }
  GL_CHECK(glUseProgram(0));
  UseProgramObject();
}

void IRenderProgram::UseProgramObject() { GL_CHECK(glUseProgram(_linked ? _program : 0)); }

void IRenderProgram::SetupAttribute(const char* name, GLint size, GLenum type, GLsizei stride,
                                    GLsizei offset, GLuint divisor, int columns) {
  if (!_linked) return;
  SetupProgramAttribute(_program, name, size, type, stride, offset, divisor, columns);
}

// Both shaders are compiled and attached even when the first fails; only the combined result
// decides. On success the caller holds the shaders in `shaders` and frees them with
// DeleteShaderPair; on failure they are already deleted and zeroed.
GLuint IRenderProgram::LinkExtraProgram(const char* const (&sources)[2], GLuint (&shaders)[2]) {
  const GLenum kinds[2] = {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER};
  const GLuint program = glCreateProgram();
  bool compiled = true;
  for (int i = 0; i < 2; ++i) {
    shaders[i] = glCreateShader(kinds[i]);
    GL_CHECK(glShaderSource(shaders[i], 1, &sources[i], nullptr));
    GL_CHECK(glCompileShader(shaders[i]));
    GLint status = 0;
    GL_CHECK(glGetShaderiv(shaders[i], GL_COMPILE_STATUS, &status));
    compiled = compiled && status == GL_TRUE;
    GL_CHECK(glAttachShader(program, shaders[i]));
  }
  GL_CHECK(glBindFragDataLocation(program, 0, "outColor"));
  GL_CHECK(glLinkProgram(program));
  GLint linked = 0;
  GL_CHECK(glGetProgramiv(program, GL_LINK_STATUS, &linked));
  if (compiled && linked == GL_TRUE) return program;
  GL_CHECK(glDeleteProgram(program));
  DeleteShaderPair(shaders);
  return 0;
}

void IRenderProgram::DeleteShaderPair(GLuint (&shaders)[2]) {
  // Zero slots are skipped and every slot ends at zero, so a second call deletes nothing.
  for (GLuint& shader : shaders) {
    if (shader != 0) GL_CHECK(glDeleteShader(shader));
    shader = 0;
  }
}

void IRenderProgram::SetupProgramAttribute(GLuint program, const char* name, GLint size, GLenum type,
                                           GLsizei stride, GLsizei offset, GLuint divisor, int columns) {
  const GLint location = glGetAttribLocation(program, name);
  if (location < 0) return;
  for (int c = 0; c < columns; ++c) {
    const GLuint loc = static_cast<GLuint>(location + c);
    // Components are taken as 4 bytes: a mat4 with size 4 and offset 0 puts its columns at bytes
    // 0, 16, 32 and 48, on four consecutive locations from `location`.
    const GLsizei columnOffset = offset + c * size * 4;
    GL_CHECK(glEnableVertexAttribArray(loc));
    GL_CHECK(glVertexAttribPointer(loc, size, type, GL_FALSE, stride,
                                   reinterpret_cast<const void*>(static_cast<std::size_t>(columnOffset))));
    if (divisor != 0) VertexAttribDivisor(loc, divisor);
  }
}

void IRenderProgram::SetupSpriteAttributes() {
  // 32 bytes per vertex: position, 2 floats at 0; colour, 4 floats at 8; uv, 2 floats at 24 (8 +
  // 16).
  const GLsizei stride = 32;
  SetupAttribute("iPosition", 2, GL_FLOAT, stride, 0);
  SetupAttribute("iColor", 4, GL_FLOAT, stride, 8);
  SetupAttribute("iTexUVs", 2, GL_FLOAT, stride, 24);
}

void IRenderProgram::DeleteShaders() {
  GL_CHECK(glDeleteShader(_vertexShader));
  GL_CHECK(glDeleteShader(_fragmentShader));
  _vertexShader = 0;
  _fragmentShader = 0;
}

void IRenderProgram::BindTexture(int unit, GLuint texture) {
  // The unit and texture are recorded before binding, so two frames that bind the same textures in
  // the same order sign alike.
  if (FrameSignature::Recording()) {
    FrameSignature::AddValue(unit);
    FrameSignature::AddValue(texture);
  }
  GL_CHECK(glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit)));
  GL_CHECK(glBindTexture(GL_TEXTURE_2D, texture));
}

void IRenderProgram::SetUniform(const std::string& name, const IUniformInfo& info, const void* data) {
  if (!_linked) return;
  const GLint location = UniformLocation(name);
  // The program, the location and the value as signed by `info` all enter the signature, so the
  // same value sent to another program or name changes the hash.
  if (FrameSignature::Recording()) {
    FrameSignature::AddValue(_program);
    FrameSignature::AddValue(location);
    info.Sign(data);
  }
  info.Apply(_program, location, data);
}

GLint IRenderProgram::UniformLocation(const std::string& name) {
  if (!_linked) return -1;
  auto found = _uniformLocations.find(name);
  if (found != _uniformLocations.end()) return found->second;
  const GLint location = glGetUniformLocation(_program, name.c_str());
  // A location of -1 is cached too, so GL is asked only once about a name the shaders lack.
  _uniformLocations.emplace(name, location);
  return location;
}

void IRenderProgram::Unuse() {
  // The current GL program is left as it is; only the array buffer and vertex array bindings are
  // cleared.
  _inUse = false;
  GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, 0));
  GL_CHECK(glBindVertexArray(0));
}

}  // namespace L_Shader

