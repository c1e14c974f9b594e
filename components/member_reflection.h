#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "components/component.h"
#include "components/component_system_manager.h"
#include "components/member_json.h"
#include "components/type_hash.h"
#include "core/collision_shapes.h"
#include "core/enum_registry.h"
#include "core/rect.h"
#include "core/trigger.h"
#include "core/vector2d.h"

namespace EngineManagers {

// A constant record holding one function: a member's getter or its setter. Descriptors keep the
// typed records below by this base; the reflection bodies cast back by the member's type tag.
struct MemberAccessor {};

// Returns the member's address inside the component.
template <typename T, typename M>
struct MemberGetter : MemberAccessor {
  M* (*function)(const MemberGetter& record, T& component);
};

// Assigns a copy of the value to the member, and does nothing else.
template <typename T, typename M>
struct MemberSetter : MemberAccessor {
  void (*function)(const MemberSetter& record, T& component, M value);
};

template <auto MEMBER>
struct MemberPointer;
template <typename T, typename M, M T::*MEMBER>
struct MemberPointer<MEMBER> {
  using Class = T;
  using Type = M;
};

// The getter and setter records of a data member, made at compile time:
// MEMBER_GETTER<&Transform_C::_position>.
template <auto MEMBER>
inline constexpr MemberGetter<typename MemberPointer<MEMBER>::Class, typename MemberPointer<MEMBER>::Type>
    MEMBER_GETTER{{}, [](const auto&, typename MemberPointer<MEMBER>::Class& component) {
                    return &(component.*MEMBER);
                  }};
template <auto MEMBER>
inline constexpr MemberSetter<typename MemberPointer<MEMBER>::Class, typename MemberPointer<MEMBER>::Type>
    MEMBER_SETTER{{}, [](const auto&, typename MemberPointer<MEMBER>::Class& component,
                         typename MemberPointer<MEMBER>::Type value) { component.*MEMBER = std::move(value); }};

// The reflection record of one registered member; a plain value.
struct MemberDescriptor {
  // The serialised name, also the JSON key ("_position").
  std::string name;
  // Names the member's type: one of MEMBER_TYPE_TAGS, or "enum_" + the enum type name.
  std::string typeTag;
  // The component class name the type is registered under; kept for tools, not used here.
  std::string className;
  const MemberAccessor* getter = nullptr;
  const MemberAccessor* setter = nullptr;

