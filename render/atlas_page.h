#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/file_limits.h"
#include "core/rect.h"

// The game packs its images on squares of the largest texture's side; each written page is then
// cut down to the images it holds.
constexpr uint32_t ATLAS_PAGE_SIZE = MAX_TEXTURE_SIDE;

// One node of a page's packing tree: a free or taken rectangle, or two children that split it.
struct AtlasNode {
  L_Math::Rect rect;  // page pixels, y upward (top > bottom)
  std::string name;   // the image placed here
  bool taken = false;
  std::unique_ptr<AtlasNode> children[2];
};

// One texture atlas: a page texture and where each image lies on it.
struct AtlasPage {
  unsigned texture = 0;  // GL texture name; 0 until made
  int32_t pageId = -1;   // sprites refer to their page by it
  int32_t itemCount = 0;
  uint32_t width = 0;   // pixels
  uint32_t height = 0;  // pixels
  std::string extension = "png";
  // Page pixels, y upward; the image's first row lies at texture row (height - top).
  std::map<std::string, L_Math::Rect> rectangles;
  // RGBA pixels of each placed image, rows from the top; filled only while building.
  std::map<std::string, std::vector<unsigned char>> pixels;
  std::unique_ptr<AtlasNode> packingTree;  // only while building

  // The image's rectangle, or null when the page does not hold it.
  const L_Math::Rect* FindRect(const std::string& name) const;
  // The name of the one image that fills the whole page; null when the page holds more or less.
  const std::string* LoneImage() const;
};

// An empty page of `size` pixels a side, ready for packing.
AtlasPage MakeBuildPage(int32_t pageId, uint32_t size = ATLAS_PAGE_SIZE);

// After packing: each side of the page shrinks to the smallest power of two that holds its
// images (their rectangles move down with its bottom edge, so each keeps its texture rows);
// a page of one image shrinks to that image; 1 x 1 without images.
void FitPageToImages(AtlasPage& page);

// Places an image of width x height in the free space below node, splitting free leaves in two.
// The node that took it, or null when it fits nowhere.
AtlasNode* AtlasNodeInsert(AtlasNode& node, unsigned width, unsigned height,
                           const std::string& name);

// Packs the image onto the page and takes its pixels; false (pixels left alone) when it does not
// fit.
bool InsertImage(AtlasPage& page, const std::string& name, std::vector<unsigned char>&& pixels,
                 unsigned width, unsigned height);
