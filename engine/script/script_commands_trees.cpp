// Script commands for the tree kinds of each tree class and the mean tree density.
#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "engine/script/script_arguments.h"
#include "engine/core/script_codes.h"
#include "engine/script/script_commands.h"
#include "engine/script/script_interpreter.h"
#include "engine/landscape/tree_classes.h"
#include "engine/core/settings.h"

namespace {

// The trees are scattered while the ground is coloured: a change of the kinds a class may grow marks colours and
// cliffs stale, so that the next render scatters them anew, as the Tree Control Panel's toggles do. A command
// that leaves every class's kinds as they were marks nothing, and the next render keeps the trees it has.
class KindsChange {
 public:
  KindsChange() {
    std::copy(std::begin(tree_settings.tree_class_masks), std::end(tree_settings.tree_class_masks), before_);
  }
  ~KindsChange() {
    if (!std::equal(std::begin(before_), std::end(before_), std::begin(tree_settings.tree_class_masks)))
      script_mark_colors_cliffs_stale();
  }
  KindsChange(const KindsChange&) = delete;
  KindsChange& operator=(const KindsChange&) = delete;

 private:
  int32_t before_[4];
};

// TreeDensity, MeanTreeDensity: the four densities scaled to the rounded mean n.
int32_t cmd_mean_tree_density(int32_t, char* line) {
  ScriptNumbers args;
  if (!script_read_numbers(line, 1, &args)) return script_error(line);
  set_mean_tree_density(script_trunc(args.value[0]));
  script_mark_colors_cliffs_stale();
  return 1;
}

// TreeNone.
int32_t cmd_tree_none(int32_t, char*) {
  const KindsChange change;
  clear_tree_masks();
  return 1;
}

// Tree1None/Tree1Off .. Tree4None/Tree4Off: every kind removed from the class, oak, pine, palm, cactus in turn.
int32_t cmd_tree_class_none(int32_t code, char*) {
  const KindsChange change;
  const int32_t tree_class = kFirstTreeClass + (code - kKwTree1None);
  for (int32_t bit : {kTreeBitOak, kTreeBitPine, kTreeBitPalm, kTreeBitCactus}) tree_mask_remove(tree_class, bit);
  return 1;
}

// TreeOakAll, TreePineAll, TreePalmAll, TreeCactusAll (consecutive codes): that one kind on every class.
int32_t cmd_tree_kind_all(int32_t code, char*) {
  static constexpr int32_t kBits[] = {kTreeBitOak, kTreeBitPine, kTreeBitPalm, kTreeBitCactus};
  const KindsChange change;
  clear_tree_masks();
  for (int32_t c = kFirstTreeClass; c <= kLastTreeClass; ++c) tree_mask_add(c, kBits[code - kKwTreeOakAll]);
  return 1;
}

// Tree<class><kind>On/Off, consecutive codes from Tree1OakOn: class by class, kinds oak, pine, palm, cactus,
// On before Off.
int32_t cmd_tree_class_kind(int32_t code, char*) {
  static constexpr int32_t kBits[] = {kTreeBitOak, kTreeBitPine, kTreeBitPalm, kTreeBitCactus};
  const KindsChange change;
  const int32_t i = code - kKwTree1OakOn;
  const int32_t tree_class = kFirstTreeClass + i / 8;
  const int32_t bit = kBits[(i % 8) / 2];
  if (i % 2 == 0) {
    tree_mask_add(tree_class, bit);
  } else {
    tree_mask_remove(tree_class, bit);
  }
  return 1;
}

}  // namespace

const ScriptRoutineRow script_tree_routines[] = {
    {kKwTreeDensity, cmd_mean_tree_density},  // TreeDensity, MeanTreeDensity
    {kKwTreeNone, cmd_tree_none},
    {kKwTree1None, cmd_tree_class_none},      // Tree1None, Tree1Off
    {kKwTree2None, cmd_tree_class_none},      // Tree2None, Tree2Off
    {kKwTree3None, cmd_tree_class_none},      // Tree3None, Tree3Off
    {kKwTree4None, cmd_tree_class_none},      // Tree4None, Tree4Off
    {kKwTreeOakAll, cmd_tree_kind_all},
    {kKwTreePineAll, cmd_tree_kind_all},
    {kKwTreePalmAll, cmd_tree_kind_all},
    {kKwTreeCactusAll, cmd_tree_kind_all},
    {kKwTree1OakOn, cmd_tree_class_kind},
    {kKwTree1OakOff, cmd_tree_class_kind},
    {kKwTree1PineOn, cmd_tree_class_kind},
    {kKwTree1PineOff, cmd_tree_class_kind},
    {kKwTree1PalmOn, cmd_tree_class_kind},
    {kKwTree1PalmOff, cmd_tree_class_kind},
    {kKwTree1CactusOn, cmd_tree_class_kind},
    {kKwTree1CactusOff, cmd_tree_class_kind},
    {kKwTree2OakOn, cmd_tree_class_kind},
    {kKwTree2OakOff, cmd_tree_class_kind},
    {kKwTree2PineOn, cmd_tree_class_kind},
    {kKwTree2PineOff, cmd_tree_class_kind},
    {kKwTree2PalmOn, cmd_tree_class_kind},
    {kKwTree2PalmOff, cmd_tree_class_kind},
    {kKwTree2CactusOn, cmd_tree_class_kind},
    {kKwTree2CactusOff, cmd_tree_class_kind},
    {kKwTree3OakOn, cmd_tree_class_kind},
    {kKwTree3OakOff, cmd_tree_class_kind},
    {kKwTree3PineOn, cmd_tree_class_kind},
    {kKwTree3PineOff, cmd_tree_class_kind},
    {kKwTree3PalmOn, cmd_tree_class_kind},
    {kKwTree3PalmOff, cmd_tree_class_kind},
    {kKwTree3CactusOn, cmd_tree_class_kind},
    {kKwTree3CactusOff, cmd_tree_class_kind},
    {kKwTree4OakOn, cmd_tree_class_kind},
    {kKwTree4OakOff, cmd_tree_class_kind},
    {kKwTree4PineOn, cmd_tree_class_kind},
    {kKwTree4PineOff, cmd_tree_class_kind},
    {kKwTree4PalmOn, cmd_tree_class_kind},
    {kKwTree4PalmOff, cmd_tree_class_kind},
    {kKwTree4CactusOn, cmd_tree_class_kind},
    {kKwTree4CactusOff, cmd_tree_class_kind},
    {0, nullptr},
};
