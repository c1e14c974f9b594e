#pragma once

#include <string>
#include <vector>

#include "core/rect.h"
#include "core/resource_tree.h"
#include "render/atlas_page.h"

// At start-up: builds the pages from "Textures" when the folder "Atlases" holds no file, otherwise
// reads them from "Atlases" (needs the GL context and the listed resource tree). Temporary files
// left by a stopped packing are removed, and the pages built again then, or when a page read
// is refused, each with a line.
void LoadAtlasPages(std::vector<AtlasPage>& pages);

// The extension of page files: the page's size and raw RGBA pixels, so that loading one is a copy.
inline const std::string ATLAS_PAGE_EXTENSION = "rgba";

// Packs every PNG under "Textures" on pages of ATLAS_PAGE_SIZE and writes them into "Atlases"
// (made when missing).
bool BuildAtlases(std::vector<AtlasPage>& pages);
// Reads every page file of "Atlases" with its description; false when a page was refused.
bool ReadAtlases(std::vector<AtlasPage>& pages);

// Packs every source image (from the last to the first, each from its own path) onto pages of
// pageSize pixels a side appended to pages, cuts each down to its images, uploads them and
// writes each as "Atlas" + index + ".rgba" with its description "Atlas" + index + ".xml" into
// folder (made when missing). Sources whose PNG cannot be decoded are skipped with a line. Each
// file is replaced whole or not at all. False when a page or a description could not be
// written; the pages stay usable in memory.
bool BuildAtlasPages(const std::vector<ResourceFile>& sources, const std::string& folder,
                     std::vector<AtlasPage>& pages, uint32_t pageSize);

// Reads each page file with the description of the same name beside it and appends a page.
// A file that is no whole page, is larger than a texture can be, or disagrees with its
// description (the size it records, an image outside the page) is skipped with a line naming
// it and what was wrong, and the answer is then false.
bool ReadAtlasPages(const std::vector<std::string>& pagePaths, std::vector<AtlasPage>& pages);

// The first page that holds the image gives its texture, page id and rectangle; on a miss the
// texture is 0, the page id -1 and rect is not written.
void FindImage(const std::vector<AtlasPage>& pages, const std::string& name, unsigned& texture,
               int& pageId, L_Math::Rect& rect);

// The first page with that id; the first page when none has it; null when there are no pages.
const AtlasPage* FindAtlasPage(const std::vector<AtlasPage>& pages, int pageId);

// Deletes the page textures and empties the list (needs the GL context).
void ReleaseAtlasPages(std::vector<AtlasPage>& pages);
