#pragma once

#include <string>
#include <vector>

// The in-memory listing of the resource folder tree. Paths use "/"; a folder's relative path
// begins and ends with "/" ("/" for the root, "/Textures/", "/Textures/UI/"). Names, extensions
// and folder names compare exactly, case included.

struct ResourceFile {
  // Unique within a listing, from 1 upward; 0 only in the empty record.
  int id = 0;
  // The file name up to its last "."; the whole file name when it has none.
  std::string name;
  // The text after the last "."; the whole file name when it has none.
  std::string extension;
  // The relative path of the file's folder.
  std::string folder;
  std::string fullPath;
  // Cleared at start-up for files that the stored file list holds with the same time.
  bool modified = true;
};

struct ResourceFolder {
  // Unique within a listing (shared with the files); 0 only in the empty record.
  int id = 0;
  // Empty for the root.
  std::string name;
  std::string relativePath;
  std::string fullPath;
  // Both sorted by name, so ids and first matches do not depend on the file system.
  std::vector<ResourceFile> files;
  std::vector<ResourceFolder> subfolders;

  // The first folder of that name below this one: direct subfolders first, then each
  // subfolder's subtree in order. Never this folder itself; the empty record when none.
  const ResourceFolder* ResourceFolderFind(const std::string& folderName) const;
  // The first file of that name and extension (any extension when empty) here or below.
  ResourceFile FindFile(const std::string& fileName, const std::string& fileExtension) const;
  // Every file here and below whose extension equals the given one exactly.
  std::vector<ResourceFile> GetFilesByExtension(const std::string& fileExtension) const;
};

// The records every lookup answers when it finds nothing (id 0).
const ResourceFile& EmptyResourceFile();
const ResourceFolder& EmptyResourceFolder();

// Lists the folder at folder.fullPath (whose id, name and paths are set) with its whole subtree,
// numbering files and subfolders in pre-order from idCounter + 1. Folder symlinks that lead back
// to a folder being listed are skipped with a printed line; unreadable folders add nothing.
void ListResourceFolder(ResourceFolder& folder, int& idCounter);

std::string ResourceFileFullPath(const ResourceFile& file);
