/*
 * Builds a cutscene's behavior tree from an XML resource. ReadCutscene finds the file, reads it up
 * to a byte limit and parses it with tinyxml2. It then passes each child of the root element to
 * ReadCutsceneNode, which recurses into "Parallel" and "Sequence" composites and hands every other
 * step to a table of ActionForm entries. A StepReader gathers one element's attributes into a
 * CutsceneStep, reporting unreadable values, and BuildCutsceneAction turns the step into a node
 * for the parent. One CutsceneReading is shared across the recursion, so the step and depth limits
 * count over the whole file and each is reported once.
 */
#include "behavior/cutscene_reader.h"

#include <tinyxml2.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "behavior/cutscene_action_table.h"
#include "behavior/limits.h"
#include "core/diagnostics.h"
#include "core/xml_file.h"
#include "core/resource_manager.h"
#include "core/text_forms.h"
#include "core/text_utils.h"
#include "platform/content_file.h"
#include "render/ui_layout.h"

namespace GameManagers {

using L_BehaviorTree::NodePtr;
using L_BehaviorTree::TreeComposite_Base;

namespace {

// What a "FadeScreen" step works on: the overlay element of the main camera's interface.
constexpr const char* FADE_OVERLAY_TARGET = "MainCamera:FadeOverlay";
// The image name the "FadeScreen" expansion gives the overlay through its "ChangeImage" step.
constexpr const char* FADE_OVERLAY_IMAGE = "DefaultBlack";

// strtof reads a prefix and ignores the rest, so "2.5s" gives 2.5. The read fails when no
// character is consumed or the value is infinite or NaN, which also rejects overflow to HUGE_VALF;
// out is left untouched on failure.
bool ParseNumber(const char* text, float& out) {
  char* end = nullptr;
  float value = std::strtof(text, &end);
  if (end == text || !std::isfinite(value)) return false;
  out = value;
  return true;
}

// An integer prefix wins, so "2" and "1x" give true and "0" gives false. Only then are exactly
// "true" and "false" accepted; "True" or "yes" fail and leave out untouched.
bool ParseFlag(const char* text, bool& out) {
  char* end = nullptr;
  long number = std::strtol(text, &end, 10);
  if (end != text) {
    out = number != 0;
    return true;
  }
  if (std::strcmp(text, "true") == 0 || std::strcmp(text, "false") == 0) {
    out = text[0] == 't';
    return true;
  }
  return false;
}

// Every message of one file carries its path, taken from reading.
void Report(const CutsceneReading& reading, const std::string& what) {
  Diagnostics::Error("Cutscene") << "ERROR: Cutscene " << reading.path << ": " << what;
}

// Reads the attributes of one step element, reporting values that cannot be read.
struct StepReader {
  // Holds references, so a StepReader must not outlive the element or the reading it was made
  // with.
  const tinyxml2::XMLElement& element;
  CutsceneReading& reading;
  CutsceneStep step;

  // An absent attribute gives an empty string, so required attributes are checked before the read
  // functions run.
  std::string Text(const char* name) const {
    const char* text = element.Attribute(name);
    return text == nullptr ? std::string() : std::string(text);
  }

  // Builds messages such as: "Wait" step: Time "abc" is not a number; 0 is used.
  void Unreadable(const char* name, const char* text, const char* form, const char* used) const {
    Report(reading, "\"" + step.type + "\" step: " + name + " \"" + text + "\" is not " + form + "; " + used +
                        " is used");
  }

  // Absent: the default; present but unreadable: 0.
  float Number(const char* name, float defaultValue = 0.0f) const {
    const char* text = element.Attribute(name);
    if (text == nullptr) return defaultValue;
    // Starts at 0 because ParseNumber leaves its output unchanged on failure, which makes 0 the
    // value used for unreadable text.
    float value = 0.0f;
    if (!ParseNumber(text, value)) Unreadable(name, text, "a number", "0");
    return value;
  }

