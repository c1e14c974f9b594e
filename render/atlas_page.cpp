#include "render/atlas_page.h"

#include <algorithm>
#include <utility>

const L_Math::Rect* AtlasPage::FindRect(const std::string& name) const {
  auto found = rectangles.find(name);
  return found == rectangles.end() ? nullptr : &found->second;
}

AtlasPage MakeBuildPage(int32_t pageId, uint32_t size) {
  AtlasPage page;
  page.pageId = pageId;
  page.width = size;
  page.height = size;
  page.packingTree = std::make_unique<AtlasNode>();
  const float side = static_cast<float>(size);
  page.packingTree->rect = L_Math::Rect{0.0f, side, side, 0.0f};
  return page;
}

namespace {

// Sprites find their image on a page by coordinates in fractions of its sides; on a side of a
// power of two those fractions are exact, so every pixel samples the same texel as on the full
// page.
uint32_t PowerOfTwoAtLeast(uint32_t value) {
  uint32_t side = 1;
  while (side < value) side *= 2;
  return side;
}

}  // namespace

const std::string* AtlasPage::LoneImage() const {
  if (rectangles.size() != 1) return nullptr;
  const auto& [name, rect] = *rectangles.begin();
  const bool fills = rect.left == 0.0f && rect.bottom == 0.0f && rect.right == static_cast<float>(width) &&
                     rect.top == static_cast<float>(height);
  return fills ? &name : nullptr;
}

void FitPageToImages(AtlasPage& page) {
  if (page.rectangles.empty()) {
    page.width = 1;
    page.height = 1;
    return;
  }
  // Packing fills from the top-left corner: the images end at some right edge and bottom row.
  float right = 0.0f;
  float bottom = static_cast<float>(page.height);
  for (const auto& [name, rect] : page.rectangles) {
    right = std::max(right, rect.right);
    bottom = std::min(bottom, rect.bottom);
  }
  // A page of one image is cut to it exactly: its texture then serves as the image's own texture
  // too, with the same texels at the same texture coordinates.
  const bool alone = page.rectangles.size() == 1 && page.rectangles.begin()->second.left == 0.0f;
  const uint32_t usedHeight = page.height - static_cast<uint32_t>(bottom);
  const uint32_t height = alone ? usedHeight : PowerOfTwoAtLeast(usedHeight);
  const float drop = static_cast<float>(page.height - height);
  for (auto& [name, rect] : page.rectangles) {
    rect.top -= drop;
    rect.bottom -= drop;
  }
  page.width = alone ? static_cast<uint32_t>(right) : PowerOfTwoAtLeast(static_cast<uint32_t>(right));
  page.height = height;
}

AtlasNode* AtlasNodeInsert(AtlasNode& node, unsigned width, unsigned height,
                           const std::string& name) {
  if (node.children[0] || node.children[1]) {
    AtlasNode* placed = node.children[0] ? AtlasNodeInsert(*node.children[0], width, height, name)
                                         : nullptr;
    if (placed == nullptr && node.children[1]) {
      placed = AtlasNodeInsert(*node.children[1], width, height, name);
    }
    return placed;
  }
  if (node.taken) return nullptr;

  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  const L_Math::Rect& r = node.rect;
  const float freeWidth = r.right - r.left;
  const float freeHeight = r.top - r.bottom;
  if (w > freeWidth || h > freeHeight) return nullptr;
  if (w == freeWidth && h == freeHeight) {
    node.name = name;
    node.taken = true;
    return &node;
  }

  node.children[0] = std::make_unique<AtlasNode>();
  node.children[1] = std::make_unique<AtlasNode>();
  if (freeWidth - w > freeHeight - h) {
    // Columns side by side.
    node.children[0]->rect = L_Math::Rect{r.left, r.top, r.left + w, r.bottom};
    node.children[1]->rect = L_Math::Rect{r.left + w, r.top, r.right, r.bottom};
  } else {
    // Rows one above the other, with one pixel row left out between them.
    node.children[0]->rect = L_Math::Rect{r.left, r.top, r.right, r.top - h};
    node.children[1]->rect = L_Math::Rect{r.left, r.top - h - 1.0f, r.right, r.bottom};
  }
  return AtlasNodeInsert(*node.children[0], width, height, name);
}

bool InsertImage(AtlasPage& page, const std::string& name, std::vector<unsigned char>&& pixels,
                 unsigned width, unsigned height) {
  if (!page.packingTree) return false;
  AtlasNode* node = AtlasNodeInsert(*page.packingTree, width, height, name);
  if (node == nullptr) return false;
  ++page.itemCount;
  page.rectangles[name] = node->rect;
  page.pixels[name] = std::move(pixels);
  return true;
}
