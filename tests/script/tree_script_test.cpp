// Script commands for trees: kinds per class, all-class kinds, clearing, and the mean density.
#include <string>
#include <vector>

#include "engine/landscape/tree_classes.h"
#include "engine/script/script_frame_ops.h"
#include "tests/script/script_test_fixture.h"

namespace {
class TreeScriptTest : public ScriptTest {
 protected:
  // A fractal landscape whose ground lies below the tree line, spread over the four tree classes, each class
  // growing trees densely. Its colours are stale, as after any new landscape.
  void forest() {
    ASSERT_EQ(line("GenerateFractal 4242"), 1);
    ASSERT_EQ(line("TreeLine " + std::to_string(landscape_view.max_elevation + 1)), 1);
    ASSERT_EQ(line("SnowLine " + std::to_string(landscape_view.max_elevation + 2)), 1);
    for (int32_t c = 1; c <= 4; ++c) ASSERT_EQ(line("Tree" + std::to_string(c) + "Density 140"), 1);
  }
  // What the runner does before each rendered frame: derived data brought up to date, the trees scattered.
  static void before_render() { ASSERT_EQ(script_frame_prepare(), 1); }
  // The object of every sample, row by row.
  static std::vector<uint8_t> objects() {
    std::vector<uint8_t> out;
    for (int32_t r = 0; r < grid_height; ++r)
      for (int32_t c = 0; c < grid_width; ++c) out.push_back(cover_row(r)[c].object);
    return out;
  }
  // How many samples of two grids of objects differ.
  static int32_t differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int32_t n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
    return n + static_cast<int32_t>(a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
  }
  // How many scattered trees of the kind stand on ground of the tree class.
  static int32_t trees_on(int32_t tree_class, int32_t kind) {
    int32_t n = 0;
    for (int32_t r = 0; r < grid_height; ++r)
      for (int32_t c = 0; c < grid_width; ++c)
        n += cover_row(r)[c].color_class == tree_class && cover_row(r)[c].object == kind;
    return n;
  }
};
}  // namespace

TEST_F(TreeScriptTest, KindsPerClassAndAllClasses) {
  EXPECT_EQ(line("TreePineAll"), 1);
  for (int32_t m : tree_settings.tree_class_masks) EXPECT_EQ(m, kTreeBitPine);
  EXPECT_EQ(tree_settings.trees_enabled, 1);
  EXPECT_EQ(line("Tree2OakOn"), 1);
  EXPECT_EQ(tree_settings.tree_class_masks[1], kTreeBitPine | kTreeBitOak);
  EXPECT_EQ(tree_settings.tree_class_masks[0], kTreeBitPine);
  EXPECT_EQ(tree_pick_table_2[0], 2);
  EXPECT_EQ(line("Tree2PineOff"), 1);
  EXPECT_EQ(tree_settings.tree_class_masks[1], kTreeBitOak);
  // Every per-class keyword: class digit, kind word, On or Off.
  const char* kinds[] = {"Oak", "Pine", "Palm", "Cactus"};
  const int32_t bits[] = {kTreeBitOak, kTreeBitPine, kTreeBitPalm, kTreeBitCactus};
  for (int32_t c = 1; c <= 4; ++c)
    for (int32_t k = 0; k < 4; ++k) {
      ASSERT_EQ(line("TreeNone"), 1);
      ASSERT_EQ(line("Tree" + std::to_string(c) + kinds[k] + "On"), 1);
      for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(tree_settings.tree_class_masks[i], i == c - 1 ? bits[k] : 0) << c << kinds[k];
      ASSERT_EQ(line("Tree" + std::to_string(c) + kinds[k] + "Off"), 1);
      EXPECT_EQ(tree_settings.tree_class_masks[c - 1], 0);
      EXPECT_EQ(tree_settings.trees_enabled, 0);
    }
  const struct {
    const char* keyword;
    int32_t bit;
  } all[] = {{"TreeOakAll", kTreeBitOak}, {"TreePalmAll", kTreeBitPalm}, {"TreeCactusAll", kTreeBitCactus}};
  for (const auto& a : all) {
    ASSERT_EQ(line(a.keyword), 1);
    for (int32_t m : tree_settings.tree_class_masks) EXPECT_EQ(m, a.bit) << a.keyword;
  }
}

TEST_F(TreeScriptTest, ClearingAClassLeavesTreesEnabledToTheOtherClasses) {
  ASSERT_EQ(line("TreeOakAll"), 1);
  ASSERT_EQ(line("Tree1PineOn"), 1);
  for (const char* k : {"Tree1None", "Tree2Off", "Tree3None"}) {
    ASSERT_EQ(line(k), 1);
    EXPECT_EQ(tree_settings.trees_enabled, 1) << k;
  }
  EXPECT_EQ(tree_settings.tree_class_masks[0], 0);
  ASSERT_EQ(line("Tree4Off"), 1);
  EXPECT_EQ(tree_settings.trees_enabled, 0);
  ASSERT_EQ(line("Tree4PalmOn"), 1);
  ASSERT_EQ(line("TreeNone"), 1);
  for (int32_t m : tree_settings.tree_class_masks) EXPECT_EQ(m, 0);
  EXPECT_EQ(tree_settings.trees_enabled, 0);
}

