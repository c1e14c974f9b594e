#pragma once

#include <map>
#include <optional>
#include <string>

#include "core/diagnostics.h"

// The XML form of the attribute tables: a root element (written as "GlobalAttribTable", read
// under any name), one child element per table named after it, and in it one element per entry
// named after the key with the value as its text.

using AttributeTables = std::map<std::string, std::map<std::string, std::string>>;

// The file's tables; none when the file is missing (no problem: a first run has no per-user file),
// is not read (no regular file, past MAX_ATTRIBUTE_FILE_BYTES), cannot be parsed or has no root
// element (one problem each).
ReadResult<std::optional<AttributeTables>> ReadAttributeFile(const std::string& path);
// The file text, tables and keys in map order, indented, without declaration. A table or key
// whose name is not a valid XML element name is left out with a printed line: written, it would
// make the whole file unreadable.
std::string AttributeFileText(const AttributeTables& tables);
// Writes AttributeFileText to path, replacing the old file only once the new one is complete.
bool WriteAttributeFile(const std::string& path, const AttributeTables& tables);
// Element names as the XML reader accepts them: a letter, "_", ":" or a non-ASCII byte first,
// then also digits, "." and "-".
bool IsXmlElementName(const std::string& name);
