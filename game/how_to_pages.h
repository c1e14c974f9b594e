#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ComponentManagers {
class UI_C;
}

// The how-to-play pages: the images of the resource folder "Images" whose name begins with
// "Tutorial", ordered by the number after that prefix, shown one at a time as the external
// picture of the element "Content" of a how-to interface. The main menu and the pause menu each
// keep their own list.
namespace GameManagers {

struct HowToPages {
  std::vector<std::string> images;
  std::int32_t index = 0;
};

// True when a's number after "Tutorial" is below b's (read as strtol does; no number counts 0).
bool HowToPageOrder(const std::string& a, const std::string& b);
// Empties the list, fills it from "Images" and shows the first page (none when there is none).
void LoadHowToPages(HowToPages& pages, ComponentManagers::UI_C* howToUI);
// Step back or on, wrapping; nothing at all without pages.
void ShowPreviousHowToPage(HowToPages& pages, ComponentManagers::UI_C* howToUI);
void ShowNextHowToPage(HowToPages& pages, ComponentManagers::UI_C* howToUI);

}  // namespace GameManagers
