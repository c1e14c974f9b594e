#pragma once

#include <filesystem>
#include <string>

#include "core/paths.h"
#include "core/resource_manager.h"

// Lists the folder as the resource tree, the way start-up does (a root relative to the
// executable's folder), and forgets it when the scope ends.
class ScopedResourceRoot {
 public:
  explicit ScopedResourceRoot(const std::filesystem::path& folder) {
    const std::string relative = std::filesystem::relative(folder, GetExeFolder()).string();
    resources().SetResourceRoot("/" + relative + "/");
    resources().StartUp();
  }
  ~ScopedResourceRoot() { resources().ShutDown(); }
  ScopedResourceRoot(const ScopedResourceRoot&) = delete;
  ScopedResourceRoot& operator=(const ScopedResourceRoot&) = delete;

  static EngineManagers::ResourceManager& resources() {
    return EngineManagers::ResourceManager::Instance();
  }
};
