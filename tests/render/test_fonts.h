#pragma once

// The system's Liberation Sans, which the build also ships as the fallback font "arial".
inline constexpr const char* LIBERATION_SANS = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
