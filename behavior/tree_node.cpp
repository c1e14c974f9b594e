/*
 * Carries out the shared run protocol. RunChild opens a node with Enter when it is not already
 * Running and closes it with Exit on any other answer. AbortChild and a decorator's Exit stop a
 * child that is still Running.
 */
#include "behavior/tree_node.h"

namespace L_BehaviorTree {

void TreeNode_Base::Enter(void*) {}
void TreeNode_Base::Exit(NodeStatus, void*) {}

NodeStatus RunChild(TreeNode_Base& child, void* context) {
  // A Running child is in the middle of a streak, so Enter runs only on its first tick.
  if (child.status != NodeStatus::Running) child.Enter(context);
  NodeStatus answer = child.Tick(context);
  child.status = answer;
  if (answer != NodeStatus::Running) child.Exit(answer, context);
  return child.status;
}

void AbortChild(TreeNode_Base& child, void* context) {
  child.status = NodeStatus::Aborted;
  child.Exit(NodeStatus::Aborted, context);
}

void TreeDecorator_Base::Exit(NodeStatus, void* context) {
  if (child && child->status == NodeStatus::Running) AbortChild(*child, context);
}

TreeComposite_Base::~TreeComposite_Base() {
  for (NodePtr& node : children) node.reset();
}

TreeNode_Base& TreeComposite_Base::AddChild(NodePtr node) {
  children.push_back(std::move(node));
  return *children.back();
}

}  // namespace L_BehaviorTree
