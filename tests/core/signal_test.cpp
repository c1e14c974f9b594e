/*
 * Signal<int> keeps slots of an object pointer, a callback and a float priority. Emit calls them
 * highest priority first, and newest first among equal priorities. Disconnect only blanks slots,
 * and the next Emit removes them. An optional combiner is consulted after a callback and can end
 * the emission. The last tests connect, emit and disconnect from inside callbacks.
 */
#include "core/signal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace signal_test {

struct Recorder {
  std::vector<std::string> calls;
};

struct Named {
  Recorder* recorder;
  std::string name;
};

// The signal hands back the object given to Connect as a void pointer, so the callback casts it to
// the type it was connected with.
void Record(void* object, int) {
  auto* named = static_cast<Named*>(object);
  named->recorder->calls.push_back(named->name);
}

TEST(Signal, HigherPriorityFirstAndNewestFirstAmongEquals) {
  Recorder recorder;
  Named a{&recorder, "a0"}, b{&recorder, "b10"}, c{&recorder, "c5"}, d{&recorder, "d10"};
  Signal<int> signal;
  signal.Connect(0.0f, &a, Record);
  signal.Connect(10.0f, &b, Record);
  signal.Connect(5.0f, &c, Record);
  // Connect returns 0 for d, the newest of the two priority-10 slots, which is also the first slot
  // called.
  EXPECT_EQ(signal.Connect(10.0f, &d, Record), 0);
  signal.Emit(1);
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"d10", "b10", "c5", "a0"}));
}

TEST(Signal, DisconnectBlanksEveryMatchingSlot) {
  Recorder recorder;
  Named a{&recorder, "a"};
  Signal<int> signal;
  signal.Connect(0.0f, &a, Record);
  signal.Connect(0.0f, &a, Record);
  signal.Disconnect(&a, Record);
  EXPECT_EQ(signal.SlotCount(), 2u);
  signal.Emit(1);
  EXPECT_TRUE(recorder.calls.empty());
  EXPECT_EQ(signal.SlotCount(), 0u);
}

struct CombinerState {
  int calls = 0;
  bool answer = false;
};

bool Answer(void* object) {
  auto* state = static_cast<CombinerState*>(object);
  ++state->calls;
  return state->answer;
}

TEST(Signal, CombinerStopsAfterFirstCallback) {
  Recorder recorder;
  Named a{&recorder, "a"}, b{&recorder, "b"};
  CombinerState state;
  Signal<int> signal;
  // The combiner answers false. With no slots it is never consulted. With two slots it is
  // consulted once, after b, the newest, and a is never called.
  signal.combiner = {&state, Answer};
  signal.Emit(1);
  EXPECT_EQ(state.calls, 0);
  signal.Connect(0.0f, &a, Record);
  signal.Connect(0.0f, &b, Record);
  signal.Emit(1);
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"b"}));
  EXPECT_EQ(state.calls, 1);
}

// A callback that disconnects itself and everyone, connects a newcomer and emits again.
struct Reentrant {
  Signal<int>* signal = nullptr;
  Recorder* recorder = nullptr;
  Named late{nullptr, "late"};
  int depth = 0;
};

// Only the level-0 call meddles. It adds `late` at priority -1, emits again at level 1, then
// disconnects everything, which ends the outer emission.
void Meddle(void* object, int level) {
  auto* r = static_cast<Reentrant*>(object);
  r->recorder->calls.push_back("meddle" + std::to_string(level));
  if (level > 0) return;
  r->late.recorder = r->recorder;
  r->signal->Connect(-1.0f, &r->late, Record);
  r->signal->Emit(level + 1);
  r->signal->DisconnectAll();
}

TEST(Signal, ReentrantEmissionAndDisconnectDuringEmissionAreSafe) {
  Recorder recorder;
  Signal<int> signal;
  Reentrant reentrant{&signal, &recorder};
  Named after{&recorder, "after"};
  signal.Connect(1.0f, &reentrant, Meddle);
  signal.Connect(0.0f, &after, Record);
  signal.Emit(0);
  // The nested emission reaches everyone, including the slot connected behind the caller; after
  // DisconnectAll the outer emission calls nobody else.
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"meddle0", "meddle1", "after", "late"}));
  EXPECT_EQ(signal.SlotCount(), 0u);
}

// `behind` (priority 0) sorts after the running slot (5), so the same emission still reaches it.
// `front` (10) sorts before the running slot and is not called.
TEST(Signal, SlotConnectedBehindTheCallerIsCalledInTheSameEmission) {
  Recorder recorder;
  Signal<int> signal;
  struct Adder {
    Signal<int>* signal;
    Named* behind;
    Named* front;
  };
  Named behind{&recorder, "behind"}, front{&recorder, "front"};
  Adder adder{&signal, &behind, &front};
  signal.Connect(5.0f, &adder, [](void* object, int) {
    auto* a = static_cast<Adder*>(object);
    a->signal->Connect(0.0f, a->behind, Record);
    a->signal->Connect(10.0f, a->front, Record);
  });
  signal.Emit(1);
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"behind"}));
}

}  // namespace signal_test
