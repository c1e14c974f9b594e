/*
 * Checks a page file of the atlas cache before it is used, and recognises temporary files of an
 * atomic write that was cut short. AtlasPageProblem compares, in turn, the pixel bytes after the
 * header with the header's size, that size with the largest texture side, and then the page with
 * its description, returning the first mismatch as text. IsLeftoverAtlasWrite decides from the
 * file's name and extension alone. Both depend only on their arguments.
 */
#include "render/atlas_cache_check.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string_view>

#include "render/rect_text.h"

namespace {

// Bytes per pixel in a page file.
constexpr uint64_t RGBA_BYTES = 4;

// Written so that a rectangle with a NaN side is outside too.
bool WithinPage(const L_Math::Rect& rect, uint32_t width, uint32_t height) {
  // A side may end on the page border (right == width is inside), but an empty rectangle (left ==
  // right) is outside.
  return rect.left >= 0.0f && rect.left < rect.right && rect.right <= static_cast<float>(width) &&
         rect.bottom >= 0.0f && rect.bottom < rect.top && rect.top <= static_cast<float>(height);
}

}  // namespace

std::string AtlasPageProblem(uint64_t pixelBytes, uint32_t width, uint32_t height, uint32_t maxSide,
                             const AtlasDescription* description, const std::string& descriptionPath) {
  std::ostringstream problem;
  problem << "its header gives " << width << " x " << height << " pixels";
  // Divided rather than multiplied: the header may hold any numbers, whose product need not fit.
  const uint64_t pixels = pixelBytes / RGBA_BYTES;
  // Width is tested before it divides. Example: a 4 x 2 header with 32 bytes gives 8 pixels, 8 % 4
  // == 0 and 8 / 4 == 2, so the file is whole; 36 bytes would give 9 pixels and fail.
  const bool whole = width > 0 && height > 0 && pixelBytes % RGBA_BYTES == 0 && pixels % width == 0 &&
                     pixels / width == height;
  if (!whole) {
    problem << ", the file holds " << pixelBytes << " bytes of pixels";
    return problem.str();
  }
  if (width > maxSide || height > maxSide) {
    problem << ", more than the " << maxSide << " a side of the largest texture";
    return problem.str();
  }
  // Without a description only the size checks apply, and they have passed.
  if (description == nullptr) return "";
  if (description->width != width || description->height != height) {
    problem << ", its description " << descriptionPath << " records " << description->width << " x "
            << description->height;
    return problem.str();
  }
  // Only the first image found outside is named; the others are not looked at.
  for (const AtlasItem& item : description->items) {
    if (!WithinPage(item.rect, width, height)) {
      return "its description " + descriptionPath + " places image " + item.name + " at " + RectToText(item.rect) +
             ", outside the page's " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
    }
  }
  return "";
}

bool IsLeftoverAtlasWrite(const ResourceFile& file) {
  // The atomic write's temporary name: the file's own name ("Atlas<n>.rgba" or "Atlas<n>.xml"),
  // then after the last "." six letters or digits of mkstemp.
  const auto isAlnum = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
  const auto isDigit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  // Example: "Atlas0.rgba.Xq3v9Z" has a six-character extension and the name "Atlas0.rgba", which
  // passes the checks below.
  if (file.extension.size() != 6 || !std::all_of(file.extension.begin(), file.extension.end(), isAlnum)) return false;
  const std::string_view name = file.name;
  const std::string_view prefix = "Atlas";
  const std::size_t dot = name.find('.');
  // The dot must come after at least one digit, so "Atlas.rgba" is rejected.
  if (dot == std::string_view::npos || dot <= prefix.size() || !name.starts_with(prefix) ||
      !std::all_of(name.begin() + prefix.size(), name.begin() + dot, isDigit)) {
    return false;
  }
  // Everything after the first dot, so "Atlas0.png" and "Atlas0.rgba.old" are rejected.
  const std::string_view kind = name.substr(dot + 1);
  return kind == "rgba" || kind == "xml";
}
