/*
 * Enter, Tick and Exit of the composite nodes. Children are run through RunChild, and the
 * composites read each child's status field afterwards to decide what to resume, skip or stop.
 * Sequences, priorities and the random selector keep the index of their current child and reset it
 * to -1 on exit. The sequence also checks that index after each child to see whether it was exited
 * mid-tick. Running children are stopped through AbortChild, except under the random selector,
 * which exits its child directly with its own status.
 */
#include "behavior/tree_composites.h"

#include <cassert>

#include "core/random.h"

namespace L_BehaviorTree {

namespace {

std::int32_t Count(const TreeComposite_Base& composite) {
  return static_cast<std::int32_t>(composite.children.size());
}

TreeNode_Base& ChildAt(TreeComposite_Base& composite, std::int32_t index) {
  // Checked only in builds with asserts enabled; callers keep the index in range themselves.
  assert(index >= 0 && index < Count(composite));
  return *composite.children[static_cast<std::size_t>(index)];
}

// The exit of sequences and priorities: the child being run is stopped when still Running.
void ExitCurrentChild(TreeComposite_Base& composite, std::int32_t& index, void* context) {
  // A sequence whose last child succeeded leaves index equal to Count, so nothing is stopped then.
  if (index != -1 && index < Count(composite)) {
    TreeNode_Base& current = ChildAt(composite, index);
    if (current.status == NodeStatus::Running) AbortChild(current, context);
  }
  index = -1;
}

// Parallels stop their Running children, first to last.
void AbortRunningChildren(TreeComposite_Base& composite, void* context) {
  for (NodePtr& child : composite.children) {
    if (child->status == NodeStatus::Running) AbortChild(*child, context);
  }
}

void MakeChildrenFresh(TreeComposite_Base& composite) {
  for (NodePtr& child : composite.children) child->status = NodeStatus::Fresh;
}

}  // namespace

void TreeSequence::Enter(void*) { index = 0; }

NodeStatus TreeSequence::Tick(void* context) {
  while (index >= 0 && index < Count(*this)) {
    NodeStatus answer = RunChild(ChildAt(*this, index), context);
    // Exited while the child ran (its run was ended from inside the child): nothing more runs.
    if (index < 0) return NodeStatus::Aborted;
    // Running or Failure leaves index on this child, so the next Tick resumes here without
    // re-running earlier children.
    if (answer != NodeStatus::Success) return answer;
    ++index;
  }
  // Ticking without a prior Enter (index -1) skips the loop and answers Aborted at once.
  return index < 0 ? NodeStatus::Aborted : NodeStatus::Success;
}

void TreeSequence::Exit(NodeStatus, void* context) { ExitCurrentChild(*this, index, context); }

void TreePriority::Enter(void*) {
  index = 0;
  previousIndex = 0;
}

NodeStatus TreePriority::Tick(void* context) {
  // Remembers last tick's winner before the scan restarts from the first child.
  previousIndex = index;
  index = 0;
  if (children.empty()) return NodeStatus::Failure;
  NodeStatus answer;
  while ((answer = RunChild(ChildAt(*this, index), context)) == NodeStatus::Failure) {
    if (++index == Count(*this)) return NodeStatus::Failure;
  }
  // The winner lies before last tick's choice, which answered Running then and is stopped now.
  if (previousIndex > index && previousIndex < Count(*this)) AbortChild(ChildAt(*this, previousIndex), context);
  return answer;
}

void TreePriority::Exit(NodeStatus, void* context) { ExitCurrentChild(*this, index, context); }

void TreeParallel::Enter(void*) { MakeChildrenFresh(*this); }

NodeStatus TreeParallel::Tick(void* context) {
  for (NodePtr& child : children) {
    // Children that succeeded earlier in this run are skipped, so a Success holds until Enter
    // makes them Fresh again.
    if (child->status != NodeStatus::Success) RunChild(*child, context);
  }
  bool anyRunning = false;
  for (NodePtr& child : children) {
    if (child->status == NodeStatus::Failure) {
      // Running siblings, including ones ticked this very tick, are aborted before the failure is
      // reported.
      AbortRunningChildren(*this, context);
      return NodeStatus::Failure;
    }
    if (child->status == NodeStatus::Running) anyRunning = true;
  }
  return anyRunning ? NodeStatus::Running : NodeStatus::Success;
}

void TreeParallel::Exit(NodeStatus, void* context) { AbortRunningChildren(*this, context); }

void TreeParallelEndless::Enter(void*) { MakeChildrenFresh(*this); }

void TreeParallelEndless::Exit(NodeStatus, void* context) { AbortRunningChildren(*this, context); }

NodeStatus TreeParallelEndless::Tick(void* context) {
  // Each child's answer is ignored; a child that failed or succeeded is run again on the next
  // tick.
  for (NodePtr& child : children) RunChild(*child, context);
  return NodeStatus::Running;
}

void TreeRandomSelector::Enter(void*) {
  // Never built without children; one without any has nothing to choose and fails.
  if (children.empty()) {
    index = -1;
    return;
  }
  // Modulo the child count: with 3 children, a roll of 7 picks index 1.
  index = static_cast<std::int32_t>(static_cast<unsigned>(Rand15()) % children.size());
}

NodeStatus TreeRandomSelector::Tick(void* context) {
  if (index == -1) return NodeStatus::Failure;
  return RunChild(ChildAt(*this, index), context);
}

void TreeRandomSelector::Exit(NodeStatus exitStatus, void* context) {
  if (index == -1) return;
  TreeNode_Base& chosen = ChildAt(*this, index);
  if (chosen.status == NodeStatus::Running) {
    // The status is set before Exit, so the child's Exit sees the parent's exit status rather than
    // AbortChild's handling.
    chosen.status = exitStatus;
    chosen.Exit(exitStatus, context);
  }
  // After exit, a Tick fails until Enter picks a child again.
  index = -1;
}

}  // namespace L_BehaviorTree
