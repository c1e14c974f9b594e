/*
 * Exercises member reflection through Everything_C, a component that registers one member for each
 * supported type tag, plus _odd, an enum registered under a tag no row accepts. Filled() sets
 * every member away from its default. The tests then check a Save/Load round trip through text,
 * and check that SetMember assigns, announces through OnMemberChanged and records the value in
 * overrides. They also cover how tags map to rows, the name-ordered member map, re-registration,
 * rejection of unknown and foreign descriptors, Override patches and how enums are read.
 */
#include "components/member_reflection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/component_manager_base.h"
#include "components/limits.h"
#include "components/transform.h"
#include "core/enum_types.h"
#include "core/json_io.h"
#include "probe_components.h"

namespace member_reflection_test {

using namespace EngineManagers;
using L_Collision::Trigger;
using L_Math::AABB;
using L_Math::IVector2D;
using L_Math::Rect;
using L_Math::Vector2D;

// One registered member of every supported type, with Load, Override and Save over all of them.
class Everything_C : public ReflectedComponent<Everything_C> {
 public:
  using Manager = components_test::QuietManager<Everything_C>;

  Everything_C() = default;
  // Builds a component straight from a description, with Load supplying defaults for any absent
  // keys.
  explicit Everything_C(const Json::Value& json) { Load(json); }

  void Init(GameObject*) override {}
  void Shutdown() override {}
  // Reads against a freshly constructed Everything_C, so a key missing from json gets the constant
  // default, whatever the member held before.
  void Load(const Json::Value& json) override { Read(json, Everything_C()); }
  // Keeps the patch as overrides and reads against *this, so keys missing from the patch keep
  // their current values.
  void Override(const Json::Value& json) override {
    overrides = json;
    Read(json, *this);
  }
  // Writes every registered member except _odd, whose tag no reader supports.
  void Save(Json::Value& json) override {
    WriteMemberJson(json, "_position", _position);
    WriteMemberJson(json, "_cell", _cell);
    WriteMemberJson(json, "_area", _area);
    WriteMemberJson(json, "_box", _box);
    WriteMemberJson(json, "_trigger", _trigger);
    WriteMemberJson(json, "_text", _text);
    WriteMemberJson(json, "_speed", _speed);
    WriteMemberJson(json, "_count", _count);
    WriteMemberJson(json, "_flag", _flag);
    WriteMemberJson(json, "_size", _size);
    WriteMemberJson(json, "_areas", _areas);
    WriteMemberJson(json, "_triggers", _triggers);
    WriteMemberJson(json, "_cells", _cells);
    WriteMemberJson(json, "_points", _points);
    WriteMemberJson(json, "_texts", _texts);
    WriteMemberJson(json, "_align", _align);
  }
  // Records each announced member name, letting tests check that SetMember reports exactly one
  // member.
  void OnMemberChanged(std::string member) override { changed.push_back(member); }

  Vector2D _position;
  IVector2D _cell;
  Rect _area;
  AABB _box;
  Trigger _trigger;
  std::string _text;
  float _speed = 0.0f;
  int _count = 0;
  bool _flag = false;
  unsigned _size = 0;
  std::vector<Rect> _areas;
  std::vector<Trigger> _triggers;
  std::vector<IVector2D> _cells;
  std::vector<Vector2D> _points;
  std::vector<std::string> _texts;
  EnumValue _align = TILEX_ALIGN_CENTRE;
  // Registered under a tag that names no supported type.
  EnumValue _odd = TILEX_ALIGN_CENTRE;

  // The names OnMemberChanged received, in call order.
  std::vector<std::string> changed;

