#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "components/component_handle.h"
#include "components/input_event.h"
#include "core/enum_registry.h"
#include "core/enum_types.h"

namespace ComponentManagers {

// The six script lists of an element, by what runs them.
enum UIScriptList : int {
  UI_SCRIPT_ENTER = 0,
  UI_SCRIPT_EXIT = 1,
  UI_SCRIPT_HOVER = 2,
  // A repeated press (input kind 4).
  UI_SCRIPT_DOWN = 3,
  // A button release that ends a press begun on the element.
  UI_SCRIPT_RELEASE = 4,
  UI_SCRIPT_CLICK = 5,
  UI_SCRIPT_LIST_COUNT = 6,
};

// The seven event lists of an element, by what fires them.
enum UIEventList : int {
  UI_EVENT_ENTER = 0,
  UI_EVENT_HOVER = 1,
  UI_EVENT_EXIT = 2,
  UI_EVENT_PRESS = 3,
  UI_EVENT_DOUBLE_CLICK = 4,
  UI_EVENT_PRESS_AGAIN = 5,
  UI_EVENT_RELEASE = 6,
  UI_EVENT_LIST_COUNT = 7,
};

// One script step: the command call ("Name:a0,a1") and the element it acts on (empty: the element
// that runs the list).
struct UIFunction {
  std::string target;
  std::string call;

  bool operator==(const UIFunction&) const = default;
};

// One event callback of an element: called with its context, the element's handle and the input
// event that fired it. Its result is not used.
struct UIEventCallback {
  using Function = void (*)(void* context, EngineManagers::ComponentHandle element, InputEvent event);

  void* context = nullptr;
  Function function = nullptr;
};

// How an element's text is drawn.
struct TextStyle {
  // Pixels.
  std::int32_t fontSize = 30;
  // Pixels added to every glyph's advance.
  std::int32_t letterSpacing = 0;
  // RGBA, 0..1.
  std::array<float, 4> colour{1.0f, 1.0f, 1.0f, 1.0f};
  // Relative to the element's centre.
  EnumValue alignH = FONT_ALIGN_H_MIDDLE;
  EnumValue alignV = FONT_ALIGN_V_CENTRE;
  std::string fontName = "arial";
  // Characters per line before the text wraps; 0 never wraps.
  std::int32_t lineSize = 0;
};

}  // namespace ComponentManagers
