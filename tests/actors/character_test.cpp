/*
 * Runs the character manager's per-frame update against a one-button HUD and checks what it shows
 * for a Firey character: the button, portrait, overlay, text, fire and electric markers and health
 * bar. It also checks the cases that change nothing, and how Character_C loads, saves and sets its
 * type. SetUp builds the HUD object and points the level hook's main interface at it. Each test
 * then makes characters, changes their unit or status data, and calls Frame before reading the HUD
 * parts by name.
 */
#include "actors/character.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "actors/level_hooks.h"
#include "actors/status.h"
#include "actors/unit.h"
#include "core/enum_types.h"
#include "core/json_io.h"
#include "presentation/ui_elem.h"
#include "presentation/user_interface.h"
#include "tests/actors/actor_fixture.h"
#include "tests/actors/saved_round_trip.h"

namespace ActorTest {
namespace {

using ComponentManagers::Character_C;
using ComponentManagers::CharacterManager;
using ComponentManagers::Status_C;
using ComponentManagers::UI_C;
using ComponentManagers::UI_Elem;
using ComponentManagers::Unit_C;
using EngineManagers::GameObject;
using EngineManagers::ObjectHandle;

namespace fs = std::filesystem;

// Firey's button as the characters' bar lays it out, every part hidden to begin with.
const char* const HUD = R"xml(<HUD Position="(0,0)" Scale="(0.5,0.5)" TexFile="GUI" SpriteFile="SS_GUI">
  <FireyBtn Position="(-0.5,-0.8)" Scale="(0.2,0.3)">
    <Image Position="(0,0)" Scale="(1,1)" TextureName="Icon_Firey_Idle" ShowTex="true"/>
    <Overlay Position="(0,0)" Scale="(1,1)" ShowTex="true"/>
    <Text Position="(0,-0.4)" Scale="(1,0.2)"/>
    <FireEffect Position="(0.3,0.3)" Scale="(0.3,0.3)" TextureName="HUD_FireEffect" ShowTex="true"/>
    <ElectricEffect Position="(-0.3,0.3)" Scale="(0.3,0.3)" TextureName="HUD_ElectricEffect" ShowTex="true"/>
    <HealthbarBack Position="(0,-0.6)" Scale="(1,0.1)" TextureName="HUD_HealthbarBack" ShowTex="true"/>
    <Healthbar Position="(0,-0.6)" Scale="(1,0.08)" TextureName="HUD_Healthbar" ShowTex="true"/>
  </FireyBtn>
</HUD>)xml";

// Fixture that holds the HUD's UI_C, so that Part can find elements by name after every Frame.
class CharacterTest : public ActorFixture {
 protected:
  void SetUp() override {
    ActorFixture::SetUp();
    // The HUD names SS_GUI as its sprite file, so the real sheet from the source tree is copied
    // into the fixture's folder before UseResources makes the folder's files loadable.
    const fs::path sheet = fs::path(QUORVANE_SOURCE_DIR) / "Holbrax" / "Resources" / "SpriteSheets" / "SS_GUI.xml";
    std::ifstream file(sheet);
    folder.Write("SpriteSheets/SS_GUI.xml", std::string(std::istreambuf_iterator<char>(file), {}));
    folder.Write("UI/HUD.xml", HUD);
    UseResources();
    // The HUD object has to exist before any character, because the manager reaches its buttons
    // only through the main-interface hook set below.
    GameObject& hud = MakeObject({{"Transform_C", "{}"}, {"Renderer_C", "{}"}, {"UI_C", R"({"_uiFile": "HUD"})"}},
                                 true, "MenuUI");
    ui = hud.GetComponent<UI_C>();
    // The lambda captures the handle by value rather than the GameObject reference, so the hook
    // stays usable however the object is stored later.
    const ObjectHandle handle = hud.handle;
    ComponentManagers::LevelHooks().mainInterface = [handle] { return handle; };
  }

