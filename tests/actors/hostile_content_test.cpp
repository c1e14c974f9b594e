#include <gtest/gtest.h>

#include <string>

#include "actors/actor_limits.h"
#include "actors/guard.h"
#include "actors/interactable.h"
#include "actors/item.h"
#include "tests/actors/actor_fixture.h"

namespace ActorTest {
namespace {

using ComponentManagers::Guard_C;
using ComponentManagers::Interactable_C;
using ComponentManagers::Item_C;
using ComponentManagers::MAX_DESCRIPTION_FILE_BYTES;
using ComponentManagers::MAX_DISPLAY_NAME_BYTES;
using EngineManagers::GameObject;

class HostileContentTest : public ActorFixture {};

// Description files cut short, endless or binary, and component data of the wrong types or of
// absurd sizes are reported with a line and passed over; what is built stays small.
TEST_F(HostileContentTest, BrokenDescriptionsAndComponentDataArePrintedAndPassedOver) {
  folder.Write("DescriptionText/LongName.txt", std::string(5000, 'N') + "\nText.\n");
  folder.Write("DescriptionText/Huge.txt", "Huge\n" + std::string(MAX_DESCRIPTION_FILE_BYTES + 1, 'x'));
  folder.Write("DescriptionText/CutShort.txt", std::string("Half a na"));
  folder.Write("DescriptionText/Binary.txt", std::string("\0\x01\xff\xfe name\n\0\0", 12));
  // A name cut in the middle of a two-byte character loses the whole character.
  folder.Write("DescriptionText/Wide.txt", std::string(MAX_DISPLAY_NAME_BYTES - 1, 'w') + "\xc3\xbc" + "\n");
  UseResources();

  testing::internal::CaptureStdout();
  const auto named = [&](const char* file) -> Interactable_C& {
    return InteractableOf(MakeObject({{"Interactable_C", std::string(R"({"_descFile": ")") + file + "\"}"}}));
  };
  const Interactable_C& longName = named("LongName");
  const Interactable_C& huge = named("Huge");
  const Interactable_C& cutShort = named("CutShort");
  const Interactable_C& binary = named("Binary");
  const Interactable_C& wide = named("Wide");

  GameObject& wrongTypes = MakeObject(
      {{"Interactable_C", R"({"_interactFire": "yes", "_descFile": 12})"},
       {"Item_C", R"({"_itemType": "DOOR", "_objectStrings": {"Size": 4294967295, "Elements": {"0": "A"}}})"},
       {"Guard_C", R"({"_view": [1, 2], "_patrolPointVec": {"Size": 4000000000, "Elements": {"0": {"X": 1, "Y": 1}}}})"}});
  GameObject& absurdSizes = MakeObject(
      {{"Item_C", R"({"_objectStrings": {"Size": 4294967295, "Elements": {"0": "A"}}})"},
       {"Guard_C", R"({"_patrolPointVec": {"Size": 4000000000, "Elements": {"0": {"X": 1, "Y": 1}}}})"}});
  const std::string printed = testing::internal::GetCapturedStdout();

  EXPECT_EQ(longName._interactableName, std::string(MAX_DISPLAY_NAME_BYTES, 'N'));
  EXPECT_EQ(longName.descriptionText, "Text.\n");
  EXPECT_EQ(huge._interactableName, "Test") << "the file is not read at all";
  EXPECT_EQ(huge.descriptionText, "");
  EXPECT_EQ(cutShort._interactableName, "Half a na");
  EXPECT_EQ(binary._interactableName.size(), 9u);
  EXPECT_EQ(wide._interactableName, std::string(MAX_DISPLAY_NAME_BYTES - 1, 'w'));

  // Members of the wrong JSON type leave the component at its defaults.
  const Interactable_C& defaults = InteractableOf(wrongTypes);
  EXPECT_TRUE(defaults._interactFire);
  EXPECT_EQ(defaults._descFile, "");
  EXPECT_EQ(ItemOf(wrongTypes).behaviour, nullptr);
  EXPECT_FLOAT_EQ(wrongTypes.GetComponent<Guard_C>()->_view, 5.0f);

  EXPECT_EQ(ItemOf(absurdSizes)._objectStrings, std::vector<std::string>{"A"});
  EXPECT_EQ(absurdSizes.GetComponent<Guard_C>()->_patrolPointVec.size(), 1u);

  for (const std::string& expected :
       {std::string("LongName.txt gives a name longer than 64 bytes"), std::string("Huge.txt holds 65542 bytes"),
        std::string("Interactable_C has a member of the wrong type"), std::string("Item_C has a member of the wrong type"),
        std::string("Guard_C has a member of the wrong type"), std::string("gives Size 4294967295"),
        std::string("gives Size 4000000000")}) {
    EXPECT_NE(printed.find(expected), std::string::npos) << expected << " in:\n" << printed;
  }
}

}  // namespace
}  // namespace ActorTest
