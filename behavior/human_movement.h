#pragma once

// Walking a unit to the destination of its final action: one path search, then the steps from
// the back: along the row by the physics velocity, stairs by moving to their other end, doors
// passed or opened, edges dropped off.

#include <vector>

#include "behavior/path_search.h"
#include "behavior/tree_composites.h"
#include "core/enum_registry.h"

namespace EngineManagers {
class GameObject;
}

namespace L_BehaviorTree {

// Where the object stands against the column of a step: whether it reached (or crossed) the
// column's centre in its last physics step, and by what fraction of that step it went past.
struct ColumnArrival {
  bool arrived = false;
  float overshoot = 0.0f;
};
ColumnArrival ArrivalAt(EngineManagers::GameObject& object, const Tile& stepCell);

// Whether a door object stands on the step's cell and the step is a Door step.
bool StepHasDoor(const PathStep& step);

// The search of the unit's walk to the goal, from where it stands (or, half over an edge, from
// the first supported cell under it), as the walk makes it.
PathRequest WalkRequest(EngineManagers::GameObject& unitObject, Tile* goal);

// Whether a path found for the order (action on target) from start only takes the unit up the
// target stairs: the walk then goes on as a plain walk to the path's goal.
bool IsStairsRide(const EnumValue& action, EngineManagers::GameObject& target, const std::vector<PathStep>& path,
                  const Tile* start);

// Whether the unit walks through the door object as it stands now: open or broken, or a regular
// door Sparky pushes open on the way.
bool DoorLetsThrough(EngineManagers::GameObject& unitObject, EngineManagers::GameObject& doorObject);

// Whether a door the unit cannot walk through stands on the cell (its anchor cell).
bool ShutDoorOn(EngineManagers::GameObject& unitObject, const Tile& cell);

// Whether the unit refuses stairs that lead up (Firey, the segway guard).
bool RefusesStairsUp(const EngineManagers::GameObject& unitObject);

// The found path becomes the unit's; a path that only takes it up the target stairs turns the
// order into a plain walk to the path's goal (IsStairsRide).
void AdoptPath(EngineManagers::GameObject& unitObject, const PathRequest& request);

class Movement_HasDst_Base : public TreeNode_Base {
 public:
  NodeStatus Tick(void* context) override;
};

// Searches a path when the unit has none.
class Movement_HasPath_Base : public TreeNode_Base {
 public:
  NodeStatus Tick(void* context) override;
};

// A Door step: passes an open door, has Sparky push a closed regular one, or stops the unit
// beside a door it cannot open and drops its orders (Failure).
class Movement_InteractDoor_Base : public TreeNode_Base {
 public:
  NodeStatus Tick(void* context) override;
};

class Movement_Interact_Sequence : public TreeSequence {
 public:
  Movement_Interact_Sequence();
};

// At the centre of a StairsEntry: out of play, hidden, placed at the other end. Firey and the
// segway guard refuse stairs up (Aborted, orders dropped).
class Movement_CanTele_Base : public TreeNode_Base {
 public:
  NodeStatus Tick(void* context) override;
};

class Action_Teleport_Base : public TreeNode_Base {
 public:
  NodeStatus Tick(void* context) override;
};

class Teleport_Sequence : public TreeSequence {
 public:
  explicit Teleport_Sequence(NodePtr first);
};

// The four walking leaves stop the unit when they are aborted.
class Movement_WalkLeaf : public TreeNode_Base {
 public:
  void Exit(NodeStatus exitStatus, void* context) override;
};

class Movement_IsMovingLeft_Base : public Movement_WalkLeaf {
 public:
  NodeStatus Tick(void* context) override;
};

class Movement_IsMovingRight_Base : public Movement_WalkLeaf {
 public:
  NodeStatus Tick(void* context) override;
};

class Movement_MoveLeft_Base : public Movement_WalkLeaf {
 public:
  NodeStatus Tick(void* context) override;
};

class Movement_MoveRight_Base : public Movement_WalkLeaf {
 public:
  NodeStatus Tick(void* context) override;
};

class Movement_IsLeft_Sequence : public TreeSequence {
 public:
  Movement_IsLeft_Sequence();
};

class Movement_IsRight_Sequence : public TreeSequence {
 public:
  Movement_IsRight_Sequence();
};

class Movement_Move_Priority : public TreePriority {
 public:
  Movement_Move_Priority();
};

class Movement_MoveSubTree_Sequence : public TreeSequence {
 public:
  Movement_MoveSubTree_Sequence();
};

class Movement_AttemptToMove_Sequence : public TreeSequence {
 public:
  Movement_AttemptToMove_Sequence();
};

class Action_Movement_Sequence : public TreeSequence {
 public:
  Action_Movement_Sequence();
};

}  // namespace L_BehaviorTree
