#include "render/atlas_cache_check.h"

#include <algorithm>
#include <cctype>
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
  // The atomic write's temporary name: the file's own name ("Atlas<n>.rgba" or "Atlas<n>.xml")
  // and six letters or digits of mkstemp.
  const std::string name = file.name + "." + file.extension;
  const auto isAlnum = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
  const auto isDigit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  const std::string prefix = "Atlas";
  if (name.size() < prefix.size() + 7 || name.compare(0, prefix.size(), prefix) != 0) return false;
  const std::string suffix = name.substr(name.size() - 7);
  if (suffix[0] != '.' || !std::all_of(suffix.begin() + 1, suffix.end(), isAlnum)) return false;
  const std::string page = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  const std::size_t dot = page.find('.');
  if (dot == 0 || dot == std::string::npos || !std::all_of(page.begin(), page.begin() + dot, isDigit)) return false;
  const std::string extension = page.substr(dot + 1);
  return extension == "rgba" || extension == "xml";
}