  // Only valid with the T and M the member was registered with.
  template <typename T, typename M>
  M* Get(T& component) const {
    auto* record = static_cast<const MemberGetter<T, M>*>(getter);
    return record->function(*record, component);
  }
  // Hands the setter a copy of the value.
  template <typename T, typename M>
  void Set(T& component, const M& value) const {
    auto* record = static_cast<const MemberSetter<T, M>*>(setter);
    record->function(*record, component, value);
  }
};

// A component type's registered members by name; iterates in byte order of the names.
struct MemberMap : std::map<std::string, MemberDescriptor> {};

// The member types reflection supports, in the order a tag is tested; the enum row comes last
// and is recognised by its "enum" prefix.
using MemberTypes = std::tuple<L_Math::Vector2D, L_Math::IVector2D, L_Math::Rect, L_Math::AABB, L_Collision::Trigger,
                               std::string, float, int, bool, unsigned, std::vector<L_Math::Rect>,
                               std::vector<L_Collision::Trigger>, std::vector<L_Math::IVector2D>,
                               std::vector<L_Math::Vector2D>, std::vector<std::string>, EnumValue>;
inline constexpr std::size_t MEMBER_TYPE_COUNT = std::tuple_size_v<MemberTypes>;
inline constexpr std::size_t ENUM_MEMBER_ROW = MEMBER_TYPE_COUNT - 1;

// Fixed tags of our own: the compiler's type names are too short to keep clear of the enum rule.
inline constexpr std::array<const char*, ENUM_MEMBER_ROW> MEMBER_TYPE_TAGS = {
    "Vector2D",       "IVector2D",       "Rect",   "AABB",          "Trigger",
    "string",         "float",           "int",    "bool",          "unsigned int",
    "vector<Rect>",   "vector<Trigger>", "vector<IVector2D>", "vector<Vector2D>", "vector<string>"};

// The row of MemberTypes a tag names: an exact tag, else ENUM_MEMBER_ROW when the tag's first four
// characters are "enum", else -1 (unsupported).
int MemberTypeRow(const std::string& tag);

template <typename M, std::size_t ROW = 0>
constexpr std::size_t MemberRowOf() {
  if constexpr (std::is_same_v<M, std::tuple_element_t<ROW, MemberTypes>>) {
    return ROW;
  } else {
    static_assert(ROW + 1 < MEMBER_TYPE_COUNT, "not a member type that reflection supports");
    return MemberRowOf<M, ROW + 1>();
  }
}

// Calls visit(std::type_identity<M>{}) with the member type the tag names; false (and no call)
// for an unsupported tag.
template <typename F>
bool VisitMemberType(const std::string& tag, F&& visit) {
  int row = MemberTypeRow(tag);
  return [&]<std::size_t... ROWS>(std::index_sequence<ROWS...>) {
    return ((row == static_cast<int>(ROWS) &&
             (visit(std::type_identity<std::tuple_element_t<ROWS, MemberTypes>>{}), true)) ||
            ...);
  }(std::make_index_sequence<MEMBER_TYPE_COUNT>{});
}

// T's member map: made on first use, so registrations never meet an unconstructed map.
template <typename T>
MemberMap& MembersOf() {
  static MemberMap members;
  return members;
}

// The name T is registered under; empty when T's registration has not run yet, so a module
// registers its type before its members.
template <typename T>
std::string ComponentClassName() {
  ComponentManager_Interface* manager = ComponentSystemManager::Instance().FindManagerByTypeHash(TypeHash<T>());
  return manager == nullptr ? std::string() : manager->name;
}

// Enters (or replaces) one member of T. A component does not call it itself: it names the member
// once in its list of saved members (components/saved_members.h), and registering the list after
// T's own registration enters it:
//   Reflected<&Transform_C::_position>("_position", L_Math::Vector2D{}),   // in TransformMembers()
//   const bool TRANSFORM_MEMBERS_REGISTERED = RegisterSavedMembers(TransformMembers());
template <typename T, typename M>
bool RegisterMember(std::string name, const MemberAccessor* getter, const MemberAccessor* setter) {
  static_assert(!std::is_same_v<M, EnumValue>, "enum members register through RegisterEnumMember");
  MembersOf<T>()[name] = {name, MEMBER_TYPE_TAGS[MemberRowOf<M>()], ComponentClassName<T>(), getter, setter};
  return true;
}

// The same for an EnumValue member; typeTag is "enum_" + the enum type name.
template <typename T>
bool RegisterEnumMember(std::string name, std::string typeTag, const MemberAccessor* getter,
                        const MemberAccessor* setter) {
  MembersOf<T>()[name] = {name, std::move(typeTag), ComponentClassName<T>(), getter, setter};
  return true;
}

// The operations every component type supplies the same way (derive T from
// ReflectedComponent<T>). The reflection bodies reach the component itself, so they work on a
// component that has no owner.
template <typename T>
class ReflectedComponent : public IComponent {
 public:
  bool IsRegistered() override { return typeId != -1; }
  MemberMap* GetMembers() override { return &MembersOf<T>(); }

  // Null for an unsupported tag or a descriptor that is not one of T's.
  void* GetMemberAddress(const MemberDescriptor& member) override {
    const MemberDescriptor* own = Own(member);
    if (own == nullptr) return nullptr;
    void* address = nullptr;
    VisitMemberType(own->typeTag, [&]<typename M>(std::type_identity<M>) { address = own->Get<T, M>(Self()); });
    return address;
  }

  // value points to a value of the member's type. An unsupported tag assigns nothing, but the
  // change is still announced and stored (which writes nothing for it). A descriptor that is not
  // one of T's does nothing at all.
  void SetMember(const MemberDescriptor& member, const void* value) override {
    const MemberDescriptor* own = Own(member);
    if (own == nullptr) return;
    VisitMemberType(own->typeTag,
                    [&]<typename M>(std::type_identity<M>) { own->Set<T, M>(Self(), *static_cast<const M*>(value)); });
    OnMemberChanged(own->name);
    StoreOverride(*own);
  }

  // Writes the member's current value into overrides under its name; a name T does not have, and
  // an unsupported tag, write nothing.
  void StoreOverride(const MemberDescriptor& member) override {
    const MemberMap& members = MembersOf<T>();
    auto entry = members.find(member.name);
    if (entry == members.end()) return;
    const MemberDescriptor& own = entry->second;
    VisitMemberType(own.typeTag, [&]<typename M>(std::type_identity<M>) {
      WriteMemberJson(overrides, own.name, *own.Get<T, M>(Self()));
    });
  }

 private:
  T& Self() { return static_cast<T&>(*this); }
  // T's own entry for the descriptor; null when the descriptor came from elsewhere, whose records
  // would be cast to the wrong class.
  const MemberDescriptor* Own(const MemberDescriptor& member) const {
    const MemberMap& members = MembersOf<T>();
    auto entry = members.find(member.name);
    if (entry == members.end()) return nullptr;
    const MemberDescriptor& own = entry->second;
    if (own.getter != member.getter || own.setter != member.setter) return nullptr;
    return &own;
  }
};

}  // namespace EngineManagers
