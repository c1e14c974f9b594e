// The shipped test room in the game's window: the pointer, pushed into the window system's queue
// and dispatched as the main loop does, hovers the generator, which lights up with its wires and
// its linked door and shows its menu; a click sparks it and the effect objects appear on screen.
// The level system and the play stage are not there yet: a small loader builds the room from its
// level file as the level does, and a listener on the map stands in for the play stage's hover and
// click handling.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/interactable.h"
#include "actors/item.h"
#include "components/component_system_manager.h"
#include "components/game_object.h"
#include "components/transform.h"
#include "core/enum_types.h"
#include "presentation/ui_elem.h"
#include "presentation/user_interface.h"
#include "tests/actors/room_window.h"

namespace interaction_window_test {

using namespace RoomWindow;

class InteractionInWindow : public RoomWindowTest {};

TEST_F(InteractionInWindow, TheRoomLinksTheGeneratorToItsDoorAndTheStairsToEachOther) {
  GameObject& generator = Named("Generator");
  GameObject& door = Named("Door");
  EXPECT_EQ(generator.GetComponent<Item_C>()->linkedObjects, std::vector<ObjectHandle>{door.handle});
  EXPECT_EQ(door.GetComponent<Item_C>()->linkedObjects, std::vector<ObjectHandle>{generator.handle});
  EXPECT_EQ(Named("StairsLow").GetComponent<Item_C>()->linkedObjects,
            std::vector<ObjectHandle>{Named("StairsHigh").handle});
  EXPECT_EQ(generator.GetComponent<Interactable_C>()->_interactableName, "Generator");
}

TEST_F(InteractionInWindow, HoveringTheGeneratorLightsItItsWiresAndItsDoorAndAClickSparksIt) {
  const Box generatorBox = CellBox(3, 10);
  const Box doorBox = CellBox(7, 10, 2);
  // Cells on the generator's wire that nothing stands on, and one of the other wire.
  const Box wireCell = CellBox(5, 10);
  const Box risingWireCell = CellBox(8, 8);
  const Box otherWireCell = CellBox(12, 4);
  // The icons stand above the generator, the name above them.
  const Box menuBox{generatorBox.left - 60, generatorBox.top - 110, generatorBox.right + 100, generatorBox.top};
  const L_Shader::FramePixels before = DrawAndRead("interaction_before");
  ASSERT_LT(YellowPixels(before, generatorBox), 200);
  ASSERT_LT(YellowPixels(before, doorBox), 200);

  MoveTo(CentreX(generatorBox), CentreY(generatorBox));
  GameObject& generator = Named("Generator");
  Interactable_C& interactable = *generator.GetComponent<Interactable_C>();
  ASSERT_TRUE(interactable.hovered);
  const L_Shader::FramePixels hovered = DrawAndRead("interaction_hovered");
  EXPECT_GT(YellowPixels(hovered, generatorBox), 1000) << "the generator lights up";
  EXPECT_GT(YellowPixels(hovered, doorBox), 2000) << "so does the door linked to it";
  EXPECT_GT(ChangedPixels(before, hovered, wireCell), 100) << "its wire shows";
  EXPECT_GT(ChangedPixels(before, hovered, risingWireCell), 100);
  EXPECT_EQ(ChangedPixels(before, hovered, otherWireCell), 0) << "the other wire does not";
  EXPECT_GT(ChangedPixels(before, hovered, menuBox), 1500) << "the menu shows above it";
  UI_C& ui = *generator.GetComponent<UI_C>();
  EXPECT_TRUE(ui.IsLayerVisible());
  EXPECT_TRUE(ui.ElementFromHandle(ui.GetElement("Sparky"))->visible);
  EXPECT_TRUE(ui.ElementFromHandle(ui.GetElement("Generator"))->visible);
  EXPECT_FALSE(ui.ElementFromHandle(ui.GetElement("Regular"))->visible);
  EXPECT_EQ(ui.ElementFromHandle(ui.GetElement("DescText"))->GetText(), "Generator");

  Button(CentreX(generatorBox), CentreY(generatorBox), true);
  Button(CentreX(generatorBox), CentreY(generatorBox), false);
  // The generator's own sparks; the click also switched it on, so its wires spark and the door it
  // powers shows sparks of its own.
  std::vector<GameObject*> sparks;
  int wireSparks = 0;
  for (const ObjectHandle handle : InteractableManager::Get().effectObjects) {
    GameObject* spark = system.GetObject(handle);
    if (spark == nullptr) continue;
    EXPECT_EQ(spark->type, "MiniElectric");
    if (spark->name == "BaseMiniElectricClone") {
      ++wireSparks;
      continue;
    }
    const L_Math::Vector2D p = spark->GetComponent<Transform_C>()->_position;
    if (p.x >= -210.0f && p.x <= -180.0f && p.y >= -150.0f && p.y <= -120.0f) sparks.push_back(spark);
  }
  EXPECT_EQ(sparks.size(), 5u);
  EXPECT_GT(wireSparks, 0);
  EXPECT_TRUE(generator.GetComponent<Item_C>()->GetObjectState().NameEquals("ACTIVATED"));
  const L_Shader::FramePixels sparked = DrawAndRead("interaction_sparked");
  InteractableManager::Get().DestroyEffectObjects();
  const L_Shader::FramePixels cleared = DrawAndRead("interaction_cleared");
  EXPECT_GT(ChangedPixels(sparked, cleared, generatorBox), 400) << "the sparks are drawn over the generator";

  MoveTo(40, 40);
  EXPECT_FALSE(interactable.hovered);
  const L_Shader::FramePixels left = DrawAndRead("interaction_left");
  EXPECT_LT(YellowPixels(left, doorBox), 200);
  EXPECT_EQ(ChangedPixels(before, left, wireCell), 0) << "the wire is hidden again";
  EXPECT_FALSE(ui.IsLayerVisible());
}

}  // namespace interaction_window_test
