#pragma once

#include <cstdint>

// Bounds on the files the renderer's readers read, by kind. A file past its kind's bound is refused
// before a byte of it is read (platform/content_file.h); each bound is far beyond any real file of
// its kind.

// Shader sources, a few kilobytes each.
inline constexpr std::int64_t MAX_SHADER_FILE_BYTES = std::int64_t{1} << 20;
