/*
 * Helpers shared by the content readers. They read the text of an element's first child, build the
 * report lines for a partly parsed file and for a number that could not be read, and read numeric
 * attributes. The attribute reader is instantiated here for int and float.
 */
#include "render/content_reading.h"

#include "core/diagnostics.h"
#include "core/xml_file.h"

#include <tinyxml2.h>

const char* ElementText(const tinyxml2::XMLElement& element) {
  const tinyxml2::XMLNode* first = element.FirstChild();
  // Only the first child is considered. If it is a comment or an element, the result is null even
  // when text follows it.
  if (first == nullptr || first->ToText() == nullptr) return nullptr;
  return first->Value();
}

std::string ElementTextOrEmpty(const tinyxml2::XMLElement& element) {
  const char* text = ElementText(element);
  return text == nullptr ? std::string() : std::string(text);
}

std::string ReadUpToTheFault(const tinyxml2::XMLDocument& document, std::size_t count, const char* one,
                             const char* many) {
  return MalformedAt(document) + "; what parsed before that is read: " + std::to_string(count) + " " +
         (count == 1 ? one : many);
}

void ReportBadNumber(const std::string& file, const std::string& key, const std::string& text,
                     const std::string& kept) {
  Diagnostics::Error("Content") << "Content: " << file << ": " << key << " \"" << text << "\" is not a number; kept "
                                << kept;
}

template <typename T>
bool ReadNumberAttribute(const tinyxml2::XMLElement& element, const char* name, T& value,
                         const std::string& file) {
  const char* text = element.Attribute(name);
  // A missing attribute counts as success and leaves the value as it was.
  if (text == nullptr) return true;
  // The key joins the element name and the attribute name, so a failure names both in the report
  // line.
  return ReadNumber(text, value, file, std::string(element.Name()) + " " + name);
}

// These instantiations match the extern declarations in the header, so other types have no
// definition to link against.
template bool ReadNumberAttribute<int>(const tinyxml2::XMLElement&, const char*, int&,
                                       const std::string&);
template bool ReadNumberAttribute<float>(const tinyxml2::XMLElement&, const char*, float&,
                                         const std::string&);
