#include "core/xml_file.h"

#include <tinyxml2.h>

#include <cstdio>
#include <filesystem>

#include "platform/content_file.h"

namespace {

// Parses as reading a file does, which keeps the nodes parsed before a fault; parsing from memory
// drops them all.
void ParseKeepingWhatParsed(tinyxml2::XMLDocument& document, std::string& text) {
  FILE* stream = text.empty() ? nullptr : fmemopen(text.data(), text.size(), "r");
  if (stream == nullptr) {
    document.Parse(text.data(), text.size());
    return;
  }
  document.LoadFile(stream);
  std::fclose(stream);
}

}  // namespace

bool ReadXmlFile(tinyxml2::XMLDocument& document, const std::string& path, std::int64_t maxBytes, std::string& error) {
  error.clear();
  std::error_code missing;
  if (!std::filesystem::exists(path, missing)) return false;
  std::string text;
  if (!Platform::ReadContentFile(path, maxBytes, text, error)) return false;
  ParseKeepingWhatParsed(document, text);
  return true;
}

bool IsMalformed(const tinyxml2::XMLDocument& document) {
  return document.Error() && document.ErrorID() != tinyxml2::XML_ERROR_EMPTY_DOCUMENT;
}

std::string MalformedAt(const tinyxml2::XMLDocument& document) {
  const std::string where = " at line " + std::to_string(document.ErrorLineNum()) + " (" + document.ErrorName() + ")";
  // Well formed, perhaps, but past the depth the parser follows.
  if (document.ErrorID() == tinyxml2::XML_ELEMENT_DEPTH_EXCEEDED) return "its elements nest too deep" + where;
  return "it is malformed" + where;
}
