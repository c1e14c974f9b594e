#pragma once

#include <cstdint>

#include "core/file_limits.h"

// Bounds on the files the renderer's readers read, by kind. A file past its kind's bound is refused
// before a byte of it is read (platform/content_file.h); each bound is far beyond any real file of
// its kind (the largest shipped layout, animation file or sprite sheet holds some 15 KB).

inline constexpr std::int64_t MAX_LAYOUT_FILE_BYTES = std::int64_t{1} << 20;
// Elements one layout file may make, nested ones counted: the largest shipped layout (GameUI.xml)
// holds 42, and every interface of the game shares one pool of 4095 elements (the shipped game has
// at most 314 live), which a layout of 1 MB could fill alone (some 260,000 elements of four bytes
// each). Those after the first 256 in the file's order are left out.
inline constexpr int MAX_LAYOUT_ELEMENTS = 256;
inline constexpr std::int64_t MAX_ANIMATION_FILE_BYTES = std::int64_t{1} << 20;
inline constexpr std::int64_t MAX_SPRITE_SHEET_FILE_BYTES = std::int64_t{4} << 20;
// The stored file list (Files.xml) and the atlas descriptions: a line per resource file or image.
inline constexpr std::int64_t MAX_FILE_LIST_BYTES = std::int64_t{4} << 20;
inline constexpr std::int64_t MAX_ATLAS_DESCRIPTION_FILE_BYTES = std::int64_t{4} << 20;
// A packed page: its 8-byte header and the RGBA pixels of the largest texture (65 MB).
inline constexpr std::int64_t MAX_ATLAS_PAGE_FILE_BYTES = WholeMegabytes(8 + MAX_TEXTURE_SIDE * MAX_TEXTURE_SIDE * 4);
// Fonts: the largest, with the glyphs of every script, hold some 30 MB.
inline constexpr std::int64_t MAX_FONT_FILE_BYTES = std::int64_t{64} << 20;
// A glyph's bitmap, each side, and its advance are at most MAX_GLYPH_EMS times the pixel size asked
// and GLYPH_ROUNDING_PIXELS more; a larger one is left out before it is rendered. The printable
// ASCII glyphs of the shipped fonts and of the 34 Liberation and DejaVu fonts installed need, from
// 8 pixels up, at most 1.38 times the size (DejaVu Serif Bold's "W", 11 pixels at 8; 1.22 times from
// 20 pixels up), and below 8 pixels at most 3 pixels more than twice it (an "@" of 5 pixels at 1);
// their other glyphs at most 2.02 times, at 100 pixels.
inline constexpr int MAX_GLYPH_EMS = 2;
inline constexpr int GLYPH_ROUNDING_PIXELS = 4;
// Shader sources, a few kilobytes each.
inline constexpr std::int64_t MAX_SHADER_FILE_BYTES = std::int64_t{1} << 20;
// Description texts: a name and a few lines.
inline constexpr std::int64_t MAX_DESCRIPTION_FILE_BYTES = std::int64_t{64} << 10;
