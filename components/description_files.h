#pragma once

#include <string>
#include <vector>

namespace EngineManagers {

// One stored-description file: its resource name (the file name without extension) and its path.
struct DescriptionFile {
  std::string name;
  std::string path;
};

// The own files of the first resource folder of that name whose extension is exactly extension.
std::vector<DescriptionFile> ListDescriptionFiles(const std::string& folder, const std::string& extension);

// Where ListDescriptionFiles looks until the resource tree takes over.
std::string& DescriptionFilesRoot();

}  // namespace EngineManagers
