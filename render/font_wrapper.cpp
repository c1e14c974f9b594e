#include "render/font_wrapper.h"

namespace EngineManagers {

FontWrapper& FontWrapper::Instance() {
  static FontWrapper wrapper;
  return wrapper;
}

}  // namespace EngineManagers
