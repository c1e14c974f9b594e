/*
 * Writes and reads the XML description that lies beside each atlas page. The writer puts the page
 * id, size and item count on the root "Atlas" element and adds one child per image, then replaces
 * the file atomically. The reader parses the file within MAX_ATLAS_DESCRIPTION_FILE_BYTES, takes
 * the root's attributes and every child with a readable Rect, and reports each problem it meets
 * through Diagnostics. ReadAtlasDescription hands back those problems together with the result.
 */
#include "render/atlas_description.h"

#include <tinyxml2.h>

#include <string>

#include "core/atomic_file_write.h"
#include "core/diagnostics.h"
#include "core/xml_file.h"
#include "render/content_reading.h"
#include "render/file_limits.h"
#include "render/rect_text.h"

namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Image names come from file names, which may hold spaces, leading digits or other characters
// that an XML element name cannot.
bool IsElementName(const std::string& name) {
  // Example: "9lives" and "my image" fail, so they are written as "Image" elements with a "Name"
  // attribute; "hero_1.png" passes.
  if (name.empty() || !(IsAsciiLetter(name[0]) || name[0] == '_')) return false;
  for (char c : name) {
    if (!(IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.')) {
      return false;
    }
  }
  return true;
}

}  // namespace

int WriteAtlasDescription(const std::string& path, const AtlasDescription& description) {
  tinyxml2::XMLDocument document;
  tinyxml2::XMLElement* root = document.NewElement("Atlas");
  root->SetAttribute("AtlasID", description.pageId);
  root->SetAttribute("Height", description.height);
  root->SetAttribute("Width", description.width);
  // The item count is written as given; it is not taken from items.size().
  root->SetAttribute("ItemNum", description.itemCount);
  document.InsertEndChild(root);
  for (const AtlasItem& item : description.items) {
    tinyxml2::XMLElement* element;
    if (IsElementName(item.name)) {
      element = document.NewElement(item.name.c_str());
    } else {
      element = document.NewElement("Image");
      element->SetAttribute("Name", item.name.c_str());
    }
    // Written with RectToText so that RectFromText in the reader parses it back.
    element->SetAttribute("Rect", RectToText(item.rect).c_str());
    root->InsertEndChild(element);
  }

  // Replaced whole, as the page it describes.
  tinyxml2::XMLPrinter printer;
  document.Print(&printer);
  // CStrSize counts the terminating null, so one is subtracted to keep the null out of the file.
  if (!WriteFileAtomically(path, std::string(printer.CStr(), static_cast<size_t>(printer.CStrSize() - 1)))) {
    Diagnostics::EventError("Atlases") << "Graphics: Could not write atlas description " << path;
    return 1;
  }
  return 0;
}

namespace {

std::optional<AtlasDescription> DescriptionOf(const std::string& path) {
  tinyxml2::XMLDocument document;
  std::string error;
  if (!ReadXmlFile(document, path, MAX_ATLAS_DESCRIPTION_FILE_BYTES, error)) {
    // An empty error gives none with no line, which is the header's case of a missing file.
    if (!error.empty()) {
      Diagnostics::Error("Atlases") << "Graphics: atlas description " << path << ": " << error
                                    << "; the page has no images";
    }
    return std::nullopt;
  }
  const tinyxml2::XMLElement* root = document.FirstChildElement();
  if (root == nullptr) {
    // A parse fault before any element is reported; a document that parses but has no element
    // gives none silently.
    if (IsMalformed(document)) {
      Diagnostics::Error("Atlases") << "Graphics: atlas description " << path << ": " << MalformedAt(document)
                                    << ", with no element before that; the page has no images";
    }
    return std::nullopt;
  }

  AtlasDescription out;
  // Starts at 0 rather than the struct's -1.
  out.pageId = 0;
  int width = 0;
  int height = 0;
  ReadNumberAttribute(*root, "AtlasID", out.pageId, path);
  ReadNumberAttribute(*root, "Height", height, path);
  ReadNumberAttribute(*root, "Width", width, path);
  ReadNumberAttribute(*root, "ItemNum", out.itemCount, path);
  // Read as signed ints and then cast, so a negative Width such as -1 becomes 4294967295;
  // AtlasPageProblem then finds that it disagrees with the page header.
  out.width = static_cast<uint32_t>(width);
  out.height = static_cast<uint32_t>(height);

  for (const tinyxml2::XMLElement* element = root->FirstChildElement(); element != nullptr;
       element = element->NextSiblingElement()) {
    const char* name = element->Attribute("Name");
    AtlasItem item;
    // The "Name" attribute goes first, which reverses the writer's "Image" fallback; otherwise the
    // element's own name is the image name.
    item.name = name != nullptr ? name : element->Name();
    const char* rect = element->Attribute("Rect");
    if (rect == nullptr || !RectFromText(rect, item.rect)) {
      Diagnostics::Error("Atlases") << "Graphics: " << path << ": image " << item.name << " has no readable Rect \""
                                    << (rect == nullptr ? "" : rect) << "\"; skipped";
      // A bad item is dropped, and its siblings are still read.
      continue;
    }
    out.items.push_back(item);
  }
  // Read as far as it parses: every image, when only what follows them is at fault.
  if (IsMalformed(document)) {
    Diagnostics::Error("Atlases") << "Graphics: atlas description " << path << ": "
                                  << ReadUpToTheFault(document, out.items.size(), "image", "images");
  }
  return out;
}

}  // namespace

ReadResult<std::optional<AtlasDescription>> ReadAtlasDescription(const std::string& path) {
  // The lines DescriptionOf prints are gathered with its result.
  return Diagnostics::Gathered([&path] { return DescriptionOf(path); });
}
