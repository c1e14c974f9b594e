#pragma once

#include <GL/glew.h>

namespace L_Shader {

// Prints "GL error <name> at <file>:<line>: <call>" for every error GL has queued; returns how
// many there were.
int ReportGlErrors(const char* file, int line, const char* call);

}  // namespace L_Shader

// Wraps one GL call so that debug builds report a failing call with its place and decoded error.
#ifdef NDEBUG
#define GL_CHECK(call) call
#else
#define GL_CHECK(call)                                      \
  do {                                                      \
    call;                                                   \
    ::L_Shader::ReportGlErrors(__FILE__, __LINE__, #call);  \
  } while (false)
#endif
