// Linked into every window test program: each frame the renderer leaves undrawn as unchanged is
// drawn all the same and must show the picture last shown, or the test that drew it fails.
#include <gtest/gtest.h>

#include <string>

#include "render/renderer_manager.h"

namespace {

void FailTheRunningTest(const std::string& description) { ADD_FAILURE() << description; }

class SkippedFrameCheck : public ::testing::Environment {
 public:
  void SetUp() override {
    ComponentManagers::RendererManager& renderers = ComponentManagers::RendererManager::Get();
    renderers.checkSkippedFrames = true;
    renderers.skippedFrameFault = FailTheRunningTest;
  }
};

::testing::Environment* const SKIPPED_FRAME_CHECK = ::testing::AddGlobalTestEnvironment(new SkippedFrameCheck);

}  // namespace
