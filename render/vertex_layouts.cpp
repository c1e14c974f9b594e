/*
 * Creates and deletes a vertex array together with its buffers. MakeVertexArray leaves both bound
 * so the caller can set up attributes straight after.
 */
#include "render/vertex_layouts.h"

#include "render/gl_check.h"

namespace L_Shader {

void MakeVertexArray(GLuint& array, GLuint& buffer, const void* data, GLsizeiptr bytes, GLenum usage) {
  GL_CHECK(glGenVertexArrays(1, &array));
  GL_CHECK(glBindVertexArray(array));
  GL_CHECK(glGenBuffers(1, &buffer));
  GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, buffer));
  GL_CHECK(glBufferData(GL_ARRAY_BUFFER, bytes, data, usage));
}

// The buffer bindings are cleared before deletion, and every handle is zeroed afterwards, so the
// caller's variables never keep a deleted name.
void DeleteVertexArray(GLuint& array, GLuint* buffers, int bufferCount) {
  GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, 0));
  GL_CHECK(glDeleteBuffers(bufferCount, buffers));
  for (int i = 0; i < bufferCount; ++i) buffers[i] = 0;
  GL_CHECK(glBindVertexArray(0));
  GL_CHECK(glDeleteVertexArrays(1, &array));
  array = 0;
}

}  // namespace L_Shader
