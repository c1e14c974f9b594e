/*
 * Keeps one journal shared by every caller, opens a small test window after installing the upper
 * managers, and gives the source tree's resources relative to the executable's folder.
 */
#include "engine_test_support.h"

#include "core/paths.h"
#include "engine/upper_managers.h"

#include <filesystem>

std::vector<std::string>& Journal() {
  // Built on the first call and kept until the program ends.
  static std::vector<std::string> journal;
  return journal;
}

TestWindow::TestWindow() {
  InstallUpperManagers();
  window.emplace("Quorvane test", 160, 120);
  ok = window->ok;
}

std::string RelativeResourcePath() {
  const std::filesystem::path resources = std::filesystem::path(QUORVANE_SOURCE_DIR) / "Holbrax" / "Resources";
  std::string text = "/";
  text += std::filesystem::relative(resources, GetExeFolder()).string();
  text += "/";
  return text;
}
