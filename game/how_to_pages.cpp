/*
 * Builds a list of how-to-play pages and shows one page at a time. The pages are the png files of
 * the resource folder "Images" whose names start with "Tutorial", sorted by the number after that
 * prefix. Each call that changes the index then shows the page at the new index as the image of
 * the interface's "Content" element. Loading resets the index to 0, and the previous and next
 * calls wrap around the ends.
 */
#include "game/how_to_pages.h"

#include <algorithm>
#include <cstdlib>

#include "core/diagnostics.h"
#include "core/resource_manager.h"
#include "presentation/ui_elem.h"
#include "presentation/user_interface.h"

namespace GameManagers {

namespace {

const std::string PAGE_PREFIX = "Tutorial";

std::uint32_t PageNumber(const std::string& name) {
  const std::size_t at = name.find(PAGE_PREFIX);
  if (at == std::string::npos) return 0;
  // The number is read from just after the prefix, so "Tutorial12" gives 12, while a bare
  // "Tutorial" or "TutorialA" gives 0. Pages with equal numbers have no fixed order, since
  // std::sort is not stable.
  return static_cast<std::uint32_t>(std::strtol(name.c_str() + at + PAGE_PREFIX.size(), nullptr, 10));
}

void ShowPage(const HowToPages& pages, ComponentManagers::UI_C* howToUI) {
  if (pages.images.empty() || howToUI == nullptr) return;
  ComponentManagers::UI_Elem* content = howToUI->ElementFromHandle(howToUI->GetElement("Content"));
  if (content == nullptr) {
    Diagnostics::Error("How-to pages") << "How-to pages: no element Content; no page shown";
    return;
  }
  // The callers keep the index between 0 and size - 1 whenever the list is non-empty, so this
  // subscript stays in range.
  content->ChangeImage(true, pages.images[static_cast<std::size_t>(pages.index)], -1.0f, -1.0f, -1.0f, -1.0f);
}

}  // namespace

bool HowToPageOrder(const std::string& a, const std::string& b) { return PageNumber(a) < PageNumber(b); }

void LoadHowToPages(HowToPages& pages, ComponentManagers::UI_C* howToUI) {
  pages.images.clear();
  pages.index = 0;
  for (const ResourceFile& file : EngineManagers::ResourceManager::Instance().GetFolderFiles("Images")) {
    if (file.extension == "png" && file.name.rfind(PAGE_PREFIX, 0) == 0) pages.images.push_back(file.name);
  }
  std::sort(pages.images.begin(), pages.images.end(), HowToPageOrder);
  ShowPage(pages, howToUI);
}

void ShowPreviousHowToPage(HowToPages& pages, ComponentManagers::UI_C* howToUI) {
  if (pages.images.empty()) return;
  // An index of 0 or below wraps to the last page: with 3 pages, 0 becomes 2.
  pages.index = pages.index <= 0 ? static_cast<std::int32_t>(pages.images.size()) - 1 : pages.index - 1;
  ShowPage(pages, howToUI);
}

void ShowNextHowToPage(HowToPages& pages, ComponentManagers::UI_C* howToUI) {
  if (pages.images.empty()) return;
  // With 3 pages, 2 becomes 0.
  pages.index = (pages.index + 1) % static_cast<std::int32_t>(pages.images.size());
  ShowPage(pages, howToUI);
}

}  // namespace GameManagers
