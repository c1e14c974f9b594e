/*
 * Checks how a tile occupant maps between its object's transform and the cells of the current
 * tilemap. It covers which cells each size and alignment takes, where the transform is placed, and
 * how motion and scale changes feed back into the cell and size. It also covers how the members
 * are read, set by name, overridden and saved. Each test places objects with a Transform_C and a
 * TileOccupant_C on the 20 x 20 map made in SetUp, and runs the occupant manager's Update once per
 * frame.
 */
#include "world/tile_occupant.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "components/member_reflection.h"
#include "components/transform.h"
#include "core/json_io.h"
#include "tests/core/collected_lines.h"
#include "tests/world/round_trip.h"
#include "tests/world/tile_world_fixture.h"
#include "world/tilemap.h"

namespace WorldTest {
namespace {

using ComponentManagers::Tile;
using ComponentManagers::Tilemap_C;
using ComponentManagers::TileOccupant_C;
using ComponentManagers::Transform_C;

// Builds occupant JSON from a start cell, a size in cells, both alignments by name and the
// scale-follow flag. The sizes go through std::to_string, so they are written with six decimals.
std::string Occupant(int x, int y, float w, float h, const char* xAlign, const char* yAlign, bool scale = true) {
  return R"({"_start": {"Type": "IVector2D", "X": )" + std::to_string(x) + R"(, "Y": )" + std::to_string(y) +
         R"(}, "_size": {"Type": "Vector2D", "X": )" + std::to_string(w) + R"(, "Y": )" + std::to_string(h) +
         R"(}, "_xAlign": {"Enum": "TILEX_ALIGN", "Value": ")" + xAlign +
         R"("}, "_yAlign": {"Enum": "TILEY_ALIGN", "Value": ")" + yAlign +
         R"("}, "_scaleWithTransform": )" + (scale ? "true" : "false") + "}";
}

// A 20 x 20 map of cells 2 wide and 3 high, centred on the origin: cell (c, r) has its centre at
// (2c - 19, 28.5 - 3r).
class OccupantTest : public TileWorldFixture {
 protected:
  void SetUp() override {
    TileWorldFixture::SetUp();
    // With 20 x 20 cells, the 40 and 60 given here match the 2 x 3 cell size stated above.
    map = MakeMap(R"({"TileNumX": 20, "TileNumY": 20})", 0, 0, 40, 60).GetComponent<Tilemap_C>();
  }
  EngineManagers::GameObject& Place(const std::string& json, const std::string& transform = "{}") {
    return MakeObject({{"Transform_C", transform}, {"TileOccupant_C", json}});
  }
  static TileOccupant_C& Of(EngineManagers::GameObject& object) { return *object.GetComponent<TileOccupant_C>(); }
  static Transform_C& TransformOf(EngineManagers::GameObject& object) { return *object.GetComponent<Transform_C>(); }
  void Frame() { system.GetComponentManager<ComponentManagers::TileOccupantManager>()->Update(); }

  Tilemap_C* map = nullptr;
};

TEST_F(OccupantTest, DefaultsStandOnTheLowerEdgeOfOneCell) {
  EngineManagers::GameObject& object = Place("{}");
  TileOccupant_C& occupant = Of(object);
  EXPECT_EQ(occupant._size, (L_Math::Vector2D{1, 1}));
  EXPECT_TRUE(occupant._xAlign == TILEX_ALIGN_CENTRE);
  EXPECT_TRUE(occupant._yAlign == TILEY_ALIGN_BOTTOM);
  // Cell (3, 4) has its centre at (2·3 − 19, 28.5 − 3·4) = (−13, 16.5). With height 1 and bottom
  // alignment, the object's centre is that centre, and its scale is size times cell size, (2, 3).
  EXPECT_EQ(occupant.MoveToTile(3, 4), (L_Math::Vector2D{-13, 16.5f}));
  EXPECT_EQ(TransformOf(object)._position, (L_Math::Vector2D{-13, 16.5f}));
  EXPECT_EQ(TransformOf(object)._scale, (L_Math::Vector2D{2, 3}));
  EXPECT_EQ(Positions(occupant.occupied), (Cells{{3, 4}}));
  EXPECT_EQ(occupant.GetTile(), map->grid->TileAt(3, 4));
  EXPECT_EQ(map->grid->OccupantsOf(*map->grid->TileAt(3, 4)), std::vector<EngineManagers::ObjectHandle>{object.handle});
  EXPECT_TRUE(map->grid->OccupantsOf(*map->grid->TileAt(0, 0)).empty());
  // Row 30 lies off the 20-row map, so the occupant holds no tile and leaves the occupant list of
  // (3, 4).
  occupant.MoveToTile(3, 30);
  EXPECT_EQ(occupant.GetTile(), nullptr);
  EXPECT_TRUE(map->grid->OccupantsOf(*map->grid->TileAt(3, 4)).empty());
}