 private:
  // Every member is read, each falling back to the matching member of defaults.
  void Read(const Json::Value& json, const Everything_C& defaults) {
    Json::Value source = json;
    _position = ReadMemberJson(source, "_position", defaults._position);
    _cell = ReadMemberJson(source, "_cell", defaults._cell);
    _area = ReadMemberJson(source, "_area", defaults._area);
    _box = ReadMemberJson(source, "_box", defaults._box);
    _trigger = ReadMemberJson(source, "_trigger", defaults._trigger);
    _text = ReadMemberJson(source, "_text", defaults._text);
    _speed = ReadMemberJson(source, "_speed", defaults._speed);
    _count = ReadMemberJson(source, "_count", defaults._count);
    _flag = ReadMemberJson(source, "_flag", defaults._flag);
    _size = ReadMemberJson(source, "_size", defaults._size);
    _areas = ReadMemberJson(source, "_areas", defaults._areas);
    _triggers = ReadMemberJson(source, "_triggers", defaults._triggers);
    _cells = ReadMemberJson(source, "_cells", defaults._cells);
    _points = ReadMemberJson(source, "_points", defaults._points);
    _texts = ReadMemberJson(source, "_texts", defaults._texts);
    _align = ReadMemberJson(source, "_align", defaults._align);
  }
};

// Derives the member's type M from the pointer, so the registered tag follows M (for _size it is
// "unsigned int"), and passes the generated getter and setter.
template <auto MEMBER>
bool Register(const char* name) {
  using M = typename MemberPointer<MEMBER>::Type;
  return RegisterMember<Everything_C, M>(name, &MEMBER_GETTER<MEMBER>, &MEMBER_SETTER<MEMBER>);
}

// The type id and the REGISTERED array run during static initialisation, so every member is
// registered before any test runs.
const std::int32_t EVERYTHING_TYPE_ID = RegisterComponentType<Everything_C>("Everything_C");
const bool REGISTERED[] = {
    Register<&Everything_C::_position>("_position"),
    Register<&Everything_C::_cell>("_cell"),
    Register<&Everything_C::_area>("_area"),
    Register<&Everything_C::_box>("_box"),
    Register<&Everything_C::_trigger>("_trigger"),
    Register<&Everything_C::_text>("_text"),
    Register<&Everything_C::_speed>("_speed"),
    Register<&Everything_C::_count>("_count"),
    Register<&Everything_C::_flag>("_flag"),
    Register<&Everything_C::_size>("_size"),
    Register<&Everything_C::_areas>("_areas"),
    Register<&Everything_C::_triggers>("_triggers"),
    Register<&Everything_C::_cells>("_cells"),
    Register<&Everything_C::_points>("_points"),
    Register<&Everything_C::_texts>("_texts"),
    RegisterEnumMember<Everything_C>("_align", std::string("enum_") + "TILEX_ALIGN",
                                     &MEMBER_GETTER<&Everything_C::_align>, &MEMBER_SETTER<&Everything_C::_align>),
    RegisterEnumMember<Everything_C>("_odd", "Enum_TILEX_ALIGN", &MEMBER_GETTER<&Everything_C::_odd>,
                                     &MEMBER_SETTER<&Everything_C::_odd>),
};

// A component whose every member differs from the defaults.
Everything_C Filled() {
  // _size is above the int range, _text holds quotes that must be escaped, and _texts holds an
  // empty string, so the round trip covers these cases.
  Everything_C c;
  c._position = {1.5f, -2.25f};
  c._cell = {3, -4};
  c._area = {1.0f, 8.0f, 5.0f, 2.0f};
  c._box = AABB({2.0f, 3.0f}, {1.0f, 0.5f});
  c._trigger = {{0.0f, 4.0f, 4.0f, 0.0f}, 3, true};
  c._text = "Crate \"A\"";
  c._speed = 2.5f;
  c._count = -17;
  c._flag = true;
  c._size = 4000000000u;
  c._areas = {{1, 2, 3, 4}, {5, 6, 7, 8}};
  c._triggers = {{{1, 1, 2, 0}, 1, false}, {{0, 9, 9, 0}, 2, true}};
  c._cells = {{1, 2}, {3, 4}, {5, 6}};
  c._points = {{0.5f, 0.25f}};
  c._texts = {"a", "", "c"};
  c._align = TILEX_ALIGN_RIGHT;
  return c;
}

// Compares one member of two components through reflection.
void ExpectSameMember(Everything_C& actual, Everything_C& expected, const MemberDescriptor& member) {
  // VisitMemberType calls the lambda with the C++ type for the tag and returns false for an
  // unsupported tag. AABB is compared field by field, and EnumValue by value and by name.
  bool supported = VisitMemberType(member.typeTag, [&]<typename M>(std::type_identity<M>) {
    const M& a = *static_cast<M*>(actual.GetMemberAddress(member));
    const M& e = *static_cast<M*>(expected.GetMemberAddress(member));
    if constexpr (std::is_same_v<M, AABB>) {
      EXPECT_EQ(a.minPos, e.minPos);
      EXPECT_EQ(a.maxPos, e.maxPos);
      EXPECT_EQ(a.centre, e.centre);
    } else if constexpr (std::is_same_v<M, EnumValue>) {
      EXPECT_EQ(a, e);
      EXPECT_EQ(a.GetName(), e.GetName());
    } else {
      EXPECT_EQ(a, e);
    }
  });
  EXPECT_TRUE(supported);
}

// map::at throws for a name never registered.
const MemberDescriptor& Member(const std::string& name) { return MembersOf<Everything_C>().at(name); }

// Each plain tag maps to its own row. Any tag that begins with lowercase "enum" maps to the enum
// row, even "enumerate". A truncated, empty, differently cased or partial name maps to -1.
TEST(MemberReflection, TagsDispatchToTheirRows) {
  struct Case {
    std::string tag;
    int row;
  };
  std::vector<Case> cases;
  for (std::size_t row = 0; row < MEMBER_TYPE_TAGS.size(); ++row) cases.push_back({MEMBER_TYPE_TAGS[row], int(row)});
  const int enumRow = static_cast<int>(ENUM_MEMBER_ROW);
  cases.insert(cases.end(), {{"enum", enumRow},
                             {"enum_TILEX_ALIGN", enumRow},
                             {"enumerate", enumRow},
                             {"enu", -1},
                             {"", -1},
                             {"Enum_TILEX_ALIGN", -1},
                             {"f", -1},
                             {"Vector2", -1}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    EXPECT_EQ(MemberTypeRow(c.tag), c.row);
  }
}

// There is one entry per type tag plus _odd. The keys are sorted, so "_align" comes first and
// "_triggers" last. A type with no registrations gets an empty map.
TEST(MemberReflection, RegistrationFillsTheMapInNameOrder) {
  const MemberMap& members = MembersOf<Everything_C>();
  ASSERT_EQ(members.size(), MEMBER_TYPE_COUNT + 1);
  EXPECT_EQ(members.begin()->first, "_align");
  EXPECT_EQ(members.rbegin()->first, "_triggers");
  const MemberDescriptor& align = Member("_align");
  EXPECT_EQ(align.typeTag, "enum_TILEX_ALIGN");
  EXPECT_EQ(align.className, "Everything_C");
  EXPECT_EQ(Member("_size").typeTag, "unsigned int");
  EXPECT_EQ(Everything_C().GetMembers(), &members);

  struct Empty {};
  EXPECT_TRUE(MembersOf<Empty>().empty());
}

// A second registration under the same name replaces the first: one entry remains, with the float
// tag.
TEST(MemberReflection, RegisteringANameTwiceKeepsTheLaterEntry) {
  struct Twice {};
  RegisterMember<Twice, int>("_x", nullptr, nullptr);
  RegisterMember<Twice, float>("_x", nullptr, nullptr);
  ASSERT_EQ(MembersOf<Twice>().size(), 1u);
  EXPECT_EQ(MembersOf<Twice>().at("_x").typeTag, "float");
}

// Save, then styled text, then parse, then Load. Every member except _odd must come back equal.
TEST(MemberReflection, SaveAndLoadRoundTripEveryMemberType) {
  Everything_C original = Filled();
  Json::Value saved;
  original.Save(saved);
  // Through text, as files carry it.
  Everything_C loaded(ParseJson(ToStyledJson(saved)));
  for (const auto& [name, member] : MembersOf<Everything_C>()) {
    if (name == "_odd") continue;
    SCOPED_TRACE(name);
    ExpectSameMember(loaded, original, member);
  }
}

// Each member is set on a fresh component from Filled's address. overrides goes from null to an
// object holding only that member, with the same JSON that Save writes.
TEST(MemberReflection, SetMemberAssignsAnnouncesAndRecordsEveryMemberType) {
  Everything_C wanted = Filled();
  Json::Value wantedJson;
  wanted.Save(wantedJson);
  for (const auto& [name, member] : MembersOf<Everything_C>()) {
    if (name == "_odd") continue;
    SCOPED_TRACE(name);
    Everything_C component;
    component.SetMember(member, wanted.GetMemberAddress(member));
    ExpectSameMember(component, wanted, member);
    EXPECT_EQ(component.changed, std::vector<std::string>{name});
    ASSERT_TRUE(component.overrides.isObject()) << "a null overrides becomes an object";
    EXPECT_EQ(component.overrides.getMemberNames(), std::vector<std::string>{name});
    EXPECT_EQ(component.overrides[name], wantedJson[name]);
  }
}

// Each SetMember adds its own key, so both _speed and _flag stay in overrides and changed lists
// them in order.
TEST(MemberReflection, SetMemberKeepsEarlierOverrides) {
  Everything_C component;
  float speed = 2.5f;
  bool flag = true;
  component.SetMember(Member("_speed"), &speed);
  component.SetMember(Member("_flag"), &flag);
  EXPECT_FLOAT_EQ(component._speed, 2.5f);
  EXPECT_EQ(component.changed, (std::vector<std::string>{"_speed", "_flag"}));
  EXPECT_DOUBLE_EQ(component.overrides["_speed"].asDouble(), 2.5);
  EXPECT_TRUE(component.overrides["_flag"].asBool());
}

// _odd has no address, so SetMember leaves it at CENTRE and writes no override, but it still
// announces the change.
TEST(MemberReflection, UnsupportedTagAssignsNothingButStillAnnounces) {
  Everything_C component;
  EnumValue right = TILEX_ALIGN_RIGHT;
  const MemberDescriptor& odd = Member("_odd");
  EXPECT_EQ(component.GetMemberAddress(odd), nullptr);
  component.SetMember(odd, &right);
  EXPECT_EQ(component._odd, TILEX_ALIGN_CENTRE);
  EXPECT_EQ(component.changed, std::vector<std::string>{"_odd"});
  EXPECT_TRUE(component.overrides.isNull());
}

// A copied descriptor renamed to a name that is not registered writes no override, assigns nothing
// and has no address.
TEST(MemberReflection, UnknownNamesAndForeignDescriptorsChangeNothing) {
  Everything_C component;
  MemberDescriptor unknown = Member("_speed");
  unknown.name = "_missing";
  component.StoreOverride(unknown);
  EXPECT_TRUE(component.overrides.isNull()) << "no blank entry for an unknown name";
  float speed = 9.0f;
  component.SetMember(unknown, &speed);
  EXPECT_EQ(component.GetMemberAddress(unknown), nullptr);

  // Transform_C's "_position" has the same name and type but other records.
  const MemberDescriptor& foreign = MembersOf<ComponentManagers::Transform_C>().at("_position");
  Vector2D where{7.0f, 7.0f};
  component.SetMember(foreign, &where);
  EXPECT_EQ(component.GetMemberAddress(foreign), nullptr);
  EXPECT_EQ(component._position, Vector2D{});
  EXPECT_FLOAT_EQ(component._speed, 0.0f);
  EXPECT_TRUE(component.changed.empty());
  EXPECT_TRUE(component.overrides.isNull());
}

// Member addresses resolve on the component itself, so SetMember also works before the component
// has an owner.
TEST(MemberReflection, ReachesTheComponentItselfWithoutAnOwner) {
  Everything_C component;
  ASSERT_EQ(component.owner, nullptr);
  EXPECT_EQ(component.GetMemberAddress(Member("_count")), &component._count);
  int count = 5;
  component.SetMember(Member("_count"), &count);
  EXPECT_EQ(component._count, 5);
  EXPECT_EQ(component.overrides["_count"].asInt(), 5);
}

// After a full load, a two-key patch changes only _count and _text. overrides then equals the
// patch exactly, not a merge with the earlier state.
TEST(MemberReflection, OverrideKeepsAbsentKeysAndReplacesPresentOnes) {
  Json::Value saved;
  Filled().Save(saved);
  Everything_C component(saved);
  Json::Value patch;
  WriteMemberJson(patch, "_count", 99);
  WriteMemberJson(patch, "_text", std::string("patched"));
  component.Override(patch);
  EXPECT_EQ(component._count, 99);
  EXPECT_EQ(component._text, "patched");
  EXPECT_FLOAT_EQ(component._speed, 2.5f);
  EXPECT_EQ(component._cells.size(), 3u);
  EXPECT_EQ(component._align, TILEX_ALIGN_RIGHT);
  EXPECT_EQ(component.overrides, patch);
}

// RIGHT is saved with Index 2. Setting Index to 0 still loads RIGHT, because reading goes only by
// the value's name.
TEST(MemberReflection, EnumReadsOnlyItsValueName) {
  Json::Value saved;
  Filled().Save(saved);
  EXPECT_EQ(saved["_align"]["Index"].asInt(), 2);
  saved["_align"]["Index"] = 0;
  EXPECT_EQ(Everything_C(saved)._align, TILEX_ALIGN_RIGHT);
}

// A null description gives every member its constant default.
TEST(MemberReflection, NullDescriptionGivesTheConstantDefaults) {
  Everything_C component(Json::Value{});
  EXPECT_EQ(component._align, TILEX_ALIGN_CENTRE);
  EXPECT_TRUE(component._texts.empty());
  EXPECT_EQ(component._size, 0u);
}

}  // namespace member_reflection_test
