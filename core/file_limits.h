#pragma once

#include <cstdint>

// Bounds on the files the core reads itself, by kind. A file past its kind's bound is refused
// before a byte of it is read (platform/content_file.h); each bound is far beyond any real file of
// its kind.

// Textures (PNG, BMP): an uncompressed 24-bit picture of 4096 pixels a side, an atlas page's side,
// fits.
inline constexpr std::int64_t MAX_IMAGE_FILE_BYTES = std::int64_t{64} << 20;
// The attribute files, the shipped defaults and the per-user Config.xml: settings and a result
// per level, a few kilobytes.
inline constexpr std::int64_t MAX_ATTRIBUTE_FILE_BYTES = std::int64_t{1} << 20;
// The desktop's user-dirs.dirs, which names a handful of folders.
inline constexpr std::int64_t MAX_USER_DIRS_FILE_BYTES = std::int64_t{64} << 10;