TEST_F(OccupantTest, CoverageTable) {
  struct Case {
    float w, h;
    const char* xAlign;
    const char* yAlign;
    std::vector<int> columns, rows;
    L_Math::Vector2D position;
  };
  // Every object stands on cell (5, 7), whose centre is (-9, 7.5).
  const std::vector<Case> cases = {
      {3, 1, "LEFT", "BOTTOM", {5, 6, 7}, {7}, {-7, 7.5f}},
      {3, 1, "RIGHT", "BOTTOM", {3, 4, 5}, {7}, {-11, 7.5f}},
      {3, 1, "CENTRE", "BOTTOM", {4, 5, 6}, {7}, {-9, 7.5f}},
      {2, 1, "CENTRE", "BOTTOM", {4, 5}, {7}, {-9, 7.5f}},
      {1, 2, "CENTRE", "BOTTOM", {5}, {6, 7}, {-9, 9}},
      {1, 2, "CENTRE", "TOP", {5}, {7, 8}, {-9, 6}},
      {1, 3, "CENTRE", "CENTRE", {5}, {6, 7, 8}, {-9, 7.5f}},
      {1.4f, 2.6f, "LEFT", "BOTTOM", {5}, {5, 6, 7}, {-8.6f, 9.9f}},
  };
  // Traced: for size 3 LEFT, the left edge sits at the cell's −10, so the centre is −10 + 3 = −7
  // and columns 5 to 7 are covered. For 1 x 2 BOTTOM, the bottom stays at 6, the centre is 6 + 3 =
  // 9, and rows 6 and 7 are covered upward. For 1.4 x 2.6 LEFT BOTTOM, the object covers one
  // column and three rows, with centre (−10 + 1.4, 6 + 3.9) = (−8.6, 9.9).
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h) + " " + c.xAlign + " " + c.yAlign);
    EngineManagers::GameObject& object = Place(Occupant(5, 7, c.w, c.h, c.xAlign, c.yAlign));
    Cells expected;
    for (int row : c.rows) {
      // The expected cells are listed row by row, each row left to right, and occupied is compared
      // in that order.
      for (int column : c.columns) expected.emplace_back(column, row);
    }
    EXPECT_EQ(Positions(Of(object).occupied), expected);
    EXPECT_NEAR(TransformOf(object)._position.x, c.position.x, 1e-4);
    EXPECT_NEAR(TransformOf(object)._position.y, c.position.y, 1e-4);
    EXPECT_EQ(TransformOf(object)._scale, (L_Math::Vector2D{2 * c.w, 3 * c.h}));
    EngineManagers::DestroyObject(object);
  }
}

