/*
 * Keeps the one index of content files. StartUp lists the whole tree under the resource root into
 * a single root folder record, then compares each file's current write time with the stored file
 * list to clear the modified flag of unchanged files. Lookups start at the root or at the first
 * folder of a given name and hand off to the tree's recursive searches. ReadResourceText and
 * LoadImageFile build on FindFile. SetResourceRoot and SetFileListReader take effect at the next
 * StartUp.
 */
#include "core/resource_manager.h"

#include <map>
#include <utility>

#include "core/diagnostics.h"
#include "core/file_write_time.h"
#include "core/image_file.h"
#include "core/paths.h"
#include "platform/content_file.h"

namespace EngineManagers {

ResourceManager& ResourceManager::Instance() {
  static ResourceManager instance;
  return instance;
}

int ResourceManager::StartUp() {
  // A root set by SetResourceRoot is kept; ShutDown clears it, so the start after a shut-down
  // falls back to this default.
  if (root.empty()) root = GetExeFolder() + "/../Holbrax/Resources/";
  folders.clear();
  ResourceFolder rootFolder;
  // The counter is not reset here: on a first start the root gets id 1 and its first file id 2,
  // while a second StartUp without ShutDown keeps counting up.
  rootFolder.id = ++idCounter;
  rootFolder.relativePath = "/";
  rootFolder.fullPath = root;
  ListResourceFolder(rootFolder, idCounter);
  folders.push_back(std::move(rootFolder));
  // Needs the tree in place, since it finds Files.xml through FindFile and walks folders.front().
  MarkUnchangedFiles();
  return 0;
}

int ResourceManager::ShutDown() {
  folders.clear();
  idCounter = 0;
  root.clear();
  return 0;
}

void ResourceManager::SetResourceRoot(const std::string& relative) {
  root = GetExeFolder() + ToForwardSlashes(relative);
}

const ResourceFolder& ResourceManager::GetRootFolder() const {
  return folders.empty() ? EmptyResourceFolder() : folders.front();
}

ResourceFile ResourceManager::FindFile(const std::string& name, const std::string& extension,
                                       const std::string& folder) const {
  // An unknown folder name yields the empty record rather than null, so the id check covers both
  // that case and a tree not yet listed.
  const ResourceFolder* start = folder.empty() ? &GetRootFolder() : FindFolder(folder);
  if (start->id == 0) return EmptyResourceFile();
  return start->FindFile(name, extension);
}

std::vector<ResourceFile> ResourceManager::GetFilesByExtension(const std::string& extension,
                                                               const std::string& folder) const {
  const ResourceFolder* start = folder.empty() ? &GetRootFolder() : FindFolder(folder);
  return start->GetFilesByExtension(extension);
}

std::vector<ResourceFile> ResourceManager::GetFolderFiles(const std::string& folder) const {
  // An empty name gives the empty record, not the root, so this call never answers the root's own
  // files.
  return FindFolder(folder)->files;
}

int ResourceManager::CountFolderFiles(const std::string& folder) const {
  return static_cast<int>(FindFolder(folder)->files.size());
}

const ResourceFolder* ResourceManager::FindFolder(const std::string& name) const {
  return GetRootFolder().ResourceFolderFind(name);
}

namespace {

void MarkFolder(ResourceFolder& folder, const std::map<std::string, DateTime>& listed) {
  for (ResourceFile& file : folder.files) {
    // Builds the key the list stores, e.g. "/Textures/" + "Door" + "." + "png" gives
    // "/Textures/Door.png".
    auto entry = listed.find(file.folder + file.name + "." + file.extension);
    DateTime now;
    // A file stays modified when the list lacks it, its write time cannot be read, or the times
    // differ; flags are only cleared here, never set.
    if (entry != listed.end() && GetFileWriteTime(file, now) && now == entry->second) {
      file.modified = false;
    }
  }
  for (ResourceFolder& sub : folder.subfolders) MarkFolder(sub, listed);
}

}  // namespace

void ResourceManager::MarkUnchangedFiles() {
  if (!fileListReader || folders.empty()) return;
  std::vector<TimedFileEntry> entries;
  fileListReader(FindFile("Files", "xml").fullPath, entries);
  // The first entry of a key counts; keys written with "\" match ours.
  std::map<std::string, DateTime> listed;
  // emplace ignores later duplicates, which keeps the first entry of each key.
  for (const TimedFileEntry& entry : entries) listed.emplace(ToForwardSlashes(entry.key), entry.time);
  MarkFolder(folders.front(), listed);
}

}  // namespace EngineManagers

std::string ReadResourceText(const std::string& name, const std::string& extension, std::int64_t maxBytes) {
  ResourceFile file = EngineManagers::ResourceManager::Instance().FindFile(name, extension);
  if (file.id == 0) return std::string();
  std::string raw;
  std::string error;
  if (!Platform::ReadContentFile(file.fullPath, maxBytes, raw, error)) {
    Diagnostics::Error("Resources") << "ERROR: " << file.fullPath << ": " << error << "; its text is taken as empty";
    return std::string();
  }
  // Files edited on Windows end their lines with CR LF; they read the same as LF files.
  std::string text;
  text.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    // Only a CR directly followed by LF is dropped; a lone CR or a final one is kept, so
    // "a\r\nb\r" becomes "a\nb\r".
    if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
    text.push_back(raw[i]);
  }
  return text;
}

void LoadImageFile(std::vector<unsigned char>& out, unsigned& width, unsigned& height,
                   const std::string& name, const std::string& extension,
                   const std::string& folder) {
  ResourceFile file = EngineManagers::ResourceManager::Instance().FindFile(name, extension, folder);
  // The found record's extension is tested, so an empty extension argument still loads a bmp or
  // png match; a missing file has an empty extension and returns here.
  if (file.extension != "bmp" && file.extension != "png") return;
  ReadResult<DecodedImage> read = LoadImagePixels(file);
  // Problems are reported first, and the outputs are then set from read.value without checking
  // them.
  Diagnostics::Report(read.problems);
  out = std::move(read.value.pixels);
  width = read.value.width;
  height = read.value.height;
}
