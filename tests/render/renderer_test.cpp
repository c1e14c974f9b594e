/*
 * Tests Renderer_C's list of named render layers. Each test builds it from component JSON, where
 * "R_<name>" members make layers and "_defaultZOrder" places the "Default" layer. The tests cover
 * the add, remove, find and style operations, saving, overriding, copying and cloning. They also
 * cover RendererManager's image lookup, its draw-order key and comparison, and its queue of debug
 * lines. Each renderer comes from MakeObject on the component fixture, so it lives in a game
 * object of its own.
 */
#include "render/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "components/member_reflection.h"
#include "core/json_io.h"
#include "render/renderer_manager.h"
#include "tests/core/collected_lines.h"
#include "tests/render/component_fixture.h"

namespace RenderTest {

using ComponentManagers::MakeSpriteInfo;
using ComponentManagers::RenderLayer;
using ComponentManagers::Renderer_C;
using ComponentManagers::RendererManager;
using ComponentManagers::SpriteInfo;
using Names = std::vector<std::string>;

// Names are collected in list order, so comparisons check the order of layers as well as which
// ones exist.
Names LayerNames(const Renderer_C& renderer) {
  Names names;
  for (const RenderLayer& layer : renderer.GetLayers()) names.push_back(layer.name);
  return names;
}

class RendererTest : public ComponentFixture {
 protected:
  // Each call makes a new game object holding one Renderer_C read from the given JSON.
  Renderer_C& MakeRenderer(const char* json = "{}") {
    return *MakeObject({{"Renderer_C", json}}).GetComponent<Renderer_C>();
  }
};

TEST(SpriteInfo, MadeImagesAreBlackAndOpaque) {
  // The arguments are texture id, name, two sizes, UV offset x and y, UV size x and y, and atlas
  // index. Colour is not an argument: a made sprite is always black with full alpha.
  const SpriteInfo sprite = MakeSpriteInfo(7, "Crate", 32, 16, 0.25f, 0.5f, 0.5f, 0.25f, 3);
  EXPECT_EQ(sprite.colour, (std::array<float, 4>{0, 0, 0, 1}));
  EXPECT_EQ(sprite.uvOffset, (L_Math::Vector2D{0.25f, 0.5f}));
  EXPECT_EQ(sprite.uvSize, (L_Math::Vector2D{0.5f, 0.25f}));
  EXPECT_EQ(sprite.textureId, 7u);
  EXPECT_EQ(sprite.atlasIndex, 3);
  EXPECT_EQ(sprite.GetImageName(), "Crate");
  // The default sprite is texture 0, no name, zero size, the full 0..1 UV range and atlas index
  // -1.
  EXPECT_EQ(ComponentManagers::DefaultSpriteInfo(), MakeSpriteInfo(0, "", 0, 0, 0, 0, 1, 1, -1));
}

TEST_F(RendererTest, EmptyImageNameGivesDefaultImageAndCachesNothing) {
  RendererManager& manager = RendererManager::Get();
  const std::size_t cached = manager.imageCache.size();
  // An empty name returns the default image before any lookup, so the cache size is unchanged.
  EXPECT_EQ(manager.GetImageInfo(true, "", "png"), manager.defaultImage);
  EXPECT_EQ(manager.imageCache.size(), cached);
}

TEST_F(RendererTest, NewRendererHasItsOwnDefaultLayer) {
  // "_defaultZOrder" becomes the z-order of the "Default" layer, which is visible, uses program
  // index 2 and points back at its renderer.
  Renderer_C& renderer = MakeRenderer(R"({"_defaultZOrder": 4})");
  ASSERT_EQ(LayerNames(renderer), Names{"Default"});
  const RenderLayer& layer = renderer.GetLayers().front();
  EXPECT_EQ(layer.zOrder, 4);
  EXPECT_TRUE(layer.visible);
  EXPECT_EQ(layer.programIndex, 2);
  EXPECT_EQ(layer.owner, &renderer);
}

TEST_F(RendererTest, RemovingKeepsDefaultAndTheOrderOfOthers) {
  // "R_G" makes a layer G before Default, and AddLayer then appends a second G after it.
  Renderer_C& renderer = MakeRenderer(R"({"R_G": 1})");
  renderer.AddLayer("G", renderer.defaultImage, 2);
  ASSERT_EQ(LayerNames(renderer), (Names{"G", "Default", "G"}));
  // Default cannot be removed; the call changes nothing.
  renderer.RemoveLayer("Default");
  EXPECT_EQ(LayerNames(renderer), (Names{"G", "Default", "G"}));
  // Removing by name takes every layer with that name, here both G's.
  renderer.RemoveLayer("G");
  EXPECT_EQ(LayerNames(renderer), Names{"Default"});
}

TEST_F(RendererTest, UnknownNameAddressesTheFirstLayer) {
  // A name that matches no layer falls back to the first layer, A, for HideLayer and
  // SetLayerZOrder, while HasLayer still reports it missing. B is untouched.
  Renderer_C& renderer = MakeRenderer(R"({"R_A": 0, "R_B": 0})");
  renderer.HideLayer("Missing");
  EXPECT_FALSE(renderer.IsLayerVisible("A"));
  EXPECT_TRUE(renderer.IsLayerVisible("B"));
  EXPECT_FALSE(renderer.HasLayer("Missing"));
  renderer.SetLayerZOrder(9, "Missing");
  EXPECT_EQ(renderer.FindLayer("A")->zOrder, 9);
}

TEST_F(RendererTest, SameNameTwiceMakesTwoLayersAndFindsTheFirst) {
  Renderer_C& renderer = MakeRenderer();
  // Names need not be unique; FindLayer returns the earliest match.
  RenderLayer* first = renderer.AddLayer("Twin", renderer.defaultImage, 1);
  renderer.AddLayer("Twin", renderer.defaultImage, 2);
  EXPECT_EQ(LayerNames(renderer), (Names{"Default", "Twin", "Twin"}));
  EXPECT_EQ(renderer.FindLayer("Twin"), first);
}

TEST_F(RendererTest, AddingLayersLeavesEarlierLayersInPlace) {
  Renderer_C& renderer = MakeRenderer();
  RenderLayer* keep = renderer.AddLayer("Keep", renderer.defaultImage, 1);
  // The pointer returned by AddLayer must stay valid as the list grows by 100 and shrinks again.
  for (int i = 0; i < 100; ++i) renderer.AddLayer("More", renderer.defaultImage, i);
  renderer.RemoveLayer("More");
  EXPECT_EQ(renderer.FindLayer("Keep"), keep);
  EXPECT_EQ(keep->name, "Keep");
}

TEST_F(RendererTest, LayerOperationsChangeOnlyTheNamedLayer) {
  Renderer_C& renderer = MakeRenderer(R"({"R_Shadow": 3})");
  // Each setter acts on Shadow only; the Default layer's sprite still equals defaultImage
  // afterwards.
  renderer.SetLayerColour(1, 0, 0, 0.5f, "Shadow");
  renderer.SetLayerUVOffsetX("Shadow", 0.25f);
  renderer.SetLayerUVOffsetY("Shadow", 0.5f);
  renderer.SetLayerUVSizeX("Shadow", 0.125f);
  renderer.SetLayerUVSizeY("Shadow", 0.75f);
  const SpriteInfo& shadow = renderer.FindLayer("Shadow")->sprite;
  EXPECT_EQ(shadow.colour, (std::array<float, 4>{1, 0, 0, 0.5f}));
  EXPECT_EQ(shadow.uvOffset, (L_Math::Vector2D{0.25f, 0.5f}));
  EXPECT_EQ(shadow.uvSize, (L_Math::Vector2D{0.125f, 0.75f}));
  EXPECT_EQ(renderer.FindLayer("Default")->sprite, renderer.defaultImage);

  (*renderer.GetLayerColor("Default"))[1] = 1.0f;
  EXPECT_EQ(renderer.FindLayer("Default")->sprite.colour[1], 1.0f);
  // SetColor sets the colour of every layer.
  renderer.SetColor(0, 0, 1, 1);
  for (const RenderLayer& layer : renderer.GetLayers()) EXPECT_EQ(layer.sprite.colour, (std::array<float, 4>{0, 0, 1, 1}));

  renderer.HideAllLayers();
  EXPECT_TRUE(renderer.GetVisibleLayers().empty());
  renderer.ShowLayer("Default");
  ASSERT_EQ(renderer.GetVisibleLayers().size(), 1u);
  EXPECT_EQ(renderer.GetVisibleLayers()[0]->name, "Default");
  renderer.ShowAllLayers();
  // Two layers, Shadow and Default, so all of them are visible again.
  EXPECT_EQ(renderer.GetVisibleLayers().size(), 2u);
}

TEST_F(RendererTest, SettingAnImageReplacesItsColour) {
  Renderer_C& renderer = MakeRenderer();
  renderer.SetLayerColour(1, 0, 0, 1, "Default");
  // The whole sprite is replaced, colour included, so the earlier red becomes the black of
  // MakeSpriteInfo.
  renderer.SetLayerImage(MakeSpriteInfo(5, "Fresh", 8, 8, 0, 0, 1, 1, -1), "Default");
  EXPECT_EQ(renderer.FindLayer("Default")->sprite.colour, (std::array<float, 4>{0, 0, 0, 1}));
  EXPECT_EQ(renderer.FindLayer("Default")->sprite.imageName, "Fresh");
}

TEST_F(RendererTest, LoadingAMissingImageLeavesTheLayer) {
  Renderer_C& renderer = MakeRenderer();
  renderer.SetLayerColour(0, 1, 0, 1, "Default");
  const SpriteInfo before = renderer.FindLayer("Default")->sprite;
  // An image that cannot be found leaves the layer's sprite as it was, its colour included.
  renderer.LoadLayerImage(true, "NoSuchImage", "png", "Default");
  EXPECT_EQ(renderer.FindLayer("Default")->sprite, before);
}

TEST_F(RendererTest, DescribedLayersComeBeforeDefaultAndSurviveSaving) {
  // Only "R_" members make layers, so "Other" is ignored and "R_" makes a layer with an empty
  // name. The layers read from the description come before Default.
  Renderer_C& renderer = MakeRenderer(R"({"_defaultZOrder": 2, "R_Shadow": 3, "R_": 1, "Other": 5})");
  EXPECT_EQ(LayerNames(renderer), (Names{"", "Shadow", "Default"}));
  EXPECT_EQ(renderer.FindLayer("Shadow")->zOrder, 3);
  EXPECT_EQ(renderer.FindLayer("Default")->zOrder, 2);

  Json::Value saved;
  renderer.Save(saved);
  // Saving writes "_imageFile", drops "Other", and stores the Default layer under its own name
  // with its z-order. Reading that "Default" key back makes no extra layer, as it lacks the "R_"
  // prefix.
  EXPECT_EQ(saved, ParseJson(R"({"_imageFile": "", "_defaultZOrder": 2, "R_": 1, "R_Shadow": 3, "Default": 2})"));

  Renderer_C& reloaded = MakeRenderer(ToStyledJson(saved).c_str());
  EXPECT_EQ(LayerNames(reloaded), LayerNames(renderer));
  EXPECT_EQ(reloaded.FindLayer("Shadow")->zOrder, 3);
  EXPECT_EQ(reloaded.FindLayer("Default")->zOrder, 2);
}

TEST_F(RendererTest, LayerMemberThatIsNotANumberIsReportedAndSkipped) {
  CollectLines();
  // A layer member whose value is not a number prints one line and makes no layer.
  Renderer_C& renderer = MakeRenderer(R"({"R_Bad": "front"})");
  const std::string output = CollectedLines();
  EXPECT_EQ(LayerNames(renderer), Names{"Default"});
  EXPECT_EQ(output, "Renderer_C: layer member R_Bad is not a number; no layer made\n");
}

TEST_F(RendererTest, OverrideMovesDefaultAndAddsOnlyNewLayers) {
  Renderer_C& renderer = MakeRenderer(R"({"R_Shadow": 3})");
  // _defaultZOrder moves Default to 7. Shadow already exists, so it keeps z-order 3 despite the 9.
  // Glow is new, so it is appended after Default and owned by the renderer.
  renderer.Override(ParseJson(R"({"_defaultZOrder": 7, "R_Shadow": 9, "R_Glow": 1})"));
  EXPECT_EQ(LayerNames(renderer), (Names{"Shadow", "Default", "Glow"}));
  EXPECT_EQ(renderer.FindLayer("Default")->zOrder, 7);
  EXPECT_EQ(renderer.FindLayer("Shadow")->zOrder, 3);
  EXPECT_EQ(renderer.FindLayer("Glow")->owner, &renderer);
  EXPECT_EQ(renderer._defaultZOrder, 7);
  renderer.Override(ParseJson("{}"));
  EXPECT_EQ(renderer._defaultZOrder, 7) << "absent keys keep their values";
}

TEST_F(RendererTest, SavedMembersReadBackAsTheyWereWritten) {
  struct Case {
    const char* description;
    const char* saved;
  };
  // Saving always writes "_imageFile" and a "Default" entry equal to _defaultZOrder. An image name
  // from the description is saved as given even when the image is missing.
  const Case cases[] = {
      {"{}", R"({"_imageFile": "", "_defaultZOrder": 0, "Default": 0})"},
      {R"({"_defaultZOrder": -3, "R_Shadow": 2})",
       R"({"_imageFile": "", "_defaultZOrder": -3, "R_Shadow": 2, "Default": -3})"},
      {R"({"_imageFile": "NoSuchImage", "_defaultZOrder": 5})",
       R"({"_imageFile": "NoSuchImage", "_defaultZOrder": 5, "Default": 5})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    Renderer_C& renderer = MakeRenderer(c.description);
    Json::Value saved;
    renderer.Save(saved);
    EXPECT_EQ(saved, ParseJson(c.saved));

    Json::Value again;
    // The saved JSON must survive reading back, the copy constructor, and an override that carries
    // nothing.
    MakeRenderer(ToStyledJson(saved).c_str()).Save(again);
    EXPECT_EQ(again, saved);
    Renderer_C copy(renderer);
    Json::Value copied;
    copy.Save(copied);
    EXPECT_EQ(copied, saved);
    // An override of nothing, or of a null image name, keeps everything.
    for (const char* empty : {"{}", R"({"_imageFile": null})"}) {
      SCOPED_TRACE(empty);
      renderer.Override(ParseJson(empty));
      Json::Value kept;
      renderer.Save(kept);
      EXPECT_EQ(kept, saved);
    }
  }
}

TEST_F(RendererTest, SettingAMissingImageByNameRestoresTheName) {
  Renderer_C& renderer = MakeRenderer(R"({"R_Shadow": 3})");
  renderer.SetLayerColour(0, 1, 0, 1, "Shadow");
  const SpriteInfo before = renderer.FindLayer("Shadow")->sprite;
  const EngineManagers::MemberDescriptor& member = renderer.GetMembers()->at("_imageFile");
  const std::string missing = "NoSuchImage";
  // Setting a missing image through the member descriptor puts the name back to "" and leaves the
  // layer sprites unchanged, Shadow's green colour included.
  renderer.SetMember(member, &missing);
  EXPECT_EQ(renderer._imageFile, "");
  EXPECT_EQ(renderer.FindLayer("Shadow")->sprite, before);
}

TEST_F(RendererTest, RegistersItsTwoMembers) {
  Renderer_C& renderer = MakeRenderer();
  Names members;
  // Each entry is written as name:type, in the order the member map gives.
  for (const auto& [name, descriptor] : *renderer.GetMembers()) members.push_back(name + ":" + descriptor.typeTag);
  EXPECT_EQ(members, (Names{"_defaultZOrder:int", "_imageFile:string"}));
}

TEST_F(RendererTest, CloneTakesOverItsLayers) {
  EngineManagers::GameObject& object = MakeObject({{"Renderer_C", R"({"R_Shadow": 3})"}});
  // CloneObject returns an id, which the system turns back into the object. The clone's layers
  // must name the copy as owner, not the original renderer.
  EngineManagers::GameObject& clone = *system.GetObject(EngineManagers::CloneObject(object));
  Renderer_C& copy = *clone.GetComponent<Renderer_C>();
  ASSERT_EQ(LayerNames(copy), (Names{"Shadow", "Default"}));
  for (const RenderLayer& layer : copy.GetLayers()) EXPECT_EQ(layer.owner, &copy);
}

TEST_F(RendererTest, DrawKeyPutsLargerKeysFurtherBack) {
  Renderer_C& front = MakeRenderer();
  EngineManagers::GameObject& backObject = MakeObject({{"Renderer_C", "{}"}});
  backObject.layer = 1;
  Renderer_C& back = *backObject.GetComponent<Renderer_C>();

  // Z-order 5 on an object in layer 0, under the default program index.
  RenderLayer z5(&front, "z5", front.defaultImage, 5);
  RenderLayer tilemap(&front, "tilemap", front.defaultImage, 0);
  tilemap.programIndex = 3;
  RenderLayer objectLayer(&back, "objectLayer", back.defaultImage, 0);
  RenderLayer orphan(nullptr, "orphan", front.defaultImage, 25);
  // Expected keys: z5 25, tilemap (program index 3) 30, the layer-1 object 120, and the ownerless
  // layer 45, which counts as object layer 0.
  EXPECT_EQ(RendererManager::LayerKey(z5), 25);
  EXPECT_EQ(RendererManager::LayerKey(tilemap), 30);
  EXPECT_EQ(RendererManager::LayerKey(objectLayer), 120);
  EXPECT_EQ(RendererManager::LayerKey(orphan), 45) << "no owner counts as object layer 0";

  std::vector<RenderLayer*> layers{&z5, &orphan, &tilemap, &objectLayer};
  std::stable_sort(layers.begin(), layers.end(), RendererManager::CompareLayers);
  Names order;
  for (RenderLayer* layer : layers) order.push_back(layer->name);
  // Larger keys sort first, so the order is 120, 45, 30, 25.
  EXPECT_EQ(order, (Names{"objectLayer", "orphan", "tilemap", "z5"}));
}

TEST_F(RendererTest, ScreenSpaceLayersAreDrawnAfterTheWholeWorld) {
  Renderer_C& renderer = MakeRenderer();
  // A world sprite far in front by its key, and an interface far back by its key.
  RenderLayer sprite(&renderer, "sprite", renderer.defaultImage, -5000);
  RenderLayer background(&renderer, "background", renderer.defaultImage, 200);
  RenderLayer hud(&renderer, "hud", renderer.defaultImage, 100);
  hud.screenSpace = true;
  RenderLayer overlay(&renderer, "overlay", renderer.defaultImage, -99999);
  overlay.screenSpace = true;
  std::vector<RenderLayer*> layers{&overlay, &sprite, &hud, &background};
  std::stable_sort(layers.begin(), layers.end(), RendererManager::CompareLayers);
  Names order;
  for (RenderLayer* layer : layers) order.push_back(layer->name);
  // Screen-space layers sort after every world layer whatever their z-order. Within each group a
  // larger z-order comes first: background (200) before sprite (-5000), and hud (100) before
  // overlay (-99999).
  EXPECT_EQ(order, (Names{"background", "sprite", "hud", "overlay"}));
}

TEST_F(RendererTest, DebugBoxOutlineQueuesFourEdges) {
  RendererManager& manager = RendererManager::Get();
  // The box is centred at (10, 20) with width 4 and height 2, so it spans x 8..12 and y 19..21.
  // Its four edges are queued as top, left, bottom and right.
  manager.AddDebugBoxOutline(10, 20, 1, 0, 0, 1, 4, 2);
  ASSERT_EQ(manager.debugLines.size(), 4u);
  struct Edge {
    float x1, y1, x2, y2;
  };
  const Edge edges[] = {{8, 21, 12, 21}, {8, 21, 8, 19}, {8, 19, 12, 19}, {12, 21, 12, 19}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const L_Math::Line2D& line = manager.debugLines[i].line;
    EXPECT_EQ(line.start, (L_Math::Vector2D{edges[i].x1, edges[i].y1}));
    EXPECT_EQ(line.end, (L_Math::Vector2D{edges[i].x2, edges[i].y2}));
    // The perpendicular is the edge direction turned a quarter to the left, (-dy, dx). For the top
    // edge, dx = 4 and dy = 0, giving (0, 4).
    EXPECT_EQ(line.perpendicular, (L_Math::Vector2D{-(edges[i].y2 - edges[i].y1), edges[i].x2 - edges[i].x1}));
  }
  manager.OnInit();
  EXPECT_TRUE(manager.debugLines.empty()) << "a state change discards queued shapes";
}

}  // namespace RenderTest
