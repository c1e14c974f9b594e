/*
 * Drives small behaviour trees built from recording leaves through RunChild and checks, frame by
 * frame, the status the root returns and the exact order of enter, tick and exit calls its leaves
 * log. Table cases build a fresh tree per case and clear the shared journal before each frame. The
 * remaining tests inspect node state such as index and status after aborts, abort a sequence from
 * inside a child's tick, drive TickedEffect off the time manager's frame time, seed the C
 * generator to predict a random pick, and check context passing and deletion order.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "behavior/tree_composites.h"
#include "behavior/tree_decorators.h"
#include "core/random.h"
#include "core/time_manager.h"
#include "recording_leaf.h"

namespace behavior_test {

using namespace L_BehaviorTree;

// Short names keep the case tables readable; in the journals exit 0 pairs with Success, 1 with
// Failure and 3 with an abort.
constexpr NodeStatus S = NodeStatus::Success;
constexpr NodeStatus F = NodeStatus::Failure;
constexpr NodeStatus R = NodeStatus::Running;

// Adds each node in argument order through a fold expression, so the first argument becomes child
// 0; with no nodes it returns an empty composite.
template <typename C, typename... Nodes>
NodePtr Make(Nodes... nodes) {
  auto composite = std::make_unique<C>();
  (composite->AddChild(std::move(nodes)), ...);
  return composite;
}

// One frame of a case: what the root answers and what the leaves saw, in order.
struct Frame {
  NodeStatus root;
  Journal lines;
};

struct TreeCase {
  const char* name;
  // Builds a new tree whose leaves log into the given journal, so one case's scripts and node
  // state never reach the next.
  std::function<NodePtr(Journal&)> build;
  std::vector<Frame> frames;
};

// Empty composites show the defaults: sequence and parallel succeed, priority fails, endless
// parallel keeps running. In the priority abort case, frame 2 sees A succeed ahead of running B,
// so B exits with 3; frame 3 shows B is not aborted again.
TEST(TreeFramework, CompositesRunTheirChildrenByTheRunRule) {
  const TreeCase cases[] = {
      {"empty sequence succeeds", [](Journal&) { return Make<TreeSequence>(); }, {{S, {}}}},
      {"empty priority fails", [](Journal&) { return Make<TreePriority>(); }, {{F, {}}}},
      {"empty parallel succeeds", [](Journal&) { return Make<TreeParallel>(); }, {{S, {}}}},
      {"empty endless parallel runs", [](Journal&) { return Make<TreeParallelEndless>(); }, {{R, {}}}},
      {"sequence resumes its running child without running the ones before it",
       [](Journal& j) { return Make<TreeSequence>(Leaf(j, "A", {S}), Leaf(j, "B", {R, S})); },
       {{R, {"A enter", "A tick", "A exit 0", "B enter", "B tick"}}, {S, {"B tick", "B exit 0"}}}},
      {"sequence stops at a failure",
       [](Journal& j) { return Make<TreeSequence>(Leaf(j, "A", {F}), Leaf(j, "B", {S})); },
       {{F, {"A enter", "A tick", "A exit 1"}}}},
      {"priority aborts the running child that an earlier one overtakes, once",
       [](Journal& j) { return Make<TreePriority>(Leaf(j, "A", {F, S}), Leaf(j, "B", {R})); },
       {{R, {"A enter", "A tick", "A exit 1", "B enter", "B tick"}},
        {S, {"A enter", "A tick", "A exit 0", "B exit 3"}},
        {S, {"A enter", "A tick", "A exit 0"}}}},
      {"priority whose running winner fails issues no abort",
       [](Journal& j) { return Make<TreePriority>(Leaf(j, "A", {R, F}), Leaf(j, "B", {R})); },
       {{R, {"A enter", "A tick"}}, {R, {"A tick", "A exit 1", "B enter", "B tick"}}}},
      {"priority fails when every child fails",
       [](Journal& j) { return Make<TreePriority>(Leaf(j, "A", {F}), Leaf(j, "B", {F})); },
       {{F, {"A enter", "A tick", "A exit 1", "B enter", "B tick", "B exit 1"}}}},
      {"parallel skips succeeded children, aborts the running ones on a failure and starts afresh",
       [](Journal& j) {
         // B's script R, F, R: frame 2 fails the parallel while C is running, so C is aborted;
         // frame 3 starts over and enters A again although it had succeeded.
         return Make<TreeParallel>(Leaf(j, "A", {S}), Leaf(j, "B", {R, F, R}), Leaf(j, "C", {R}));
       },
       {{R, {"A enter", "A tick", "A exit 0", "B enter", "B tick", "C enter", "C tick"}},
        {F, {"B tick", "B exit 1", "C tick", "C exit 3"}},
        {R, {"A enter", "A tick", "A exit 0", "B enter", "B tick", "C enter", "C tick"}}}},
      {"endless parallel runs succeeded children again",
       [](Journal& j) { return Make<TreeParallelEndless>(Leaf(j, "A", {S}), Leaf(j, "B", {R})); },
       {{R, {"A enter", "A tick", "A exit 0", "B enter", "B tick"}},
        {R, {"A enter", "A tick", "A exit 0", "B tick"}}}},
      {"inverter passes running on and swaps success and failure",
       [](Journal& j) { return std::make_unique<TreeInverter>(Leaf(j, "A", {R, S, F})); },
       {{R, {"A enter", "A tick"}}, {F, {"A tick", "A exit 0"}}, {S, {"A enter", "A tick", "A exit 1"}}}},
  };
  for (const TreeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Journal journal;
    NodePtr root = c.build(journal);
    int context = 0;
    for (std::size_t f = 0; f < c.frames.size(); ++f) {
      SCOPED_TRACE("frame " + std::to_string(f + 1));
      journal.clear();
      EXPECT_EQ(RunChild(*root, &context), c.frames[f].root);
      EXPECT_EQ(journal, c.frames[f].lines);
    }
    // Destroying the tree while journal still exists lets each leaf's destructor log its deletion
    // into it.
    journal.clear();
    root.reset();
  }
}

// Frame 1: A fails and B runs, so index is 1. Frame 2: A succeeds, B is aborted and the priority
// finishes, leaving index at -1 and B's status Aborted.
TEST(TreeFramework, PriorityIsExitedAfterItsChildrenAndEnteredAgainOnItsNextTick) {
  Journal journal;
  TreePriority priority;
  priority.AddChild(Leaf(journal, "A", {F, S}));
  priority.AddChild(Leaf(journal, "B", {R}));
  int context = 0;
  RunChild(priority, &context);
  EXPECT_EQ(priority.index, 1);
  RunChild(priority, &context);
  EXPECT_EQ(priority.index, -1);
  EXPECT_EQ(priority.children[1]->status, NodeStatus::Aborted);
}

// A's action aborts the sequence during A's own tick; A still exits with 0, the run returns
// Aborted and B is never entered.
TEST(TreeFramework, SequenceEndedFromInsideItsChildsTickRunsNothingMore) {
  Journal journal;
  TreeSequence sequence;
  auto& first = static_cast<RecordingLeaf&>(sequence.AddChild(Leaf(journal, "A", {S})));
  sequence.AddChild(Leaf(journal, "B", {S}));
  int context = 0;
  first.action = [&](void* tickContext) { AbortChild(sequence, tickContext); };
  EXPECT_EQ(RunChild(sequence, &context), NodeStatus::Aborted);
  EXPECT_EQ(journal, (Journal{"A enter", "A tick", "A exit 0"}));
  // With the action gone, the second run shows the sequence restarts at child 0 instead of
  // resuming after A.
  first.action = nullptr;
  journal.clear();
  EXPECT_EQ(RunChild(sequence, &context), NodeStatus::Success) << "the next run starts from the first child";
  EXPECT_EQ(journal, (Journal{"A enter", "A tick", "A exit 0", "B enter", "B tick", "B exit 0"}));
}

// The effect reads the scaled frame time, so the test pins it to 0.016 and puts the old value back
// at the end.
TEST(TreeFramework, TickedEffectRunsItsChildOnTheFirstTickAndOncePerIntervalAfter) {
  EngineManagers::TimeManager& time = EngineManagers::TimeManager::Instance();
  const double savedFrameTime = time.scaledFrameTime;
  time.scaledFrameTime = 0.016;
  Journal journal;
  TickedEffect effect(Leaf(journal, "A", {S}), 1.0);
  int context = 0;
  std::vector<int> ticksThatRanTheChild;
  // The effect itself stays Running; only the journal shows which ticks ran the child. 63 frames
  // of 0.016 s make 1.008 s, the first total past the 1.0 s interval, so the second run falls on
  // tick 63.
  for (int tick = 1; tick <= 70; ++tick) {
    journal.clear();
    EXPECT_EQ(RunChild(effect, &context), NodeStatus::Running);
    if (!journal.empty()) ticksThatRanTheChild.push_back(tick);
  }
  EXPECT_EQ(ticksThatRanTheChild, (std::vector<int>{1, 63}));

  // A failing child makes the effect fail at the tick it runs, and a new run starts at once.
  static_cast<RecordingLeaf&>(*effect.child).answers = {F};
  journal.clear();
  for (int tick = 71; tick <= 126 && journal.empty(); ++tick) {
    NodeStatus answer = RunChild(effect, &context);
    EXPECT_EQ(answer, journal.empty() ? NodeStatus::Running : NodeStatus::Failure);
  }
  EXPECT_EQ(journal, (Journal{"A enter", "A tick", "A exit 1"}));
  journal.clear();
  // The failure ended the effect's run, so the next call enters it afresh and the child runs at
  // once and fails again.
  EXPECT_EQ(RunChild(effect, &context), NodeStatus::Failure) << "entered again: the child runs at once";
  time.scaledFrameTime = savedFrameTime;
}

// Seeding, drawing one Rand15 value and seeding again lets the test expect the selector's first
// draw, modulo its two children, to name the chosen child.
TEST(TreeFramework, RandomSelectorChoosesWithTheRuntimeGeneratorAndPassesAnAbortOn) {
  for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    SCOPED_TRACE(seed);
    std::srand(seed);
    const int expected = Rand15() % 2;
    std::srand(seed);
    Journal journal;
    // The selector's chosen child runs until the priority's first child wins and aborts it.
    auto priority = std::make_unique<TreePriority>();
    priority->AddChild(Leaf(journal, "First", {F, S}));
    auto& selector = priority->Add<TreeRandomSelector>();
    selector.AddChild(Leaf(journal, "A", {R}));
    selector.AddChild(Leaf(journal, "B", {R}));
    int context = 0;
    EXPECT_EQ(RunChild(*priority, &context), NodeStatus::Running);
    EXPECT_EQ(selector.index, expected);
    const std::string chosen = expected == 0 ? "A" : "B";
    journal.clear();
    // First now succeeds, so the priority aborts the selector, which passes the abort on: only the
    // chosen child logs exit 3 and the selector's index resets to -1.
    EXPECT_EQ(RunChild(*priority, &context), NodeStatus::Success);
    EXPECT_EQ(journal, (Journal{"First enter", "First tick", "First exit 0", chosen + " exit 3"}));
    EXPECT_EQ(selector.index, -1);
    EXPECT_EQ(selector.children[static_cast<std::size_t>(expected)]->status, NodeStatus::Aborted);
    journal.clear();
  }
}

// The same address must reach leaves under both a composite and a decorator.
TEST(TreeFramework, ContextReachesEveryNodeUnchanged) {
  Journal journal;
  NodePtr root = Make<TreeSequence>(Make<TreeParallel>(Leaf(journal, "A", {S})),
                                    std::make_unique<TreeInverter>(Leaf(journal, "B", {F})));
  int context = 0;
  RunChild(*root, &context);
  auto& sequence = static_cast<TreeSequence&>(*root);
  auto& parallel = static_cast<TreeParallel&>(*sequence.children[0]);
  auto& inverter = static_cast<TreeInverter&>(*sequence.children[1]);
  EXPECT_EQ(static_cast<RecordingLeaf&>(*parallel.children[0]).lastContext, &context);
  EXPECT_EQ(static_cast<RecordingLeaf&>(*inverter.child).lastContext, &context);
}

// Children are freed depth first in the order they were added, so the nested parallel's A and B go
// before the inverter's C, then D.
TEST(TreeFramework, DeletingTheRootDeletesTheTreeDepthFirstChildrenInOrder) {
  Journal journal;
  NodePtr root = Make<TreeSequence>(Make<TreeParallel>(Leaf(journal, "A", {S}), Leaf(journal, "B", {S})),
                                    std::make_unique<TreeInverter>(Leaf(journal, "C", {S})), Leaf(journal, "D", {S}));
  root.reset();
  EXPECT_EQ(journal, (Journal{"A deleted", "B deleted", "C deleted", "D deleted"}));
}

}  // namespace behavior_test
