#pragma once

#include "behavior/tree_node.h"

namespace L_BehaviorTree {

// Swaps the child's Success and Failure; Running, Aborted and Fresh pass unchanged.
class TreeInverter : public TreeDecorator_Base {
 public:
  using TreeDecorator_Base::TreeDecorator_Base;
  NodeStatus Tick(void* context) override;
};

// Runs its child on the first tick of every run and then once per interval of scaled frame time,
// carrying the remainder over. Never succeeds: Running until the child fails.
class TickedEffect : public TreeDecorator_Base {
 public:
  TickedEffect(NodePtr onlyChild, double intervalSeconds);
  void Enter(void* context) override;
  NodeStatus Tick(void* context) override;

  // Seconds.
  double interval = 1.0;
  // Seconds of scaled frame time since the child last ran, beyond the interval's multiples.
  double accumulator = 0.0;
};

}  // namespace L_BehaviorTree
