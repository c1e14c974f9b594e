#pragma once

#include <string>

#include "core/decoded_image.h"
#include "core/diagnostics.h"
#include "core/resource_tree.h"

// The PNG decoded to 8-bit RGBA, rows from the top; false, with the empty image and why in `error`,
// when it is not read (missing, no regular file, past MAX_IMAGE_FILE_BYTES), has a side longer than
// the largest texture (MAX_TEXTURE_SIDE: refused from its header, undecoded) or does not decode.
bool DecodePngFile(const std::string& path, DecodedImage& image, std::string& error);
// DecodePngFile, its failure as one problem.
ReadResult<DecodedImage> LoadPngFile(const std::string& path);
// By the record's extension: "bmp" through LoadBmp, "png" through LoadPngFile; any other
// extension gives the empty image and no problem.
ReadResult<DecodedImage> LoadImagePixels(const ResourceFile& file);
