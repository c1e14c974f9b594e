/*
 * Gives each manager a unique id from one counter shared by every construction, starting at 1.
 */
#include "components/component_manager_interface.h"

#include <utility>

namespace EngineManagers {

namespace {
std::int32_t managersConstructed = 0;
}

ComponentManager_Interface::ComponentManager_Interface(std::string typeName)
    : id(++managersConstructed), name(std::move(typeName)) {}

}  // namespace EngineManagers
