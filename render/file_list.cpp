#include "render/file_list.h"

#include "core/diagnostics.h"
#include "core/xml_file.h"
#include "render/content_reading.h"
#include "render/file_limits.h"

#include <tinyxml2.h>

#include <sstream>
#include <utility>

DateTime ReadFileTimeStamp(const std::string& text) {
  DateTime time;
  std::istringstream in(text);
  in >> time;
  return time;
}

namespace {

std::optional<std::vector<TimedFileEntry>> EntriesOf(const std::string& path) {
  tinyxml2::XMLDocument document;
  std::string error;
  if (!ReadXmlFile(document, path, MAX_FILE_LIST_BYTES, error)) {
    if (!error.empty()) {
      Diagnostics::Error("File list") << "File list: " << path << ": " << error << "; every file counts as changed";
    }
    return std::nullopt;
  }
  const tinyxml2::XMLElement* root = document.FirstChildElement();
  if (root == nullptr) {
    if (IsMalformed(document)) {
      Diagnostics::Error("File list") << "File list: " << path << ": " << MalformedAt(document)
                                      << ", with no element before that; every file counts as changed";
    }
    return std::nullopt;
  }

  std::vector<TimedFileEntry> entries;
  for (const tinyxml2::XMLElement* entry = root->FirstChildElement(); entry != nullptr;
       entry = entry->NextSiblingElement()) {
    const char* file = entry->Attribute("File");
    const char* time = entry->Attribute("Time");
    if (file == nullptr || time == nullptr) {
      // Without both, the entry could only ever leave its file marked as changed.
      Diagnostics::Error("File list") << "File list: " << path << ": a " << entry->Name() << " element lacks "
                                      << (file == nullptr ? "File" : "Time") << "; skipped";
      continue;
    }
    entries.push_back(TimedFileEntry{file, ReadFileTimeStamp(time)});
  }
  // Read as far as it parses: every entry, when only what follows them is at fault.
  if (IsMalformed(document)) {
    Diagnostics::Error("File list") << "File list: " << path << ": "
                                    << ReadUpToTheFault(document, entries.size(), "entry", "entries");
  }
  return entries;
}

}  // namespace

ReadResult<std::optional<std::vector<TimedFileEntry>>> ReadTimedFileList(const std::string& path) {
  return Diagnostics::Gathered([&path] { return EntriesOf(path); });
}

namespace {

// A list that cannot be read gives no entries: every file then counts as changed. Without a list
// (a first start) the path is empty.
void ReadStoredFileList(const std::string& path, std::vector<TimedFileEntry>& entries) {
  if (path.empty()) return;
  ReadResult<std::optional<std::vector<TimedFileEntry>>> read = ReadTimedFileList(path);
  Diagnostics::Report(read.problems);
  if (!read.value) return;
  for (TimedFileEntry& entry : *read.value) entries.push_back(std::move(entry));
}

// Plugged in before the entry point runs, so the first start-up already compares times.
const bool FILE_LIST_READER_SET =
    (EngineManagers::ResourceManager::Instance().SetFileListReader(&ReadStoredFileList), true);

}  // namespace
