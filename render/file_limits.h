#pragma once

#include <cstdint>

#include "core/file_limits.h"

// Bounds on the files the renderer's readers read, by kind. A file past its kind's bound is refused
// before a byte of it is read (platform/content_file.h); each bound is far beyond any real file of
// its kind (the largest shipped layout, animation file or sprite sheet holds some 15 KB).

inline constexpr std::int64_t MAX_LAYOUT_FILE_BYTES = std::int64_t{1} << 20;
inline constexpr std::int64_t MAX_ANIMATION_FILE_BYTES = std::int64_t{1} << 20;
inline constexpr std::int64_t MAX_SPRITE_SHEET_FILE_BYTES = std::int64_t{4} << 20;
// The stored file list (Files.xml) and the atlas descriptions: a line per resource file or image.
inline constexpr std::int64_t MAX_FILE_LIST_BYTES = std::int64_t{4} << 20;
inline constexpr std::int64_t MAX_ATLAS_DESCRIPTION_FILE_BYTES = std::int64_t{4} << 20;
// A packed page: its 8-byte header and the RGBA pixels of the largest texture (65 MB).
inline constexpr std::int64_t MAX_ATLAS_PAGE_FILE_BYTES = WholeMegabytes(8 + MAX_TEXTURE_SIDE * MAX_TEXTURE_SIDE * 4);
// Fonts: the largest, with the glyphs of every script, hold some 30 MB.
inline constexpr std::int64_t MAX_FONT_FILE_BYTES = std::int64_t{64} << 20;
// Shader sources, a few kilobytes each.
inline constexpr std::int64_t MAX_SHADER_FILE_BYTES = std::int64_t{1} << 20;
// Description texts: a name and a few lines.
inline constexpr std::int64_t MAX_DESCRIPTION_FILE_BYTES = std::int64_t{64} << 10;
