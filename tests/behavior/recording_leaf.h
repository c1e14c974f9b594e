#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "behavior/tree_node.h"

namespace behavior_test {

using L_BehaviorTree::NodePtr;
using L_BehaviorTree::NodeStatus;

// Lines such as "A enter", "A tick", "A exit 3", "A deleted", in the order they happen.
using Journal = std::vector<std::string>;

// A leaf that writes every call into a journal and answers its ticks from a script; once the
// script is used up it keeps giving its last answer.
class RecordingLeaf : public L_BehaviorTree::TreeNode_Base {
 public:
  RecordingLeaf(Journal& journalLines, std::string leafLabel, std::deque<NodeStatus> tickAnswers)
      : journal(journalLines), label(std::move(leafLabel)), answers(std::move(tickAnswers)) {}
  ~RecordingLeaf() override { journal.push_back(label + " deleted"); }

  void Enter(void* context) override {
    lastContext = context;
    journal.push_back(label + " enter");
  }
  NodeStatus Tick(void* context) override {
    lastContext = context;
    journal.push_back(label + " tick");
    NodeStatus answer = answers.empty() ? NodeStatus::Success : answers.front();
    if (answers.size() > 1) answers.pop_front();
    if (action) action(context);
    return answer;
  }
  void Exit(NodeStatus exitStatus, void* context) override {
    lastContext = context;
    journal.push_back(label + " exit " + std::to_string(static_cast<int>(exitStatus)));
  }

  Journal& journal;
  std::string label;
  std::deque<NodeStatus> answers;
  void* lastContext = nullptr;
  // Run inside each tick, after the tick is recorded.
  std::function<void(void* context)> action;
};

inline NodePtr Leaf(Journal& journal, const std::string& label, std::deque<NodeStatus> answers) {
  return std::make_unique<RecordingLeaf>(journal, label, std::move(answers));
}

}  // namespace behavior_test
