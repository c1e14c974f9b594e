#pragma once

#include <string>

#include "core/decoded_image.h"
#include "core/diagnostics.h"

// Reads an uncompressed 24-bit BMP: three bytes per pixel (blue, green, red), rows in the
// file's order (bottom row first for the usual positive height), row padding removed.
// A file that is not read (missing, no regular file, past MAX_IMAGE_FILE_BYTES), is shorter than
// its header or its pixel rows, is not a BMP, has non-positive sizes or a side longer than the
// largest texture (MAX_TEXTURE_SIDE), or is of another form (any bits per pixel but 24, any
// compression) gives the empty image and one problem.
ReadResult<DecodedImage> LoadBmp(const std::string& path);
