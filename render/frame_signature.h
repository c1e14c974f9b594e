#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace L_Shader {

// A hash of everything one frame sends to the device (programs, uniforms, textures, vertex and
// instance data, draws), taken while the frame's drawing code runs with its draws held back: two
// frames with the same signature draw the same picture, so the second need not be drawn.
class FrameSignature {
 public:
  // Whether a frame is being signed: the programs then hash what they would draw instead of
  // drawing it.
  static bool Recording() { return _recording; }

  static void Begin();
  // The signature; none when something was drawn that the hash cannot describe.
  static std::optional<std::uint64_t> End();

  static void Add(const void* data, std::size_t bytes);
  template <typename T>
  static void AddValue(const T& value) {
    Add(&value, sizeof value);
  }
  // Something this frame would draw cannot be described: the frame counts as changed.
  static void MarkUnknown() { _unknown = true; }
  // A texture's pixels changed: no earlier signature holds, since texture names are hashed, not
  // their pixels.
  static void TexturesChanged() { ++_textureGeneration; }

 private:
  static inline bool _recording = false;
  static inline bool _unknown = false;
  static inline std::uint64_t _hash = 0;
  static inline std::uint64_t _textureGeneration = 0;
};

}  // namespace L_Shader
