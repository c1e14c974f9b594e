#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/platform/temp_folder.h"
#include "tests/render/resource_root.h"
#include "tests/world/world_fixture.h"

namespace PresentationTest {

// A sprite sheet "SS_Test" of 64 x 64 pixels: "Run0001".."Run0003" in the top row (16 x 16 each),
// "Jump0001" and "Jump0002" (32 x 16) in the second and "Stand0001" (16 x 32) in the third.
inline const char* const TEST_SHEET = R"(<TextureAtlas imagePath="Test.png" width="64" height="64">
  <sprite n="Run0002.png" x="16" y="0" w="16" h="16"/>
  <sprite n="Run0001.png" x="0" y="0" w="16" h="16"/>
  <sprite n="Run0003.png" x="32" y="0" w="16" h="16"/>
  <sprite n="Runner.png" x="48" y="0" w="16" h="16"/>
  <sprite n="Jump0001.png" x="0" y="16" w="32" h="16"/>
  <sprite n="Jump0002.png" x="32" y="16" w="32" h="16"/>
  <sprite n="Stand0001.png" x="0" y="32" w="16" h="32"/>
</TextureAtlas>)";

// One animation entry of a description file.
inline std::string Entry(const std::string& name, const std::string& type, const std::string& frames,
                         const std::string& time, const std::string& triggers = "ALL",
                         const std::string& descFile = "") {
  std::string text = "<E><animName>" + name + "</animName><animType>" + type + "</animType>";
  if (!frames.empty()) text += "<animFrameName>" + frames + "</animFrameName>";
  text += "<animTime>" + time + "</animTime><activeTriggers>" + triggers + "</activeTriggers>";
  if (!descFile.empty()) text += "<animDescFile>" + descFile + "</animDescFile>";
  return text + "</E>";
}

inline std::string Set(const std::string& name, const std::string& target, const std::string& entries) {
  return "<S><animSetName>" + name + "</animSetName><renderTarget>" + target + "</renderTarget><animDataVec>" +
         entries + "</animDataVec></S>";
}

// World fixture plus a resource tree of its own, listed once the test has written its files.
class PresentationFixture : public WorldTest::WorldFixture {
 protected:
  void TearDown() override {
    WorldTest::WorldFixture::TearDown();
    listed.reset();
  }

  void Write(const std::string& relative, const std::string& contents) { folder.Write(relative, contents); }
  void WriteAnimations(const std::string& name, const std::string& sets) {
    Write("Animations/" + name + ".xml", "<A>" + sets + "</A>");
  }
  // Lists the tree as the resource root (again, after more files were written).
  void List() {
    listed.reset();
    listed = std::make_unique<ScopedResourceRoot>(folder.path);
  }

  TempFolder folder;
  std::unique_ptr<ScopedResourceRoot> listed;
};

}  // namespace PresentationTest
