#pragma once

#include <string>
#include <vector>

#include "core/resource_tree.h"

// The PNG decoded to 8-bit RGBA, rows from the top; empty (with a printed line) when it cannot be
// decoded.
std::vector<unsigned char> LoadPngFile(const std::string& path, unsigned& width, unsigned& height);
// By the record's extension: "bmp" through LoadBmp, "png" through LoadPngFile; any other
// extension gives an empty vector and leaves width and height untouched.
std::vector<unsigned char> LoadImagePixels(const ResourceFile& file, unsigned& width,
                                           unsigned& height);