  // Every character starts with health 4 on the player team, and its object is named after its
  // type; "FIREY" is the only type with a button in the HUD.
  GameObject& Character(const std::string& type = "FIREY") {
    return MakeObject({{"Unit_C", R"({"_health": 4, "_team": {"Enum": "TEAM", "Value": "PLAYER"}})"},
                       {"Status_C", "{}"},
                       {"Character_C", R"({"_charType": {"Enum": "CHARACTER_TYPE", "Value": ")" + type + "\"}}"}},
                      true, type);
  }
  // Looks an element up by its name in the HUD; an unknown name fails the test here and returns a
  // shared empty element, so the caller's reads still run.
  UI_Elem& Part(const std::string& name) {
    UI_Elem* element = ui->ElementFromHandle(ui->GetElement(name));
    EXPECT_NE(element, nullptr) << name;
    // Static, so any change made through a missing element stays for the rest of the run.
    static UI_Elem missing;
    return element == nullptr ? missing : *element;
  }
  // One manager update is one frame; none of the HUD expectations change until it runs.
  static void Frame() { CharacterManagerOf().Update(); }
  static CharacterManager& CharacterManagerOf() {
    return *EngineManagers::ComponentSystemManager::Instance().GetComponentManager<CharacterManager>();
  }

  UI_C* ui = nullptr;
};

TEST_F(CharacterTest, ALivingCharacterShowsItsButtonIdleWithItsText) {
  Character();
  ASSERT_FALSE(Part("FireyBtn").visible);
  Frame();
  EXPECT_TRUE(Part("FireyBtn").visible);
  EXPECT_EQ(Part("Image").GetImageName(), "Icon_Firey_Idle");
  EXPECT_TRUE(Part("Text").visible);
  EXPECT_FALSE(Part("Overlay").visible);
  EXPECT_FALSE(Part("FireEffect").visible);
  EXPECT_FALSE(Part("ElectricEffect").visible);
  EXPECT_TRUE(Part("HealthbarBack").visible);
  // With full health, the bar keeps its laid-out width of 1.
  EXPECT_FLOAT_EQ(Part("Healthbar").GetScale(true).x, 1.0f);
}

TEST_F(CharacterTest, ASelectedPortraitIsKeptAndAnyOtherBecomesIdle) {
  Character();
  // Puts Firey's selected portrait on the button by hand; the next frame must leave it in place
  // and hide the text.
  Part("Image").ChangeImage(false, "Icon_Firey_Selected", -1, -1, -1, -1);
  Frame();
  EXPECT_EQ(Part("Image").GetImageName(), "Icon_Firey_Selected");
  EXPECT_FALSE(Part("Text").visible);
  // A portrait that is not Firey's own selected one counts as any other, so the frame resets it to
  // idle and shows the text again.
  Part("Image").ChangeImage(false, "Icon_Sparky_Selected", -1, -1, -1, -1);
  Frame();
  EXPECT_EQ(Part("Image").GetImageName(), "Icon_Firey_Idle");
  EXPECT_TRUE(Part("Text").visible);
}

TEST_F(CharacterTest, ADeadCharacterShowsTheDeadPortraitUnderTheOverlay) {
  GameObject& firey = Character();
  Frame();
  // The first frame shows the living button; dropping health to 0 afterwards is what must switch
  // it to the dead portrait.
  firey.GetComponent<Unit_C>()->_health = 0.0f;
  Frame();
  EXPECT_EQ(Part("Image").GetImageName(), "Icon_Firey_Dead");
  EXPECT_EQ(Part("Overlay").GetImageName(), "Icon_Dead_Overlay");
  EXPECT_TRUE(Part("Overlay").visible);
  EXPECT_FALSE(Part("Text").visible);
  firey.GetComponent<Unit_C>()->_health = 1.0f;
  Frame();
  EXPECT_FALSE(Part("Overlay").visible);
  EXPECT_EQ(Part("Image").GetImageName(), "Icon_Firey_Idle");
}

TEST_F(CharacterTest, TheMarkersFollowTheFireAndElectricTimers) {
  Status_C& status = *Character().GetComponent<Status_C>();
  // Any positive timer shows its marker, and a timer set back to 0 hides it again on the next
  // frame.
  status.fireTimer = 1.0;
  Frame();
  EXPECT_TRUE(Part("FireEffect").visible);
  EXPECT_FALSE(Part("ElectricEffect").visible);
  status.fireTimer = 0.0;
  status.electricTimer = 0.5;
  Frame();
  EXPECT_FALSE(Part("FireEffect").visible);
  EXPECT_TRUE(Part("ElectricEffect").visible);
}

