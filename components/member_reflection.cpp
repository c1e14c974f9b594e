/*
 * Finds a member type tag's row in MemberTypes by linear search.
 */
#include "components/member_reflection.h"

namespace EngineManagers {

int MemberTypeRow(const std::string& tag) {
  for (std::size_t row = 0; row < MEMBER_TYPE_TAGS.size(); ++row) {
    if (tag == MEMBER_TYPE_TAGS[row]) return static_cast<int>(row);
  }
  // Any tag starting "enum", even a bare "enum", maps to the enum row.
  if (tag.compare(0, 4, "enum") == 0) return static_cast<int>(ENUM_MEMBER_ROW);
  return -1;
}

}  // namespace EngineManagers
