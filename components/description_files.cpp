/*
 * Lists the files of one named resource folder that carry a given extension, after finding that
 * folder somewhere under a settable root. The search compares a folder's direct subfolders by name
 * before it descends into any of them, so a shallower match beats a deeper one. Among matches at
 * the same depth, the first in directory iteration order wins. A folder that cannot be opened
 * yields no entries instead of throwing.
 */
#include "components/description_files.h"

#include <filesystem>
#include <system_error>

namespace EngineManagers {

namespace {

namespace fs = std::filesystem;

// Direct subfolders first, then each subfolder's subtree.
fs::path FindFolder(const fs::path& start, const std::string& name) {
  std::error_code error;
  std::vector<fs::path> subfolders;
  for (const fs::directory_entry& entry : fs::directory_iterator(start, error)) {
    if (entry.is_directory(error)) subfolders.push_back(entry.path());
  }
  for (const fs::path& folder : subfolders) {
    if (folder.filename() == name) return folder;
  }
  for (const fs::path& folder : subfolders) {
    fs::path found = FindFolder(folder, name);
    if (!found.empty()) return found;
  }
  return {};
}

}  // namespace

// A function-local static that stays empty until a caller assigns through the returned reference.
std::string& DescriptionFilesRoot() {
  static std::string root;
  return root;
}

std::vector<DescriptionFile> ListDescriptionFiles(const std::string& folder, const std::string& extension) {
  std::vector<DescriptionFile> files;
  // With no root set, nothing is searched and the list is empty.
  if (DescriptionFilesRoot().empty()) return files;
  fs::path found = FindFolder(DescriptionFilesRoot(), folder);
  if (found.empty()) return files;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(found, error)) {
    if (entry.is_directory(error)) continue;
    std::string fileName = entry.path().filename().string();
    std::size_t dot = fileName.rfind('.');
    // rfind takes the last dot, so "door.prefab.json" gives extension "json" and name
    // "door.prefab". A name without a dot is compared whole, so a file named "json" matches
    // extension "json".
    std::string fileExtension = dot == std::string::npos ? fileName : fileName.substr(dot + 1);
    if (fileExtension != extension) continue;
    files.push_back({dot == std::string::npos ? fileName : fileName.substr(0, dot), entry.path().string()});
  }
  return files;
}

}  // namespace EngineManagers
