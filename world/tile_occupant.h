#pragma once

#include <json/json.h>

#include <cstdint>
#include <string>
#include <vector>

#include "components/component_manager_base.h"
#include "components/member_reflection.h"
#include "components/object_handle.h"
#include "core/enum_registry.h"
#include "core/enum_types.h"
#include "core/rect.h"
#include "core/vector2d.h"

namespace ComponentManagers {

class TileOccupantManager;
class Tilemap_C;
class Transform_C;
struct Tile;

// Ties an object to the level's tile grid: the cell it stands on, how many cells it covers and
// how it lines up with its cell. It places the object's transform on a cell, follows the transform
// as it moves, and keeps the object's handle in the occupant lists of the cells it covers.
class TileOccupant_C : public EngineManagers::ReflectedComponent<TileOccupant_C> {
 public:
  using Manager = TileOccupantManager;

  TileOccupant_C();
  explicit TileOccupant_C(const Json::Value& description);

  // Places the object on its start cell and registers it there.
  void Init(EngineManagers::GameObject* object) override;
  // Takes the current level's tile map.
  void OnCreate() override;
  // Forgets its cells; their lists keep the handle, which readers test.
  void Shutdown() override;
  // "Transform_C:ScaleChanged": a new size from the new scale.
  void HandleEvent(std::string event, std::intptr_t value) override;
  void Load(const Json::Value& description) override;
  // An override that moves the start cell without naming "_curr" moves the current cell with it.
  void Override(const Json::Value& description) override;
  void Save(Json::Value& description) override;
  void OnMemberChanged(std::string member) override;

  // Puts the object on the cell (no range check); returns its new position.
  L_Math::Vector2D MoveToTile(int x, int y);
  // The map's cell at _curr; null off the grid or without a map.
  Tile* GetTile() const;
  // The size in cells; with _scaleWithTransform the transform follows (keeping its facing).
  // Returns the transform's scale.
  L_Math::Vector2D SetSize(float w, float h);
  // The object position that lines the object up with a cell centre.
  L_Math::Vector2D AlignPosition(float cx, float cy) const;
  // The point of the object that lines up with its cell.
  L_Math::Vector2D GetAnchorPoint() const;
  // The world rectangle of the cells the object covers (top is the higher y).
  L_Math::Rect GetWorldRect() const;
  // Moves the handle from the cells it was in to those it covers now.
  void UpdateOccupancy();
  std::vector<Tile*> GetOccupiedTiles() const { return occupied; }

  // One frame: whole cells moved become cell changes; a new transform scale a new size.
  void Update();
  // The map replaced its cells: the old ones are gone, untouched, and the object is registered
  // in the new ones.
  void PlaceOnNewCells();

  // The transform's scale and _size when the size was last set from outside.
  L_Math::Vector2D refScale;
  L_Math::Vector2D refSize{1.0f, 1.0f};
  // The cell Init places the object on.
  L_Math::IVector2D start;
  // In cells; negative on a mirrored transform.
  L_Math::Vector2D _size{1.0f, 1.0f};
  EnumValue _xAlign = TILEX_ALIGN_CENTRE;
  EnumValue _yAlign = TILEY_ALIGN_BOTTOM;
  // Column and row of the current cell.
  L_Math::IVector2D _curr;
  bool _scaleWithTransform = true;
  // The aligned position of the current cell: the reference for the movement test.
  L_Math::Vector2D lastPosition;
  // The object carrying the map.
  EngineManagers::ObjectHandle tileMap;
  // The cells whose occupant lists hold the handle.
  std::vector<Tile*> occupied;

 private:
  Tilemap_C* Map() const;
  Transform_C* Placement() const;
  // The map and transform both present.
  bool Placed() const { return Map() != nullptr && Placement() != nullptr; }
  void ReadKeys(const Json::Value& description, bool overriding);
};

class TileOccupantManager : public EngineManagers::ComponentManager_Base<TileOccupant_C> {
 public:
  explicit TileOccupantManager(std::string typeName);
  void OnLoad() override {}
  void OnInit() override {}
  // Every live occupant's Update, in pool order.
  void OnUpdate() override;
  void OnFree() override {}
  void OnUnload() override {}
};

}  // namespace ComponentManagers