TEST_F(CharacterTest, TheHealthBarShrinksTowardItsLeftEndAndHidesAboveFull) {
  struct Case {
    float health;
    float maxHealth;
    bool shown;
    float scaleX;
    float positionX;
  };
  // The bar is 1 wide and centred at 0, so its left end is at -0.5; health 1 of 4 gives scale 0.25
  // and centre -0.5 + 0.25 / 2 = -0.375. Health -2 clamps to scale 0 at -0.5. Health 5 of 4 and 0
  // of 0 hide the back.
  const Case cases[] = {{1.0f, 4.0f, true, 0.25f, -0.375f}, {-2.0f, 4.0f, true, 0.0f, -0.5f}, {5.0f, 4.0f, false, 0.0f, -0.5f},
                        {0.0f, 0.0f, false, 0.0f, -0.5f}};
  Unit_C& unit = *Character().GetComponent<Unit_C>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.health);
    unit._health = c.health;
    unit._maxHealth = c.maxHealth;
    Frame();
    // The cases run in order on one unit, so a hidden case's expected scale and position are those
    // left by the case before it.
    EXPECT_EQ(Part("HealthbarBack").visible, c.shown);
    // A hidden back leaves the bar where the last shown ratio put it.
    EXPECT_FLOAT_EQ(Part("Healthbar").GetScale(true).x, c.scaleX);
    EXPECT_FLOAT_EQ(Part("Healthbar").GetScale(true).y, 0.08f);
    EXPECT_FLOAT_EQ(Part("Healthbar").GetPosition(true).x, c.positionX);
    EXPECT_FLOAT_EQ(Part("Healthbar").GetPosition(true).y, -0.6f);
  }
}

TEST_F(CharacterTest, NothingChangesWithoutAMainInterfaceAButtonOrACharacterType) {
  Character();
  Character("MISC");
  Character("SPARKY");
  // A null hook and a hook that returns NONE_OBJECT are both tried; with either, the frame must
  // leave the Firey button hidden even though three characters exist.
  ComponentManagers::LevelHooks().mainInterface = nullptr;
  Frame();
  EXPECT_FALSE(Part("FireyBtn").visible) << "a play level names no main interface";
  ComponentManagers::LevelHooks().mainInterface = [] { return EngineManagers::NONE_OBJECT; };
  Frame();
  EXPECT_FALSE(Part("FireyBtn").visible);
}

TEST_F(CharacterTest, TheTypeIsLoadedSavedAndSetByName) {
  Character_C& character = *Character("WINDY").GetComponent<Character_C>();
  EXPECT_EQ(character._charType, CHARACTER_TYPE_WINDY);
  EXPECT_EQ(character.DisplayName(), "Windy");
  Json::Value saved;
  character.Save(saved);
  EXPECT_EQ(saved["_charType"]["Value"].asString(), "WINDY");
  const EnumValue sparky = CHARACTER_TYPE_SPARKY;
  const auto& members = *character.GetMembers();
  ASSERT_EQ(members.size(), 1u);
  // SetMember takes the registered member entry and an untyped pointer, here to an EnumValue.
  character.SetMember(members.at("_charType"), &sparky);
  EXPECT_EQ(character._charType, CHARACTER_TYPE_SPARKY);
  // A description without _charType gives MISC, whose display name is empty.
  EXPECT_EQ(Character_C(ParseJson("{}"))._charType, CHARACTER_TYPE_MISC);
  EXPECT_EQ(Character_C(ParseJson("{}")).DisplayName(), "");
}

TEST_F(CharacterTest, TheTypeSurvivesLoadSaveCopyAndAnEmptyOverride) {
  struct Case {
    const char* json;
    const char* type;
    const char* printed;
  };
  const Case cases[] = {
      {"{}", "MISC", ""},
      {"null", "MISC", ""},
      {R"({"_charType": {"Enum": "CHARACTER_TYPE", "Value": "SPARKY"}})", "SPARKY", ""},
      {R"({"_charType": {"Value": "Sparky"}})", "MISC", "Character_C: _charType names no CHARACTER_TYPE value; using MISC\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    std::string printed;
    // Loads the case's JSON and saves it again; printed receives any line the load wrote. Only a
    // value naming a real CHARACTER_TYPE value, such as "SPARKY", survives, while a plain "Sparky"
    // without the enum name falls back to MISC with a line.
    const Json::Value saved = ExpectSavedRoundTrip<Character_C>(c.json, printed);
    EXPECT_EQ(printed, c.printed);
    EXPECT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved["_charType"]["Value"].asString(), c.type);
  }
}

}  // namespace
}  // namespace ActorTest