// A size of more cells than any map has is bounded when read, with a line; the object then
// covers the map's cells from its own, as any large object does.
TEST_F(OccupantTest, SizesBeyondAnyMapAreBoundedWhenRead) {
  struct Case {
    const char* size;
    L_Math::Vector2D expected;
    const char* line;
  };
  // Sizes are bounded to 2048 on each axis with the sign kept, so −1e30 becomes −2048, while
  // exactly 2048 passes with no line.
  const Case cases[] = {
      {R"("X": 2e9, "Y": 1)", {2048, 1}, "TileOccupant_C: _size (2e+09, 1) is beyond any map; using (2048, 1)"},
      {R"("X": 1, "Y": -1e30)", {1, -2048}, "TileOccupant_C: _size (1, -1e+30) is beyond any map; using (1, -2048)"},
      {R"("X": 3e38, "Y": 3e38)", {2048, 2048}, "TileOccupant_C: _size (3e+38, 3e+38) is beyond any map; using (2048, 2048)"},
      {R"("X": 2048, "Y": 3)", {2048, 3}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    CollectLines();
    EngineManagers::GameObject& object = Place(std::string(R"({"_start": {"Type": "IVector2D", "X": 5, "Y": 7}, )"
                                                           R"("_size": {"Type": "Vector2D", )") +
                                               c.size + "}}");
    const std::string printed = CollectedLines();
    EXPECT_EQ(Of(object)._size, c.expected);
    if (c.line != nullptr) {
      EXPECT_NE(printed.find(c.line), std::string::npos) << printed;
    } else {
      EXPECT_EQ(printed.find("beyond any map"), std::string::npos) << printed;
    }
    // However large the size, the object covers at most the map's 20 x 20 cells.
    EXPECT_LE(Of(object).occupied.size(), 20u * 20u);
    EngineManagers::DestroyObject(object);
  }
}

TEST_F(OccupantTest, WorldRectTable) {
  struct Case {
    float w, h;
    const char* xAlign;
    const char* yAlign;
    L_Math::Rect expected;
  };
  // Cell (5, 7) spans x -10..-8 and y 6..9.
  const std::vector<Case> cases = {
      {1, 1, "CENTRE", "BOTTOM", {-10, 9, -8, 6}},
      {3, 2, "CENTRE", "BOTTOM", {-12, 12, -6, 6}},
      {3, 2, "CENTRE", "CENTRE", {-12, 10.5f, -6, 4.5f}},
      // These reach a whole cell past the far side of their cell.
      {3, 2, "LEFT", "TOP", {-10, 9, -3, 1.5f}},
      {2, 1, "RIGHT", "BOTTOM", {-13, 9, -8, 6}},
  };
  // The rect reads left, top, right, bottom: the 1 x 1 case is exactly cell (5, 7), and 3 x 2
  // CENTRE BOTTOM spans −9 ± 3 across and 6 up to 6 + 6 = 12.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.xAlign) + " " + c.yAlign);
    EngineManagers::GameObject& object = Place(Occupant(5, 7, c.w, c.h, c.xAlign, c.yAlign));
    EXPECT_EQ(Of(object).GetWorldRect(), c.expected);
    EngineManagers::DestroyObject(object);
  }
}

