// Explosions of oil barrels and TNT: the tiles they blast, whom they set on fire and kill, the
// chains they set off, and the TNT's wind and rolling.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/status.h"
#include "actors/unit.h"
#include "tests/actors/item_world.h"
#include "tests/actors/recording_item.h"
#include "tests/core/collected_lines.h"

namespace ActorTest {
namespace {

using namespace ComponentManagers;
using EngineManagers::GameObject;

// Floors on rows 3 and 6; a tile is 30 units.
const std::vector<std::string> HALL = {
    "##############", "#............#", "#............#", "##############",
    "#............#", "#............#", "##############", "##############",
};

// Every test starts on the HALL map and keeps the camera, to check its shake, and the level
// object, which plays the sound of a crate that is gone.
class BlastTest : public ItemWorld {
 protected:
  void SetUp() override {
    ItemWorld::SetUp();
    Map(HALL);
    camera = &Camera();
    level = &LevelObject();
  }
  // Adds one for each recorded fire message, the bool counting as 0 or 1.
  static int Fires(const RecordingItem& recorder) {
    int count = 0;
    for (const InteractionMessage& message : recorder.messages) count += message.type == INTERACTION_TYPE_FIRE;
    return count;
  }
  std::vector<GameObject*> Explosions() { return OfType("Explosion"); }

  Camera_C* camera = nullptr;
  GameObject* level = nullptr;
};

TEST_F(BlastTest, AnOilBarrelBlastsTheSolidTilesAroundItAndBurnsWhatStandsThere) {
  // The barrel stands on row 5, just above the lower floor on row 6, so its ±2 box also reaches
  // row 3, the upper room's floor.
  GameObject& barrel = Place("OilBarrel", 6, 5, "DEACTIVATED");
  GameObject& guard = Place("Enemy", 4, 5);
  // A two-wide bystander on row 2 covers columns 7 and 8, both above blasted row-3 tiles.
  RecordingItem& wide = Bystander(7, 2, 2);
  RecordingItem& far = Bystander(10, 5);
  // The oil sits on (6, 6), a solid tile inside the box.
  Cell(6, 6).AddStatus({TILE_STATUS_OIL, 3.0f, 3.0f}, false);
  TakeSounds(barrel);

  EXPECT_TRUE(Hit(barrel, INTERACTION_TYPE_FIRE));
  EXPECT_EQ(State(barrel), "BROKEN");
  // The 5 x 5 box: rows 3 to 7, columns 4 to 8. Solid tiles open with the destroyed-floor image.
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 14; ++x) {
      const bool inBox = x >= 4 && x <= 8 && y >= 3 && y <= 7;
      const bool wasSolid = HALL[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#';
      SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
      EXPECT_EQ(Solid(x, y), wasSolid && !inBox);
      // Image 37 marks a blasted solid tile, FLOOR_IMAGE a solid tile left alone, and 0 an open
      // cell.
      EXPECT_EQ(Cell(x, y).ImageID, wasSolid ? (inBox ? 37 : FLOOR_IMAGE) : 0);
    }
  }
  EXPECT_FALSE(Cell(6, 6).HasStatus(TILE_STATUS_NONE)) << "blasted tiles lose their statuses";
  EXPECT_EQ(guard.GetComponent<Unit_C>()->_health, 0.0f);
  // Above a blasted floor tile (row 3) and covering two of them: hit once.
  EXPECT_EQ(Fires(wide), 1);
  EXPECT_TRUE(far.messages.empty());

