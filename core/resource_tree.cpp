/*
 * Builds and searches the in-memory resource tree. ListResourceFolder seeds a chain of canonical
 * ancestor paths, and ListFolder walks the file system recursively, sorting entry names and
 * skipping subfolders that resolve to a folder on that chain. Files and folders share one counter
 * in pre-order: a folder's files first, then each subfolder with its whole subtree. The search
 * methods walk the finished tree and answer the empty id-0 records when nothing matches.
 */
#include "core/resource_tree.h"

#include "core/diagnostics.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string JoinPath(const std::string& folder, const std::string& name) {
  // Avoids a doubled separator: both "Res/" and "Res" joined with "a.png" give "Res/a.png".
  return !folder.empty() && folder.back() == '/' ? folder + name : folder + "/" + name;
}

ResourceFile MakeFile(const ResourceFolder& folder, const std::string& fileName, int id) {
  ResourceFile file;
  file.id = id;
  // rfind takes the last dot, so "tiles.v2.png" gives name "tiles.v2" and extension "png", and
  // ".hidden" gives an empty name and extension "hidden".
  std::string::size_type dot = fileName.rfind('.');
  file.name = dot == std::string::npos ? fileName : fileName.substr(0, dot);
  file.extension = dot == std::string::npos ? fileName : fileName.substr(dot + 1);
  file.folder = folder.relativePath;
  file.fullPath = JoinPath(folder.fullPath, fileName);
  return file;
}

void ListFolder(ResourceFolder& folder, int& idCounter, std::vector<fs::path>& ancestors) {
  std::vector<std::string> fileNames, folderNames;
  std::error_code error;
  // An unreadable folder sets error before the first entry, so nothing is added; an error while
  // stepping ends the listing with what was read so far.
  for (fs::directory_iterator it(folder.fullPath, error), end; !error && it != end;
       it.increment(error)) {
    std::error_code typeError;
    std::string entryName = it->path().filename().string();
    (it->is_directory(typeError) ? folderNames : fileNames).push_back(entryName);
  }
  // std::string compares bytes, so uppercase names sort before lowercase ones: "Zed" comes before
  // "apple".
  std::sort(fileNames.begin(), fileNames.end());
  std::sort(folderNames.begin(), folderNames.end());

  for (const std::string& fileName : fileNames) {
    // A folder's files take ids before any of its subfolders: under a folder with id 1, two files
    // get 2 and 3 and a subfolder gets 4.
    folder.files.push_back(MakeFile(folder, fileName, ++idCounter));
  }
  for (const std::string& folderName : folderNames) {
    std::string fullPath = JoinPath(folder.fullPath, folderName);
    // canonical clears error on success, so an error left from the listing loop above does not
    // reject this subfolder.
    fs::path canonical = fs::canonical(fullPath, error);
    // Comparing canonical paths catches a link pointing back at an enclosing folder, which would
    // otherwise recurse without end; a folder whose canonical path cannot be had is skipped the
    // same way.
    if (error || std::find(ancestors.begin(), ancestors.end(), canonical) != ancestors.end()) {
      Diagnostics::Error("Resources") << "ERROR: resource folder " << fullPath
                                      << " leads back to a folder above it; not listed";
      continue;
    }
    ResourceFolder sub;
    sub.id = ++idCounter;
    sub.name = folderName;
    sub.relativePath = folder.relativePath + folderName + "/";
    sub.fullPath = fullPath;
    // The chain holds only the current path from the root and is popped on return, so two sibling
    // links to the same non-enclosing folder are both listed.
    ancestors.push_back(canonical);
    ListFolder(sub, idCounter, ancestors);
    ancestors.pop_back();
    // The subfolder is complete before it is moved in, so no reference into subfolders is held
    // while that vector may reallocate.
    folder.subfolders.push_back(std::move(sub));
  }
}

}  // namespace

const ResourceFile& EmptyResourceFile() {
  static const ResourceFile empty;
  return empty;
}

const ResourceFolder& EmptyResourceFolder() {
  static const ResourceFolder empty;
  return empty;
}

void ListResourceFolder(ResourceFolder& folder, int& idCounter) {
  std::error_code error;
  std::vector<fs::path> ancestors;
  fs::path canonical = fs::canonical(folder.fullPath, error);
  if (!error) ancestors.push_back(canonical);
  ListFolder(folder, idCounter, ancestors);
}

const ResourceFolder* ResourceFolder::ResourceFolderFind(const std::string& folderName) const {
  if (folderName.empty()) return &EmptyResourceFolder();
  for (const ResourceFolder& sub : subfolders) {
    // Direct children are checked before any deeper level: with /A/Icons/ and /Icons/, "Icons"
    // finds /Icons/.
    if (sub.name == folderName) return &sub;
  }
  for (const ResourceFolder& sub : subfolders) {
    const ResourceFolder* found = sub.ResourceFolderFind(folderName);
    if (found->id != 0) return found;
  }
  return &EmptyResourceFolder();
}

ResourceFile ResourceFolder::FindFile(const std::string& fileName,
                                      const std::string& fileExtension) const {
  for (const ResourceFile& file : files) {
    // Files here win over any subfolder's; with an empty extension, "a.png" and "a.txt" in one
    // folder give "a.png", the one that sorts first.
    if (file.name == fileName && (fileExtension.empty() || file.extension == fileExtension)) {
      return file;
    }
  }
  for (const ResourceFolder& sub : subfolders) {
    ResourceFile found = sub.FindFile(fileName, fileExtension);
    if (found.id != 0) return found;
  }
  return EmptyResourceFile();
}

std::vector<ResourceFile> ResourceFolder::GetFilesByExtension(
    const std::string& fileExtension) const {
  std::vector<ResourceFile> found;
  for (const ResourceFile& file : files) {
    // No wildcard here: an empty extension matches only files named with a trailing dot, such as
    // "notes.".
    if (file.extension == fileExtension) found.push_back(file);
  }
  for (const ResourceFolder& sub : subfolders) {
    std::vector<ResourceFile> below = sub.GetFilesByExtension(fileExtension);
    found.insert(found.end(), below.begin(), below.end());
  }
  return found;
}

std::string ResourceFileFullPath(const ResourceFile& file) { return file.fullPath; }
