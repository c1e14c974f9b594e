#include "render/atlas_page.h"

#include <utility>

const L_Math::Rect* AtlasPage::FindRect(const std::string& name) const {
  auto found = rectangles.find(name);
  return found == rectangles.end() ? nullptr : &found->second;
}

AtlasPage MakeBuildPage(int32_t pageId) {
  AtlasPage page;
  page.pageId = pageId;
  page.width = ATLAS_PAGE_SIZE;
  page.height = ATLAS_PAGE_SIZE;
  page.packingTree = std::make_unique<AtlasNode>();
  const float size = static_cast<float>(ATLAS_PAGE_SIZE);
  page.packingTree->rect = L_Math::Rect{0.0f, size, size, 0.0f};
  return page;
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