  // Absent: the default; present but unreadable: false.
  bool Flag(const char* name, bool defaultValue) const {
    const char* text = element.Attribute(name);
    if (text == nullptr) return defaultValue;
    bool value = false;
    if (!ParseFlag(text, value)) Unreadable(name, text, "a flag", "false");
    return value;
  }

  // Unlike Number and Flag, an absent attribute is not treated specially: its empty text goes
  // straight to ParseVector2D, which decides whether it is reported.
  L_Math::Vector2D Pair(const char* name) const {
    const std::string text = Text(name);
    L_Math::Vector2D value;
    if (!ParseVector2D(text, value)) Unreadable(name, text.c_str(), "a pair", "0 for the parts not read");
    return value;
  }

  // Takes absent text the same way as Pair; "Tint" lists "Colour" as required, so its step never
  // reaches here without one.
  UIColour Colour(const char* name) const {
    const std::string text = Text(name);
    UIColour value{};
    if (!ParseColour(text, value)) Unreadable(name, text.c_str(), "a colour", "0 for the parts not read");
    return value;
  }
};

// How the reader takes one action type from its step element.
struct ActionForm {
  // Compared exactly with the step's "Type" text.
  const char* type;
  // When set, "Target" and "Element" are read before the form's own read function runs.
  bool takesTarget;
  // The target is an element whether or not "Element" is given.
  bool elementFormAlways;
  // Attributes without which the step is skipped.
  const char* required[2];
  // Fills the step's type-specific fields from the element.
  void (*read)(StepReader& reader);
};

// Used by forms whose steps need nothing beyond their type and target.
void ReadNothing(StepReader&) {}

// FindActionForm searches this table in order, so a type listed twice would only ever use its
// first entry. Required slots left out of an initializer are null, and ReadAction skips null
// slots.
const ActionForm ACTION_FORMS[] = {
    {"Wait", false, false, {}, [](StepReader& r) { r.step.time = r.Number("Time"); }},
    {"MoveTo", true, false, {"TargetPosition"},
     [](StepReader& r) {
       r.step.pair = r.Pair("TargetPosition");
       r.step.time = r.Number("Time");
     }},
    {"Show", true, false, {}, ReadNothing},
    {"Hide", true, false, {}, ReadNothing},
    {"Fade", true, false, {},
     [](StepReader& r) {
       r.step.alpha = r.Number("Alpha");
       r.step.time = r.Number("Time");
       // "AffectChildren" defaults to false, so a fade touches only the element itself unless the
       // step asks for more.
       r.step.affectChildren = r.Flag("AffectChildren", false);
     }},
    {"Tint", true, false, {"Colour"},
     [](StepReader& r) {
       r.step.colour = r.Colour("Colour");
       r.step.time = r.Number("Time");
     }},
    {"BeginAnimation", true, false, {"Animation"},
     [](StepReader& r) {
       r.step.animation = r.Text("Animation");
       r.step.frameTime = r.Number("FrameTime");
       // An absent "IsLooping" leaves the animation looping.
       r.step.looping = r.Flag("IsLooping", true);
     }},
    {"StopAnimation", true, false, {}, ReadNothing},
    {"PlayAnimation", true, false, {"Animation"},
     [](StepReader& r) {
       r.step.animation = r.Text("Animation");
       r.step.frameTime = r.Number("FrameTime");
     }},
    {"PlaySound", false, false, {"Sound"},
     [](StepReader& r) {
       r.step.sound = r.Text("Sound");
       // An absent "Volume" plays at full volume 1; an unreadable one plays at 0.
       r.step.volume = r.Number("Volume", 1.0f);
     }},
    {"ChangeImage", true, false, {"Image"}, [](StepReader& r) { r.step.image = r.Text("Image"); }},
    {"SetText", true, true, {"Text"},
     [](StepReader& r) {
       r.step.text = r.Text("Text");
       r.step.time = r.Number("Time");
     }},
    {"MoveToObject", true, false, {},
     [](StepReader& r) {
       r.step.destination = r.Text("Object");
       // "ObjElement" is appended only when present: Object="Door" with ObjElement="Handle" gives
       // "Door:Handle". "Object" is not required, so an absent one leaves the destination empty.
       if (const char* element = r.element.Attribute("ObjElement")) {
         r.step.destination += std::string(":") + element;
         r.step.destinationElement = true;
       }
       r.step.time = r.Number("Time");
     }},
    {"WaitForCutsceneAdvance", false, false, {}, ReadNothing},
    {"CallUIFunction", true, true, {"Command"}, [](StepReader& r) { r.step.command = r.Text("Command"); }},
    {"GoToStage", false, false, {"Stage"}, [](StepReader& r) { r.step.stage = r.Text("Stage"); }},
    {"Stop", false, false, {}, [](StepReader& r) { r.step.cutscene = r.Text("Cutscene"); }},
    {"Zoom", false, false, {},
     [](StepReader& r) {
       r.step.zoom = r.Number("Zoom");
       r.step.time = r.Number("Time");
     }},
    {"StopIfConfigIsValue", false, false, {"ConfigAttrib", "Value"},
     [](StepReader& r) {
       r.step.configAttrib = r.Text("ConfigAttrib");
       r.step.value = r.Text("Value");
     }},
    {"StopIfConfigIsNotValue", false, false, {"ConfigAttrib", "Value"},
     [](StepReader& r) {
       r.step.configAttrib = r.Text("ConfigAttrib");
       r.step.value = r.Text("Value");
       // Shares the "StopIfConfigIsValue" fields and differs only by this flag.
       r.step.negate = true;
     }},
    {"SelectCharacter", false, false, {"Character"}, [](StepReader& r) { r.step.character = r.Text("Character"); }},
    {"Scale", true, false, {"TargetScale"},
     [](StepReader& r) {
       r.step.pair = r.Pair("TargetScale");
       r.step.time = r.Number("Time");
     }},
    {"Rotate", true, false, {},
     [](StepReader& r) {
       r.step.rotation = r.Number("TargetRotation");
       r.step.time = r.Number("Time");
       // The presence of "StartRotation" alone switches to a fixed start; when it is present but
       // unreadable, the fixed start is 0.
       if (r.element.Attribute("StartRotation") != nullptr) {
         r.step.startRotation = r.Number("StartRotation");
         r.step.startFromCurrent = false;
       }
     }},
    {"Play", false, false, {"Cutscene"},
     [](StepReader& r) {
       r.step.cutscene = r.Text("Cutscene");
       // A single run needs "Endless" to be present and read false. Endless="0" gives a single
       // run, no attribute gives an endless one, and an unreadable Endless="maybe" makes Flag
       // report and return false, which also gives a single run.
       r.step.singleRun = r.element.Attribute("Endless") != nullptr && !r.Flag("Endless", true);
       r.step.stopAll = r.Flag("StopAll", true);
     }},
};

// A linear, case-sensitive search; null for a type not in the table.
const ActionForm* FindActionForm(const std::string& type) {
  for (const ActionForm& form : ACTION_FORMS) {
    if (type == form.type) return &form;
  }
  return nullptr;
}

void Append(TreeComposite_Base& parent, const CutsceneStep& step) {
  // A null node from BuildCutsceneAction is dropped without a message.
  if (NodePtr node = BuildCutsceneAction(step)) parent.AddChild(std::move(node));
}

// Four actions straight into the parent: show the overlay, make it black, set its start alpha at
// once, then fade it to the end alpha.
void AppendFadeScreen(TreeComposite_Base& parent, StepReader& reader) {
  // "FadeToBlack" defaults to true and "Time" to 0, which turns the fade into a jump.
  const bool toBlack = reader.Flag("FadeToBlack", true);
  const float time = reader.Number("Time");
  // The target fields are set once here and copied into each of the four steps.
  CutsceneStep overlay;
  overlay.target = FADE_OVERLAY_TARGET;
  overlay.elementTarget = true;

  CutsceneStep show = overlay;
  show.type = "Show";
  CutsceneStep black = overlay;
  black.type = "ChangeImage";
  black.image = FADE_OVERLAY_IMAGE;
  CutsceneStep start = overlay;
  start.type = "Fade";
  // Fading to black goes from alpha 0 to 1; fading from black goes from 1 to 0.
  start.alpha = toBlack ? 0.0f : 1.0f;
  // Copies the start step so the type and target come along; start keeps time 0, so it sets the
  // first alpha at once.
  CutsceneStep fade = start;
  fade.alpha = toBlack ? 1.0f : 0.0f;
  fade.time = time;
  // The order matters: the overlay is shown and made black before its alpha is set and faded. Each
  // step goes through Append, so any one that builds no node is dropped.
  for (const CutsceneStep* step : {&show, &black, &start, &fade}) Append(parent, *step);
}

void ReadAction(TreeComposite_Base& parent, StepReader& reader) {
  const ActionForm* form = FindActionForm(reader.step.type);
  // Not an action type: nothing is built and nothing said.
  if (form == nullptr) return;
  // Checks both slots in order, skipping null ones. The first missing attribute is reported and
  // the whole step is skipped, so a step missing both gets one message.
  for (const char* name : form->required) {
    if (name == nullptr || reader.element.Attribute(name) != nullptr) continue;
    Report(reader.reading, "a \"" + reader.step.type + "\" step has no \"" + name + "\"; the step is skipped");
    return;
  }
  // Target="Hero" with Element="Portrait" gives "Hero:Portrait" in element form; "Element" is
  // ignored without "Target", and an absent "Target" leaves the target empty.
  if (form->takesTarget) {
    if (const char* target = reader.element.Attribute("Target")) {
      reader.step.target = target;
      if (const char* element = reader.element.Attribute("Element")) {
        reader.step.target += std::string(":") + element;
        reader.step.elementTarget = true;
      }
    }
    // For "SetText" and "CallUIFunction", element form holds even without "Element", and then the
    // target has no ":" part.
    if (form->elementFormAlways) reader.step.elementTarget = true;
  }
  form->read(reader);
  Append(parent, reader.step);
}

std::unique_ptr<Cutscene> ReadCutscene(const std::string& name) {
  // Made before any check, so every early return hands back a cutscene of that name without steps.
  auto cutscene = std::make_unique<Cutscene>(name);
  // Looks for <name>.xml in the "Cutscenes" resource folder; id 0 means it is missing.
  const ResourceFile file =
      EngineManagers::ResourceManager::Instance().FindFile(name, "xml", "Cutscenes");
  if (file.id == 0) {
    Diagnostics::Error("Cutscene") << "ERROR: Failed to load resource " << name;
    return cutscene;
  }
  std::string text;
  std::string error;
  // Fails for a file over MAX_CUTSCENE_FILE_BYTES as well as for one that cannot be read; error
  // then holds the reason for the message.
  if (!Platform::ReadContentFile(file.fullPath, MAX_CUTSCENE_FILE_BYTES, text, error)) {
    Diagnostics::Error("Cutscene") << "ERROR: Failed to load XML " << file.fullPath << ": " << error
                                   << "; it is read as a cutscene without steps";
    return cutscene;
  }
  tinyxml2::XMLDocument document;
  // Nesting beyond the parser's own depth limit is a parse error too.
  if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
    // IsMalformed tells apart text that is badly formed, reported with MalformedAt, from text with
    // nothing in it.
    Diagnostics::Error("Cutscene") << "ERROR: Failed to load XML " << file.fullPath << ": "
                                   << (IsMalformed(document) ? MalformedAt(document) : std::string("it is empty"))
                                   << "; it is read as a cutscene without steps";
    return cutscene;
  }
  // The root element, past any declaration or comment in front of it.
  const tinyxml2::XMLElement* rootElement = document.FirstChildElement();
  // A document that parses but holds no element at all.
  if (rootElement == nullptr) {
    Diagnostics::Error("Cutscene") << "ERROR: Something wrong with XML " << file.fullPath;
    return cutscene;
  }
  // One reading serves every top-level step, so the step count and the once-only reports cover the
  // whole file. The root element's name and attributes are never read.
  CutsceneReading reading;
  reading.path = file.fullPath;
  for (const tinyxml2::XMLElement* step = rootElement->FirstChildElement(); step != nullptr;
       step = step->NextSiblingElement()) {
    // Top-level steps go straight into the cutscene's root composite.
    ReadCutsceneNode(*cutscene->root, *step, reading);
  }
  return cutscene;
}

}  // namespace

