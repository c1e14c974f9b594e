/*
 * Reads an XML interface layout into a UILayoutDesc tree. ReadUILayout loads the file and reads
 * the root's own attributes. ChildDescs and ElementDesc then call each other to walk the child
 * elements depth first. Every element read at any depth takes one slot from a single shared
 * ElementRoom, so the cap is on the whole file, not on each level. The attribute readers change a
 * field only when its attribute is present and parses, and they report bad numbers through
 * Diagnostics. Diagnostics::Gathered collects those reports into the result, and a document that
 * turns malformed partway keeps what was read before the fault.
 */
#include "render/ui_layout.h"

#include <tinyxml2.h>

#include <sstream>

#include "core/diagnostics.h"
#include "core/text_forms.h"
#include "core/xml_file.h"
#include "render/content_reading.h"
#include "render/file_limits.h"

namespace {

// Formats a vector as "(x,y)". A bad-number report uses it to show the value the field keeps.
std::string Describe(const L_Math::Vector2D& v) {
  std::ostringstream text;
  text << '(' << v.x << ',' << v.y << ')';
  return text.str();
}

// Formats a colour as "(r,g,b,a)". For the default element colour this gives "(1,1,1,1)".
std::string Describe(const UIColour& c) {
  std::ostringstream text;
  text << '(' << c[0] << ',' << c[1] << ',' << c[2] << ',' << c[3] << ')';
  return text.str();
}

// A value that does not parse leaves the field whole, as it was, and is reported.
void ReadVectorAttribute(const tinyxml2::XMLElement& element, const char* name, L_Math::Vector2D& value,
                         const std::string& path) {
  // The parse goes into a scratch value, so a failed parse cannot leave the field half written.
  // Every caller checks that the attribute exists before calling.
  L_Math::Vector2D read;
  if (ParseVector2D(element.Attribute(name), read)) {
    value = read;
  } else {
    // The report is labelled "<tag> <attribute>" and carries the bad text and the value that stays
    // in the field.
    ReportBadNumber(path, std::string(element.Name()) + " " + name, element.Attribute(name),
                    Describe(value));
  }
}

void ReadColourAttribute(const tinyxml2::XMLElement& element, const char* name, UIColour& value,
                         const std::string& path) {
  // An absent colour keeps its default and raises no report.
  if (element.Attribute(name) == nullptr) return;
  // The scratch value starts as a copy of the current colour, and it replaces the field only if
  // ParseColour succeeds.
  UIColour read = value;
  if (ParseColour(element.Attribute(name), read)) {
    value = read;
  } else {
    ReportBadNumber(path, std::string(element.Name()) + " " + name, element.Attribute(name),
                    Describe(value));
  }
}

// Reads name, else its G-prefixed form, whose use is recorded in fromG.
template <typename T, typename Read>
void ReadWithGlobalForm(const tinyxml2::XMLElement& element, const char* name,
                        const char* globalName, T& value, bool& fromG, Read read) {
  // The plain name wins when both forms are present. For example, if Position="(1,2)" and
  // GPosition are both given, Position is read and positionFromGPosition stays false.
  if (element.Attribute(name) != nullptr) {
    read(name, value);
  } else if (element.Attribute(globalName) != nullptr) {
    read(globalName, value);
    fromG = true;
  }
}

// Only the exact text "true" gives true. Any other text that is present, such as "True" or "1",
// sets false, and an absent attribute keeps the current value.
void ReadBoolAttribute(const tinyxml2::XMLElement& element, const char* name, bool& value) {
  const char* text = element.Attribute(name);
  if (text != nullptr) value = std::string(text) == "true";
}

void ReadTextAttribute(const tinyxml2::XMLElement& element, const char* name, std::string& value) {
  const char* text = element.Attribute(name);
  // An absent attribute keeps the current string. An attribute that is present but empty sets the
  // string to empty.
  if (text != nullptr) value = text;
}

// The elements a layout may still make; the first left out is told, once.
struct ElementRoom {
  // The count of slots still free, shared by every depth of the tree.
  int left = MAX_LAYOUT_ELEMENTS;
  bool told = false;

