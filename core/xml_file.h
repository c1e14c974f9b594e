#pragma once

#include <cstdint>
#include <string>

namespace tinyxml2 {
class XMLDocument;
}

// Reads the XML file at `path` the one way a content file is read (platform/content_file.h) and
// parses it into `document`. False when the file is not read: `error` then says why (no regular
// file, more than `maxBytes`), or is empty when there is no file at `path` at all, which the
// readers of files that may be absent pass over. True otherwise; a text that stops parsing leaves
// in the document what parsed before that (each whole node in front of the fault), and the
// document tells where it stopped (Error(), MalformedAt).
bool ReadXmlFile(tinyxml2::XMLDocument& document, const std::string& path, std::int64_t maxBytes, std::string& error);

// True when the document's text stops parsing somewhere; an empty text or one of white space
// alone is not malformed, only empty.
bool IsMalformed(const tinyxml2::XMLDocument& document);
// Where and how the text stops parsing, for a line: "it is malformed at line 3 (XML_ERROR_PARSING)",
// or "its elements nest too deep at line 3 (XML_ELEMENT_DEPTH_EXCEEDED)".
std::string MalformedAt(const tinyxml2::XMLDocument& document);