// ReadCutscene runs inside Diagnostics::Gathered, which builds the result the caller receives.
ReadResult<std::unique_ptr<Cutscene>> LoadCutscene(const std::string& name) {
  return Diagnostics::Gathered([&name] { return ReadCutscene(name); });
}

void ReadCutsceneNode(TreeComposite_Base& parent, const tinyxml2::XMLElement& element, CutsceneReading& reading) {
  // Checked before counting, so once the limit is reached every later element, composite children
  // included, is skipped with a single report.
  if (reading.steps >= MAX_CUTSCENE_STEPS) {
    if (!reading.reportedTooMany) {
      Report(reading, "more than " + std::to_string(MAX_CUTSCENE_STEPS) + " steps; the rest are skipped");
      reading.reportedTooMany = true;
    }
    return;
  }
  // Counts every element that gets past the step limit, including composites, elements nested too
  // deep, elements without "Type" and unknown types.
  ++reading.steps;
  // Top-level elements are at depth 1 and each composite adds one for its children. An element
  // deeper than MAX_CUTSCENE_DEPTH is dropped along with everything inside it, since its children
  // are never visited.
  if (reading.depth > MAX_CUTSCENE_DEPTH) {
    if (!reading.reportedTooDeep) {
      Report(reading, "steps nested deeper than " + std::to_string(MAX_CUTSCENE_DEPTH) + " levels are skipped");
      reading.reportedTooDeep = true;
    }
    return;
  }
  const char* type = element.Attribute("Type");
  if (type == nullptr) {
    Report(reading, std::string("a step <") + element.Name() + "> has no \"Type\"; the step is skipped");
    return;
  }
  const std::string_view typeText = type;
  if (typeText == "Parallel" || typeText == "Sequence") {
    // The composite is added before its children are read, so it stays in the tree, empty, even
    // when all its children are skipped.
    TreeComposite_Base& composite = typeText == "Parallel"
                                        ? static_cast<TreeComposite_Base&>(parent.Add<L_BehaviorTree::TreeParallel>())
                                        : parent.Add<L_BehaviorTree::TreeSequence>();
    // Raised only while the children are read and lowered afterwards, so siblings that follow are
    // back at the parent's depth.
    ++reading.depth;
    for (const tinyxml2::XMLElement* child = element.FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
      ReadCutsceneNode(composite, *child, reading);
    }
    --reading.depth;
    return;
  }
  // Each element starts from a default CutsceneStep, so fields a type does not read keep their
  // defaults.
  StepReader reader{element, reading, {}};
  reader.step.type = type;
  // "FadeScreen" is not in the action table; it expands into four steps added straight to the
  // parent.
  if (typeText == "FadeScreen") {
    AppendFadeScreen(parent, reader);
  } else {
    ReadAction(parent, reader);
  }
}

// Parses like StepReader::Number but stays silent: an absent or unreadable attribute gives 0
// without a message.
float ReadFloatAttribute(const tinyxml2::XMLElement& element, const char* name) {
  const char* text = element.Attribute(name);
  float value = 0.0f;
  if (text == nullptr || !ParseNumber(text, value)) return 0.0f;
  return value;
}

// Parses like StepReader::Flag but stays silent and has no default: an absent or unreadable
// attribute gives false.
bool ReadBoolAttribute(const tinyxml2::XMLElement& element, const char* name) {
  const char* text = element.Attribute(name);
  bool value = false;
  if (text == nullptr || !ParseFlag(text, value)) return false;
  return value;
}

}  // namespace GameManagers
