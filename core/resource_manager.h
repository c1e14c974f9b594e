#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/core_manager.h"
#include "core/date_time.h"
#include "core/resource_tree.h"

// One entry of the stored file list: a file's key (folder + name + "." + extension, as
// "/Textures/Door.png") and the modification time it had when the list was made.
struct TimedFileEntry {
  std::string key;
  DateTime time;
};

namespace EngineManagers {

// Finds every content file. At start-up it lists the whole tree under the resource root once;
// afterwards loaders ask for files by folder name, file name and extension. Lookups that find
// nothing answer the empty records (id 0) or empty vectors; records are copies, folders are
// pointers into the tree, valid until shut-down.
class ResourceManager : public ICoreManager {
 public:
  // Appends the entries of the stored file list at path (empty: there is none). The reader of
  // that list lives with the content readers and plugs in here; without one, and for a list
  // that cannot be read, every file stays marked modified.
  using FileListReader = void (*)(const std::string& path, std::vector<TimedFileEntry>& entries);

  static ResourceManager& Instance();

  // Lists the tree and marks changed files. Always 0.
  int StartUp() override;
  void Update() override {}
  // Forgets the tree, the id counter and the root.
  int ShutDown() override;

  // The root becomes the executable's folder followed directly by the given text, which begins
  // with a separator ("/../Holbrax/Resources/"); "\" in it counts as "/".
  void SetResourceRoot(const std::string& relative);
  const std::string& GetResourceRoot() const { return root; }
  // The listed root folder; the empty record before start-up.
  const ResourceFolder& GetRootFolder() const;

  // An empty extension matches any; an empty folder means the whole tree, otherwise the first
  // folder of that name and its subtree.
  ResourceFile FindFile(const std::string& name, const std::string& extension,
                        const std::string& folder = "") const;
  std::vector<ResourceFile> GetFilesByExtension(const std::string& extension,
                                                const std::string& folder = "") const;
  // The folder's own files, not its subfolders'.
  std::vector<ResourceFile> GetFolderFiles(const std::string& folder) const;
  int CountFolderFiles(const std::string& folder) const;
  const ResourceFolder* FindFolder(const std::string& name) const;

  void SetFileListReader(FileListReader reader) { fileListReader = reader; }

 private:
  ResourceManager() = default;
  // Clears the modified flag of every file that the stored list "Files.xml" holds with the
  // same time.
  void MarkUnchangedFiles();

  std::string root;
  int idCounter = 0;
  // After start-up exactly one element: the root folder with the whole tree below it.
  std::vector<ResourceFolder> folders;
  FileListReader fileListReader = nullptr;
};

}  // namespace EngineManagers

// The whole text of the file that FindFile(name, extension) finds anywhere in the tree, with
// CR LF line ends read as LF; empty when there is no such file, and empty with a printed line when
// it is not read (no regular file, more than `maxBytes`).
std::string ReadResourceText(const std::string& name, const std::string& extension, std::int64_t maxBytes);
// Finds the file and, for a "bmp" or "png" one, moves its pixels into out; otherwise out, width
// and height stay as they were.
void LoadImageFile(std::vector<unsigned char>& out, unsigned& width, unsigned& height,
                   const std::string& name, const std::string& extension,
                   const std::string& folder);
