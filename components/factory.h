#pragma once

#include <cassert>
#include <cstdint>
#include <utility>
#include <vector>

#include "components/component_handle.h"

namespace L_Factory {

// Lets a handle name a pool of any element type.
class Factory_Base {
 public:
  virtual ~Factory_Base() = default;
  virtual void Release(EngineManagers::ComponentHandle handle) = 0;
};

// A fixed pool of T by value, reused first-fit. The storage is reserved once and creation stops one
// short of the capacity, so the array never reallocates and element addresses stay valid.
// T supplies `bool IsLive() const` and `void ReleaseInPool()`.
template <typename T>
class Factory : public Factory_Base {
 public:
  explicit Factory(int poolCapacity) : capacity(poolCapacity) {
    elements.reserve(static_cast<std::size_t>(poolCapacity));
  }
  ~Factory() override { Clear(); }

  Factory(const Factory&) = delete;
  Factory& operator=(const Factory&) = delete;

  // A new element built from the arguments, or the none handle (and nothing changed) when full.
  template <typename... Args>
  EngineManagers::ComponentHandle Create(Args&&... args) {
    if (IsFull()) return {};
    // Either way a constructor that throws (a bad description) leaves the pool as it was.
    std::int32_t index = FirstFree();
    if (index >= 0) {
      T element(std::forward<Args>(args)...);
      elements[static_cast<std::size_t>(index)] = std::move(element);
    } else {
      // Built in place: a type's copy constructor may keep only part of its source.
      index = static_cast<std::int32_t>(elements.size());
      elements.emplace_back(std::forward<Args>(args)...);
    }
    ++liveCount;
    firstMaybeFree = index + 1;
    AfterCreate(elements[static_cast<std::size_t>(index)]);
    return {index, this};
  }

  // As Create, the element being a copy of the source.
  EngineManagers::ComponentHandle CreateCopy(const T& source) { return Create(source); }

  void Release(EngineManagers::ComponentHandle handle) override {
    assert(handle.pool == this && handle.index >= 0 && handle.index < static_cast<std::int32_t>(elements.size()));
    T& element = elements[static_cast<std::size_t>(handle.index)];
    if (!element.IsLive()) return;
    element.ReleaseInPool();
    --liveCount;
    if (handle.index < firstMaybeFree) firstMaybeFree = handle.index;
  }

  void Clear() {
    for (T& element : elements) {
      if (!element.IsLive()) continue;
      element.ReleaseInPool();
      --liveCount;
    }
    liveCount = 0;
    firstMaybeFree = 0;
  }

  bool IsFull() const { return liveCount >= capacity - 1; }
  int LiveCount() const { return liveCount; }
  // Elements ever used (live or released); indices below this are valid to At.
  int Used() const { return static_cast<int>(elements.size()); }
  T& At(std::int32_t index) { return elements[static_cast<std::size_t>(index)]; }
  const T& At(std::int32_t index) const { return elements[static_cast<std::size_t>(index)]; }

 private:
  std::int32_t FirstFree() const {
    for (auto i = static_cast<std::size_t>(firstMaybeFree); i < elements.size(); ++i) {
      if (!elements[i].IsLive()) return static_cast<std::int32_t>(i);
    }
    return -1;
  }

  // Components are told they were placed; other elements have no such hook.
  static void AfterCreate(T& element) {
    if constexpr (requires { element.OnCreate(); }) element.OnCreate();
  }

  const int capacity;
  std::vector<T> elements;
  int liveCount = 0;
  // Every element below this index is live, so the first-fit scan may start here.
  std::int32_t firstMaybeFree = 0;
};

}  // namespace L_Factory
