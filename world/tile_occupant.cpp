#include "world/tile_occupant.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "components/saved_members.h"
#include "components/transform.h"
#include "core/diagnostics.h"
#include "core/json_io.h"
#include "world/current_tilemap.h"
#include "world/tile_limits.h"
#include "world/tilemap.h"

namespace ComponentManagers {

namespace {

using EngineManagers::Reflected;
using EngineManagers::SavedMember;
using EngineManagers::SavedMembers;

const L_Math::Vector2D DEFAULT_SIZE{1.0f, 1.0f};
const std::string SCALE_CHANGED = "Transform_C:ScaleChanged";
// Far beyond any map, yet safe to add a map's size to without overflow.
constexpr double CELL_COUNT_BOUND = 1 << 24;

// A whole number of cells from a count: NaN gives 0 and the ends are bounded, so the result is
// always a valid int.
int BoundedInt(double value) {
  if (!(value == value)) return 0;
  return static_cast<int>(std::clamp(value, -CELL_COUNT_BOUND, CELL_COUNT_BOUND));
}
// Whole cells in a move of that many cells. A move short of a whole cell by float error alone
// counts as the whole cell: a walk that stops on a cell's centre lands a hair short of it, and the
// object stands on that cell, not the one it came from.
double WholeCellsMoved(double cells) {
  constexpr double ROUNDING_SLACK = 1e-4;
  // NaN moves nowhere.
  if (!(cells == cells)) return 0.0;
  return std::trunc(cells + std::copysign(ROUNDING_SLACK, cells));
}

// A size of more cells than any map has: cells beyond the map are never covered, yet code that
// walks the object's extent would walk them all.
L_Math::Vector2D BoundedSize(const L_Math::Vector2D& size) {
  const auto bound = static_cast<float>(MAX_TILEMAP_SIDE);
  const L_Math::Vector2D used{std::clamp(size.x, -bound, bound), std::clamp(size.y, -bound, bound)};
  if (used == size) return size;
  Diagnostics::Error("TileOccupant_C") << "TileOccupant_C: _size (" << size.x << ", " << size.y
                                       << ") is beyond any map; using (" << used.x << ", " << used.y << ")";
  return used;
}

L_Math::Vector2D SizeCheck(const std::string&, L_Math::Vector2D read, L_Math::Vector2D) { return BoundedSize(read); }

// The current cell defaults to the start cell, which ReadKeys puts there before the members are
// read.
SavedMember<TileOccupant_C> CurrentCell() {
  SavedMember<TileOccupant_C> member = Reflected<&TileOccupant_C::_curr>("_curr", L_Math::IVector2D{});
  member.read = [name = member.name](TileOccupant_C& occupant, Json::Value& source, bool) {
    occupant._curr = ReadMemberJson(source, name, occupant._curr);
  };
  return member;
}

const SavedMembers<TileOccupant_C>& OccupantMembers() {
  static const SavedMembers<TileOccupant_C> members = {
      Reflected<&TileOccupant_C::_size>("_size", DEFAULT_SIZE, SizeCheck),
      CurrentCell(),
      Reflected<&TileOccupant_C::_scaleWithTransform>("_scaleWithTransform", true),
      Reflected<&TileOccupant_C::_xAlign>("_xAlign", TILEX_ALIGN_CENTRE),
      Reflected<&TileOccupant_C::_yAlign>("_yAlign", TILEY_ALIGN_BOTTOM),
  };
  return members;
}

// The type first: member registrations record the name it is registered under.
const std::int32_t OCCUPANT_TYPE_ID = EngineManagers::RegisterComponentType<TileOccupant_C>("TileOccupant_C");
const bool OCCUPANT_MEMBERS_REGISTERED = EngineManagers::RegisterSavedMembers(OccupantMembers());

// Halves away from zero.
int RoundCells(float value) { return BoundedInt(std::round(static_cast<double>(value))); }

float Sign(float value) { return value < 0.0f ? -1.0f : 1.0f; }

// Whether the size test can divide by the reference scale.
bool UsableReference(const L_Math::Vector2D& scale) { return scale.x != 0.0f && scale.y != 0.0f; }

}  // namespace

TileOccupant_C::TileOccupant_C() : TileOccupant_C(Json::Value()) {}

TileOccupant_C::TileOccupant_C(const Json::Value& json) { Load(json); }

Tilemap_C* TileOccupant_C::Map() const {
  Tilemap_C* map = TilemapOf(tileMap);
  return map != nullptr && map->grid ? map : nullptr;
}

Transform_C* TileOccupant_C::Placement() const {
  return owner == nullptr ? nullptr : owner->GetComponent<Transform_C>();
}

void TileOccupant_C::ReadKeys(const Json::Value& json, bool overriding) {
  // Everything is read before anything changes: a key of the wrong type throws.
  TileOccupant_C read(*this);
  Json::Value source = json;
  read.start = ReadJsonIVector2D(source, "_start", overriding ? start : L_Math::IVector2D{});
  // An override that moves the start without naming a current cell means the new start.
  if (!overriding || (json.isObject() && json.isMember("_start"))) read._curr = read.start;
  EngineManagers::ReadSavedMembers(OccupantMembers(), read, json, overriding);
  EngineManagers::CopySavedMembers(OccupantMembers(), *this, read);
  start = _curr;
  refSize = _size;
}

void TileOccupant_C::Load(const Json::Value& json) {
  description = json;
  ReadKeys(json, false);
}

void TileOccupant_C::Override(const Json::Value& json) {
  overrides = json;
  ReadKeys(json, true);
  if (owner == nullptr || !owner->initialised || !Placed()) return;
  Transform_C& transform = *Placement();
  Tilemap_C& map = *Map();
  const L_Math::Vector2D centre = map.TileToWorld(start.x, start.y);
  transform._position = AlignPosition(centre.x, centre.y);
  if (_scaleWithTransform) {
    transform._scale = {map.TileWidth() * _size.x * Sign(transform._scale.x),
                        map.TileHeight() * _size.y * Sign(transform._scale.y)};
  }
  lastPosition = transform._position;
  refScale = transform._scale;
  // The object leaves the cells it stood on, so their lists do not keep a live object that has gone.
  UpdateOccupancy();
}

void TileOccupant_C::Save(Json::Value& json) { EngineManagers::WriteSavedMembers(OccupantMembers(), *this, json); }

void TileOccupant_C::OnCreate() { tileMap = CurrentTilemapObject(); }

void TileOccupant_C::Init(EngineManagers::GameObject*) {
  if (!Placed()) return;
  Transform_C& transform = *Placement();
  Tilemap_C& map = *Map();
  const L_Math::Vector2D centre = map.TileToWorld(start.x, start.y);
  transform._position = AlignPosition(centre.x, centre.y);
  // A mirrored object keeps its mirror through its size.
  if (transform._scale.x < 0.0f) _size.x = -std::fabs(_size.x);
  if (transform._scale.y < 0.0f) _size.y = -std::fabs(_size.y);
  if (_scaleWithTransform) transform._scale = {map.TileWidth() * _size.x, map.TileHeight() * _size.y};
  lastPosition = transform._position;
  refScale = transform._scale;
  refSize = _size;
  UpdateOccupancy();
}

void TileOccupant_C::Shutdown() { occupied.clear(); }

void TileOccupant_C::HandleEvent(std::string event, std::intptr_t) {
  if (event != SCALE_CHANGED || !_scaleWithTransform || !Placed() || !UsableReference(refScale)) return;
  Transform_C& transform = *Placement();
  const L_Math::Vector2D size{transform._scale.x / refScale.x * refSize.x, transform._scale.y / refScale.y * refSize.y};
  if (size == _size) return;
  _size = size;
  const L_Math::Vector2D centre = Map()->TileToWorld(_curr.x, _curr.y);
  transform._position = AlignPosition(centre.x, centre.y);
  lastPosition = transform._position;
  UpdateOccupancy();
}

void TileOccupant_C::OnMemberChanged(std::string member) {
  Transform_C* transform = Placement();
  if (member == "_size") {
    for (auto [size, scale] : {std::pair{&_size.x, transform ? transform->_scale.x : 0.0f},
                               std::pair{&_size.y, transform ? transform->_scale.y : 0.0f}}) {
      if (std::fabs(*size) <= 0.01f) *size = 1.0f;
      if (scale < 0.0f) *size = -std::fabs(*size);
    }
    if (!_scaleWithTransform || !Placed()) return;
    Tilemap_C& map = *Map();
    transform->_scale = {map.TileWidth() * _size.x, map.TileHeight() * _size.y};
    refScale = transform->_scale;
    refSize = _size;
  } else {
    start = _curr;
  }
  if (!Placed()) return;
  const L_Math::Vector2D centre = Map()->TileToWorld(_curr.x, _curr.y);
  transform->_position = AlignPosition(centre.x, centre.y);
  lastPosition = transform->_position;
  UpdateOccupancy();
}

L_Math::Vector2D TileOccupant_C::MoveToTile(int x, int y) {
  _curr = {x, y};
  if (!Placed()) return lastPosition;
  const L_Math::Vector2D centre = Map()->TileToWorld(x, y);
  Placement()->_position = AlignPosition(centre.x, centre.y);
  lastPosition = Placement()->_position;
  UpdateOccupancy();
  return lastPosition;
}

Tile* TileOccupant_C::GetTile() const {
  Tilemap_C* map = Map();
  return map == nullptr ? nullptr : map->grid->TileAt(_curr.x, _curr.y);
}

L_Math::Vector2D TileOccupant_C::SetSize(float w, float h) {
  _size = {w, h};
  Transform_C* transform = Placement();
  if (transform == nullptr) return {};
  Tilemap_C* map = Map();
  if (map == nullptr) return transform->_scale;
  if (_scaleWithTransform) {
    const float sx = Sign(transform->_scale.x);
    const float sy = Sign(transform->_scale.y);
    transform->_scale.y = map->TileHeight() * h * sy;
    transform->_scale.x = map->TileWidth() * w * sx;
  }
  const L_Math::Vector2D centre = map->TileToWorld(_curr.x, _curr.y);
  transform->_position = AlignPosition(centre.x, centre.y);
  UpdateOccupancy();
  return transform->_scale;
}

L_Math::Vector2D TileOccupant_C::AlignPosition(float cx, float cy) const {
  Tilemap_C* map = Map();
  const Transform_C* transform = Placement();
  if (map == nullptr || transform == nullptr) return {cx, cy};
  const float tileW = map->TileWidth();
  const float tileH = map->TileHeight();
  // A mirrored object (negative size or scale) lines up as its unmirrored self.
  const float ex = _scaleWithTransform ? tileW * std::fabs(_size.x) : std::fabs(transform->_scale.x);
  const float ey = _scaleWithTransform ? tileH * std::fabs(_size.y) : std::fabs(transform->_scale.y);
  L_Math::Vector2D position{cx, cy};
  if (_xAlign == TILEX_ALIGN_LEFT) position.x = cx + (ex * 0.5f - tileW * 0.5f);
  if (_xAlign == TILEX_ALIGN_RIGHT) position.x = cx - (ex * 0.5f - tileW * 0.5f);
  if (_yAlign == TILEY_ALIGN_TOP) position.y = cy - (ey * 0.5f - tileH * 0.5f);
  if (_yAlign == TILEY_ALIGN_BOTTOM) position.y = cy + (ey * 0.5f - tileH * 0.5f);
  return position;
}

L_Math::Vector2D TileOccupant_C::GetAnchorPoint() const {
  Tilemap_C* map = Map();
  const Transform_C* transform = Placement();
  if (transform == nullptr) return {};
  L_Math::Vector2D anchor = transform->_position;
  if (map == nullptr) return anchor;
  const float halfW = map->TileWidth() * std::fabs(_size.x) * 0.5f;
  const float halfH = map->TileHeight() * std::fabs(_size.y) * 0.5f;
  if (_xAlign == TILEX_ALIGN_LEFT) anchor.x -= halfW;
  if (_xAlign == TILEX_ALIGN_RIGHT) anchor.x += halfW;
  if (_yAlign == TILEY_ALIGN_TOP) anchor.y += halfH;
  if (_yAlign == TILEY_ALIGN_BOTTOM) anchor.y -= halfH;
  return anchor;
}

L_Math::Rect TileOccupant_C::GetWorldRect() const {
  Tilemap_C* map = Map();
  if (map == nullptr) return {};
  // Off the grid the cell is where it would be.
  const L_Math::Vector2D c = map->TileToWorld(_curr.x, _curr.y);
  const float tileW = map->TileWidth();
  const float tileH = map->TileHeight();
  const float extraW = (std::fabs(_size.x) - 1.0f) * tileW;
  const float extraH = (std::fabs(_size.y) - 1.0f) * tileH;
  L_Math::Rect rect;
  if (_xAlign == TILEX_ALIGN_LEFT) {
    rect.left = c.x - tileW * 0.5f;
    rect.right = c.x + tileW + extraW;
  } else if (_xAlign == TILEX_ALIGN_RIGHT) {
    rect.left = c.x - tileW - extraW;
    rect.right = c.x + tileW * 0.5f;
  } else {
    rect.left = c.x - tileW * 0.5f - extraW * 0.5f;
    rect.right = c.x + tileW * 0.5f + extraW * 0.5f;
  }
  if (_yAlign == TILEY_ALIGN_TOP) {
    rect.top = c.y + tileH * 0.5f;
    rect.bottom = c.y - tileH - extraH;
  } else if (_yAlign == TILEY_ALIGN_BOTTOM) {
    rect.bottom = c.y - tileH * 0.5f;
    rect.top = c.y + tileH * 0.5f + extraH;
  } else {
    rect.bottom = c.y - tileH * 0.5f - extraH * 0.5f;
    rect.top = c.y + tileH * 0.5f + extraH * 0.5f;
  }
  return rect;
}

void TileOccupant_C::UpdateOccupancy() {
  const EngineManagers::ObjectHandle self = owner == nullptr ? EngineManagers::NONE_OBJECT : owner->handle;
  for (Tile* tile : occupied) {
    if (tile == nullptr || tile->x == -1 || tile->y == -1) continue;
    tile->grid->RemoveOccupant(*tile, self);
  }
  occupied.clear();
  Tilemap_C* map = Map();
  if (map == nullptr) return;
  // A mirrored object covers the cells of its unmirrored self.
  const float w = std::fabs(_size.x);
  const float h = std::fabs(_size.y);
  int ox = _curr.x;
  if (_xAlign == TILEX_ALIGN_CENTRE) ox -= RoundCells((w - 1.0f) * 0.5f);
  if (_xAlign == TILEX_ALIGN_RIGHT) ox -= RoundCells(w - 1.0f);
  int oy = _curr.y;
  if (_yAlign == TILEY_ALIGN_TOP) oy += RoundCells(h - 1.0f);
  if (_yAlign == TILEY_ALIGN_CENTRE) oy += RoundCells((h - 1.0f) * 0.5f);
  map->TilesInRect(occupied, ox, oy, RoundCells(w), RoundCells(h));
  for (Tile* tile : occupied) tile->grid->AddOccupant(*tile, self);
}

void TileOccupant_C::PlaceOnNewCells() {
  occupied.clear();
  UpdateOccupancy();
}

void TileOccupant_C::Update() {
  Tilemap_C* map = Map();
  Transform_C* transform = Placement();
  if (map == nullptr || transform == nullptr) return;
  const float tileW = map->TileWidth();
  const float tileH = map->TileHeight();
  const L_Math::Vector2D d = transform->_position - lastPosition;
  bool moved = false;
  bool resized = false;
  // A map without a size has no cells to move between.
  const double cellsX = tileW > 0.0f ? WholeCellsMoved(static_cast<double>(d.x) / tileW) : 0.0;
  const double cellsY = tileH > 0.0f ? WholeCellsMoved(static_cast<double>(d.y) / tileH) : 0.0;
  if (cellsX != 0.0) {
    _curr.x = BoundedInt(_curr.x + cellsX);
    moved = true;
  }
  if (cellsY != 0.0) {
    // World y grows upward, rows downward.
    _curr.y = BoundedInt(_curr.y - cellsY);
    moved = true;
  }
  if (_scaleWithTransform && UsableReference(refScale)) {
    const L_Math::Vector2D size{std::fabs(transform->_scale.x) / std::fabs(refScale.x) * refSize.x,
                                std::fabs(transform->_scale.y) / std::fabs(refScale.y) * refSize.y};
    if (size != _size) {
      const L_Math::Vector2D anchor = GetAnchorPoint();
      _size = size;
      resized = true;
      transform->_position = AlignPosition(anchor.x, anchor.y);
      const L_Math::Vector2D centre = map->TileToWorld(_curr.x, _curr.y);
      lastPosition = AlignPosition(centre.x, centre.y);
    }
  }
  if (moved) {
    const L_Math::Vector2D centre = map->TileToWorld(_curr.x, _curr.y);
    lastPosition = AlignPosition(centre.x, centre.y);
  }
  if (moved || resized) UpdateOccupancy();
}

TileOccupantManager::TileOccupantManager(std::string typeName)
    : ComponentManager_Base<TileOccupant_C>(std::move(typeName), EngineManagers::COMPONENT_POOL_CAPACITY) {}

void TileOccupantManager::OnUpdate() {
  for (int i = 0; i < components.Used(); ++i) {
    TileOccupant_C& occupant = components.At(i);
    if (occupant.IsLive()) occupant.Update();
  }
}

}  // namespace ComponentManagers
