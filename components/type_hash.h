#pragma once

#include <cstdint>
#include <string_view>
#include <typeinfo>

namespace EngineManagers {

// 32-bit FNV-1a.
constexpr std::uint32_t Fnv1a(std::string_view bytes) {
  std::uint32_t hash = 0x811C9DC5u;
  for (char c : bytes) {
    hash ^= static_cast<std::uint8_t>(c);
    hash *= 0x01000193u;
  }
  return hash;
}

// Identifies a class within one run; it depends on the compiler's type names, so it is never
// stored.
template <typename T>
std::uint32_t TypeHash() {
  return Fnv1a(typeid(T).name());
}

}  // namespace EngineManagers
