/*
 * Turns GL's queued error codes into diagnostic lines: each GL_CHECK in a debug build drains
 * glGetError, logging every code by name with the call's text and source place. Codes other than
 * the five standard ones are labelled as unknown.
 */
#include "render/gl_check.h"

#include "core/diagnostics.h"

namespace L_Shader {

namespace {

const char* ErrorName(GLenum error) {
  switch (error) {
    case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
    case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
    default: return "unknown GL error";
  }
}

}  // namespace

int ReportGlErrors(const char* file, int line, const char* call) {
  int count = 0;
  // A lost context keeps answering an error; the bound keeps this loop finite.
  for (GLenum error = glGetError(); error != GL_NO_ERROR && count < 16; error = glGetError()) {
    Diagnostics::Error("OpenGL") << "GL error " << ErrorName(error) << " at " << file << ":" << line << ": " << call;
    ++count;
  }
  return count;
}

}  // namespace L_Shader
