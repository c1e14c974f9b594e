#pragma once

#include <cstdint>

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
// A packed page: its 8-byte header and the RGBA pixels of a texture 16384 pixels a side (1 GB), the
// largest side the drivers the game runs on take, fit.
inline constexpr std::int64_t MAX_ATLAS_PAGE_FILE_BYTES = std::int64_t{2} << 30;
// Fonts: the largest, with the glyphs of every script, hold some 30 MB.
inline constexpr std::int64_t MAX_FONT_FILE_BYTES = std::int64_t{64} << 20;
// Shader sources, a few kilobytes each.
inline constexpr std::int64_t MAX_SHADER_FILE_BYTES = std::int64_t{1} << 20;
// Description texts: a name and a few lines.
inline constexpr std::int64_t MAX_DESCRIPTION_FILE_BYTES = std::int64_t{64} << 10;
