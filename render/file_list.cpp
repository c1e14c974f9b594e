#include "render/file_list.h"

#include <tinyxml2.h>

#include <iostream>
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
      std::cout << "File list: " << path << ": a " << entry->Name() << " element lacks "
                << (file == nullptr ? "File" : "Time") << "; skipped" << std::endl;
      continue;
    }
    out.emplace_back(file, ReadFileTimeStamp(time));
  }
  return 0;
}
