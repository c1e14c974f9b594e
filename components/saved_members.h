#pragma once

#include <json/json.h>

#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "components/member_json.h"
#include "components/member_reflection.h"
#include "core/json_io.h"

namespace EngineManagers {

// One saved member of a component T: the name its files spell, and how the member is read (from
// the default when loading, from its current value when overriding), written, copied and entered
// in T's reflection. A component lists its saved members once, in the order Save writes them, and
// Load, Override, Save and the copy constructor walk that list.
template <typename T>
struct SavedMember {
  std::string name;
  // source is a copy the readers may add looked-up keys to. Read and write are null for a member
  // the component reads and writes itself.
  std::function<void(T& component, Json::Value& source, bool overriding)> read;
  std::function<void(const T& component, Json::Value& json)> write;
  std::function<void(T& component, const T& from)> copy;
  // Null when the member is saved but not reachable by name.
  std::function<bool()> reflect;
};

// A value read for a member: the file's value or the fallback, passed through a component's own
// check (which may print why it keeps the fallback).
template <typename M>
using MemberCheck = M (*)(const std::string& name, M read, M fallback);

// Reads a member whose form differs from the member JSON form of its type.
template <typename M>
using MemberReader = M (*)(Json::Value& source, const std::string& name, const M& fallback);

// A reader for a list member that a description without it empties (where a member otherwise
// keeps its default or, overriding, its current value): the core JSON list form.
template <typename E>
std::vector<E> ReadAbsentAsEmpty(Json::Value& source, const std::string& name, const std::vector<E>& fallback) {
  return ReadJsonVector<E>(source, name, fallback);
}

// A saved member read and written in the member JSON form of its type:
//   Saved<&Transform_C::_scale>("_scale", L_Math::Vector2D{1.0f, 1.0f})
// check, when given, vets what was read; reader, when given, reads in place of the member form.
template <auto MEMBER>
SavedMember<typename MemberPointer<MEMBER>::Class> Saved(std::string name,
                                                          typename MemberPointer<MEMBER>::Type defaultValue,
                                                          MemberCheck<typename MemberPointer<MEMBER>::Type> check = nullptr,
                                                          MemberReader<typename MemberPointer<MEMBER>::Type> reader = nullptr) {
  using T = typename MemberPointer<MEMBER>::Class;
  using M = typename MemberPointer<MEMBER>::Type;
  SavedMember<T> member;
  member.name = name;
  member.read = [name, defaultValue, check, reader](T& component, Json::Value& source, bool overriding) {
    const M fallback = overriding ? component.*MEMBER : defaultValue;
    M read = reader == nullptr ? ReadMemberJson(source, name, fallback) : reader(source, name, fallback);
    component.*MEMBER = check == nullptr ? std::move(read) : check(name, std::move(read), fallback);
  };
  member.write = [name](const T& component, Json::Value& json) { WriteMemberJson(json, name, component.*MEMBER); };
  member.copy = [](T& component, const T& from) { component.*MEMBER = from.*MEMBER; };
  return member;
}

// The same with a default worked out at each load (a configuration value, say); an override
// keeps the current value and asks for no default.
template <auto MEMBER>
SavedMember<typename MemberPointer<MEMBER>::Class> Saved(std::string name,
                                                          typename MemberPointer<MEMBER>::Type (*defaultOf)()) {
  using T = typename MemberPointer<MEMBER>::Class;
  SavedMember<T> member = Saved<MEMBER>(name, typename MemberPointer<MEMBER>::Type{});
  member.read = [name, defaultOf](T& component, Json::Value& source, bool overriding) {
    component.*MEMBER = ReadMemberJson(source, name, overriding ? component.*MEMBER : defaultOf());
  };
  return member;
}

// The setter record that sets a member by calling the component's setter function:
// SETTER_CALL<&Unit_C::SetTeam>.
template <auto SETTER>
struct SetterFunction;
template <typename T, typename M, void (T::*SETTER)(M)>
struct SetterFunction<SETTER> {
  using Class = T;
  using Type = M;
};
template <auto SETTER>
inline constexpr MemberSetter<typename SetterFunction<SETTER>::Class, typename SetterFunction<SETTER>::Type> SETTER_CALL{
    {}, [](const auto&, typename SetterFunction<SETTER>::Class& component, typename SetterFunction<SETTER>::Type value) {
      (component.*SETTER)(std::move(value));
    }};

// The same, and also reachable by name through T's reflection (an enum member under "enum_" + the
// default's enum type). With SETTER, setting it by name goes through that setter of T.
template <auto MEMBER, auto SETTER = nullptr>
SavedMember<typename MemberPointer<MEMBER>::Class> Reflected(std::string name,
                                                              typename MemberPointer<MEMBER>::Type defaultValue,
                                                              MemberCheck<typename MemberPointer<MEMBER>::Type> check = nullptr,
                                                              MemberReader<typename MemberPointer<MEMBER>::Type> reader = nullptr) {
  using T = typename MemberPointer<MEMBER>::Class;
  using M = typename MemberPointer<MEMBER>::Type;
  const MemberAccessor* setter = &MEMBER_SETTER<MEMBER>;
  if constexpr (!std::is_same_v<decltype(SETTER), std::nullptr_t>) {
    static_assert(std::is_same_v<typename SetterFunction<SETTER>::Type, M>, "the setter takes the member's type");
    setter = &SETTER_CALL<SETTER>;
  }
  std::string enumTag;
  if constexpr (std::is_same_v<M, EnumValue>) enumTag = "enum_" + defaultValue.GetTypeName();
  SavedMember<T> member = Saved<MEMBER>(name, std::move(defaultValue), check, reader);
  member.reflect = [name, enumTag, setter]() {
    if constexpr (std::is_same_v<M, EnumValue>) {
      return RegisterEnumMember<T>(name, enumTag, &MEMBER_GETTER<MEMBER>, setter);
    } else {
      return RegisterMember<T, M>(name, &MEMBER_GETTER<MEMBER>, setter);
    }
  };
  return member;
}

// A saved member whose default when loading is the value of another member listed before it, so
// already read (a maximum that defaults to the value):
//   SavedDefaultingTo<&Unit_C::_maxHealth, &Unit_C::_health>("_maxHealth")
template <auto MEMBER, auto DEFAULT_MEMBER>
SavedMember<typename MemberPointer<MEMBER>::Class> SavedDefaultingTo(
    std::string name, MemberCheck<typename MemberPointer<MEMBER>::Type> check = nullptr) {
  using T = typename MemberPointer<MEMBER>::Class;
  SavedMember<T> member = Saved<MEMBER>(std::move(name), {}, check);
  // Loading takes the other member's value first; read as an override, an absent key keeps it.
  member.read = [read = member.read](T& component, Json::Value& source, bool overriding) {
    if (!overriding) component.*MEMBER = component.*DEFAULT_MEMBER;
    read(component, source, true);
  };
  return member;
}

// A saved member that the component reads and writes itself (its value names other files to
// load), listed for the copy and the registration by name.
template <auto MEMBER>
SavedMember<typename MemberPointer<MEMBER>::Class> ReadByOwner(std::string name) {
  using T = typename MemberPointer<MEMBER>::Class;
  using M = typename MemberPointer<MEMBER>::Type;
  SavedMember<T> member;
  member.name = name;
  member.copy = [](T& component, const T& from) { component.*MEMBER = from.*MEMBER; };
  member.reflect = [name]() { return RegisterMember<T, M>(name, &MEMBER_GETTER<MEMBER>, &MEMBER_SETTER<MEMBER>); };
  return member;
}

template <typename T>
using SavedMembers = std::vector<SavedMember<T>>;

// Enters the reflected members of the list in T's reflection; true. Run by a static initialiser
// after T's own registration.
template <typename T>
bool RegisterSavedMembers(const SavedMembers<T>& members) {
  for (const SavedMember<T>& member : members) {
    if (member.reflect) member.reflect();
  }
  return true;
}

// Loading starts from the defaults, overriding from the current values; keys absent keep them.
template <typename T>
void ReadSavedMembers(const SavedMembers<T>& members, T& component, const Json::Value& json, bool overriding) {
  Json::Value source = json;
  for (const SavedMember<T>& member : members) {
    if (member.read) member.read(component, source, overriding);
  }
}

template <typename T>
void WriteSavedMembers(const SavedMembers<T>& members, const T& component, Json::Value& json) {
  for (const SavedMember<T>& member : members) {
    if (member.write) member.write(component, json);
  }
}

template <typename T>
void CopySavedMembers(const SavedMembers<T>& members, T& component, const T& from) {
  for (const SavedMember<T>& member : members) member.copy(component, from);
}

}  // namespace EngineManagers
