#include "core/xml_file.h"

#include <tinyxml2.h>

#include <filesystem>

#include "platform/content_file.h"

bool ReadXmlFile(tinyxml2::XMLDocument& document, const std::string& path, std::int64_t maxBytes, std::string& error) {
  error.clear();
  std::error_code missing;
  if (!std::filesystem::exists(path, missing)) return false;
  std::string text;
  if (!Platform::ReadContentFile(path, maxBytes, text, error)) return false;
  document.Parse(text.data(), text.size());
  return true;
}
