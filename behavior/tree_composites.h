#pragma once

#include <cstdint>

#include "behavior/tree_node.h"

namespace L_BehaviorTree {

// Runs its children in order; a Running child is resumed on the next tick without running the
// ones before it again. Any answer but Success ends the tick with that answer; a sequence exited
// from inside one of its children's ticks answers Aborted and runs nothing more.
class TreeSequence : public TreeComposite_Base {
 public:
  NodeStatus Tick(void* context) override;
  void Enter(void* context) override;
  // Aborts the current child when it is Running.
  void Exit(NodeStatus exitStatus, void* context) override;

  // The child being run; -1 outside a run.
  std::int32_t index = -1;
};

// A selector re-evaluated from the first child on every tick: the first child that does not fail
// wins, and a Running child that lost its place to an earlier one is aborted.
class TreePriority : public TreeComposite_Base {
 public:
  NodeStatus Tick(void* context) override;
  void Enter(void* context) override;
  void Exit(NodeStatus exitStatus, void* context) override;

  // The child chosen this tick; -1 outside a run.
  std::int32_t index = -1;
  // The child chosen last tick; meaningful only while the priority answers Running.
  std::int32_t previousIndex = -1;
};

// Runs every child that has not succeeded in this run; fails as soon as one fails (aborting the
// Running ones), succeeds when all have succeeded.
class TreeParallel : public TreeComposite_Base {
 public:
  NodeStatus Tick(void* context) override;
  // Every child becomes Fresh.
  void Enter(void* context) override;
  // Aborts every Running child, in order.
  void Exit(NodeStatus exitStatus, void* context) override;
};

// Runs every child on every tick, whatever it answered before; always Running. Entered and
// exited as TreeParallel.
class TreeParallelEndless : public TreeComposite_Base {
 public:
  NodeStatus Tick(void* context) override;
  void Enter(void* context) override;
  void Exit(NodeStatus exitStatus, void* context) override;
};

// Runs one child chosen at random when the run begins.
class TreeRandomSelector : public TreeComposite_Base {
 public:
  NodeStatus Tick(void* context) override;
  // Chooses the child with the C runtime generator.
  void Enter(void* context) override;
  // A Running child is exited with the status this node exits with.
  void Exit(NodeStatus exitStatus, void* context) override;

  // The chosen child; -1 when none is chosen.
  std::int32_t index = -1;
};

}  // namespace L_BehaviorTree
