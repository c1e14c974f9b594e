/*
 * Finds resource files by name under one root directory and reads them: shader files as raw text,
 * PNG images decoded through lodepng, BMP images copied from the file's pixel area. Each lookup
 * walks the whole tree anew from the root stored by SetResourceRootForDevice, so that call comes
 * first; until then, or while the root is not a directory, nothing is found.
 */
#include "render/resource_access.h"

#include <lodepng.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace EngineManagers {

namespace {

std::string resourceRoot;

// Text after the last dot, or the whole name when there is no dot: "a.b.png" gives "png".
std::string ExtensionOf(const std::string& fileName) {
  const auto dot = fileName.find_last_of('.');
  return dot == std::string::npos ? fileName : fileName.substr(dot + 1);
}

// Text before the last dot: "a.b.png" gives "a.b".
std::string NameOf(const std::string& fileName) {
  const auto dot = fileName.find_last_of('.');
  return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

ImageFileRef Find(const std::string& name, const std::string& extension) {
  namespace fs = std::filesystem;
  std::error_code error;
  if (resourceRoot.empty() || !fs::is_directory(resourceRoot, error)) return {};
  // Counts every entry visited, directories included, from 1, so 0 stays free to mean not found.
  int id = 1;
  for (auto it = fs::recursive_directory_iterator(resourceRoot, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error), ++id) {
    if (!it->is_regular_file(error)) continue;
    const std::string fileName = it->path().filename().string();
    if (NameOf(fileName) != name) continue;
    // An empty extension accepts any; the file's own extension is returned.
    if (!extension.empty() && ExtensionOf(fileName) != extension) continue;
    return {id, name, ExtensionOf(fileName), it->path().string()};
  }
  return {};
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

std::vector<std::uint8_t> LoadBmpBytes(const std::string& path, unsigned& width, unsigned& height) {
  const std::vector<std::uint8_t> file = ReadBytes(path);
  if (file.size() < 54) return {};
  if (file[0] != 'B' || file[1] != 'M') {
    width = height = 0;
    return {};
  }
  // BMP header fields: pixel offset at 10, width at 18, height at 22, pixel data size at 34; an
  // offset of 0 falls back to just past the 54-byte headers.
  std::uint32_t offset = Le32(file, 10);
  if (offset == 0) offset = 54;
  const auto w = static_cast<std::int32_t>(Le32(file, 18));
  const auto h = static_cast<std::int32_t>(Le32(file, 22));
  if (w <= 0 || h <= 0) return {};
  const std::size_t bufferSize = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3;
  std::size_t imageSize = Le32(file, 34);
  if (imageSize == 0) imageSize = bufferSize;
  // At most width x height x 3 bytes are copied and the rest is left zero: 4 x 2 gives a 24-byte
  // buffer.
  imageSize = std::min(imageSize, bufferSize);
  if (offset > file.size() || file.size() - offset < imageSize) return {};
  std::vector<std::uint8_t> pixels(bufferSize, 0);
  std::copy_n(file.begin() + offset, imageSize, pixels.begin());
  width = static_cast<unsigned>(w);
  height = static_cast<unsigned>(h);
  return pixels;
}

}  // namespace

void SetResourceRootForDevice(const std::string& root) { resourceRoot = root; }

std::string ReadShaderText(const std::string& name) {
  const ImageFileRef file = Find(name, "");
  if (file.id == 0) return {};
  const std::vector<std::uint8_t> bytes = ReadBytes(file.fullPath);
  return {bytes.begin(), bytes.end()};
}

ImageFileRef FindImageFile(const std::string& name, const std::string& extension) {
  return Find(name, extension);
}

std::vector<std::uint8_t> LoadImageFilePixels(const ImageFileRef& file, unsigned& width, unsigned& height) {
  if (file.extension == "bmp") return LoadBmpBytes(file.fullPath, width, height);
  if (file.extension != "png") return {};
  std::vector<unsigned char> pixels;
  unsigned w = 0;
  unsigned h = 0;
  if (lodepng::decode(pixels, w, h, file.fullPath) != 0) return {};
  width = w;
  height = h;
  return pixels;
}

}  // namespace EngineManagers
