#pragma once

namespace EngineManagers {

// Base of every core manager. Each manager is one process-wide object, reached through its own
// static `Instance()` accessor; construction only sets fields, the work is done by StartUp.
class ICoreManager {
 public:
  // 0 means success.
  virtual int StartUp() = 0;
  virtual void Update() = 0;
  virtual int ShutDown() = 0;

 protected:
  ~ICoreManager() = default;
};

}  // namespace EngineManagers
