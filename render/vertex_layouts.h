#pragma once

#include <GL/glew.h>

namespace L_Shader {

// One vertex of the Basic and Tilemap programs: 32 bytes.
struct SpriteVertex {
  float x, y;
  float r, g, b, a;
  float u, v;
};
static_assert(sizeof(SpriteVertex) == 32);

// Makes a vertex array and a buffer, fills the buffer and leaves both bound.
void MakeVertexArray(GLuint& array, GLuint& buffer, const void* data, GLsizeiptr bytes, GLenum usage);
// Unbinds and deletes the buffers and the vertex array.
void DeleteVertexArray(GLuint& array, GLuint* buffers, int bufferCount);

}  // namespace L_Shader
