/*
 * Converts attribute tables to and from their XML file form. Reading caps the file size through
 * ReadXmlFile and fills a map of tables, each a map of key to text. Writing builds a document that
 * leaves out names the reader would reject, prints it, and replaces the file only once the new
 * text is complete. IsXmlElementName is the check that keeps written files readable.
 */
#include "core/attribute_file.h"

#include <tinyxml2.h>

#include "core/atomic_file_write.h"
#include "core/diagnostics.h"
#include "core/file_limits.h"
#include "core/xml_file.h"

namespace {

bool IsNameStart(unsigned char c) {
  // Every byte from 0x80 up is accepted on its own, so UTF-8 names pass without being decoded.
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

ReadResult<std::optional<AttributeTables>> ReadAttributeFile(const std::string& path) {
  ReadResult<std::optional<AttributeTables>> read;
  auto problem = [&](const std::string& what) {
    read.problems.push_back({Diagnostics::Severity::ERROR, "Attribute file", "ERROR: attribute file " + path + what});
    // Returns a copy with the problem recorded and the value still empty.
    return read;
  };
  tinyxml2::XMLDocument document;
  std::string why;
  if (!ReadXmlFile(document, path, MAX_ATTRIBUTE_FILE_BYTES, why)) {
    // An empty reason means the file is missing: no problem is recorded and the value stays empty.
    return why.empty() ? read : problem(" cannot be read: " + why);
  }
  if (document.Error()) return problem(std::string(" cannot be read: ") + document.ErrorStr());
  const tinyxml2::XMLElement* root = document.RootElement();
  if (!root) return problem(" has no root element");
  // The tables are created only after the root is found, so every earlier failure gives no tables.
  AttributeTables& tables = read.value.emplace();
  for (const tinyxml2::XMLElement* table = root->FirstChildElement(); table;
       table = table->NextSiblingElement()) {
    // Indexing creates the entry, so a table element without children still reads as an empty
    // table, and tables of the same name merge.
    auto& entries = tables[table->Name()];
    // Comments and stray text between the keys are not entries; a key without text is empty.
    for (const tinyxml2::XMLElement* key = table->FirstChildElement(); key;
         key = key->NextSiblingElement()) {
      const char* text = key->GetText();
      // A key that appears twice keeps the text of the last one.
      entries[key->Name()] = text ? text : "";
    }
  }
  return read;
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
      // An empty value becomes an empty element, which the reader turns back into "", so the value
      // survives a round trip.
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
