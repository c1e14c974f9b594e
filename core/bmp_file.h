#pragma once

#include <string>
#include <vector>

// Reads an uncompressed 24-bit BMP: three bytes per pixel (blue, green, red), rows in the
// file's order (bottom row first for the usual positive height), row padding removed.
// A file shorter than its header or its pixel rows gives an empty vector with width and height
// untouched; a file that is not a BMP or has non-positive or absurd sizes gives an empty vector
// with width and height 0, as does one of another form (any bits per pixel but 24, any
// compression). Every failure prints a line.
std::vector<unsigned char> LoadBmp(const std::string& path, unsigned& width, unsigned& height);
