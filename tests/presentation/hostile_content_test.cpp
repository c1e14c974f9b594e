/*
 * Feeds the presentation layer malformed, too deeply nested, oversized, sparse and FIFO content,
 * and checks that each problem prints one line and is then passed over. Each test writes its files
 * under the fixture's folder and, where the fixture's calls are shown, calls List and StartUp
 * before making objects. CollectLines starts capturing printed lines and CollectedLines returns
 * them, so where CollectLines is called decides which lines a test counts. A broken animation file
 * leaves the object with a single "Default" set showing the whole image. The object still works
 * with whatever was read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "components/game_object.h"
#include "core/resource_manager.h"
#include "presentation/animation.h"
#include "presentation/particle_emitter.h"
#include "tests/core/collected_lines.h"
#include "tests/platform/content_shapes.h"
#include "tests/presentation/presentation_fixture.h"
#include "world/trigger.h"

namespace PresentationTest {
namespace {

using ComponentManagers::Animation_C;
using ComponentManagers::PARTICLE_LIMIT;
using ComponentManagers::ParticleEmitter_C;
using ComponentManagers::ParticleEmitterManager;
using ComponentManagers::Trigger_C;
using EngineManagers::GameObject;

class HostileContentTest : public PresentationFixture {};

// Content cut short, nested too deep or asking for absurd sizes is reported with a line and
// passed over, and what is built stays small.
TEST_F(HostileContentTest, BrokenAnimationsAndObjectDataArePrintedAndPassedOver) {
  Write("SpriteSheets/SS_Test.xml", TEST_SHEET);
  // A well-formed animation file; only its first half is written, so the parser stops partway
  // through an element.
  const std::string whole = "<A>" + Set("Default", "Default", Entry("Run", "LOOP", "", "0.1")) + "</A>";
  Write("Animations/CutShort.xml", whole.substr(0, whole.size() / 2));
  std::string deep;
  // Three hundred nested elements, deeper than the parser is expected to accept.
  for (int i = 0; i < 300; ++i) deep += "<S>";
  for (int i = 0; i < 300; ++i) deep += "</S>";
  Write("Animations/Deep.xml", "<A>" + deep + "</A>");
  // Four thousand nested JSON arrays under Trigger_C make the whole object file unreadable, not
  // just that component.
  Write("Objects/DeepObject.object",
        R"({"ObjectName": "Deep", "Components": {"Trigger_C": )" + std::string(4000, '[') + std::string(4000, ']') + "}}");
  // Each value here is far out of range: the emitter's counts are expected to clamp to
  // PARTICLE_LIMIT, and the trigger array claims 4294967295 elements but lists one.
  Write("Objects/Absurd.object", R"({"ObjectName": "Absurd", "Components": {
      "Transform_C": {},
      "Renderer_C": {},
      "ParticleEmitter_C": {"_burstActive": true, "_maxParticles": 2147483647, "_spawnRate": 99999999},
      "Trigger_C": {"_triggerAreas": {"Size": 4294967295, "Elements": {"0": {"Layer": 1, "Active": true}}}}}})");
  // Collection starts before StartUp, so lines printed while content is loaded are captured too.
  CollectLines();
  List();
  system.StartUp();

  for (const char* file : {"CutShort", "Deep"}) {
    SCOPED_TRACE(file);
    GameObject& object = MakeObject(
        {{"Renderer_C", "{}"},
         {"Animation_C", (std::string(R"({"_defaultAnimationFile": ")") + file +
                          R"(", "_defaultSpriteSheetFile": "SS_Test"})")
                             .c_str()}});
    const Animation_C& animation = *object.GetComponent<Animation_C>();
    // Neither broken file yields a stored animation. The object still gets exactly one set, named
    // "Default".
    EXPECT_TRUE(animation.storedAnimations.empty());
    ASSERT_EQ(animation.sets.size(), 1u) << "the set that shows the whole image";
    EXPECT_EQ(animation.sets.front().name, "Default");
  }

  const EngineManagers::ObjectHandle deepObject =
      system.CreateFromDescription(true, "DeepObject", "", "", Json::Value());
  ASSERT_NE(system.GetObject(deepObject), nullptr);
  // The object is still created, but the unreadable description gives it no components.
  EXPECT_TRUE(system.GetObject(deepObject)->components.empty());

  GameObject& absurd = *system.GetObject(system.CreateFromDescription(true, "Absurd", "", "", Json::Value()));
  ParticleEmitter_C& emitter = *absurd.GetComponent<ParticleEmitter_C>();
  EXPECT_EQ(emitter._maxParticles, PARTICLE_LIMIT);
  EXPECT_EQ(emitter._spawnRate, PARTICLE_LIMIT);
  // The burst fills in a single update, so the list reaches the clamped cap rather than the
  // requested 2147483647.
  system.GetComponentManager<ParticleEmitterManager>()->Update();
  EXPECT_EQ(emitter.Particles().size(), static_cast<std::size_t>(PARTICLE_LIMIT));
  // Only the one listed element is built, whatever Size claims.
  EXPECT_EQ(absurd.GetComponent<Trigger_C>()->_triggerAreas.size(), 1u);
  const std::string printed = CollectedLines();

  for (const char* expected : {"CutShort.xml: it is malformed at line 1 (XML_ERROR_PARSING_ELEMENT), with no element "
                               "before that; no animation set is read from it",
                               "Deep.xml: its elements nest too deep at line 1 (XML_ELEMENT_DEPTH_EXCEEDED), with no "
                               "element before that; no animation set is read from it",
                               "DeepObject.object does not hold a JSON object", "\"_maxParticles\" 2147483647",
                               "\"_spawnRate\" 99999999", "gives Size 4294967295"}) {
    // Each expected phrase need only appear somewhere in the captured output. The order of the
    // lines is not checked.
    EXPECT_NE(printed.find(expected), std::string::npos) << expected << " in:\n" << printed;
  }
}

// A description text that cannot be read is a problem with that file, told as such with its full
// path, then why and what the animation goes on without.
TEST_F(HostileContentTest, ADescriptionTextThatCannotBeReadIsAProblemWithThatFile) {
  Write("SpriteSheets/SS_Test.xml", TEST_SHEET);
  WriteAnimations("Described", Set("Default", "Default", Entry("Run", "LOOP", "", "0.1", "ALL", "PipeText")));
  // MakeFifo returns an empty path when it cannot make the FIFO, and the test would be meaningless
  // without one.
  ASSERT_FALSE(MakeFifo(folder, "DescriptionText/PipeText.txt").empty());
  List();
  system.StartUp();
  // Collection starts after StartUp, so the exact comparison below sees only what building this
  // object prints.
  CollectLines();
  MakeObject({{"Renderer_C", "{}"},
              {"Animation_C", R"({"_defaultAnimationFile": "Described", "_defaultSpriteSheetFile": "SS_Test"})"}});
  const std::string printed = CollectedLines();
  // The expected line carries the file's full path, which is taken from the resource manager's own
  // lookup rather than built by hand.
  const std::string path = ResourceFileFullPath(
      EngineManagers::ResourceManager::Instance().FindFile("PipeText", "txt", "DescriptionText"));
  EXPECT_EQ(printed,
            "ERROR: Problem with file " + path + ": it is not a regular file; the animation has no description\n");
}

// An animation file or an animation's description text as large as it tells (64 GB, sparse) or a
// FIFO is not read: one line each, and the object goes on as with a broken file (the whole image
// as its one set; no description). Nothing waits on a FIFO.
TEST_F(HostileContentTest, AnimationFilesAndDescriptionsNotReadArePrintedOnceAndTakenAsBroken) {
  Write("SpriteSheets/SS_Test.xml", TEST_SHEET);
  // The sparse file reports a size of 64 GB while holding only this short text, so only its
  // reported size can trip the 1 MB limit.
  ASSERT_FALSE(WriteSparse(folder, "Animations/Sparse.xml",
                           "<A>" + Set("Default", "Default", Entry("Run", "LOOP", "", "0.1")) + "</A>")
                   .empty());
  ASSERT_FALSE(MakeFifo(folder, "Animations/Pipe.xml").empty());
  WriteAnimations("Described", Set("Default", "Default",
                                   Entry("Run", "LOOP", "", "0.1", "ALL", "SparseText") +
                                       Entry("Jump", "LOOP", "", "0.1", "ALL", "PipeText")));
  ASSERT_FALSE(WriteSparse(folder, "DescriptionText/SparseText.txt", "Running\nFast.\n").empty());
  ASSERT_FALSE(MakeFifo(folder, "DescriptionText/PipeText.txt").empty());
  List();
  system.StartUp();

  struct Case {
    const char* file;
    // The lines, after the file's path.
    std::vector<std::string> lines;
    // How many animations the object is expected to store; a file that is refused stores none.
    std::size_t storedAnimations;
  };
  const Case cases[] = {
      {"Sparse",
       {"Sparse.xml: it holds 64 GB, more than the 1 MB its kind may hold; no animation set is read from it\n"},
       0},
      {"Pipe", {"Pipe.xml: it is not a regular file; no animation set is read from it\n"}, 0},
      {"Described",
       {"SparseText.txt: it holds 64 GB, more than the 64 KB its kind may hold; the animation has no description\n",
        "PipeText.txt: it is not a regular file; the animation has no description\n"},
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Collection restarts for each case, so each case counts only the lines its own object prints.
    CollectLines();
    GameObject& object = MakeObject(
        {{"Renderer_C", "{}"},
         {"Animation_C", (std::string(R"({"_defaultAnimationFile": ")") + c.file +
                          R"(", "_defaultSpriteSheetFile": "SS_Test"})")
                             .c_str()}});
    const std::string printed = CollectedLines();
    const Animation_C& animation = *object.GetComponent<Animation_C>();
    EXPECT_EQ(animation.storedAnimations.size(), c.storedAnimations);
    ASSERT_FALSE(animation.sets.empty());
    EXPECT_EQ(animation.sets.front().name, "Default");
    // The count of newlines must equal the count of expected lines, which is one per refused file.
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), static_cast<long>(c.lines.size())) << printed;
    for (const std::string& line : c.lines) {
      // A leading "/" anchors each expected line at the end of a path, so the file name has to
      // match whole.
      EXPECT_NE(printed.find("/" + line), std::string::npos) << line << " in:\n" << printed;
    }
    // In "Described" both animations are still stored, but neither refused text gives them a title
    // or a description.
    for (const auto& stored : animation.storedAnimations) {
      EXPECT_EQ(stored.animation.descriptionTitle, "");
      EXPECT_EQ(stored.animation.descriptionText, "");
    }
  }
}

}  // namespace
}  // namespace PresentationTest
