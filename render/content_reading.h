#pragma once

#include <cstddef>
#include <sstream>
#include <string>

#include "core/text_utils.h"

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}

// Reading rules shared by the content readers (sprite sheets, animations, the file list, atlas
// descriptions and interface layouts). Names and values compare exactly, case included.

// The value of the element's first child node when that node is text; null otherwise.
const char* ElementText(const tinyxml2::XMLElement& element);
// ElementText as a string; empty when the element has no text.
std::string ElementTextOrEmpty(const tinyxml2::XMLElement& element);

// For the line of a file read as far as it parses (core/xml_file.h): where it stops and what
// before that is read, "it is malformed at line 3 (XML_ERROR_PARSING); what parsed before that is
// read: 2 frames" (`one` and `many` name the things counted).
std::string ReadUpToTheFault(const tinyxml2::XMLDocument& document, std::size_t count, const char* one,
                             const char* many);

// Prints the one line that reports a number that could not be read.
void ReportBadNumber(const std::string& file, const std::string& key, const std::string& text,
                     const std::string& kept);

// Converts text to a number; on failure prints which file and key held it and keeps `value`.
template <typename T>
bool ReadNumber(const std::string& text, T& value, const std::string& file, const std::string& key) {
  if (TryFromString(text, value)) return true;
  std::ostringstream kept;
  kept << value;
  ReportBadNumber(file, key, text, kept.str());
  return false;
}

// ReadNumber of the attribute's value when the element has the attribute; absent leaves `value`.
template <typename T>
bool ReadNumberAttribute(const tinyxml2::XMLElement& element, const char* name, T& value,
                         const std::string& file);

extern template bool ReadNumberAttribute<int>(const tinyxml2::XMLElement&, const char*, int&,
                                              const std::string&);
extern template bool ReadNumberAttribute<float>(const tinyxml2::XMLElement&, const char*, float&,
                                                const std::string&);
