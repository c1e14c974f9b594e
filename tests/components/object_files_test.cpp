/*
 * Checks how object and prefab files become descriptions and objects. The fixture writes a tree of
 * valid and faulty files into a temporary folder, points ResourceManager at it and starts
 * ComponentSystemManager, capturing what start-up prints. The tests cover how descriptions are
 * keyed, which faults are printed and how often, component order and Init, level overrides,
 * default layers chosen from component types, bad or deeply nested text, oversized and FIFO files,
 * slot reuse, and the order of shutdown. The shutdown check runs in a child process.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "components/component_system_manager.h"
#include "components/transform.h"
#include "core/json_io.h"
#include "core/paths.h"
#include "core/resource_manager.h"
#include "probe_components.h"
#include "tests/core/collected_lines.h"
#include "tests/platform/content_shapes.h"
#include "tests/platform/temp_folder.h"

namespace components_test {

using ComponentManagers::Transform_C;
using L_Math::Vector2D;
using Lines = std::vector<std::string>;

// Stand-ins for the types whose presence decides an object's default layer; quiet in the passes.
template <char LETTER>
class StandIn : public Probe {
 public:
  using Probe::Probe;
  using Manager = QuietManager<StandIn>;
};

// Registers the stand-ins that no linked library registers for real; returns the names it did.
const std::vector<std::string>& StandInNames() {
  // The static local runs the registration once per process. A name that a linked library already
  // registered is skipped and left out of the returned list.
  static const std::vector<std::string> names = [] {
    ComponentSystemManager& system = ComponentSystemManager::Instance();
    std::vector<std::string> registered;
    auto standIn = [&]<char LETTER>(const char* name) {
      if (system.GetManager(name) != nullptr) return;
      RegisterComponentType<StandIn<LETTER>>(name);
      registered.push_back(name);
    };
    // Calling operator()<'c'> is how a template lambda receives an explicit template argument.
    standIn.operator()<'c'>("Camera_C");
    standIn.operator()<'u'>("UI_C");
    standIn.operator()<'t'>("Tilemap_C");
    standIn.operator()<'g'>("Guard_C");
    standIn.operator()<'i'>("Item_C");
    return registered;
  }();
  return names;
}

// A resource tree of object and prefab files in a fresh temporary folder, read by StartUp.
class ObjectFilesTest : public ObjectsTest {
 public:
  // The files cover one valid description with four components in unsorted order and a Lamp in
  // both folders. They also cover a "File" key, truncated JSON, a non-object component, an array
  // "Components", a wrong extension and an object file in the prefab folder.
  void SetUp() override {
    ObjectsTest::SetUp();
    temp.Write("Objects/Crate.object", R"({"ObjectName": "Crate", "ObjectTag": "Box", "ObjectType": "Ignored",
        "Components": {"Transform_C": {"_position": {"X": 1, "Y": 2}, "_scale": {"X": 3, "Y": 3}},
                       "Gamma_C": {"_value": 3}, "Alpha_C": {"_value": 1}, "Beta_C": {}}})");
    temp.Write("Objects/Lamp.object", R"({"ObjectName": "ObjectLamp"})");
    temp.Write("Prefabs/Lamp.prefab", R"({"ObjectName": "PrefabLamp", "ObjectLayer": 7})");
    temp.Write("Objects/Listed.object", R"({"File": "Sprites/Deep/Barrel.png", "ObjectType": "Wrong"})");
    temp.Write("Objects/Broken.object", R"({"ObjectName": "Broken", )");
    temp.Write("Objects/Odd.object",
               R"({"ObjectName": "Odd", "Components": {"Transform_C": 5, "Alpha_C": {"_value": 4}}})");
    temp.Write("Objects/Listless.object", R"({"ObjectName": "Listless", "Components": [1, 2]})");
    temp.Write("Objects/notes.txt", R"({"ObjectName": "Notes"})");
    temp.Write("Prefabs/Crate.object", R"({"ObjectName": "WrongFolder"})");
    // Listed the way start-up does it: a root relative to the executable's folder.
    std::string relative = std::filesystem::relative(temp.path, GetExeFolder()).string();
    // The root is given relative to the executable's folder with leading and trailing slashes,
    // e.g. "/../tmp/x/".
    resources.SetResourceRoot("/" + relative + "/");
    resources.StartUp();
    // Capture starts after the resource start-up, so startUpOutput holds only what the system's
    // start-up prints.
    CollectLines();
    system.StartUp();
    startUpOutput = CollectedLines();
  }
  // Objects are released through the base fixture before the resource manager shuts down.
  void TearDown() override {
    ObjectsTest::TearDown();
    resources.ShutDown();
  }

  GameObject& Make(const std::string& name, bool initialise = false) { return ObjectsTest::Make(name, initialise); }
  // Builds from a stored description. name and tag, when not empty, win over the file's values.
  GameObject& Create(const std::string& type, const Json::Value& overrides = Json::Value(),
                     const std::string& name = "", const std::string& tag = "") {
    ObjectHandle handle = system.CreateFromDescription(true, type, name, tag, overrides);
    EXPECT_TRUE(system.IsValid(handle));
    return *system.GetObject(handle);
  }

  // Maps each attached typeId to its manager's name, in attach order.
  static Lines ComponentNames(const GameObject& object) {
    Lines names;
    for (const ComponentEntry& entry : object.components) {
      names.push_back(ComponentSystemManager::Instance().FindManagerById(entry.typeId)->name);
    }
    return names;
  }

  TempFolder temp;
  ResourceManager& resources = ResourceManager::Instance();
  std::string startUpOutput;
};

// Descriptions are keyed by bare file name, and ObjectType is set to that key ("Ignored" is
// dropped). Prefabs/Crate.object and notes.txt are not read, and the prefab Lamp replaces the
// object Lamp. Broken keeps only its type.
TEST_F(ObjectFilesTest, StartUpStoresEachFileUnderItsOwnName) {
  EXPECT_EQ(system.GetDescription("Crate")["ObjectType"].asString(), "Crate");
  EXPECT_EQ(system.GetDescription("Crate")["ObjectName"].asString(), "Crate")
      << "the object file, not the misplaced one in Prefabs";
  EXPECT_EQ(system.GetDescription("Lamp")["ObjectName"].asString(), "PrefabLamp");
  EXPECT_TRUE(system.GetDescription("notes").isNull());
  EXPECT_EQ(system.GetDescription("Broken"), ParseJson(R"({"ObjectType": "Broken"})"));
}

// One line per faulty file, naming the file and its consequence, and exactly three lines in all.
TEST_F(ObjectFilesTest, ContentFaultsArePrintedOnceWithTheFile) {
  struct Case {
    const char* file;
    const char* what;
  };
  const Case cases[] = {
      {"Broken.object", "does not hold a JSON object"},
      {"Odd.object: component Transform_C is not a JSON object", "its defaults are used"},
      {"Listless.object: \"Components\" is not a JSON object", "no components"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_NE(startUpOutput.find(c.file), std::string::npos) << startUpOutput;
    EXPECT_NE(startUpOutput.find(c.what), std::string::npos) << startUpOutput;
  }
  EXPECT_EQ(std::count(startUpOutput.begin(), startUpOutput.end(), '\n'), 3);
}

// Components are attached in name order, not file order, and the three probes run Init in reverse.
// Beta's empty description gives 7. description keeps only the object-level keys, with the layer
// filled in as 0.
TEST_F(ObjectFilesTest, ObjectFileGivesTypeNameTagLayerAndComponentOrder) {
  GameObject& crate = Create("Crate");
  EXPECT_EQ(crate.type, "Crate");
  EXPECT_EQ(crate.name, "Crate");
  EXPECT_EQ(crate.tag, "Box");
  EXPECT_EQ(crate.layer, 0);
  EXPECT_EQ(ComponentNames(crate), (Lines{"Alpha_C", "Beta_C", "Gamma_C", "Transform_C"}));
  EXPECT_EQ(Journal(), (Lines{"Gamma_C Init", "Beta_C Init", "Alpha_C Init"})) << "initialised in reverse";
  EXPECT_EQ(crate.GetComponent<Alpha_C>()->value, 1);
  EXPECT_EQ(crate.GetComponent<Beta_C>()->value, 7);
  EXPECT_EQ(crate.GetComponent<Transform_C>()->_scale, (Vector2D{3, 3}));
  EXPECT_EQ(crate.description, ParseJson(R"({"ObjectName": "Crate", "ObjectType": "Crate", "ObjectTag": "Box",
                                             "ObjectLayer": 0})"));
  EXPECT_TRUE(crate.overrides.isNull());
}

// Overriding the first Crate's Transform_C changes neither the second Crate nor the stored
// description.
TEST_F(ObjectFilesTest, EachObjectWorksOnItsOwnCopy) {
  GameObject& first = Create("Crate");
  first.GetComponent<Transform_C>()->Override(ParseJson(R"({"_scale": {"X": 9, "Y": 9}})"));
  GameObject& second = Create("Crate");
  EXPECT_EQ(second.GetComponent<Transform_C>()->_scale, (Vector2D{3, 3}));
  EXPECT_EQ(system.GetDescription("Crate")["Components"]["Transform_C"]["_scale"]["X"].asInt(), 3);
}

// With a "File" key, the type is that file's bare name without folders or extension
// ("Sprites/Deep/Barrel.png" gives "Barrel"), replacing "Wrong".
TEST_F(ObjectFilesTest, FileKeyGivesTheBareFileNameAsType) {
  EXPECT_EQ(Create("Listed").type, "Barrel");
}

TEST_F(ObjectFilesTest, PrefabShadowsTheObjectOfTheSameName) {
  GameObject& lamp = Create("Lamp");
  EXPECT_EQ(lamp.name, "PrefabLamp");
  EXPECT_EQ(lamp.layer, 7);
}

// Odd's non-object Transform_C is still attached, with defaults, and Alpha_C is still read. Broken
// yields a type but no name or components. A direct description that fails to parse, or parses to
// the non-object 5, also attaches with defaults and prints a line.
TEST_F(ObjectFilesTest, FaultyDescriptionsGiveDefaultsNotACrash) {
  GameObject& odd = Create("Odd");
  EXPECT_EQ(ComponentNames(odd), (Lines{"Alpha_C", "Transform_C"}));
  EXPECT_EQ(odd.GetComponent<Transform_C>()->_scale, (Vector2D{1, 1}));
  EXPECT_EQ(odd.GetComponent<Alpha_C>()->value, 4);

  GameObject& broken = Create("Broken");
  EXPECT_EQ(broken.type, "Broken");
  EXPECT_EQ(broken.name, "");
  EXPECT_TRUE(broken.components.empty());

  CollectLines();
  GameObject& direct = Make("Direct", true);
  direct.AddObjectComponent("Transform_C", "{ not json");
  direct.AddObjectComponent("Alpha_C", "5");
  std::string output = CollectedLines();
  EXPECT_EQ(direct.GetComponent<Transform_C>()->_scale, (Vector2D{1, 1}));
  EXPECT_EQ(direct.GetComponent<Alpha_C>()->value, 7);
  EXPECT_NE(output.find("Object Direct (Probe): the description of Transform_C is not a JSON object"),
            std::string::npos)
      << output;
  EXPECT_NE(output.find("Alpha_C"), std::string::npos) << output;
}

// A type with no description gives "NOTYPE", an empty name, layer 0 and no components.
TEST_F(ObjectFilesTest, UnknownTypeMakesABareObject) {
  GameObject& object = Create("Nothing");
  EXPECT_EQ(object.type, "NOTYPE");
  EXPECT_EQ(object.name, "");
  EXPECT_EQ(object.layer, 0);
  EXPECT_TRUE(object.components.empty());
}

// The given name and tag are applied and recorded in overrides, while description keeps the file's
// name.
TEST_F(ObjectFilesTest, GivenNameAndTagWinAndAreRecorded) {
  GameObject& crate = Create("Crate", Json::Value(), "Crate7", "Red");
  EXPECT_EQ(crate.name, "Crate7");
  EXPECT_EQ(crate.tag, "Red");
  EXPECT_EQ(crate.overrides, ParseJson(R"({"ObjectName": "Crate7", "ObjectTag": "Red"})"));
  EXPECT_EQ(crate.description["ObjectName"].asString(), "Crate");
}

// Only the named values change. _scale and Gamma's value stay, and a null Beta_C entry keeps the
// file's values. The new layer is also written into description.
TEST_F(ObjectFilesTest, LevelOverridesChangeOnlyWhatTheyName) {
  GameObject& crate = Create("Crate", ParseJson(R"({"ObjectLayer": 4, "Components": {
      "Transform_C": {"_position": {"X": 9, "Y": 8}}, "Beta_C": null, "Alpha_C": {"_value": 8}}})"));
  EXPECT_EQ(crate.GetComponent<Transform_C>()->_position, (Vector2D{9, 8}));
  EXPECT_EQ(crate.GetComponent<Transform_C>()->_scale, (Vector2D{3, 3}));
  EXPECT_EQ(crate.GetComponent<Alpha_C>()->value, 8);
  EXPECT_EQ(crate.GetComponent<Beta_C>()->value, 7);
  EXPECT_EQ(crate.GetComponent<Gamma_C>()->value, 3);
  EXPECT_EQ(crate.components.size(), 4u);
  EXPECT_EQ(crate.layer, 4);
  EXPECT_EQ(crate.name, "Crate");
  EXPECT_EQ(crate.tag, "Box");
  EXPECT_EQ(crate.type, "Crate");
  EXPECT_EQ(crate.description["ObjectLayer"].asInt(), 4);
}

// Components named in an override that the object lacks are attached in name order; a null entry
// gives defaults. Without "ObjectLayer" the prefab's 7 stays.
TEST_F(ObjectFilesTest, OverrideAttachesANamedComponentTheObjectLacks) {
  GameObject& lamp = Create("Lamp", ParseJson(R"({"Components": {"Alpha_C": null, "Beta_C": {"_value": 2}}})"));
  EXPECT_EQ(ComponentNames(lamp), (Lines{"Alpha_C", "Beta_C"}));
  EXPECT_EQ(lamp.GetComponent<Alpha_C>()->value, 7);
  EXPECT_EQ(lamp.GetComponent<Beta_C>()->value, 2);
  EXPECT_EQ(lamp.layer, 7) << "an override without ObjectLayer keeps the layer";
}

// A non-object component override, and overrides that are not an object at all, each leave the
// file's position and print a line.
TEST_F(ObjectFilesTest, FaultyOverrideOfAComponentChangesNothing) {
  CollectLines();
  GameObject& crate = Create("Crate", ParseJson(R"({"Components": {"Transform_C": 5}})"));
  std::string output = CollectedLines();
  EXPECT_EQ(crate.GetComponent<Transform_C>()->_position, (Vector2D{1, 2}));
  EXPECT_NE(output.find("Object Crate (Crate): the description of Transform_C"), std::string::npos) << output;

  CollectLines();
  GameObject& plain = Create("Crate", Json::Value(5));
  output = CollectedLines();
  EXPECT_EQ(plain.GetComponent<Transform_C>()->_position, (Vector2D{1, 2}));
  EXPECT_NE(output.find("Overrides of object Crate (Crate) are not a JSON object"), std::string::npos) << output;
}

// Each wrong-typed key keeps its default and prints its own line. One bad coordinate rejects the
// whole Vector2D: scale {"X": "wide", "Y": 2} leaves {1, 1}, not {1, 2}.
TEST_F(ObjectFilesTest, MembersAndKeysOfTheWrongTypeKeepTheirDefaults) {
  const int plainLayer = Create("Crate").layer;
  CollectLines();
  GameObject& crate = Create("Crate", ParseJson(R"({"ObjectName": ["not", "text"], "ObjectLayer": "high",
      "Components": {"Transform_C": {"_position": {"X": "left", "Y": 8}}}})"));
  GameObject& direct = Make("Direct", true);
  direct.AddObjectComponent("Transform_C", R"({"_scale": {"X": "wide", "Y": 2}})");
  const std::string output = CollectedLines();
  EXPECT_EQ(crate.name, "Crate");
  EXPECT_EQ(crate.layer, plainLayer);
  EXPECT_EQ(crate.GetComponent<Transform_C>()->_scale, (Vector2D{3, 3}));
  ASSERT_NE(direct.GetComponent<Transform_C>(), nullptr);
  EXPECT_EQ(direct.GetComponent<Transform_C>()->_scale, (Vector2D{1, 1}));
  EXPECT_NE(output.find("\"ObjectName\" has the wrong type"), std::string::npos) << output;
  EXPECT_NE(output.find("\"ObjectLayer\" has the wrong type"), std::string::npos) << output;
  EXPECT_NE(output.find("an override of Transform_C has a member of the wrong type"), std::string::npos) << output;
  EXPECT_NE(output.find("Transform_C has a member of the wrong type"), std::string::npos) << output;
}

// The layer follows from the components when none is given: Camera_C -100 over UI_C, UI_C -10 over
// Tilemap_C, Guard_C 1 over Tilemap_C, Guard_C with Item_C -2, Item_C alone -1, otherwise 0. An
// explicit "ObjectLayer" wins.
TEST_F(ObjectFilesTest, DefaultLayerComesFromTheComponents) {
  const Lines& standIns = StandInNames();
  struct Case {
    const char* description;
    std::int32_t layer;
    Lines needs;
  };
  const Case cases[] = {
      {R"({"Components": {"UI_C": {}, "Camera_C": {}}})", -100, {"Camera_C", "UI_C"}},
      {R"({"Components": {"UI_C": {}, "Tilemap_C": {}}})", -10, {"UI_C", "Tilemap_C"}},
      {R"({"Components": {"Guard_C": {}, "Tilemap_C": {}}})", 1, {"Guard_C", "Tilemap_C"}},
      {R"({"Components": {"Guard_C": {}, "Item_C": {}}})", -2, {"Guard_C", "Item_C"}},
      {R"({"Components": {"Item_C": {}}})", -1, {"Item_C"}},
      {R"({"Components": {"Alpha_C": {}}})", 0, {}},
      {R"({"Components": {"Camera_C": {}}, "ObjectLayer": 3})", 3, {"Camera_C"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    bool standInsOnly = std::all_of(c.needs.begin(), c.needs.end(), [&](const std::string& name) {
      return std::find(standIns.begin(), standIns.end(), name) != standIns.end();
    });
    // Once the real types are linked in, their own tests cover them.
    if (!standInsOnly) continue;
    // The last argument false loads the text as a description, not as overrides. Each object is
    // released, so its slot is free for the next case.
    ObjectHandle handle = system.CreateObject(false, "Layered", "Probe", "");
    system.LoadObjectFromText(c.description, handle, false);
    EXPECT_EQ(system.GetObject(handle)->layer, c.layer);
    system.GetObject(handle)->Release();
  }
}

// Text that fails to parse, and text that parses to an array, change neither the name nor the
// components.
TEST_F(ObjectFilesTest, TextThatDoesNotParseChangesNothing) {
  GameObject& crate = Create("Crate");
  system.LoadObjectFromText("{ broken", crate.handle, true);
  system.LoadObjectFromText("[1, 2]", crate.handle, false);
  EXPECT_EQ(crate.name, "Crate");
  EXPECT_EQ(crate.components.size(), 4u);
}

// Beyond jsoncpp's nesting limit of 1,000 levels; the parser throws on such text.
std::string NestedTooDeep() { return std::string(1200, '[') + std::string(1200, ']'); }

// Deep text must not throw at any entry point, and it prints exactly one line naming its subject.
// The first case restarts start-up with Deep.object added; the others reuse one Crate.
TEST_F(ObjectFilesTest, TextNestedTooDeepIsPrintedOnceAndSkippedAtEveryEntryPoint) {
  const std::string deepComponent = R"({"ObjectName": "Deep", "Components": {"Alpha_C": )" + NestedTooDeep() + "}}";
  struct Case {
    const char* entry;
    std::function<void()> act;
    // What the one line about the text names, and what it says.
    const char* subject;
    const char* line;
  };
  GameObject* crate = nullptr;
  const Case cases[] = {
      {"an object file read at start-up",
       [&] {
         temp.Write("Objects/Deep.object", deepComponent);
         resources.StartUp();
         system.StartUp();
       },
       "Deep.object", "Deep.object does not hold a JSON object"},
      {"a description given as text", [&] { system.LoadObjectFromText(deepComponent, crate->handle, false); },
       "Object Crate", "Object Crate (Crate): the text given is not a JSON object"},
      {"an override given as text", [&] { system.LoadObjectFromText(NestedTooDeep(), crate->handle, true); },
       "Object Crate", "Object Crate (Crate): the text given is not a JSON object"},
      {"a component description given as text", [&] { crate->AddObjectComponent("Alpha_C", NestedTooDeep()); },
       "Object Crate", "Object Crate (Crate): the description of Alpha_C is not a JSON object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    CollectLines();
    ASSERT_NO_THROW(c.act());
    const std::string output = CollectedLines();
    // Start-up prints the other faulty files of the tree again; a text entry prints only its own line.
    std::size_t lines = 0;
    std::istringstream printed(output);
    // Counts only lines naming the subject, so other faulty files that start-up prints again do
    // not matter.
    for (std::string line; std::getline(printed, line);) lines += line.find(c.subject) != std::string::npos;
    EXPECT_EQ(lines, 1u) << output;
    EXPECT_NE(output.find(c.line), std::string::npos) << output;
    // The Crate is created once, after the first case's restart, for the three text cases that
    // need it.
    if (crate == nullptr) crate = &Create("Crate");
  }
  // The deep file gave a type without components; the texts changed nothing but the component
  // added with its defaults.
  EXPECT_EQ(system.GetDescription("Deep"), ParseJson(R"({"ObjectType": "Deep"})"));
  EXPECT_TRUE(Create("Deep").components.empty());
  EXPECT_EQ(crate->name, "Crate");
  EXPECT_EQ(ComponentNames(*crate), (Lines{"Alpha_C", "Beta_C", "Gamma_C", "Transform_C", "Alpha_C"}));
  EXPECT_EQ(crate->GetComponent<Transform_C>()->_position, (Vector2D{1, 2}));
}

// An object or prefab file as large as it tells (64 GB, sparse) or a FIFO is not read: one line at
// start-up, and a type without components, as a broken file gives. Nothing waits on the FIFO.
TEST_F(ObjectFilesTest, AnObjectFileNotReadIsPrintedOnceAndGivesATypeWithoutComponents) {
  struct Case {
    const char* type;
    std::string path;
    const char* why;
  };
  const Case cases[] = {
      {"Firey", WriteSparse(temp, "Objects/Firey.object", R"({"ObjectName": "Firey", "Components": {"Alpha_C": {}}})"),
       ": it holds 64 GB, more than the 1 MB its kind may hold; the object gets no components"},
      {"Ember", WriteSparse(temp, "Prefabs/Ember.prefab", R"({"Components": {"Alpha_C": {}}})"),
       ": it holds 64 GB, more than the 1 MB its kind may hold; the object gets no components"},
      {"Pipe", MakeFifo(temp, "Objects/Pipe.object"), ": it is not a regular file; the object gets no components"},
  };
  CollectLines();
  resources.StartUp();
  system.StartUp();
  const std::string output = CollectedLines();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    ASSERT_FALSE(c.path.empty());
    // Takes the last two path parts: for ".../tmp/Objects/Firey.object" the inner rfind finds the
    // final slash, and the outer one finds the slash before "Objects", giving
    // "/Objects/Firey.object".
    const std::string listed = c.path.substr(c.path.rfind('/', c.path.rfind('/') - 1));
    std::size_t lines = 0;
    std::istringstream printed(output);
    for (std::string line; std::getline(printed, line);) lines += line.find(listed) != std::string::npos;
    EXPECT_EQ(lines, 1u) << output;
    // The reason must end the line exactly.
    EXPECT_NE(output.find(listed + c.why + "\n"), std::string::npos) << output;
    EXPECT_EQ(system.GetDescription(c.type), ParseJson(std::string(R"({"ObjectType": ")") + c.type + "\"}"));
    EXPECT_TRUE(Create(c.type).components.empty());
  }
}

// The released Lamp had layer 7, a description and overrides. The object created in the same slot
// starts with none of them.
TEST_F(ObjectFilesTest, ReusedSlotStartsClean) {
  GameObject& lamp = Create("Lamp", Json::Value(), "Renamed", "");
  ObjectHandle handle = lamp.handle;
  lamp.Release();
  ObjectHandle reused = system.CreateObject(true, "Plain", "Kind", "");
  ASSERT_EQ(reused.slot, handle.slot);
  GameObject& plain = *system.GetObject(reused);
  EXPECT_EQ(plain.layer, 0);
  EXPECT_TRUE(plain.description.isNull());
  EXPECT_TRUE(plain.overrides.isNull());
}

// Run in a child process: afterwards no component manager exists. Exit code 0 when the objects
// were released while their managers lived, and nothing points at a deleted manager.
int ShutDownAndCheck(ObjectFilesTest& test, ComponentSystemManager& system) {
  GameObject& crate = test.Create("Crate");
  GameObject& pending = test.Make("Pending");
  pending.AddComponent<Transform_C>();
  Journal().clear();
  system.ShutDown();
  bool released = crate.components.empty() && !crate.inUse && pending.components.empty() && !pending.inUse;
  bool shutdownsRan = Journal() == Lines{"Gamma_C Shutdown", "Beta_C Shutdown", "Alpha_C Shutdown"};
  bool forgotten = system.GetManager("Alpha_C") == nullptr &&
                   system.FindManagerByTypeHash(TypeHash<Transform_C>()) == nullptr &&
                   system.GetComponentManager<Transform_C::Manager>() == nullptr &&
                   system.FindManagerById(ALPHA_TYPE_ID) == nullptr;
  bool emptied = system.GetDescription("Crate").isNull();
  return released && shutdownsRan && forgotten && emptied ? 0 : 1;
}

TEST_F(ObjectFilesTest, ShutDownReleasesObjectsBeforeDeletingManagers) {
  // With the "threadsafe" style the death test re-runs the binary for the child, so ShutDown
  // happens only there and the parent's managers stay intact. The empty pattern matches any
  // stderr.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(ShutDownAndCheck(*this, system)), testing::ExitedWithCode(0), "");
}

}  // namespace components_test