TEST_F(OccupantTest, MotionTable) {
  struct Case {
    const char* name;
    std::vector<L_Math::Vector2D> moves;  // added to the position, one frame each
    L_Math::IVector2D cell;
  };
  // A cell is 2 wide and 3 high, so a move of 5 across is 2.5 cells and gives 2 columns, while −3
  // is one row down to a higher row. In the residue row, the object ends its first frame at −4,
  // one unit past the centre −5 of cell (7, 7), so adding 1.2 makes 2.2, which is one more column.
  const std::vector<Case> cases = {
      {"under a cell stays", {{1.8f, 0}}, {5, 7}},
      {"two and a half cells right", {{5, 0}}, {7, 7}},
      {"the residue counts towards the next", {{5, 0}, {1.2f, 0}}, {8, 7}},
      {"left", {{-4.5f, 0}}, {3, 7}},
      {"up is a lower row", {{0, 6.5f}}, {5, 5}},
      {"down is a higher row", {{0, -3}}, {5, 8}},
      {"diagonal", {{2, -3}}, {6, 8}},
      // A walk pulled back onto a cell's centre lands there within float error.
      {"a float's error short of a cell right is that cell", {{1.99999f, 0}}, {6, 7}},
      {"a float's error short of a cell left is that cell", {{-1.99999f, 0}}, {4, 7}},
      {"a float's error short of two rows up is two rows up", {{0, 5.99999f}}, {5, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EngineManagers::GameObject& object = Place(Occupant(5, 7, 1, 1, "CENTRE", "BOTTOM"));
    for (const L_Math::Vector2D& move : c.moves) {
      TransformOf(object)._position = TransformOf(object)._position + move;
      // There is one frame per move, so the residue row tests what carries from one frame into the
      // next.
      Frame();
    }
    EXPECT_EQ(Of(object)._curr, c.cell);
    EXPECT_EQ(Positions(Of(object).occupied), (Cells{{c.cell.x, c.cell.y}}));
    // The reference is the aligned spot of the new cell, not where the object is.
    const L_Math::Vector2D centre = map->TileToWorld(c.cell.x, c.cell.y);
    EXPECT_EQ(Of(object).lastPosition, Of(object).AlignPosition(centre.x, centre.y));
    EngineManagers::DestroyObject(object);
  }
}

TEST_F(OccupantTest, MirroringKeepsTheSizeAndTheCells) {
  EngineManagers::GameObject& object = Place(Occupant(5, 7, 2, 1, "LEFT", "BOTTOM"));
  // Flipping the transform after placement is taken as a mirror: the size and the covered cells
  // stay as they were.
  TransformOf(object)._scale.x = -TransformOf(object)._scale.x;
  Frame();
  EXPECT_EQ(Of(object)._size, (L_Math::Vector2D{2, 1}));
  EXPECT_EQ(Positions(Of(object).occupied), (Cells{{5, 7}, {6, 7}}));
}

TEST_F(OccupantTest, AMirroredObjectKeepsItsMirrorThroughItsSize) {
  EngineManagers::GameObject& object = Place(Occupant(5, 7, 1, 1, "CENTRE", "BOTTOM"),
                                             R"({"_scale": {"Type": "Vector2D", "X": -1, "Y": 1}})");
  // Placed with a transform scale of −1, the size read takes the sign, and the transform scale
  // becomes size times cell size, (−2, 3).
  EXPECT_EQ(Of(object)._size, (L_Math::Vector2D{-1, 1}));
  EXPECT_EQ(TransformOf(object)._scale, (L_Math::Vector2D{-2, 3}));
  // It covers and lines up as its unmirrored self.
  EXPECT_EQ(Positions(Of(object).occupied), (Cells{{5, 7}}));
  EXPECT_EQ(TransformOf(object)._position, (L_Math::Vector2D{-9, 7.5f}));
  Frame();
  EXPECT_EQ(Of(object)._size, (L_Math::Vector2D{-1, 1}));
  EngineManagers::GameObject& wide = Place(Occupant(5, 7, 2, 3, "LEFT", "TOP"),
                                           R"({"_scale": {"Type": "Vector2D", "X": -1, "Y": -1}})");
  EXPECT_EQ(Of(wide)._size, (L_Math::Vector2D{-2, -3}));
  // The mirrored 2 x 3 LEFT TOP object still covers columns 5 and 6 and rows 7 to 9, as it would
  // unmirrored.
  EXPECT_EQ(Positions(Of(wide).occupied), (Cells{{5, 7}, {6, 7}, {5, 8}, {6, 8}, {5, 9}, {6, 9}}));
  Of(wide).MoveToTile(5, 7);
  // The left edge −10 plus half of 4 gives −8, and the top 9 less half of 9 gives 4.5; the anchor
  // is the cell's left-top corner.
  EXPECT_EQ(TransformOf(wide)._position, (L_Math::Vector2D{-8, 4.5f}));
  EXPECT_EQ(Of(wide).GetAnchorPoint(), (L_Math::Vector2D{-10, 9}));
}

TEST_F(OccupantTest, AScaledTransformResizesAboutTheAnchor) {
  EngineManagers::GameObject& object = Place(Occupant(5, 7, 1, 1, "CENTRE", "BOTTOM"));
  TransformOf(object)._scale = {4, 6};
  Frame();
  // The new size is the transform scale over the reference scale: (4/2, 6/3) = (2, 2).
  EXPECT_EQ(Of(object)._size, (L_Math::Vector2D{2, 2}));
  // The anchor (the old lower edge) is taken as the cell centre to line up with.
  EXPECT_FLOAT_EQ(TransformOf(object)._position.y, 7.5f);
  EXPECT_EQ(Positions(Of(object).occupied), (Cells{{4, 6}, {5, 6}, {4, 7}, {5, 7}}));
}

TEST_F(OccupantTest, ScaleSetByNameResizesThroughTheEvent) {
  EngineManagers::GameObject& object = Place(Occupant(5, 7, 1, 1, "CENTRE", "BOTTOM"));
  const EngineManagers::MemberDescriptor& scale = EngineManagers::MembersOf<Transform_C>().at("_scale");
  const L_Math::Vector2D wide{6, 3};
  // The size follows as (6/2, 3/3) = (3, 1), which covers columns 4 to 6 around column 5.
  TransformOf(object).SetMember(scale, &wide);
  EXPECT_EQ(Of(object)._size, (L_Math::Vector2D{3, 1}));
  EXPECT_EQ(Positions(Of(object).occupied), (Cells{{4, 7}, {5, 7}, {6, 7}}));
}

TEST_F(OccupantTest, SizeSetByNameTable) {
  struct Case {
    L_Math::Vector2D set;
    L_Math::Vector2D size;
  };
  // A component of 0 becomes 1, and both components of (0.005, −0.01) are replaced by 1 as well;
  // whole values pass as given.
  const std::vector<Case> cases = {{{0, 2}, {1, 2}}, {{0.005f, -0.01f}, {1, 1}}, {{3, 1}, {3, 1}}};
  const EngineManagers::MemberDescriptor& member = EngineManagers::MembersOf<TileOccupant_C>().at("_size");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.set.x) + "," + std::to_string(c.set.y));
    EngineManagers::GameObject& object = Place(Occupant(5, 7, 1, 1, "CENTRE", "BOTTOM"));
    Of(object).SetMember(member, &c.set);
    EXPECT_EQ(Of(object)._size, c.size);
    EXPECT_EQ(TransformOf(object)._scale, (L_Math::Vector2D{2 * c.size.x, 3 * c.size.y}));
    // After the set, the reference scale matches the transform.
    EXPECT_EQ(Of(object).refScale, TransformOf(object)._scale);
    EngineManagers::DestroyObject(object);
  }
}