  const std::vector<GameObject*> explosions = Explosions();
  ASSERT_EQ(explosions.size(), 1u);
  const L_Math::Vector2D centre = map->TileToWorld(6, 5);
  const Transform_C& blast = *explosions[0]->GetComponent<Transform_C>();
  EXPECT_FLOAT_EQ(blast._position.x, centre.x);
  EXPECT_FLOAT_EQ(blast._position.y, centre.y + 0.25f * blast._scale.y);
  EXPECT_EQ(Anim(*explosions[0]), "Explosion");
  EXPECT_EQ(TakeSounds(barrel), std::vector<std::string>{"OilBarrel-Explodes"});
  EXPECT_EQ(Anim(barrel), "Barrel_Destroyed");
  EXPECT_FALSE(barrel.GetComponent<EventHandler_C>()->_receiveEvents);
  EXPECT_FALSE(barrel.GetComponent<Trigger_C>()->_triggersEnabled);
  EXPECT_FLOAT_EQ(camera->shakeTime, 1.0f);
  EXPECT_FALSE(Hit(barrel, INTERACTION_TYPE_FIRE)) << "an exploded barrel is refused everything";
}

TEST_F(BlastTest, TntBlastsItsThreeByThreeBoxAndIsGone) {
  // The TNT's 3 x 3 box covers columns 5 to 7 and rows 4 to 6 around (6, 5).
  GameObject& tnt = Place("TNT", 6, 5);
  GameObject& guard = Place("Enemy", 7, 5);
  RecordingItem& below = Bystander(6, 7);
  // (6, 4) lies inside the box and is set on fire, while (6, 7) lies below it and (8, 5) beside
  // it, so neither is reached.
  RecordingItem& above = Bystander(6, 4);
  RecordingItem& beside = Bystander(8, 5);
  const EngineManagers::ObjectHandle handle = tnt.handle;
  const L_Math::Vector2D centre = map->TileToWorld(6, 5);

  EXPECT_TRUE(Hit(tnt, INTERACTION_TYPE_FIRE));
  EXPECT_FALSE(system.IsValid(handle)) << "the crate's object is destroyed";
  for (int x = 4; x <= 8; ++x) {
    const bool inBox = x >= 5 && x <= 7;
    EXPECT_EQ(Solid(x, 6), !inBox) << x;
    EXPECT_EQ(Cell(x, 6).ImageID, inBox ? 37 : FLOOR_IMAGE) << x;
  }
  EXPECT_TRUE(Solid(6, 7)) << "one row down is out of reach";
  EXPECT_EQ(guard.GetComponent<Unit_C>()->_health, 0.0f);
  EXPECT_EQ(Fires(above), 1);
  EXPECT_TRUE(below.messages.empty());
  EXPECT_TRUE(beside.messages.empty());
  const std::vector<GameObject*> explosions = Explosions();
  ASSERT_EQ(explosions.size(), 1u);
  const Transform_C& blast = *explosions[0]->GetComponent<Transform_C>();
  EXPECT_FLOAT_EQ(blast._position.y, centre.y + 0.5f * blast._scale.y);
  // The crate's object is already destroyed, so the level object plays this sound.
  EXPECT_EQ(TakeSounds(*level), std::vector<std::string>{"OilBarrel-ExplodesWithFloorCollapse"})
      << "the level plays the sound of a crate that is gone";
  EXPECT_FLOAT_EQ(camera->shakeTime, 1.0f);
}

TEST_F(BlastTest, ChainsOfBlastsReachEveryoneOnceAndNeverComeBack) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, int>> items;
    int lit;
    // The witness stands at column 6. A barrel's blast reaches what stands on the solid floor it
    // blasts, so a second barrel finds that floor gone already.
    int witnessed;
  };
  const Case cases[] = {
      {"three TNT in a row, the middle one lit", {{"TNT", 5}, {"TNT", 6}, {"TNT", 7}}, 1, 3},
      {"three TNT in a row, the first one lit", {{"TNT", 5}, {"TNT", 6}, {"TNT", 7}}, 0, 3},
      {"two oil barrels", {{"OilBarrel", 5}, {"OilBarrel", 6}}, 0, 1},
      {"an oil barrel and TNT", {{"OilBarrel", 3}, {"TNT", 5}}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Map(HALL);
    std::vector<GameObject*> items;
    // All items stand on row 2, over the upper floor on row 3.
    for (const auto& [type, x] : c.items) items.push_back(&Place(type, x, 2, "DEACTIVATED"));
    RecordingItem& witness = Bystander(6, 2);
    EXPECT_TRUE(Hit(*items[static_cast<std::size_t>(c.lit)], INTERACTION_TYPE_FIRE));
    // Equal counts mean no item exploded twice while the chain ran.
    EXPECT_EQ(Explosions().size(), c.items.size()) << "each goes off once";
    EXPECT_EQ(Fires(witness), c.witnessed) << "no blast reaches the witness twice";
    EXPECT_TRUE(OfType("TNT").empty());
    // Barrels remain BROKEN after the chain and are destroyed here, together with the explosions,
    // before the next case.
    for (GameObject* barrel : OfType("OilBarrel")) {
      EXPECT_EQ(State(*barrel), "BROKEN");
      EngineManagers::DestroyObject(*barrel);
    }
    for (GameObject* explosion : Explosions()) EngineManagers::DestroyObject(*explosion);
  }
}