  // Returns true and uses up a slot while any slot is left. After that it returns false for every
  // later element.
  bool Take(const tinyxml2::XMLElement& element, const std::string& path) {
    if (left > 0) {
      --left;
      return true;
    }
    // The parent loops keep offering their later siblings after the cap is hit, so this flag keeps
    // the error to one. For example, with a cap of 2 and a root holding A (with child B) followed
    // by C, A and B are kept and only C is named.
    if (!told) {
      told = true;
      Diagnostics::Error("Layout") << "ERROR: Layout file " << path << ": it holds more than " << MAX_LAYOUT_ELEMENTS
                                   << " elements; element " << element.Name()
                                   << " and those after it are left out";
    }
    return false;
  }
};

// This is declared ahead because ChildDescs and ElementDesc call each other.
UIElementDesc ElementDesc(const tinyxml2::XMLElement& element, const std::string& path, ElementRoom& room);

// The child elements, in order, as far as the layout has room for them.
std::vector<UIElementDesc> ChildDescs(const tinyxml2::XMLElement& parent, const std::string& path,
                                      ElementRoom& room) {
  std::vector<UIElementDesc> children;
  for (const tinyxml2::XMLElement* child = parent.FirstChildElement(); child != nullptr;
       child = child->NextSiblingElement()) {
    // The slot is taken before the element is read, so a parent is counted before its children.
    // The break also drops the remaining siblings at this level.
    if (!room.Take(*child, path)) break;
    children.push_back(ElementDesc(*child, path, room));
  }
  return children;
}

// Numbers that do not parse are told through Diagnostics; the public readers gather them.
UIElementDesc ElementDesc(const tinyxml2::XMLElement& element, const std::string& path, ElementRoom& room) {
  // Every field starts from the UIElementDesc defaults, and each reader below overwrites only what
  // the element gives.
  UIElementDesc out;
  out.name = element.Name();
  auto readVector = [&](const char* name, L_Math::Vector2D& value) {
    ReadVectorAttribute(element, name, value, path);
  };
  ReadWithGlobalForm(element, "Position", "GPosition", out.position, out.positionFromGPosition,
                     readVector);
  ReadWithGlobalForm(element, "Scale", "GScale", out.scale, out.scaleFromGScale, readVector);
  ReadWithGlobalForm(element, "Rotation", "GRotation", out.rotation, out.rotationFromGRotation,
                     [&](const char* name, float& value) {
                       ReadNumberAttribute(element, name, value, path);
                     });
  ReadColourAttribute(element, "Colour", out.colour, path);
  ReadTextAttribute(element, "TextureName", out.textureName);
  ReadBoolAttribute(element, "Visible", out.visible);
  ReadBoolAttribute(element, "ReceiveEvents", out.receiveEvents);
  ReadBoolAttribute(element, "ShowTex", out.showTex);
  ReadBoolAttribute(element, "ExternalTex", out.externalTex);
  ReadBoolAttribute(element, "AutoImageChange", out.autoImageChange);
  // The element's text content, when there is any, replaces the default empty text.
  if (const char* text = ElementText(element)) out.text = text;
  ReadTextAttribute(element, "Font", out.font);
  ReadNumberAttribute(element, "FontSize", out.fontSize, path);
  ReadColourAttribute(element, "FontColour", out.fontColour, path);
  ReadNumberAttribute(element, "FontLineSize", out.fontLineSize, path);
  out.tabIndex = -1;
  ReadNumberAttribute(element, "TabIndex", out.tabIndex, path);
  ReadTextAttribute(element, "OnClick", out.onClick);
  ReadTextAttribute(element, "OnEnter", out.onEnter);
  ReadTextAttribute(element, "OnExit", out.onExit);
  // The animation fields are set only when Animation is present. In that case the frame rate
  // defaults to 1 and looping to true; without it they keep 0 and false from the struct.
  if (const char* animation = element.Attribute("Animation")) {
    out.animation = animation;
    out.animFrameRate = 1.0f;
    ReadNumberAttribute(element, "AnimFrameRate", out.animFrameRate, path);
    out.animLoop = true;
    ReadBoolAttribute(element, "AnimLoop", out.animLoop);
  }
  ReadBoolAttribute(element, "IgnoreCutscene", out.ignoreCutscene);
  // The children are read after all of this element's own attributes, using the same room.
  out.children = ChildDescs(element, path, room);
  return out;
}

// Counts the descriptions at every depth. For example, two elements, one of which has three
// children, give 5.
std::size_t CountElements(const std::vector<UIElementDesc>& elements) {
  std::size_t count = elements.size();
  for (const UIElementDesc& element : elements) count += CountElements(element.children);
  return count;
}

}  // namespace

ReadResult<std::optional<UILayoutDesc>> ReadUILayout(const std::string& path) {
  return Diagnostics::Gathered([&]() -> std::optional<UILayoutDesc> {
    tinyxml2::XMLDocument document;
    std::string error;
    // When the read fails with an empty error text, no report is made, and the caller gets no
    // layout and no problem.
    if (!ReadXmlFile(document, path, MAX_LAYOUT_FILE_BYTES, error)) {
      if (!error.empty()) {
        Diagnostics::Error("Layout") << "ERROR: Layout file " << path << ": " << error
                                     << "; the interface has only its root";
      }
      return std::nullopt;
    }
    // The root is the first element, whatever its tag.
    const tinyxml2::XMLElement* root = document.FirstChildElement();
    if (root == nullptr) {
      // A fault that comes before any element is reported only when the document is actually
      // malformed. Otherwise the empty file passes silently.
      if (IsMalformed(document)) {
        Diagnostics::Error("Layout") << "ERROR: Layout file " << path << ": " << MalformedAt(document)
                                     << ", with no element before that; the interface has only its root";
      }
      return std::nullopt;
    }

    UILayoutDesc out;
    // Position and Scale are read only when present, so the root keeps its defaults of (0,0) for
    // both.
    if (root->Attribute("Position") != nullptr) ReadVectorAttribute(*root, "Position", out.position, path);
    if (root->Attribute("Scale") != nullptr) ReadVectorAttribute(*root, "Scale", out.scale, path);
    ReadTextAttribute(*root, "TexFile", out.texFile);
    ReadTextAttribute(*root, "SpriteFile", out.spriteFile);
    ReadBoolAttribute(*root, "BlocksEvents", out.blocksEvents);
    ReadBoolAttribute(*root, "Modal", out.modal);
    ReadBoolAttribute(*root, "StartsHidden", out.startsHidden);

    // One room covers the whole file, so the cap counts elements at every depth together.
    ElementRoom room;
    out.elements = ChildDescs(*root, path, room);
    // Read as far as it parses: the whole layout, when only what follows it is at fault.
    if (IsMalformed(document)) {
      // The report gets the number of elements kept at all depths so it can say how far reading
      // got.
      Diagnostics::Error("Layout") << "ERROR: Layout file " << path << ": "
                                   << ReadUpToTheFault(document, CountElements(out.elements), "element", "elements");
    }
    return out;
  });
}