TEST_F(OccupantTest, CurrentCellSetByNameMovesTheObjectThere) {
  EngineManagers::GameObject& object = Place("{}");
  const EngineManagers::MemberDescriptor& member = EngineManagers::MembersOf<TileOccupant_C>().at("_curr");
  const L_Math::IVector2D cell{2, 9};
  Of(object).SetMember(member, &cell);
  // Setting the current cell by name also moves the start cell there.
  EXPECT_EQ(Of(object).start, cell);
  EXPECT_EQ(Positions(Of(object).occupied), (Cells{{2, 9}}));
  Json::Value saved;
  Of(object).Save(saved);
  EXPECT_EQ(ReadJsonIVector2D(saved, "_curr", {}), cell);
  EXPECT_EQ(saved["_xAlign"]["Value"].asString(), "CENTRE");
  // The save writes _curr but no _start.
  EXPECT_FALSE(saved.isMember("_start"));
}

TEST_F(OccupantTest, AnOverrideOfTheStartAloneMovesTheCurrentCellToo) {
  // The object is made without Initialise, so the override takes effect before any cell is
  // occupied.
  EngineManagers::GameObject& object = MakeObject({{"Transform_C", "{}"}, {"TileOccupant_C", "{}"}}, false);
  Of(object).Override(ParseJson(R"({"_start": {"Type": "IVector2D", "X": 2, "Y": 8}})"));
  EXPECT_EQ(Of(object)._curr, (L_Math::IVector2D{2, 8}));
  object.Initialise();
  EXPECT_EQ(Positions(Of(object).occupied), (Cells{{2, 8}}));
  // A current cell named beside it wins.
  Of(object).Override(ParseJson(R"({"_start": {"Type": "IVector2D", "X": 1, "Y": 1}, "_curr": {"Type": "IVector2D", "X": 4, "Y": 4}})"));
  EXPECT_EQ(Of(object)._curr, (L_Math::IVector2D{4, 4}));
  // Initialised: the object moves and leaves the cell it stood on.
  EXPECT_EQ(Positions(Of(object).occupied), (Cells{{4, 4}}));
  EXPECT_TRUE(map->grid->OccupantsOf(*map->grid->TileAt(2, 8)).empty());
  // An override naming neither keeps the current cell.
  Of(object).Override(ParseJson(R"({"_scaleWithTransform": true})"));
  EXPECT_EQ(Of(object)._curr, (L_Math::IVector2D{4, 4}));
}

TEST_F(OccupantTest, NoReferenceScaleMeansNoResizeAndNoDivision) {
  // Before Init the reference scale is zero.
  EngineManagers::GameObject& early = MakeObject({{"Transform_C", "{}"}, {"TileOccupant_C", "{}"}}, false);
  // An update with no reference scale leaves the size at (1, 1).
  Frame();
  EXPECT_EQ(Of(early)._size, (L_Math::Vector2D{1, 1}));
  early.EmitEvent("Transform_C:ScaleChanged", 0);
  EXPECT_EQ(Of(early)._size, (L_Math::Vector2D{1, 1}));
  // A transform of zero scale that does not follow the size keeps a zero reference.
  EngineManagers::GameObject& flat = Place(Occupant(5, 7, 1, 1, "CENTRE", "BOTTOM", false),
                                           R"({"_scale": {"Type": "Vector2D", "X": 0, "Y": 0}})");
  // The occupant follows the transform only from here on, so its reference stays the zero it had
  // at Init, and neither the frame nor the event resizes it.
  Of(flat)._scaleWithTransform = true;
  TransformOf(flat)._scale = {4, 4};
  Frame();
  flat.EmitEvent("Transform_C:ScaleChanged", 0);
  EXPECT_EQ(Of(flat)._size, (L_Math::Vector2D{1, 1}));
}

