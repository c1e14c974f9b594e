#include "render/atlas_builder.h"

#include <GL/glew.h>
#include <sys/mman.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <utility>

#include "core/atomic_file_write.h"
#include "core/diagnostics.h"
#include "core/file_write_time.h"
#include "core/image_file.h"
#include "core/resource_manager.h"
#include "platform/content_file.h"
#include "render/atlas_cache_check.h"
#include "render/atlas_description.h"
#include "render/file_limits.h"
#include "render/frame_signature.h"
#include "render/gl_check.h"

namespace {

constexpr size_t RGBA = 4;
// A page file: its width and height as 32-bit little-endian numbers, then its RGBA rows from the
// texture's first row, as the texture takes them.
constexpr size_t PAGE_HEADER = 8;

void PutUint32(char* out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<char>((value >> (8 * i)) & 0xFFu);
}

uint32_t GetUint32(const unsigned char* in) {
  return static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 | static_cast<uint32_t>(in[2]) << 16 |
         static_cast<uint32_t>(in[3]) << 24;
}

// A page file mapped into memory, so that its pixels go to the texture with no decoding.
class MappedPage {
 public:
  // Mapped whole, so a page past MAX_ATLAS_PAGE_FILE_BYTES is refused before it is mapped.
  MappedPage(const std::string& path, std::string& error) {
    const Platform::ContentFile file(path, MAX_ATLAS_PAGE_FILE_BYTES, error);
    if (!file.IsOpen()) return;
    if (file.Bytes() < static_cast<std::int64_t>(PAGE_HEADER)) {
      error = "it is shorter than its header";
      return;
    }
    const size_t size = static_cast<size_t>(file.Bytes());
    void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, file.Descriptor(), 0);
    if (mapped == MAP_FAILED) {
      error = std::string("it cannot be mapped (") + std::strerror(errno) + ")";
      return;
    }
    _data = static_cast<const unsigned char*>(mapped);
    _size = size;
  }
  MappedPage(const MappedPage&) = delete;
  MappedPage& operator=(const MappedPage&) = delete;
  ~MappedPage() {
    if (_data != nullptr) munmap(const_cast<unsigned char*>(_data), _size);
  }

  // False when the file is not read, with why in the constructor's error.
  bool Mapped() const { return _data != nullptr; }
  uint32_t Width() const { return GetUint32(_data); }
  uint32_t Height() const { return GetUint32(_data + 4); }
  uint64_t PixelBytes() const { return _size - PAGE_HEADER; }
  const unsigned char* Pixels() const { return _data + PAGE_HEADER; }

 private:
  const unsigned char* _data = nullptr;
  size_t _size = 0;
};

GLuint MakePageTexture(const AtlasPage& page, const unsigned char* pixels) {
  GLuint texture = 0;
  GL_CHECK(glGenTextures(1, &texture));
  GL_CHECK(glBindTexture(GL_TEXTURE_2D, texture));
  GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST));
  GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST));
  if (page.LoneImage() != nullptr) {
    // The page is also its image's own texture, which is clamped.
    GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
    GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
  }
  L_Shader::FrameSignature::TexturesChanged();
  GL_CHECK(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(page.width),
                        static_cast<GLsizei>(page.height), 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels));
  return texture;
}

// Copies each placed image into the bound page texture at its rectangle.
void UploadImages(const AtlasPage& page, int index) {
  for (const auto& [name, rect] : page.rectangles) {
    const int width = static_cast<int>(rect.right - rect.left);
    const int height = static_cast<int>(rect.top - rect.bottom);
    auto pixels = page.pixels.find(name);
    if (pixels == page.pixels.end() ||
        pixels->second.size() < static_cast<size_t>(width) * height * RGBA) {
      Diagnostics::Error("Atlases") << "Graphics: No pixels for " << name << " on atlas " << index << "; left empty";
      continue;
    }
    GL_CHECK(glTexSubImage2D(GL_TEXTURE_2D, 0, static_cast<int>(rect.left),
                             static_cast<int>(page.height - rect.top), width, height, GL_RGBA,
                             GL_UNSIGNED_BYTE, pixels->second.data()));
    Diagnostics::Info("Atlases") << "Graphics: Subimaged " << name << index;
  }
}

