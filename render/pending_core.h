#pragma once

// Stand-ins for core types and helpers that are being written elsewhere; each is replaced by its
// core header when that lands.

#include <cstdint>
#include <istream>
#include <string>

namespace L_Math {

struct Vector2D {
  float x = 0.0f;
  float y = 0.0f;

  bool operator==(const Vector2D&) const = default;
};

struct Rect {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;

  bool operator==(const Rect&) const = default;
};

}  // namespace L_Math

struct DateTime {
  uint32_t year = 0;
  uint32_t month = 0;
  uint32_t day = 0;
  uint32_t millisecond = 0;
  uint32_t second = 0;
  uint32_t minute = 0;
  uint32_t hour = 0;

  bool operator==(const DateTime&) const = default;
};

inline std::istream& operator>>(std::istream& in, DateTime& time) {
  char separator;
  in >> time.day >> separator >> time.month >> separator >> time.year >> time.hour >> separator >>
      time.minute >> separator >> time.second >> separator >> time.millisecond;
  return in;
}

inline std::string StripFileExtension(const std::string& path, bool keepFolders) {
  std::string::size_type dot = path.find_last_of('.');
  std::string stripped = dot == std::string::npos ? path : path.substr(0, dot);
  if (keepFolders) return stripped;
  std::string::size_type slash = path.find_last_of("/\\");
  return slash == std::string::npos ? stripped : stripped.substr(slash + 1);
}

// Full path of the first file of that name and extension in the folder; empty when none.
inline std::string FindResourcePath(const std::string&, const std::string&, const std::string&) {
  return std::string();
}
