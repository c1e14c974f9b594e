#pragma once

#include <string>

#include "core/decoded_image.h"
#include "core/diagnostics.h"
#include "core/resource_tree.h"

// The PNG decoded to 8-bit RGBA, rows from the top; the empty image and one problem when it cannot
// be decoded.
ReadResult<DecodedImage> LoadPngFile(const std::string& path);
// By the record's extension: "bmp" through LoadBmp, "png" through LoadPngFile; any other
// extension gives the empty image and no problem.
ReadResult<DecodedImage> LoadImagePixels(const ResourceFile& file);