// Reads the bound page texture back and writes it as a page file; false (with a line) on failure.
// The page replaces the file whole: a game stopped mid-write must not leave a broken page, which
// every later start would read rather than pack again.
bool WritePageImage(const AtlasPage& page, const std::string& path) {
  std::string contents(PAGE_HEADER + static_cast<size_t>(page.width) * page.height * RGBA, '\0');
  PutUint32(contents.data(), page.width);
  PutUint32(contents.data() + 4, page.height);
  GL_CHECK(glPixelStorei(GL_PACK_ALIGNMENT, 1));
  GL_CHECK(glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, contents.data() + PAGE_HEADER));
  GL_CHECK(glPixelStorei(GL_PACK_ALIGNMENT, 4));
  if (!WriteFileAtomically(path, contents)) {
    Diagnostics::Error("Atlases") << "Graphics: Could not write atlas image " << path;
    return false;
  }
  return true;
}

}  // namespace

bool BuildAtlasPages(const std::vector<ResourceFile>& sources, const std::string& folder,
                     std::vector<AtlasPage>& pages, uint32_t pageSize) {
  Diagnostics::Info("Atlases") << "Graphics: Begin processing atlases";
  const size_t firstPage = pages.size();
  pages.push_back(MakeBuildPage(static_cast<int32_t>(pages.size() - firstPage), pageSize));
  for (auto source = sources.rbegin(); source != sources.rend(); ++source) {
    // Told in the image reader's line, which is printed once in a run: the texture loader that
    // meets the same file later tells nothing more.
    ReadResult<DecodedImage> read = LoadPngFile(source->fullPath);
    if (!read.problems.empty()) {
      Diagnostics::Report(read.problems);
      continue;
    }
    DecodedImage& image = read.value;
    const unsigned width = image.width;
    const unsigned height = image.height;
    std::vector<unsigned char> pixels = std::move(image.pixels);
    bool placed = false;
    for (size_t i = firstPage; i < pages.size() && !placed; ++i) {
      placed = InsertImage(pages[i], source->name, std::move(pixels), width, height);
    }
    if (!placed) {
      // An image larger than a page still gets its own empty page, and stays on none.
      pages.push_back(MakeBuildPage(static_cast<int32_t>(pages.size() - firstPage), pageSize));
      InsertImage(pages.back(), source->name, std::move(pixels), width, height);
    }
    Diagnostics::Info("Atlases") << "Graphics: Processing: " << source->name;
    DateTime written;
    if (source->modified && GetFileWriteTime(*source, written)) {
      Diagnostics::Info("Atlases") << "Time modified: " << written;
    } else if (source->modified) {
      Diagnostics::Info("Atlases") << "Time modified: unknown";
    } else {
      Diagnostics::Info("Atlases") << "No modification";
    }
  }

  Diagnostics::Info("Atlases") << "Graphics: Begin creating atlases!";
  std::error_code folderError;
  std::filesystem::create_directories(folder, folderError);
  bool allWritten = true;
  for (size_t i = firstPage; i < pages.size(); ++i) {
    AtlasPage& page = pages[i];
    const int index = static_cast<int>(i - firstPage);
    Diagnostics::Info("Atlases") << "Graphics: Creating atlas " << index;
    page.packingTree.reset();
    FitPageToImages(page);
    page.texture = MakePageTexture(page, nullptr);
    UploadImages(page, index);

    const std::string base = (std::filesystem::path(folder) / ("Atlas" + std::to_string(index))).string();
    allWritten = WritePageImage(page, base + "." + ATLAS_PAGE_EXTENSION) && allWritten;
    AtlasDescription description{page.pageId, page.itemCount, page.width, page.height, {}};
    for (const auto& [name, rect] : page.rectangles) description.items.push_back({name, rect});
    allWritten = WriteAtlasDescription(base + ".xml", description) == 0 && allWritten;
    GL_CHECK(glBindTexture(GL_TEXTURE_2D, 0));
  }
  Diagnostics::Info("Atlases") << "Graphics: Created atlases!";
  return allWritten;
}

namespace {

// Removes the temporary files a stopped packing left in "Atlases"; true when there were any.
bool RemoveLeftoverWrites() {
  bool found = false;
  for (const ResourceFile& file : EngineManagers::ResourceManager::Instance().GetFolderFiles("Atlases")) {
    if (!IsLeftoverAtlasWrite(file)) continue;
    found = true;
    std::error_code removeError;
    std::filesystem::remove(file.fullPath, removeError);
    if (removeError) {
      Diagnostics::Error("Atlases") << "Graphics: Could not remove " << file.fullPath
                                    << ", left by an interrupted packing (" << removeError.message()
                                    << "); the atlases are packed again";
    } else {
      Diagnostics::Error("Atlases") << "Graphics: Removed " << file.fullPath
                                    << ", left by an interrupted packing; the atlases are packed again";
    }
  }
  return found;
}

}  // namespace