TEST_F(OccupantTest, WithoutAMapNothingMovesAndNothingBreaks) {
  // With no tilemap source, each query returns an empty result, and moves and resizes leave the
  // transform where the JSON put it.
  ComponentManagers::SetCurrentTilemapSource(nullptr);
  EngineManagers::GameObject& object = Place("{}", R"({"_position": {"Type": "Vector2D", "X": 3, "Y": 4}})");
  TileOccupant_C& occupant = Of(object);
  EXPECT_EQ(occupant.GetTile(), nullptr);
  EXPECT_EQ(occupant.GetWorldRect(), L_Math::Rect{});
  occupant.MoveToTile(1, 1);
  occupant.SetSize(2, 2);
  Frame();
  EXPECT_TRUE(occupant.occupied.empty());
  EXPECT_EQ(TransformOf(object)._position, (L_Math::Vector2D{3, 4}));
}

TEST_F(OccupantTest, SetSizeRescalesKeepingTheFacing) {
  EngineManagers::GameObject& object = Place(Occupant(5, 7, 1, 1, "LEFT", "BOTTOM"));
  TransformOf(object)._scale.x = -2;
  // SetSize returns the new transform scale, (2·2, 3·3), with the mirrored transform's x sign:
  // (−4, 9).
  EXPECT_EQ(Of(object).SetSize(2, 3), (L_Math::Vector2D{-4, 9}));
  // A 2 x 3 LEFT BOTTOM object covers columns 5 and 6 and rows 5 to 7, going upward from row 7.
  EXPECT_EQ(Positions(Of(object).occupied), (Cells{{5, 5}, {6, 5}, {5, 6}, {6, 6}, {5, 7}, {6, 7}}));
  // The reference stays what was last set from outside.
  EXPECT_EQ(Of(object).refSize, (L_Math::Vector2D{1, 1}));
}

TEST_F(OccupantTest, SavedMembersRoundTrip) {
  // Each pair is the JSON read and the JSON saved. Given "{}", the reader saves the defaults, and
  // _start is left out of every save. The enum indices follow LEFT 0, CENTRE 1, RIGHT 2 and TOP 0,
  // CENTRE 1, BOTTOM 2. The last input carries no Type or Enum tags and is still read.
  const std::pair<std::string, const char*> cases[] = {
      {"{}", R"({"_curr": {"Type": "IVector2D", "X": 0, "Y": 0}, "_scaleWithTransform": true,
          "_size": {"Type": "Vector2D", "X": 1.0, "Y": 1.0},
          "_xAlign": {"Enum": "TILEX_ALIGN", "Index": 1, "Value": "CENTRE"},
          "_yAlign": {"Enum": "TILEY_ALIGN", "Index": 2, "Value": "BOTTOM"}})"},
      {Occupant(3, 4, 2, 3, "LEFT", "TOP", false), R"({"_curr": {"Type": "IVector2D", "X": 3, "Y": 4}, "_scaleWithTransform": false,
          "_size": {"Type": "Vector2D", "X": 2.0, "Y": 3.0},
          "_xAlign": {"Enum": "TILEX_ALIGN", "Index": 0, "Value": "LEFT"},
          "_yAlign": {"Enum": "TILEY_ALIGN", "Index": 0, "Value": "TOP"}})"},
      {R"({"_start": {"X": 1, "Y": 2}, "_curr": {"X": 5, "Y": 6}, "_size": {"X": 0.5, "Y": 2},
          "_xAlign": {"Value": "RIGHT"}, "_yAlign": {"Value": "CENTRE"}})",
       R"({"_curr": {"Type": "IVector2D", "X": 5, "Y": 6}, "_scaleWithTransform": true,
          "_size": {"Type": "Vector2D", "X": 0.5, "Y": 2.0},
          "_xAlign": {"Enum": "TILEX_ALIGN", "Index": 2, "Value": "RIGHT"},
          "_yAlign": {"Enum": "TILEY_ALIGN", "Index": 1, "Value": "CENTRE"}})"},
  };
  for (const auto& [description, saved] : cases) {
    SCOPED_TRACE(description);
    ExpectRoundTrip<TileOccupant_C>(Place(description), saved);
  }
}

}  // namespace
}  // namespace WorldTest
