/*
 * Checks Interactable_C: which interaction types it accepts for each flag and item state, what an
 * accepted or refused interaction changes, and where its display name and description text come
 * from. It also checks the colour it keeps at Init, the description hook that animations call,
 * saving, loading and overriding its members, and the eight members it registers. RecordingItem is
 * installed on an object's Item_C to capture every message that reaches the receivers.
 */
#include "actors/interactable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "actors/i_item.h"
#include "actors/interaction_message.h"
#include "actors/item.h"
#include "core/enum_types.h"
#include "presentation/animation.h"
#include "render/renderer.h"
#include "tests/actors/actor_fixture.h"
#include "tests/actors/saved_round_trip.h"
#include "tests/actors/recording_item.h"
#include "tests/core/collected_lines.h"

namespace ActorTest {
namespace {

using ComponentManagers::AnimationManager;
using ComponentManagers::Interactable_C;
using ComponentManagers::InteractionMessage;
using ComponentManagers::Item_C;
using EngineManagers::GameObject;
using EngineManagers::ObjectHandle;

// Builds Interactable_C JSON that sets all five acceptance flags in the order regular, generator,
// fire, electric, wind.
std::string Flags(bool regular, bool generator, bool fire, bool electric, bool wind) {
  const auto text = [](bool flag) { return flag ? "true" : "false"; };
  return std::string(R"({"_interactRegular": )") + text(regular) + R"(, "_interactGenerator": )" + text(generator) +
         R"(, "_interactFire": )" + text(fire) + R"(, "_interactElectric": )" + text(electric) +
         R"(, "_interactWind": )" + text(wind) + "}";
}

class InteractableTest : public ActorFixture {
 protected:
  // Without an item state, the object has no Item_C; with one, an Item_C of type NONE in that
  // state is added.
  GameObject& Interactable(const std::string& json, const std::string& itemState = "") {
    if (itemState.empty()) return MakeObject({{"Transform_C", "{}"}, {"Interactable_C", json}});
    return MakeObject({{"Transform_C", "{}"}, {"Interactable_C", json}, {"Item_C", ItemJson("NONE", itemState)}});
  }
};

TEST_F(InteractableTest, DefaultsAcceptEverythingAndRunNoItemStep) {
  Interactable_C& interactable = InteractableOf(Interactable("{}"));
  EXPECT_TRUE(interactable._interactRegular && interactable._interactGenerator && interactable._interactFire &&
              interactable._interactElectric && interactable._interactWind);
  EXPECT_FALSE(interactable._interactUpdate);
  EXPECT_EQ(interactable._descFile, "");
  EXPECT_FALSE(interactable.highlighted);
  EXPECT_FALSE(interactable.hovered);
}

TEST_F(InteractableTest, AcceptanceTable) {
  const std::string all = Flags(true, true, true, true, true);
  const std::string none = Flags(false, false, false, false, false);
  struct Case {
    const char* what;
    std::string flags;
    std::string itemState;
    EnumValue type;
    bool accepted;
  };
  const std::vector<Case> cases = {
      {"broken refuses regular", all, "BROKEN", INTERACTION_TYPE_REGULAR, false},
      {"broken refuses power on", all, "BROKEN", INTERACTION_TYPE_GENERATOR_ON, false},
      {"broken refuses power off", all, "BROKEN", INTERACTION_TYPE_GENERATOR_OFF, false},
      {"broken refuses fire", all, "BROKEN", INTERACTION_TYPE_FIRE, false},
      {"broken refuses wind", all, "BROKEN", INTERACTION_TYPE_WIND, false},
      {"broken refuses electric", all, "BROKEN", INTERACTION_TYPE_ELECTRIC, false},
      {"broken refuses misc", all, "BROKEN", INTERACTION_TYPE_MISC, false},
      {"misc without flags and item", none, "", INTERACTION_TYPE_MISC, true},
      {"misc on a deactivated item", none, "DEACTIVATED", INTERACTION_TYPE_MISC, true},
      {"nothing else without flags", none, "", INTERACTION_TYPE_REGULAR, false},
      {"power on by the generator flag", Flags(false, true, false, false, false), "", INTERACTION_TYPE_GENERATOR_ON,
       true},
      {"power off by the generator flag", Flags(false, true, false, false, false), "", INTERACTION_TYPE_GENERATOR_OFF,
       true},
      {"electric not by the generator flag", Flags(false, true, false, false, false), "", INTERACTION_TYPE_ELECTRIC,
       false},
      {"electric by its own flag", Flags(false, false, false, true, false), "", INTERACTION_TYPE_ELECTRIC, true},
      {"power on not by the electric flag", Flags(false, false, false, true, false), "",
       INTERACTION_TYPE_GENERATOR_ON, false},
      {"power off not by the electric flag", Flags(false, false, false, true, false), "",
       INTERACTION_TYPE_GENERATOR_OFF, false},
      {"regular by its flag", Flags(true, false, false, false, false), "ACTIVATED", INTERACTION_TYPE_REGULAR, true},
      {"fire by its flag", Flags(false, false, true, false, false), "DEACTIVATED", INTERACTION_TYPE_FIRE, true},
      {"wind by its flag", Flags(false, false, false, false, true), "", INTERACTION_TYPE_WIND, true},
      {"wind refused by the others", Flags(true, true, true, true, false), "", INTERACTION_TYPE_WIND, false},
      {"an unknown type is refused", all, "", EnumValue(), false},
      {"a value of another enum is refused", all, "", ITEM_STATE_BROKEN, false},
  };
  // Broken refuses every type, even MISC. MISC needs no flag. The generator flag covers power on
  // and off but not electric, and the electric flag only electric. An empty EnumValue or a value
  // of another enum is refused.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(InteractableOf(Interactable(c.flags, c.itemState)).AllowsInteraction(c.type), c.accepted);
  }
}

TEST_F(InteractableTest, BrokenIsTestedAnewOnEveryCall) {
  GameObject& object = Interactable("{}", "ACTIVATED");
  Interactable_C& interactable = InteractableOf(object);
  EXPECT_TRUE(interactable.AllowsInteraction(INTERACTION_TYPE_FIRE));
  // The item state is read on each call, so breaking and then deactivating the item switches
  // acceptance off and on again without reloading anything.
  ItemOf(object).SetObjectState(ITEM_STATE_BROKEN);
  EXPECT_FALSE(interactable.AllowsInteraction(INTERACTION_TYPE_FIRE));
  ItemOf(object).SetObjectState(ITEM_STATE_DEACTIVATED);
  EXPECT_TRUE(interactable.AllowsInteraction(INTERACTION_TYPE_FIRE));
}

TEST_F(InteractableTest, ARefusedInteractionChangesNothing) {
  GameObject& object = MakeObject(
      {{"Transform_C", "{}"}, {"Renderer_C", "{}"}, {"Interactable_C", Flags(false, false, false, false, false)},
       {"Item_C", "{}"}});
  RecordingItem& recorder = RecordingItem::Install(ItemOf(object));
  Interactable_C& interactable = InteractableOf(object);
  // A highlight is set first, so the refused call can be seen to leave it in place.
  interactable.SetHighlight({0.1f, 0.2f, 0.3f, 1.0f});
  // Interact returns false, and then no message reaches an item and no effect is made.
  EXPECT_FALSE(interactable.Interact(InteractionMessage(object.handle, object.handle, INTERACTION_TYPE_FIRE, 0)));
  EXPECT_TRUE(interactable.highlighted);
  EXPECT_TRUE(recorder.messages.empty());
  EXPECT_TRUE(Effects().empty());
}

TEST_F(InteractableTest, AnAcceptedInteractionReachesTheReceiversOnceWithACopyOfTheMessage) {
  GameObject& object = MakeObject({{"Transform_C", "{}"}, {"Renderer_C", "{}"}, {"Interactable_C", "{}"}, {"Item_C", "{}"}});
  RecordingItem& recorder = RecordingItem::Install(ItemOf(object));
  Interactable_C& interactable = InteractableOf(object);
  interactable.SetHighlight({0.1f, 0.2f, 0.3f, 1.0f});
  // An arbitrary handle that is not the target, so the test can tell source and target apart in
  // the recorded copy.
  const ObjectHandle source{7, 3};
  const InteractionMessage sent(source, object.handle, INTERACTION_TYPE_MISC, -123456);
  EXPECT_TRUE(interactable.Interact(sent));
  // Acceptance clears the highlight and resets its colour to a default HighlightColour.
  EXPECT_FALSE(interactable.highlighted);
  EXPECT_EQ(interactable.highlightColour, (ComponentManagers::HighlightColour{}));
  ASSERT_EQ(recorder.messages.size(), 1u);
  // The recorder keeps the address it was given as well as a copy of the message, so the test can
  // show that the receivers got a new message rather than the sender's own.
  EXPECT_NE(recorder.addresses[0], &sent) << "the receivers get the address of a copy";
  EXPECT_EQ(recorder.messages[0].source, source);
  EXPECT_EQ(recorder.messages[0].target, object.handle);
  EXPECT_TRUE(recorder.messages[0].type == INTERACTION_TYPE_MISC);
  EXPECT_EQ(recorder.messages[0].value, -123456);
  EXPECT_TRUE(Effects().empty()) << "MISC shows no effect";
}

TEST_F(InteractableTest, InteractFromTargetsTheOwnObject) {
  GameObject& object = MakeObject({{"Transform_C", "{}"}, {"Interactable_C", "{}"}, {"Item_C", "{}"}});
  RecordingItem& recorder = RecordingItem::Install(ItemOf(object));
  const ObjectHandle source{3, 1};
  // InteractFrom builds the message itself, with the owning object as its target and the given
  // source and value.
  EXPECT_TRUE(InteractableOf(object).InteractFrom(INTERACTION_TYPE_MISC, 9, source));
  ASSERT_EQ(recorder.messages.size(), 1u);
  EXPECT_EQ(recorder.messages[0].target, object.handle);
  EXPECT_EQ(recorder.messages[0].source, source);
  EXPECT_EQ(recorder.messages[0].value, 9);
}

TEST_F(InteractableTest, TheDisplayNameComesFromTheJsonTheTypeThenTheDescriptionFile) {
  // Crate.txt has a CRLF line ending inside its text, and the expected text has only LF.
  // TitleOnly.txt has no newline at all.
  folder.Write("DescriptionText/Crate.txt", "Wooden Crate\nHolds things.\r\nHeavy.\n");
  folder.Write("DescriptionText/Empty.txt", "");
  folder.Write("DescriptionText/TitleOnly.txt", "Just A Title");
  UseResources();
  struct Case {
    const char* what;
    std::string json;
    const char* name;
    const char* text;
    const char* printed;
  };
  const std::vector<Case> cases = {
      {"the JSON's name", R"({"_interactableName": "Given"})", "Given", "", ""},
      {"the object type without a name", "{}", "Test", "", ""},
      {"the file's first line over the JSON's name", R"({"_interactableName": "Given", "_descFile": "Crate"})",
       "Wooden Crate", "Holds things.\nHeavy.\n", ""},
      {"the file's first line over the type", R"({"_descFile": "Crate"})", "Wooden Crate", "Holds things.\nHeavy.\n",
       ""},
      {"a title without text", R"({"_descFile": "TitleOnly"})", "Just A Title", "", ""},
      {"an empty file changes nothing", R"({"_interactableName": "Given", "_descFile": "Empty"})", "Given", "", ""},
      {"a missing file keeps the name", R"({"_descFile": "Missing"})", "Test", "", "ERROR: No file Missing exists\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CollectLines();
    // Each case makes a new object with only an Interactable_C; its type is "Test", which is the
    // name used when neither the JSON nor a file gives one.
    Interactable_C& interactable = InteractableOf(MakeObject({{"Interactable_C", c.json}}));
    // A missing file prints one ERROR line, and every other case prints nothing.
    EXPECT_EQ(CollectedLines(), c.printed);
    EXPECT_EQ(interactable._interactableName, c.name);
    EXPECT_EQ(interactable.descriptionText, c.text);
  }
}

TEST_F(InteractableTest, InitKeepsTheDefaultLayersColourForLater) {
  // Made uninitialised, so the renderer's colour can be set before the Interactable_C is added and
  // Initialise reads it.
  GameObject& object = MakeObject({{"Transform_C", "{}"}, {"Renderer_C", "{}"}}, false);
  object.GetComponent<ComponentManagers::Renderer_C>()->SetColor(0.2f, 0.4f, 0.6f, 0.8f);
  object.AddObjectComponent("Interactable_C", "{}");
  object.Initialise();
  Interactable_C& interactable = InteractableOf(object);
  EXPECT_EQ(interactable.savedColour, (ComponentManagers::HighlightColour{0.2f, 0.4f, 0.6f, 0.8f}));
}

TEST_F(InteractableTest, AnimationsHandTheirDescriptionToTheInteractable) {
  GameObject& object = MakeObject({{"Interactable_C", R"({"_interactableName": "Before"})"}});
  ComponentManagers::AnimationDescriptionHook hook = AnimationManager::Get().descriptionHook;
  ASSERT_NE(hook, nullptr);
  // Sets both the name and the description text, replacing the name that came from the JSON.
  hook(object, "Lit Lamp", "It glows.\n");
  EXPECT_EQ(InteractableOf(object)._interactableName, "Lit Lamp");
  EXPECT_EQ(InteractableOf(object).descriptionText, "It glows.\n");
  GameObject& plain = MakeObject({{"Transform_C", "{}"}});
  // Called on an object without an Interactable_C; the test has no expectation here beyond the
  // call returning.
  hook(plain, "Nobody", "Nothing");
}

TEST_F(InteractableTest, SaveWritesWhatLoadReads) {
  Interactable_C& interactable = InteractableOf(MakeObject(
      {{"Interactable_C", R"({"_interactRegular": false, "_interactWind": false, "_interactUpdate": true,
                              "_descFile": "Lamp", "_interactableName": "Lamp"})"}},
      false));
  Json::Value saved;
  interactable.Save(saved);
  // Saved with eight members, the five flags, the update flag, the file and the name, and read
  // back by the constructor that takes JSON.
  Interactable_C loaded(saved);
  EXPECT_FALSE(loaded._interactRegular);
  EXPECT_TRUE(loaded._interactGenerator);
  EXPECT_FALSE(loaded._interactWind);
  EXPECT_TRUE(loaded._interactUpdate);
  EXPECT_EQ(loaded._descFile, "Lamp");
  EXPECT_EQ(loaded._interactableName, "Lamp");
  EXPECT_EQ(saved.size(), 8u);

  // An override keeps what it leaves out.
  loaded.Override(Json::Value(Json::objectValue));
  EXPECT_FALSE(loaded._interactRegular);
  EXPECT_EQ(loaded._descFile, "Lamp");
}

TEST_F(InteractableTest, SavedMembersSurviveLoadSaveCopyAndAnEmptyOverride) {
  struct Case {
    const char* what;
    const char* json;
    bool fire;
    bool update;
    const char* name;
  };
  const Case cases[] = {
      {"an empty description", "{}", true, false, ""},
      {"no description", "null", true, false, ""},
      {"every member", R"({"_interactRegular": false, "_interactGenerator": false, "_interactFire": false,
                           "_interactElectric": false, "_interactWind": false, "_interactUpdate": true,
                           "_descFile": "Lamp", "_interactableName": "Old Lamp"})",
       false, true, "Old Lamp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string printed;
    // Even "{}" and "null" save all eight members with their defaults: fire true, update false and
    // an empty name.
    const Json::Value saved = ExpectSavedRoundTrip<Interactable_C>(c.json, printed);
    EXPECT_EQ(printed, "");
    // The member names come back in the sorted key order of the JSON object, where '_interactWind'
    // sorts before '_interactableName' because uppercase letters sort first.
    EXPECT_EQ(saved.getMemberNames(),
              (std::vector<std::string>{"_descFile", "_interactElectric", "_interactFire", "_interactGenerator",
                                        "_interactRegular", "_interactUpdate", "_interactWind", "_interactableName"}));
    EXPECT_EQ(saved["_interactFire"].asBool(), c.fire);
    EXPECT_EQ(saved["_interactUpdate"].asBool(), c.update);
    EXPECT_EQ(saved["_interactableName"].asString(), c.name);
  }
}

TEST_F(InteractableTest, TheMembersAreRegisteredByName) {
  Interactable_C& interactable = InteractableOf(MakeObject({{"Interactable_C", "{}"}}));
  const EngineManagers::MemberMap& members = *interactable.GetMembers();
  // Eight members in all: the six bool flags, _descFile as a string, and _interactableName.
  EXPECT_EQ(members.size(), 8u);
  for (const char* name : {"_interactRegular", "_interactGenerator", "_interactFire", "_interactElectric",
                           "_interactWind", "_interactUpdate"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(members.count(name), 1u);
    EXPECT_EQ(members.at(name).typeTag, "bool");
  }
  EXPECT_EQ(members.at("_descFile").typeTag, "string");
  const bool off = false;
  // SetMember writes through an untyped pointer, here to a bool, so the pointer must point at the
  // member's own type.
  interactable.SetMember(members.at("_interactFire"), &off);
  EXPECT_FALSE(interactable._interactFire);
}

}  // namespace
}  // namespace ActorTest
