#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/diagnostics.h"
#include "core/vector2d.h"

// r, g, b, a in 0..1.
using UIColour = std::array<float, 4>;

// One interface element of a layout file and, recursively, its children.
struct UIElementDesc {
  std::string name;  // the element's tag name
  L_Math::Vector2D position{0.0f, 0.0f};
  L_Math::Vector2D scale{1.0f, 1.0f};
  float rotation = 0.0f;  // degrees
  UIColour colour{1.0f, 1.0f, 1.0f, 1.0f};
  std::string text;
  std::string font;
  int32_t fontSize = 0;
  UIColour fontColour{0.0f, 0.0f, 0.0f, 1.0f};
  int32_t fontLineSize = 0;
  std::string textureName;
  std::string animation;
  float animFrameRate = 0.0f;
  bool animLoop = false;
  bool showTex = false;
  bool externalTex = false;
  bool visible = false;
  bool receiveEvents = false;
  int32_t tabIndex = -1;
  bool autoImageChange = true;
  bool positionFromGPosition = false;
  bool scaleFromGScale = false;
  bool rotationFromGRotation = false;
  bool ignoreCutscene = false;
  std::string onClick;
  std::string onEnter;
  std::string onExit;
  std::vector<UIElementDesc> children;
};

// The root of one interface layout.
struct UILayoutDesc {
  L_Math::Vector2D position{0.0f, 0.0f};
  L_Math::Vector2D scale{0.0f, 0.0f};
  std::string texFile;
  std::string spriteFile;
  bool blocksEvents = false;
  // While shown, the interface takes every pointer event, wherever it lands (a question).
  bool modal = false;
  bool startsHidden = false;
  std::vector<UIElementDesc> elements;
};

// The layout: the root from the file's first element, one element per child of it; attributes
// that are absent keep the defaults. None (and no problem) when the file has no element, as when it
// is missing or cannot be parsed; none and one problem, which tells what the game does instead, when
// it is there but not read (no regular file, past MAX_LAYOUT_FILE_BYTES). A number that does not
// parse is a problem; its field keeps its default. Elements past the first MAX_LAYOUT_ELEMENTS in
// the file's order are left out, with a problem naming the first of them.
ReadResult<std::optional<UILayoutDesc>> ReadUILayout(const std::string& path);
