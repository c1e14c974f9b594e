#include "render/atlas_cache_check.h"

#include <regex>
#include <sstream>

#include "render/rect_text.h"

namespace {

constexpr uint64_t RGBA_BYTES = 4;

// Written so that a rectangle with a NaN side is outside too.
bool WithinPage(const L_Math::Rect& rect, uint32_t width, uint32_t height) {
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
  const bool whole = width > 0 && height > 0 && pixelBytes % RGBA_BYTES == 0 && pixels % width == 0 &&
                     pixels / width == height;
  if (!whole) {
    problem << ", the file holds " << pixelBytes << " bytes of pixels";
    return problem.str();
  }
  if (width > maxSide || height > maxSide) {
    problem << ", more than the graphics limit of " << maxSide << " a side";
    return problem.str();
  }
  if (description == nullptr) return "";
  if (description->width != width || description->height != height) {
    problem << ", its description " << descriptionPath << " records " << description->width << " x "
            << description->height;
    return problem.str();
  }
  for (const AtlasItem& item : description->items) {
    if (!WithinPage(item.rect, width, height)) {
      return "its description " + descriptionPath + " places image " + item.name + " at " + RectToText(item.rect) +
             ", outside the page's " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
    }
  }
  return "";
}

bool IsLeftoverAtlasWrite(const ResourceFile& file) {
  // The atomic write's temporary name: the file's own name and six characters of mkstemp.
  static const std::regex LEFTOVER(R"(Atlas[0-9]+\.(rgba|xml)\.[A-Za-z0-9]{6})");
  return std::regex_match(file.name + "." + file.extension, LEFTOVER);
}
