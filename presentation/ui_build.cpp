// Setting an element up from its layout element: placement, image, flags, text style, scripts,
// automatic state images and the callbacks that run them, then its children.

#include <cmath>
#include <string>

#include "presentation/ui_elem.h"
#include "core/diagnostics.h"
#include "presentation/ui_limits.h"
#include "presentation/ui_manager.h"
#include "presentation/ui_script.h"
#include "presentation/user_interface.h"
#include "render/ui_layout.h"

namespace ComponentManagers {

namespace {

using EngineManagers::ComponentHandle;
using L_Math::Vector2D;

// Runs one script list of the element the event fired on. The list is copied: a step may add
// steps to it.
template <int LIST>
void RunScriptList(void*, ComponentHandle element, InputEvent) {
  UI_Elem* record = UIManager::Get().Element(element);
  if (record == nullptr) return;
  const std::vector<UIFunction> steps = record->scripts[LIST];
  record->RunFunctions(steps);
}

// Which script list each event list runs, in the order the callbacks are registered.
struct Connection {
  int eventList;
  UIEventCallback::Function function;
};
constexpr Connection CONNECTIONS[] = {
    {UI_EVENT_ENTER, RunScriptList<UI_SCRIPT_ENTER>},
    {UI_EVENT_EXIT, RunScriptList<UI_SCRIPT_EXIT>},
    {UI_EVENT_HOVER, RunScriptList<UI_SCRIPT_HOVER>},
    {UI_EVENT_PRESS_AGAIN, RunScriptList<UI_SCRIPT_DOWN>},
    {UI_EVENT_RELEASE, RunScriptList<UI_SCRIPT_RELEASE>},
    {UI_EVENT_PRESS, RunScriptList<UI_SCRIPT_CLICK>},
};

// The automatic state images: the sprite suffix and the list its step goes to, in test order.
struct AutoImage {
  const char* suffix;
  int list;
};
constexpr AutoImage AUTO_IMAGES[] = {
    {"_Hover", UI_SCRIPT_HOVER}, {"_Enter", UI_SCRIPT_ENTER},     {"_Click", UI_SCRIPT_CLICK},
    {"_Down", UI_SCRIPT_DOWN},   {"_Release", UI_SCRIPT_RELEASE}, {"_Exit", UI_SCRIPT_EXIT},
};

bool Usable(float value) { return std::isfinite(value) && std::fabs(value) <= MAX_UI_COORDINATE; }

// A placement value of a broken file is replaced, with a line.
Vector2D Checked(const std::string& element, const char* attribute, Vector2D value, Vector2D fallback) {
  if (Usable(value.x) && Usable(value.y)) return value;
  Diagnostics::Error("UI layout") << "UI layout: element " << element << ": " << attribute << " (" << value.x << ", "
                                  << value.y << ") is out of range; (" << fallback.x << ", " << fallback.y << ") used";
  return fallback;
}

float Checked(const std::string& element, const char* attribute, float value, float fallback) {
  if (std::isfinite(value) && std::fabs(value) <= 360.0f * MAX_UI_COORDINATE) return value;
  Diagnostics::Error("UI layout") << "UI layout: element " << element << ": " << attribute << " " << value
                                  << " is out of range; " << fallback << " used";
  return fallback;
}

}  // namespace

void UI_Elem::Build(const UIElementDesc& layout) { BuildAtDepth(layout, 1); }

void UI_Elem::BuildAtDepth(const UIElementDesc& d, int depth) {
  const Vector2D scale = Checked(d.name, "Scale", d.scale, {1.0f, 1.0f});
  const Vector2D position = Checked(d.name, "Position", d.position, {0.0f, 0.0f});
  SetScale(!d.scaleFromGScale, scale.x, scale.y);

  float rotation = Checked(d.name, "Rotation", d.rotation, 0.0f);
  if (d.rotationFromGRotation) {
    if (const UI_Elem* parentRecord = UIManager::Get().Element(parent)) rotation -= parentRecord->worldRotation;
  }
  localRotation = rotation;
  UpdateTransform();
  SetPosition(!d.positionFromGPosition, position.x, position.y);

  colour = d.colour;
  imageName = d.textureName;
  externalImage = d.externalTex;
  ChangeImage(externalImage, d.textureName, -1.0f, -1.0f, -1.0f, -1.0f);
  visible = d.visible;
  receivesEvents = d.receiveEvents;
  showImage = d.showTex;
  text = d.text;
  autoImages = d.autoImageChange;

  textStyle.fontName = d.font.empty() ? DEFAULT_UI_FONT : d.font;
  std::int32_t fontSize = d.fontSize;
  if (fontSize < 0 || fontSize > MAX_UI_FONT_SIZE) {
    Diagnostics::Error("UI layout") << "UI layout: element " << d.name << ": FontSize " << fontSize
                                    << " is out of range; " << DEFAULT_UI_FONT_SIZE << " used";
    fontSize = 0;
  }
  textStyle.fontSize = fontSize == 0 ? DEFAULT_UI_FONT_SIZE : fontSize;
  const bool transparent = d.fontColour[0] == 0.0f && d.fontColour[1] == 0.0f && d.fontColour[2] == 0.0f &&
                           d.fontColour[3] == 0.0f;
  textStyle.colour = transparent ? std::array<float, 4>{1.0f, 1.0f, 1.0f, 1.0f} : d.fontColour;

  tabIndex = d.tabIndex;
  ignoreCutscene = d.ignoreCutscene;
  if (!d.animation.empty()) PlayAnimation(d.animation, d.animFrameRate, d.animLoop);
  textStyle.lineSize = d.fontLineSize < 0 ? 0 : d.fontLineSize;

  AddAutoImages();
  if (!d.onClick.empty()) {
    for (UIFunction& step : ParseUIScript(d.onClick)) scripts[UI_SCRIPT_CLICK].push_back(std::move(step));
  }
  if (!d.onEnter.empty()) AddScript(0, d.onEnter);
  if (!d.onExit.empty()) AddScript(2, d.onExit);
  for (const Connection& connection : CONNECTIONS) AddCallback(connection.eventList, {this, connection.function});

  if (d.children.empty()) return;
  if (depth >= MAX_UI_TREE_DEPTH) {
    Diagnostics::Error("UI layout") << "UI layout: element " << d.name << " has children nested deeper than "
                                    << MAX_UI_TREE_DEPTH << " levels; they are left out";
    return;
  }
  UIManager& manager = UIManager::Get();
  for (const UIElementDesc& c : d.children) {
    // Creating a child never moves this record: the pool does not grow its storage.
    const ComponentHandle child = CreateChild(c.showTex, c.externalTex, c.name, c.textureName, c.position, c.scale);
    UI_Elem* record = manager.Element(child);
    // A full pool takes no more elements: the rest of the layout is left out.
    if (record == nullptr) return;
    record->BuildAtDepth(c, depth + 1);
  }
}

void UI_Elem::AddScript(int selector, const std::string& script) {
  int list = -1;
  if (selector == 0) list = UI_SCRIPT_ENTER;
  if (selector == 2) list = UI_SCRIPT_EXIT;
  if (selector == 3) list = UI_SCRIPT_CLICK;
  if (list == -1) return;
  for (UIFunction& step : ParseUIScript(script)) scripts[static_cast<std::size_t>(list)].push_back(std::move(step));
}

void UI_Elem::AddAutoImages() {
  const std::string base = imageName;
  bool hoverOrEnter = false;
  bool exitAdded = false;
  for (const AutoImage& variant : AUTO_IMAGES) {
    const std::string image = base + variant.suffix;
    if (!SheetHas(image)) continue;
    scripts[static_cast<std::size_t>(variant.list)].push_back({"", "AutoChangeImage:" + image});
    if (variant.list == UI_SCRIPT_HOVER || variant.list == UI_SCRIPT_ENTER) hoverOrEnter = true;
    if (variant.list == UI_SCRIPT_EXIT) exitAdded = true;
  }
  // The hover list runs from the second pointer move over the element on: without an enter image
  // of its own, entering shows the hover image at once.
  if (SheetHas(base + "_Hover") && !SheetHas(base + "_Enter")) {
    scripts[UI_SCRIPT_ENTER].push_back({"", "AutoChangeImage:" + base + "_Hover"});
  }
  // Leaving the element puts its normal image back.
  if (hoverOrEnter && !exitAdded) scripts[UI_SCRIPT_EXIT].push_back({"", "AutoChangeImage:" + base});
}

}  // namespace ComponentManagers
