/*
 * Two decorators: one swaps its child's Success and Failure, the other runs its child once per
 * interval of scaled time while itself staying Running.
 */
#include "behavior/tree_decorators.h"

#include "core/time_manager.h"

namespace L_BehaviorTree {

NodeStatus TreeInverter::Tick(void* context) {
  switch (RunChild(*child, context)) {
    case NodeStatus::Success:
      return NodeStatus::Failure;
    case NodeStatus::Failure:
      return NodeStatus::Success;
    default:
      // Running and any other status pass through as the child's own status field.
      return child->status;
  }
}

TickedEffect::TickedEffect(NodePtr onlyChild, double intervalSeconds)
    : TreeDecorator_Base(std::move(onlyChild)), interval(intervalSeconds) {}

// Starting full makes the first Tick run the child at once.
void TickedEffect::Enter(void*) { accumulator = interval; }

NodeStatus TickedEffect::Tick(void* context) {
  accumulator += EngineManagers::TimeManager::Instance().scaledFrameTime;
  if (accumulator < interval) return NodeStatus::Running;
  // Subtracting keeps the leftover: with an interval of 1.0 and an accumulator of 1.25, 0.25
  // remains and the next run comes 0.75 s later; at most one run happens per tick.
  accumulator -= interval;
  if (RunChild(*child, context) == NodeStatus::Failure) return NodeStatus::Failure;
  return NodeStatus::Running;
}

}  // namespace L_BehaviorTree
