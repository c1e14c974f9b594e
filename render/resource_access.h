#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace EngineManagers {

// The device's narrow view of the resource tree: shader texts and image files.
struct ImageFileRef {
  // 0: not found.
  int id = 0;
  std::string name;
  std::string extension;
  std::string fullPath;
};

// The text of the file of exactly that name anywhere in the tree; empty when there is none.
std::string ReadShaderText(const std::string& name);
// The first file with that name and extension anywhere in the tree.
ImageFileRef FindImageFile(const std::string& name, const std::string& extension);
// PNG as RGBA rows from the top; BMP as the file stores it (BGR, rows in file order, padding
// kept). Empty on failure or for other extensions; width and height are written on success.
std::vector<std::uint8_t> LoadImageFilePixels(const ImageFileRef& file, unsigned& width, unsigned& height);

// Stand-in root until the engine's resource manager provides the tree.
void SetResourceRootForDevice(const std::string& root);

}  // namespace EngineManagers
