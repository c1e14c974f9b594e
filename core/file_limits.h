#pragma once

#include <algorithm>
#include <cstdint>

// Bounds on the files the core reads itself, by kind. A file past its kind's bound is refused
// before a byte of it is read (platform/content_file.h); each bound is far beyond any real file of
// its kind.

// The largest texture the game draws: the side of the atlas pages it packs its images on (the
// largest shipped picture is 2046 x 2460). A picture with a longer side is refused from its header,
// before it is decoded; the image readers hold at most its RGBA pixels, 64 MB.
inline constexpr std::int64_t MAX_TEXTURE_SIDE = 4096;

// The most bytes an uncompressed 24-bit BMP of `side` pixels a side takes: the file header and the
// longest info header (version 5), then rows padded to four bytes.
constexpr std::int64_t LargestBmpFileBytes(std::int64_t side) {
  return 14 + 124 + side * ((side * 3 + 3) / 4 * 4);
}

// The most bytes a PNG of `side` pixels a side takes in its largest form, 16-bit RGBA stored
// without compression: the signature, the IHDR and IEND chunks; the rows, each with its filter
// byte (interlacing's seven passes hold fewer than 2 x side rows); deflate's 5-byte header on each
// stored block of at most 65,535 bytes and zlib's 6 bytes around them; the 12 bytes of each IDAT
// chunk, of at least 8 KB as the usual writers cut them; and a megabyte of text, colour profile and
// other chunks.
constexpr std::int64_t LargestPngFileBytes(std::int64_t side) {
  const std::int64_t rows = 2 * side + side * side * 8;
  const std::int64_t zlib = 2 + rows + (rows + 65534) / 65535 * 5 + 4;
  return 8 + 25 + zlib + (zlib + 8191) / 8192 * 12 + 12 + (std::int64_t{1} << 20);
}

constexpr std::int64_t WholeMegabytes(std::int64_t bytes) { return (bytes + (1 << 20) - 1) >> 20 << 20; }

// Images (PNG, BMP): the largest picture the readers take, in either form (130 MB).
inline constexpr std::int64_t MAX_IMAGE_FILE_BYTES =
    WholeMegabytes(std::max(LargestPngFileBytes(MAX_TEXTURE_SIDE), LargestBmpFileBytes(MAX_TEXTURE_SIDE)));
// The attribute files, the shipped defaults and the per-user Config.xml: settings and a result
// per level, a few kilobytes.
inline constexpr std::int64_t MAX_ATTRIBUTE_FILE_BYTES = std::int64_t{1} << 20;
// The desktop's user-dirs.dirs, which names a handful of folders.
inline constexpr std::int64_t MAX_USER_DIRS_FILE_BYTES = std::int64_t{64} << 10;
