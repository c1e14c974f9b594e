#include "render/frame_signature.h"

namespace L_Shader {

namespace {

constexpr std::uint64_t FNV_OFFSET = 14695981039346656037ull;
constexpr std::uint64_t FNV_PRIME = 1099511628211ull;

}  // namespace

void FrameSignature::Begin() {
  _recording = true;
  _unknown = false;
  _hash = FNV_OFFSET;
  AddValue(_textureGeneration);
}

std::optional<std::uint64_t> FrameSignature::End() {
  _recording = false;
  if (_unknown) return std::nullopt;
  return _hash;
}

void FrameSignature::Add(const void* data, std::size_t bytes) {
  if (!_recording) return;
  const auto* p = static_cast<const unsigned char*>(data);
  std::uint64_t hash = _hash;
  for (std::size_t i = 0; i < bytes; ++i) {
    hash ^= p[i];
    hash *= FNV_PRIME;
  }
  _hash = hash;
}

}  // namespace L_Shader
