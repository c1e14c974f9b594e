/*
 * Checks how Interactable_C shows highlights and its hover menu. A target colour is applied to
 * every renderer layer. Hovering a generator colours its linked items and shows the tilemap wires
 * under it, and broken items are handled separately. The UI menu is driven by the MENU layout. The
 * fixture writes that layout, builds a 12 by 6 tilemap with three wires, and Place builds items
 * that carry a renderer, a tile cell, an item and the menu. Menu visibility is applied in
 * InteractableManager::Update, so tests hover and then call Frame before inspecting UI elements.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "actors/interactable.h"
#include "actors/item.h"
#include "actors/item_behaviours.h"
#include "actors/level_hooks.h"
#include "core/enum_types.h"
#include "presentation/ui_elem.h"
#include "presentation/user_interface.h"
#include "render/renderer.h"
#include "tests/actors/actor_fixture.h"
#include "world/tilemap.h"

namespace ActorTest {
namespace {

using ComponentManagers::BROKEN_HOVER_COLOUR;
using ComponentManagers::HighlightColour;
using ComponentManagers::HOVER_COLOUR;
using ComponentManagers::Interactable_C;
using ComponentManagers::Renderer_C;
using ComponentManagers::Tilemap_C;
using ComponentManagers::UI_C;
using ComponentManagers::UI_Elem;
using EngineManagers::GameObject;

// PLAIN is the layer colour an unhighlighted object shows; TARGET is a distinct colour set through
// SetHighlight.
constexpr HighlightColour PLAIN{0.0f, 0.0f, 0.0f, 1.0f};
constexpr HighlightColour TARGET{1.0f, 0.0f, 0.0f, 0.75f};

// Element looks up these element names. The InteractIcons children follow the order of the icons
// array in the icon test, and DescBack with DescText form the name row. StartsHidden keeps the
// menu invisible until a hover.
const char* const MENU = R"xml(<Menu Position="(0,0)" Scale="(0.5,0.5)" StartsHidden="true">
  <Interaction Position="(0,0)" Scale="(1,1)">
    <InteractIcons Position="(0,0.2)" Scale="(1,1)">
      <Regular Position="(-0.2,0)" Scale="(0.1,0.1)"/>
      <Sparky Position="(-0.1,0)" Scale="(0.1,0.1)"/>
      <Firey Position="(0,0)" Scale="(0.1,0.1)"/>
      <Windy Position="(0.1,0)" Scale="(0.1,0.1)"/>
      <Generator Position="(0.2,0)" Scale="(0.1,0.1)"/>
    </InteractIcons>
    <DescBack Position="(0.3,0.5)" Scale="(0.45,0.1)"/>
    <DescText Position="(-0.25,0.5)" Scale="(0.2,0.1)"/>
  </Interaction>
  <SelectedPointer Position="(0,0.3)" Scale="(0.05,0.05)"/>
</Menu>)xml";

// The map of the link tests: wire 0 along row 4 from column 1 to 6, wire 1 up column 6, wire 2 a
// point at (10, 4).
class MenuTest : public ActorFixture {
 protected:
  void SetUp() override {
    ActorFixture::SetUp();
    // The layout is written into the folder before UseResources, so the Menu file named by UI_C is
    // there to be loaded.
    folder.Write("UI/Menu.xml", MENU);
    UseResources();
    map = MakeMap(R"({"TileNumX": 12, "TileNumY": 6})", 0, 0, 24, 12).GetComponent<Tilemap_C>();
    // Wires 0 and 1 both pass through (6, 4), which lets the corner door sit on two networks.
    map->grid->wires = {{{1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4}, {6, 4}}, {{6, 4}, {6, 3}, {6, 2}, {6, 1}}, {{10, 4}}};
  }

  // An item on the cell with a renderer and the menu.
  GameObject& Place(const std::string& type, int x, int y, const std::string& interactable = "{}",
                    const std::string& name = "Thing") {
    // The item's cell comes from the TileOccupant_C start, which decides the wires it stands on
    // and so what a generator links to.
    return MakeObject({{"Transform_C", "{}"},
                       {"Renderer_C", "{}"},
                       {"TileOccupant_C", R"({"_start": {"Type": "IVector2D", "X": )" + std::to_string(x) +
                                              R"(, "Y": )" + std::to_string(y) + "}}"},
                       {"Interactable_C", interactable},
                       {"Item_C", ItemJson(type)},
                       {"UI_C", R"({"_uiFile": "Menu", "_ignoreTransform": true, "_onlyRenderUI": false})"}},
                      true, name);
  }
  // The default cell (1, 4) is the first cell of wire 0 only.
  GameObject& Generator(int x = 1) { return Place("GENERATOR", x, 4, R"({"_interactGenerator": false})"); }

  static HighlightColour ColourOf(GameObject& object) {
    // The colour is read from the Default layer and dereferenced without a check; every object
    // passed here has a renderer.
    return *object.GetComponent<Renderer_C>()->GetLayerColor("Default");
  }
  static UI_Elem& Element(GameObject& object, const std::string& name) {
    UI_C& ui = *object.GetComponent<UI_C>();
    UI_Elem* element = ui.ElementFromHandle(ui.GetElement(name));
    EXPECT_NE(element, nullptr) << name;
    // A missing element records a failure and returns a shared blank element instead of
    // dereferencing null, so the test keeps running.
    static UI_Elem missing;
    return element == nullptr ? missing : *element;
  }
  void Frame() { ComponentManagers::InteractableManager::Get().Update(); }

  Tilemap_C* map = nullptr;
};

TEST_F(MenuTest, ATargetColourColoursEveryLayerUntilCleared) {
  GameObject& door = Place("DOOR", 3, 4);
  // An extra layer shows that the target colour reaches every layer, not only Default.
  door.GetComponent<Renderer_C>()->AddLayer("Glow", {}, 1);
  Interactable_C& interactable = InteractableOf(door);
  interactable.SetHighlight(TARGET);
  EXPECT_TRUE(interactable.highlighted);
  EXPECT_EQ(interactable.highlightColour, TARGET);
  EXPECT_EQ(ColourOf(door), TARGET);
  EXPECT_EQ(*door.GetComponent<Renderer_C>()->GetLayerColor("Glow"), TARGET);
  interactable.ClearHighlight();
  EXPECT_FALSE(interactable.highlighted);
  // Clearing resets the stored colour to a default-constructed HighlightColour, and the layers
  // return to PLAIN.
  EXPECT_EQ(interactable.highlightColour, (HighlightColour{}));
  EXPECT_EQ(ColourOf(door), PLAIN);
  EXPECT_EQ(*door.GetComponent<Renderer_C>()->GetLayerColor("Glow"), PLAIN);
}

TEST_F(MenuTest, WithoutARendererOnlyTheFlagsChange) {
  GameObject& bare = MakeObject({{"Transform_C", "{}"}, {"Interactable_C", "{}"}});
  Interactable_C& interactable = InteractableOf(bare);
  interactable.SetHighlight(TARGET);
  EXPECT_TRUE(interactable.highlighted);
  EXPECT_EQ(interactable.highlightColour, (HighlightColour{})) << "the colour is not stored";
  interactable.HighlightConnected(true, true);
  EXPECT_TRUE(interactable.hovered);
  interactable.UnhighlightConnected(true, true);
  EXPECT_FALSE(interactable.hovered);
}

TEST_F(MenuTest, HoveringAWorkingGeneratorShowsItsLinksAndOnlyItsOwnWires) {
  GameObject& door = Place("DOOR", 3, 4);
  // On wires 0 and 1; the generator stands on wire 0 only.
  GameObject& corner = Place("DOOR", 6, 4);
  GameObject& wrecked = Place("DOOR", 5, 4);
  GameObject& generator = Generator();
  // The three links are the three doors on wire 0, the network the generator stands on.
  ASSERT_EQ(ItemOf(generator).linkedObjects.size(), 3u);
  ItemOf(wrecked).SetObjectState(ITEM_STATE_BROKEN);

  InteractableOf(generator).HighlightConnected(true, true);
  EXPECT_EQ(ColourOf(generator), HOVER_COLOUR);
  EXPECT_EQ(ColourOf(door), HOVER_COLOUR);
  EXPECT_EQ(ColourOf(corner), HOVER_COLOUR);
  EXPECT_EQ(ColourOf(wrecked), PLAIN) << "broken linked items are passed over";
  EXPECT_TRUE(InteractableOf(door).hovered);
  EXPECT_FALSE(InteractableOf(wrecked).hovered);
  // The corner door is also on wire 1, but only the networks under the hovered generator are
  // shown.
  EXPECT_EQ(map->shownWires, std::vector<int>{0}) << "not the wires of the linked objects";

  InteractableOf(generator).UnhighlightConnected(true, true);
  for (GameObject* object : {&generator, &door, &corner, &wrecked}) {
    EXPECT_EQ(ColourOf(*object), PLAIN);
    EXPECT_FALSE(InteractableOf(*object).hovered);
  }
  EXPECT_TRUE(map->shownWires.empty());
}

TEST_F(MenuTest, HoveringABrokenItemShowsItRedAndNothingElse) {
  GameObject& door = Place("DOOR", 3, 4);
  GameObject& generator = Generator();
  ItemOf(generator).SetObjectState(ITEM_STATE_BROKEN);
  InteractableOf(generator).HighlightConnected(true, true);
  EXPECT_EQ(ColourOf(generator), BROKEN_HOVER_COLOUR);
  EXPECT_EQ(ColourOf(door), PLAIN);
  EXPECT_FALSE(InteractableOf(door).hovered);
  EXPECT_TRUE(map->shownWires.empty());

  // Leaving it still takes back what others showed: its links and the wires under it.
  InteractableOf(door).HighlightConnected(false, false);
  map->ShowWireNetwork(0);
  map->ShowWireNetwork(2);
  InteractableOf(generator).UnhighlightConnected(true, true);
  EXPECT_EQ(ColourOf(door), PLAIN);
  EXPECT_FALSE(InteractableOf(door).hovered);
  // Wire 0 lies under the generator at (1, 4), so it is hidden; wire 2 at (10, 4) is not, so it
  // stays.
  EXPECT_EQ(map->shownWires, std::vector<int>{2}) << "a wire that is not under it stays";
}

TEST_F(MenuTest, ATargetKeepsItsColourWhileHoveredAndLosesItWhenLeft) {
  GameObject& door = Place("DOOR", 3, 4);
  Interactable_C& interactable = InteractableOf(door);
  interactable.SetHighlight(TARGET);
  interactable.HighlightConnected(true, true);
  EXPECT_EQ(ColourOf(door), TARGET);
  interactable.UnhighlightConnected(true, true);
  // Leaving the hover restores PLAIN even though the target flag is still set.
  EXPECT_EQ(ColourOf(door), PLAIN);
  EXPECT_TRUE(interactable.highlighted) << "still the target";
}

TEST_F(MenuTest, LinksToObjectsThatAreGoneArePassedOver) {
  GameObject& door = Place("DOOR", 3, 4);
  GameObject& generator = Generator();
  const EngineManagers::ObjectHandle gone = door.handle;
  EngineManagers::DestroyObject(door);
  // The slot is taken again by another object.
  GameObject& other = MakeObject({{"Transform_C", "{}"}, {"Renderer_C", "{}"}, {"Interactable_C", "{}"}});
  // The new object reuses the destroyed door's slot, while the generator still holds the old
  // handle.
  ASSERT_EQ(other.handle.slot, gone.slot);
  ASSERT_EQ(ItemOf(generator).linkedObjects, std::vector<EngineManagers::ObjectHandle>{gone});
  InteractableOf(generator).HighlightConnected(true, true);
  EXPECT_EQ(ColourOf(other), PLAIN);
  EXPECT_FALSE(InteractableOf(other).hovered);
  InteractableOf(other).HighlightConnected(false, false);
  InteractableOf(generator).UnhighlightConnected(true, true);
  // Unhovering the generator does not touch the object in the reused slot. The link matches by its
  // full handle, not by slot alone.
  EXPECT_TRUE(InteractableOf(other).hovered);
}

TEST_F(MenuTest, TheMenuFollowsTheHover) {
  GameObject& door = Place("DOOR", 3, 4);
  UI_C& ui = *door.GetComponent<UI_C>();
  // Before any hover, an update leaves the menu hidden as StartsHidden requests.
  Frame();
  EXPECT_FALSE(ui.IsLayerVisible());
  EXPECT_FALSE(Element(door, "Interaction").visible);

  InteractableOf(door).HighlightConnected(false, false);
  Frame();
  EXPECT_TRUE(ui.IsLayerVisible());
  EXPECT_TRUE(Element(door, "Interaction").visible);
  EXPECT_FALSE(Element(door, "InteractIcons").visible) << "only the menu itself is shown";
  EXPECT_TRUE(Element(door, "DescText").visible);
  EXPECT_EQ(Element(door, "DescText").GetText(), "Test");

  InteractableOf(door).UnhighlightConnected(false, false);
  Frame();
  EXPECT_FALSE(ui.IsLayerVisible());
  EXPECT_FALSE(Element(door, "Interaction").visible);
  EXPECT_FALSE(Element(door, "DescText").visible);
  EXPECT_FALSE(Element(door, "Regular").visible);
}

TEST_F(MenuTest, TheIconsShowWhatTheObjectAccepts) {
  struct Case {
    const char* what;
    std::string type;
    std::string flags;
    std::array<bool, 5> shown;  // Regular, Sparky, Firey, Windy, Generator
  };
  // A laser trap shows the generator icon even with the flag off. The generator flag alone shows
  // nothing, and an item of type NONE shows every icon except the generator.
  const std::vector<Case> cases = {
      {"electric without fire", "DOOR", R"({"_interactFire": false})", {true, true, false, true, false}},
      {"a generator", "GENERATOR", R"({"_interactRegular": false, "_interactWind": false})",
       {false, true, true, false, true}},
      {"a laser trap, whatever its generator flag", "LASER_TRAP", R"({"_interactGenerator": false})",
       {true, true, true, true, true}},
      {"the generator flag alone shows no icon", "STAIRS",
       R"({"_interactRegular": false, "_interactFire": false, "_interactElectric": false, "_interactWind": false})",
       {false, false, false, false, false}},
      {"no item", "NONE", "{}", {true, true, true, true, false}},
  };
  const char* const icons[] = {"Regular", "Sparky", "Firey", "Windy", "Generator"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cell (8, 1) is on no wire, so hovering links nothing. Each case destroys its object before
    // the next one is made.
    GameObject& object = Place(c.type, 8, 1, c.flags);
    InteractableOf(object).HighlightConnected(false, false);
    Frame();
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(Element(object, icons[i]).visible, c.shown[i]) << icons[i];
    EngineManagers::DestroyObject(object);
  }
}

TEST_F(MenuTest, TheNameBackIsSizedToTheName) {
  struct Case {
    const char* name;
    float scaleX;
    float offset;
  };
  // The table fits a width of 0.05 per character with 0.45 as a floor: 9 characters give 0.5, 11
  // give 0.6 and 12 give 0.65. Zürich Door counts 11 characters, not its 12 bytes. The offset is
  // 0.4 of the width, for example 0.65 gives 0.26.
  const std::vector<Case> cases = {{"Cog", 0.45f, 0.18f},
                                   {"Generator", 0.5f, 0.2f},
                                   {"Twelve Chars", 0.65f, 0.26f},
                                   {"Zürich Door", 0.6f, 0.24f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& object = Place("DOOR", 8, 1, std::string(R"({"_interactableName": ")") + c.name + "\"}");
    InteractableOf(object).HighlightConnected(false, false);
    Frame();
    UI_Elem& back = Element(object, "DescBack");
    EXPECT_TRUE(back.visible);
    EXPECT_NEAR(back.GetScale(true).x, c.scaleX, 1e-5f);
    EXPECT_NEAR(back.GetScale(true).y, 0.1f, 1e-5f);
    // The back is placed relative to DescText's x of -0.25, shifted right by the offset.
    EXPECT_NEAR(back.GetPosition(true).x, -0.25f + c.offset, 1e-5f);
    EXPECT_NEAR(back.GetPosition(true).y, 0.5f, 1e-5f);
    EXPECT_EQ(Element(object, "DescText").GetText(), c.name);
    EngineManagers::DestroyObject(object);
  }
}

TEST_F(MenuTest, AnEmptyNameShowsTheIconsWithoutTheNameRow) {
  GameObject& object = Place("DOOR", 8, 1);
  // Clearing the name after creation empties it without going through the JSON flags.
  InteractableOf(object)._interactableName.clear();
  InteractableOf(object).HighlightConnected(false, false);
  Frame();
  EXPECT_TRUE(Element(object, "Regular").visible);
  EXPECT_FALSE(Element(object, "DescText").visible);
  EXPECT_FALSE(Element(object, "DescBack").visible);
}

TEST_F(MenuTest, OnlyAPlayerCharacterShowsTheSelectedPointer) {
  // Nothing here carries a Character_C, so being the selected object is not enough.
  GameObject& object = Place("DOOR", 8, 1);
  // The pointer is shown by hand and the object is made the current character, yet the update
  // still hides the pointer and the layer.
  Element(object, "SelectedPointer").Show(true);
  const EngineManagers::ObjectHandle handle = object.handle;
  ComponentManagers::LevelHooks().currentCharacter = [handle] { return handle; };
  Frame();
  EXPECT_FALSE(Element(object, "SelectedPointer").visible);
  EXPECT_FALSE(object.GetComponent<UI_C>()->IsLayerVisible());
}

TEST_F(MenuTest, TheObjectsOwnStepRunsWhenAsked) {
  GameObject& object = Place("OILBARREL", 8, 1, R"({"_interactUpdate": true})");
  // The cast confirms that an OILBARREL item carries the barrel behaviour, whose pending fall is
  // observed below.
  auto* barrel = dynamic_cast<ComponentManagers::Item_Barrel*>(ItemOf(object).behaviour.get());
  ASSERT_NE(barrel, nullptr);
  barrel->fallPending = true;
  // With _interactUpdate off, the update skips the item's own step, so the pending fall stays set.
  InteractableOf(object)._interactUpdate = false;
  Frame();
  EXPECT_TRUE(barrel->fallPending);
  InteractableOf(object)._interactUpdate = true;
  // With _interactUpdate on, the same update runs the barrel's step, which clears fallPending.
  Frame();
  EXPECT_FALSE(barrel->fallPending);
}

}  // namespace
}  // namespace ActorTest
