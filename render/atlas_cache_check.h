#pragma once

#include <cstdint>
#include <string>

#include "core/resource_tree.h"
#include "render/atlas_description.h"

// What makes a page file unusable: its header gives width x height pixels, pixelBytes bytes
// follow the header, textures may be at most maxSide pixels a side, and description (null when
// the page has none) was read from descriptionPath. Empty when the page agrees with all of them.
std::string AtlasPageProblem(uint64_t pixelBytes, uint32_t width, uint32_t height, uint32_t maxSide,
                             const AtlasDescription* description, const std::string& descriptionPath);

// A temporary file that writing a page or a description makes beside it ("Atlas0.rgba.Xq3v9Z")
// and renames into place: one still there was left by a packing that was stopped.
bool IsLeftoverAtlasWrite(const ResourceFile& file);
