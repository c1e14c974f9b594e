#include "render/frame_signature.h"

#include <cstring>

namespace L_Shader {

namespace {

constexpr std::uint64_t SEED = 0x9E3779B97F4A7C15ull;
constexpr std::uint64_t PRIME_1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t PRIME_2 = 0xC2B2AE3D27D4EB4Full;

// One 64-bit word into the hash. For a fixed word each step is a bijection of the hash (xor,
// rotate, multiply by an odd number), so two streams that differ in one word never hash the same.
inline std::uint64_t Mix(std::uint64_t hash, std::uint64_t word) {
  hash ^= word * PRIME_2;
  hash = (hash << 31) | (hash >> 33);
  return hash * PRIME_1;
}

}  // namespace

void FrameSignature::Begin() {
  _recording = true;
  _unknown = false;
  _hash = SEED;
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
  // Whole records are hashed 8 bytes at a time; the length first, so that where one piece ends
  // and the next begins is part of the hash.
  std::uint64_t hash = Mix(_hash, bytes);
  for (; bytes >= sizeof(std::uint64_t); p += sizeof(std::uint64_t), bytes -= sizeof(std::uint64_t)) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    hash = Mix(hash, word);
  }
  if (bytes > 0) {
    std::uint64_t word = 0;
    std::memcpy(&word, p, bytes);
    hash = Mix(hash, word);
  }
  _hash = hash;
}

}  // namespace L_Shader
