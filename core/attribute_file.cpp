#include "core/attribute_file.h"

#include <tinyxml2.h>

#include <filesystem>

#include "core/atomic_file_write.h"
#include "core/diagnostics.h"

namespace {

bool IsNameStart(unsigned char c) {
  return c >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
}

bool IsNameChar(unsigned char c) {
  return IsNameStart(c) || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

}  // namespace

bool IsXmlElementName(const std::string& name) {
  if (name.empty() || !IsNameStart(static_cast<unsigned char>(name[0]))) return false;
  for (char c : name) {
    if (!IsNameChar(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

bool ReadAttributeFile(const std::string& path, AttributeTables& tables) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  tinyxml2::XMLDocument document;
  if (document.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS) {
    Diagnostics::Error("Attribute file") << "ERROR: attribute file " << path
                                         << " cannot be read: " << document.ErrorStr();
    return false;
  }
  const tinyxml2::XMLElement* root = document.RootElement();
  if (!root) {
    Diagnostics::Error("Attribute file") << "ERROR: attribute file " << path << " has no root element";
    return false;
  }
  AttributeTables read;
  for (const tinyxml2::XMLElement* table = root->FirstChildElement(); table;
       table = table->NextSiblingElement()) {
    auto& entries = read[table->Name()];
    // Comments and stray text between the keys are not entries; a key without text is empty.
    for (const tinyxml2::XMLElement* key = table->FirstChildElement(); key;
         key = key->NextSiblingElement()) {
      const char* text = key->GetText();
      entries[key->Name()] = text ? text : "";
    }
  }
  tables = std::move(read);
  return true;
}

std::string AttributeFileText(const AttributeTables& tables) {
  tinyxml2::XMLDocument document;
  tinyxml2::XMLElement* root = document.NewElement("GlobalAttribTable");
  document.InsertEndChild(root);
  for (const auto& [tableName, entries] : tables) {
    if (!IsXmlElementName(tableName)) {
      Diagnostics::Error("Attribute file")
          << "ERROR: attribute table \"" << tableName << "\" is not a valid element name; not saved";
      continue;
    }
    tinyxml2::XMLElement* table = document.NewElement(tableName.c_str());
    root->InsertEndChild(table);
    for (const auto& [key, value] : entries) {
      if (!IsXmlElementName(key)) {
        Diagnostics::Error("Attribute file")
            << "ERROR: attribute \"" << key << "\" in table " << tableName << " is not a valid element name; not saved";
        continue;
      }
      tinyxml2::XMLElement* entry = document.NewElement(key.c_str());
      if (!value.empty()) entry->SetText(value.c_str());
      table->InsertEndChild(entry);
    }
  }
  tinyxml2::XMLPrinter printer;
  document.Print(&printer);
  return printer.CStr();
}

bool WriteAttributeFile(const std::string& path, const AttributeTables& tables) {
  return WriteFileAtomically(path, AttributeFileText(tables));
}