TEST_F(TreeScriptTest, MeanDensityRescalesAndMarksColoursStale) {
  const int32_t start[4] = {20, 40, 60, 80};
  for (int32_t i = 0; i < 4; ++i) tree_settings.tree_density[i] = start[i];
  derived_data.colors_done_step = derived_data.cliffs_done_step = 1;
  ASSERT_EQ(line("TreeDensity 100"), 1);
  EXPECT_EQ(tree_settings.tree_density[0], 40);
  EXPECT_EQ(tree_settings.tree_density[3], 160);
  EXPECT_EQ(derived_data.colors_done_step, land_width);
  EXPECT_EQ(derived_data.cliffs_done_step, land_width);
  ASSERT_EQ(line("MeanTreeDensity 50.9"), 1);
  EXPECT_EQ(tree_settings.tree_density[0], 20);
  EXPECT_EQ(line("TreeDensity"), 1);  // a missing number reads as 0
  for (int32_t d : tree_settings.tree_density) EXPECT_EQ(d, 0);
  EXPECT_TRUE(host->messages.empty());
}

// A change of the kinds after a frame was rendered takes effect at the next frame: the trees are scattered anew,
// just as in a run that made the change before its first frame.
TEST_F(TreeScriptTest, KindsChangedAfterARenderAreScatteredAtTheNext) {
  const std::vector<std::vector<std::string>> changes = {
      {"TreePineAll"}, {"TreeCactusAll"}, {"Tree2PalmOn"}, {"Tree3Off"}, {"Tree4None"},
      {"Tree1OakOff", "Tree1CactusOn"},   {"TreeNone"},
  };
  for (const auto& change : changes) {
    const std::string what = change[0];
    forest();
    ASSERT_EQ(line("TreeOakAll"), 1);
    before_render();
    for (const std::string& l : change) ASSERT_EQ(line(l), 1);
    before_render();
    const std::vector<uint8_t> after_a_render = objects();

    forest();
    ASSERT_EQ(line("TreeOakAll"), 1);
    for (const std::string& l : change) ASSERT_EQ(line(l), 1);
    before_render();
    EXPECT_EQ(differing(after_a_render, objects()), 0) << what;
  }
  // The second frame indeed shows the new kinds.
  forest();
  ASSERT_EQ(line("TreeOakAll"), 1);
  before_render();
  ASSERT_EQ(line("TreePineAll"), 1);
  before_render();
  for (int32_t tree_class = kFirstTreeClass; tree_class <= kLastTreeClass; ++tree_class) {
    EXPECT_EQ(trees_on(tree_class, kTreeOak), 0) << tree_class;
    EXPECT_GT(trees_on(tree_class, kTreePine), 100) << tree_class;
  }
}

// Only a change of some class's kinds makes the trees be scattered anew; a keyword that leaves every class as it
// was keeps the colours and trees of the last frame.
TEST_F(TreeScriptTest, KindKeywordsMarkColoursStaleOnlyWhenTheKindsChange) {
  struct Case {
    const char* keyword;
    bool changes;
  } cases[] = {
      {"TreeOakAll", false}, {"Tree1OakOn", false}, {"Tree1PineOff", false}, {"TreePineAll", true},
      {"Tree3PalmOn", true}, {"Tree2OakOff", true}, {"Tree4None", true},     {"TreeNone", true},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(line("TreeOakAll"), 1);
    derived_data.colors_done_step = derived_data.cliffs_done_step = 1;
    ASSERT_EQ(line(c.keyword), 1);
    EXPECT_EQ(derived_data.colors_done_step, c.changes ? land_width : 1) << c.keyword;
    EXPECT_EQ(derived_data.cliffs_done_step, c.changes ? land_width : 1) << c.keyword;
  }
}

// "TreeNone" then one kind on one class: that kind grows on that class and nothing on the others, whatever the
// classes allowed before.
TEST_F(TreeScriptTest, TreeNoneThenOneKindGrowsOnlyThatKindOnThatClass) {
  forest();
  ASSERT_EQ(line("TreeOakAll"), 1);
  ASSERT_EQ(line("TreeNone"), 1);
  ASSERT_EQ(line("Tree1PalmOn"), 1);
  before_render();
  EXPECT_GT(trees_on(kFirstTreeClass, kTreePalm), 100);
  int32_t others = 0;
  for (int32_t tree_class = kFirstTreeClass; tree_class <= kLastTreeClass; ++tree_class)
    for (int32_t kind = kTreePalm; kind <= kTreePine; ++kind)
      if (tree_class != kFirstTreeClass || kind != kTreePalm) others += trees_on(tree_class, kind);
  EXPECT_EQ(others, 0);
}