TEST_F(BlastTest, AHandleGoneStaleOnTheTilesIsPassedOverAndTheBlastRunsOn) {
  GameObject& tnt = Place("TNT", 6, 2);
  // The first bystander leaves; its handle stays in the cell's list, before the second's.
  RecordingItem& gone = Bystander(5, 2);
  GameObject& goneObject = *gone.owner->owner;
  RecordingItem& stays = Bystander(7, 2);
  EngineManagers::DestroyObject(goneObject);
  // The destroyed bystander's handle is still listed on its cell.
  ASSERT_EQ(map->grid->OccupantsOf(Cell(5, 2)).size(), 1u);
  const EngineManagers::ObjectHandle handle = tnt.handle;

  EXPECT_TRUE(Hit(tnt, INTERACTION_TYPE_FIRE));
  EXPECT_EQ(Fires(stays), 1);
  EXPECT_EQ(Explosions().size(), 1u);
  EXPECT_FALSE(system.IsValid(handle));
  EXPECT_FLOAT_EQ(camera->shakeTime, 1.0f);
}

TEST_F(BlastTest, TntOffTheGridBlastsNothingAndStillGoes) {
  GameObject& tnt = Place("TNT", 40, 2);
  const EngineManagers::ObjectHandle handle = tnt.handle;
  EXPECT_TRUE(Hit(tnt, INTERACTION_TYPE_FIRE));
  EXPECT_FALSE(system.IsValid(handle));
  // No tile gets the blasted image, yet the explosion object and the crate's destruction still
  // happen.
  for (const Tile& tile : map->grid->tiles) EXPECT_NE(tile.ImageID, 37);
  EXPECT_EQ(Explosions().size(), 1u);
}

TEST_F(BlastTest, WindSetsTheCrateRollingAwayFromItsSourceAndItsLookFollows) {
  GameObject& tnt = Place("TNT", 6, 2);
  GameObject& windy = Place("Windy", 4, 2);
  Status_C& status = *tnt.GetComponent<Status_C>();
  struct Case {
    const char* what;
    float dx;
    const EnumValue* direction;
  };
  const Case cases[] = {
      {"from the left", -60.0f, &WIND_DIRECTION_RIGHT},
      {"from the right", 60.0f, &WIND_DIRECTION_LEFT},
      {"from straight above", 0.0f, &WIND_DIRECTION_LEFT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    windy.GetComponent<Transform_C>()->_position.x = tnt.GetComponent<Transform_C>()->_position.x + c.dx;
    EXPECT_TRUE(Hit(tnt, INTERACTION_TYPE_WIND, windy.handle));
    EXPECT_TRUE(status.blowDirection == *c.direction);
  }
  // The crate shows a rolling look as long as its blow direction is set, and shows an idle look
  // once the direction is NONE.
  ItemFrame();
  EXPECT_EQ(Anim(tnt), "TNT_Rolling");
  ItemFrame();
  EXPECT_EQ(Anim(tnt), "TNT_Rolling");
  status.SetBlowDirection(WIND_DIRECTION_NONE);
  ItemFrame();
  EXPECT_EQ(Anim(tnt), "TNT_Idle");

  // Starts capturing printed lines, so the message from Blow without an interaction can be
  // checked.
  CollectLines();
  As<Item_TNT>(tnt).Blow(nullptr);
  EXPECT_EQ(CollectedLines(), "There's TNT without interaction\n");
  EXPECT_TRUE(status.blowDirection == WIND_DIRECTION_RIGHT);
  EXPECT_EQ(State(tnt), "ACTIVATED") << "wind leaves it intact";
}

TEST_F(BlastTest, ACrateStoredBrokenShowsItAndTakesNoInput) {
  // A crate placed BROKEN shows the destroyed look at set-up and stops events and triggers.
  GameObject& tnt = Place("TNT", 6, 2, "BROKEN");
  EXPECT_EQ(Anim(tnt), "TNT_Destroyed");
  EXPECT_FALSE(tnt.GetComponent<EventHandler_C>()->_receiveEvents);
  EXPECT_FALSE(tnt.GetComponent<Trigger_C>()->_triggersEnabled);
  ItemFrame();
  EXPECT_EQ(Anim(tnt), "TNT_Destroyed") << "a broken crate does not roll";
}

}  // namespace
}  // namespace ActorTest
