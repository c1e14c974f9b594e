#pragma once

#include <cstdint>
#include <string>

namespace tinyxml2 {
class XMLDocument;
}

// Reads the XML file at `path` the one way a content file is read (platform/content_file.h) and
// parses it into `document`. False when the file is not read: `error` then says why (no regular
// file, more than `maxBytes`), or is empty when there is no file at `path` at all, which the
// readers of files that may be absent pass over. True otherwise; the document then tells whether
// its text parsed (Error(), ErrorStr()).
bool ReadXmlFile(tinyxml2::XMLDocument& document, const std::string& path, std::int64_t maxBytes, std::string& error);
