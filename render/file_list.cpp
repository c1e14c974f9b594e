#include "render/file_list.h"

#include "core/diagnostics.h"

#include <tinyxml2.h>

#include <sstream>

DateTime ReadFileTimeStamp(const std::string& text) {
  DateTime time;
  std::istringstream in(text);
  in >> time;
  return time;
}

int ReadTimedFileList(const std::string& path, std::vector<TimedFileEntry>& out) {
  tinyxml2::XMLDocument document;
  document.LoadFile(path.c_str());
  const tinyxml2::XMLElement* root = document.FirstChildElement();
  if (root == nullptr) return 1;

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
    out.push_back(TimedFileEntry{file, ReadFileTimeStamp(time)});
  }
  return 0;
}

namespace {

void ReadStoredFileList(const std::string& path, std::vector<TimedFileEntry>& entries) {
  ReadTimedFileList(path, entries);
}

// Plugged in before the entry point runs, so the first start-up already compares times.
const bool FILE_LIST_READER_SET =
    (EngineManagers::ResourceManager::Instance().SetFileListReader(&ReadStoredFileList), true);

}  // namespace
