#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/diagnostics.h"
#include "core/rect.h"

struct AtlasItem {
  std::string name;
  L_Math::Rect rect;  // page pixels, y upward
};

// The contents of one atlas description file.
struct AtlasDescription {
  int32_t pageId = -1;
  int32_t itemCount = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<AtlasItem> items;
};

// Writes the root "Atlas" (AtlasID, Height, Width, ItemNum) and one element per item named after
// the image with its "Rect"; a name that cannot be an element name is written as an "Image"
// element with a "Name" attribute. The file is replaced whole or not at all. 0 when written; 1
// (with a printed line) when it could not be.
int WriteAtlasDescription(const std::string& path, const AtlasDescription& description);

// The description, or none when the file is missing or has no root element, with the problems met:
// items without a readable "Rect" are skipped, each with a line; a file there but not read (no
// regular file, past MAX_ATLAS_DESCRIPTION_FILE_BYTES) gives none and one problem.
ReadResult<std::optional<AtlasDescription>> ReadAtlasDescription(const std::string& path);