void LoadAtlasPages(std::vector<AtlasPage>& pages) {
  // A stopped packing may have written only some of the pages.
  if (RemoveLeftoverWrites() || EngineManagers::ResourceManager::Instance().CountFolderFiles("Atlases") == 0) {
    BuildAtlases(pages);
    return;
  }
  std::vector<AtlasPage> read;
  if (ReadAtlases(read)) {
    std::move(read.begin(), read.end(), std::back_inserter(pages));
    return;
  }
  // The pages are this game's own cache: one that disagrees with its files is packed again
  // rather than drawn wrong.
  ReleaseAtlasPages(read);
  BuildAtlases(pages);
}

bool BuildAtlases(std::vector<AtlasPage>& pages) {
  const EngineManagers::ResourceManager& resources = EngineManagers::ResourceManager::Instance();
  const ResourceFolder* atlases = resources.FindFolder("Atlases");
  // Without the folder (a fresh checkout keeps none), the pages go into a new one at the root.
  const std::string folder = atlases->id != 0 ? atlases->fullPath
                                              : (std::filesystem::path(resources.GetResourceRoot()) / "Atlases").string();
  return BuildAtlasPages(resources.GetFilesByExtension("png", "Textures"), folder, pages, ATLAS_PAGE_SIZE);
}

bool ReadAtlases(std::vector<AtlasPage>& pages) {
  std::vector<std::string> paths;
  for (const ResourceFile& file :
       EngineManagers::ResourceManager::Instance().GetFilesByExtension(ATLAS_PAGE_EXTENSION, "Atlases")) {
    paths.push_back(file.fullPath);
  }
  return ReadAtlasPages(paths, pages);
}

bool ReadAtlasPages(const std::vector<std::string>& pagePaths, std::vector<AtlasPage>& pages) {
  GLint graphicsLimit = 0;
  GL_CHECK(glGetIntegerv(GL_MAX_TEXTURE_SIZE, &graphicsLimit));
  // The game packs no page larger than the largest texture; a card may take less.
  const uint32_t maxSide = std::min(static_cast<uint32_t>(std::max(graphicsLimit, 0)), ATLAS_PAGE_SIZE);
  bool allUsable = true;
  for (const std::string& path : pagePaths) {
    const std::string descriptionPath = std::filesystem::path(path).replace_extension(".xml").string();
    ReadResult<std::optional<AtlasDescription>> read = ReadAtlasDescription(descriptionPath);
    Diagnostics::Report(read.problems);
    // A description there but not read has said so.
    if (!read.value && read.problems.empty()) {
      Diagnostics::Error("Atlases") << "Graphics: No atlas description " << descriptionPath
                                    << "; the page has no images";
    }
    const AtlasDescription description = read.value.value_or(AtlasDescription());
    AtlasPage page;
    page.pageId = description.pageId;
    page.itemCount = description.itemCount;
    std::string error;
    const MappedPage file(path, error);
    if (!file.Mapped()) {
      Diagnostics::Error("Atlases") << "Graphics: Skipped atlas " << path << ": " << error;
      allUsable = false;
      continue;
    }
    const std::string problem =
        AtlasPageProblem(file.PixelBytes(), file.Width(), file.Height(), maxSide,
                         read.value ? &*read.value : nullptr, descriptionPath);
    if (!problem.empty()) {
      Diagnostics::Error("Atlases") << "Graphics: Skipped atlas " << path << ": " << problem;
      allUsable = false;
      continue;
    }
    page.width = file.Width();
    page.height = file.Height();
    for (const AtlasItem& item : description.items) page.rectangles[item.name] = item.rect;
    page.texture = MakePageTexture(page, file.Pixels());
    GL_CHECK(glBindTexture(GL_TEXTURE_2D, 0));
    pages.push_back(std::move(page));
  }
  return allUsable;
}

void FindImage(const std::vector<AtlasPage>& pages, const std::string& name, unsigned& texture,
               int& pageId, L_Math::Rect& rect) {
  for (const AtlasPage& page : pages) {
    if (const L_Math::Rect* found = page.FindRect(name)) {
      texture = page.texture;
      pageId = page.pageId;
      rect = *found;
      return;
    }
  }
  texture = 0;
  pageId = -1;
}

const AtlasPage* FindAtlasPage(const std::vector<AtlasPage>& pages, int pageId) {
  for (const AtlasPage& page : pages) {
    if (page.pageId == pageId) return &page;
  }
  return pages.empty() ? nullptr : &pages.front();
}

void ReleaseAtlasPages(std::vector<AtlasPage>& pages) {
  for (AtlasPage& page : pages) {
    if (page.texture != 0) GL_CHECK(glDeleteTextures(1, &page.texture));
  }
  pages.clear();
}
