// The five texture-map pop-ups: their tables (title, size, fields, slots), loading a file into a slot,
// cancelling, saving with Ctrl, the deformation fields, and closing.
#include "engine/core/command_ids.h"
#include "engine/panels/texture_map_panels.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/grid.h"
#include "engine/core/settings.h"
#include "engine/files/default_dirs.h"
#include "engine/files/targa.h"
#include "engine/panels/gadget_table.h"
#include "engine/scene/texture_slots.h"
#include "engine/ui/panel_ops.h"
#include "tests/support/engine_test.h"
#include "tests/support/headless_host.h"
#include "tests/ui/canvas_png.h"
#include "tests/ui/ui_test_support.h"

namespace fs = std::filesystem;

namespace {

// Runs the same checks over five texture pop-ups, described by a table of opener, title, size and
// the slot behind each field. A test opens a panel by its table index, queues file choices, keys
// or clicks in the headless host, calls the panel's event handler and then looks at texture_slots.
// The open pop-up is held in the global texture_map_panel, and since there is one at a time, each
// loop frees its panel before opening the next. The fixture writes a real 2 by 2 Targa file to a
// temporary folder for the loads.
struct Member {
  const char* file;  // PNG name
  int32_t (*open)(PanelRecord*);
  const char* title;
  int32_t width, height;
  std::vector<std::pair<int32_t, int32_t>> fields;        // field id, slot
  std::vector<std::pair<int32_t, int32_t>> deformations;  // field id, slot
};

// k must be 0 to 4, and the order matters: the tests use 2 for the tree panel, 0 and 3 for the two
// panels with deformation fields, and 4 for the sky panel.
const Member& member(int32_t k) {
  static const Member members[] = {
      {"ground_texture_panel", ground_texture_dialog, "Ground Texture", 690, 448,
       {{1000, 45}, {1003, 42}, {1004, 41}, {1008, 59}, {1011, 56}, {1012, 49}, {1015, 46}},
       {{1016, 45}, {1023, 38}, {1031, 46}}},
      {"house_texture_panel", show_house_texture_panel, "House Texture", 650, 510,
       {{1009, 87}, {1010, 71}, {1011, 83}, {1000, 84}, {1002, 80}, {1012, 88}}, {}},
      {"tree_texture_panel", open_tree_texture_dialog, "Tree Texture", 632, 168,
       {{1003, 37}, {1002, 36}, {1001, 35}, {1000, 34}}, {}},
      {"water_texture_panel", water_texture_panel, "Water Texture", 690, 224,
       {{1000, 55}, {1004, 51}, {1005, 50}}, {{1006, 55}, {1011, 50}}},
      {"sky_texture_panel", sky_texture_dialog, "Sky Texture", 632, 140, {{1417, 77}, {1412, 79}}, {}},
  };
  return members[k];
}

class TextureMapPanels : public EngineTest {
 protected:
  void SetUp() override {
    ui_test::fresh_screen();
    texture_slots_init();
    reset_default_dirs();
    parent_.x1 = 699, parent_.y1 = 599, parent_.width = 700, parent_.height = 600;
    // mkdtemp writes the generated name over the X characters, so this must be a writable array
    // and not a pointer to a literal.
    char pattern[] = "/tmp/dalvenor_textures_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    texture_ = dir_ + "/rock.tga";
    const uint32_t pixels[4] = {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0};
    ASSERT_EQ(targa_save_texture(texture_.c_str(), pixels, 2, 2), 1);
  }
  void TearDown() override {
    // Null when the test has already freed or closed its panel.
    if (texture_map_panel) panel_free(texture_map_panel);
    texture_slots_free_all();
    panel_input_reset();
    // With an error code argument remove_all reports a failure instead of throwing from the
    // teardown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // Opens panel k and draws it once, so that its gadgets are synchronised and painted before a
  // test clicks on them. The caller owns the closing: the returned pointer is the one in
  // texture_map_panel.
  PanelRecord* open(int32_t k) {
    EXPECT_EQ(member(k).open(&parent_), 1);
    PanelRecord* p = texture_map_panel;
    EXPECT_NE(p, nullptr);
    if (p && p->draw) p->draw(p);
    return p;
  }
  void click(PanelRecord* p, int32_t id) {
    GadgetRecord* g = gadget_table::find(p->gadgets, id);
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_NE(g, nullptr) << id;
    ui_test::click_gadget(*h, *p, *g);
    p->event(p);
    // A read-only field answers the press at once: the release has not been read yet.
    h->pointer_script.clear();
    // The release was dropped with the script, so the button is put back up by hand for the next
    // click.
    h->buttons = 0;
  }
  ScopedHeadlessHost h;
  PanelRecord parent_{};
  std::string dir_, texture_;
};

TEST_F(TextureMapPanels, EachPanelHasItsTitleSizeFieldsAndSlots) {
  for (int32_t k = 0; k < 5; ++k) {
    const Member& m = member(k);
    SCOPED_TRACE(m.title);
    std::snprintf(texture_slots[m.fields.front().second].name, 256, "TEXTURE\\%s\\sample.tga", m.file);
    PanelRecord* p = open(k);
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->name, m.title);
    EXPECT_EQ(p->width, m.width);
    EXPECT_EQ(p->height, m.height);
    GadgetRecord* ok = gadget_table::find(p->gadgets, kCmdOk);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->x, 12);
    EXPECT_EQ(ok->state, kGadgetOff);
    for (auto [id, slot] : m.fields) {
      GadgetRecord* f = gadget_table::find(p->gadgets, id);
      ASSERT_NE(f, nullptr) << id;
      EXPECT_EQ(f->kind, kGadgetReadOnly);
      // EXPECT_EQ on two char pointers compares addresses, so a copy of the name with the same
      // text would fail.
      EXPECT_EQ(f->text, texture_slots[slot].name) << id;  // the slot's own name buffer
      EXPECT_EQ(f->width, 60);
    }
    for (auto [id, slot] : m.deformations) {
      GadgetRecord* f = gadget_table::find(p->gadgets, id);
      ASSERT_NE(f, nullptr) << id;
      EXPECT_EQ(f->kind, kGadgetInteger);
      EXPECT_EQ(f->x, 610);
      EXPECT_STREQ(f->tooltip, "Deformation for this texture.");
    }
    EXPECT_TRUE(write_canvas_png(*static_cast<Canvas*>(p->canvas), artifacts_folder() + "/" + m.file + ".png"));
    panel_free(p);
    EXPECT_EQ(texture_map_panel, nullptr);
  }
}

TEST_F(TextureMapPanels, ClickingAFieldLoadsTheChosenFileAndCancellingEmptiesTheSlot) {
  for (int32_t k = 0; k < 5; ++k) {
    const Member& m = member(k);
    SCOPED_TRACE(m.title);
    PanelRecord* p = open(k);
    const auto [id, slot] = m.fields.back();
    // A marker value: the load has to replace it with land_width, which shows that the palette was
    // marked for rebuilding.
    derived_data.palette_stale = 1;
    h->file_choices = {texture_};
    click(p, id);
    EXPECT_EQ(texture_slots[slot].loaded, slot);
    EXPECT_EQ(texture_slots[slot].levels[0].width, 2u);
    EXPECT_NE(std::string(texture_slots[slot].name).find("rock.tga"), std::string::npos);
    EXPECT_EQ(derived_data.palette_stale, land_width);
    // Cancelling the chooser empties the slot and its field.
    derived_data.palette_stale = 1;
    // The only queued choice was used by the first click, so this time the chooser returns without
    // a file.
    click(p, id);
    EXPECT_EQ(texture_slots[slot].loaded, 0);
    EXPECT_STREQ(texture_slots[slot].name, "");
    EXPECT_EQ(derived_data.palette_stale, land_width);
    panel_free(p);
  }
}

TEST_F(TextureMapPanels, ChosenFileFolderBecomesTheKindsFolder) {
  PanelRecord* p = open(2);
  // The folder part of the slot's name is where the chooser opens, even when the choice is cancelled.
  std::snprintf(texture_slots[34].name, 256, "%s", "TEXTURE\\TREE\\palm.tga");
  // No file choice is queued, so the chooser is cancelled. Field 1000 of the tree panel belongs to
  // slot 34, whose name was just set.
  click(p, 1000);
  EXPECT_STREQ(tree_texture_dir, "TEXTURE\\TREE");
  h->file_choices = {texture_};
  click(p, 1000);
  // The folder of a chosen file keeps a closing backslash, while the one taken from a slot's name
  // above has none.
  EXPECT_EQ(std::string(tree_texture_dir), dir_ + "\\");
}

TEST_F(TextureMapPanels, CtrlClickSavesTheSlotAndDoesNothingOnAnEmptySlot) {
  PanelRecord* p = open(0);
  h->control = 1;
  h->file_choices = {texture_};
  click(p, 1000);  // slot 45 empty: no chooser, nothing loaded
  // The queued choice is still there, which shows that the chooser was never opened.
  EXPECT_EQ(h->file_choices.size(), 1u);
  EXPECT_EQ(texture_slots[45].loaded, 0);
  h->control = 0;
  click(p, 1000);
  ASSERT_EQ(texture_slots[45].loaded, 45);
  const std::string copy = dir_ + "/copy.tga";
  h->control = 1;
  // With Ctrl held and the slot loaded, the chooser supplies the name of the file to write.
  h->file_choices = {copy};
  click(p, 1000);
  EXPECT_TRUE(fs::exists(copy));
}

TEST_F(TextureMapPanels, DeformationFieldsFollowTheSlotsAndSetThem) {
  // Slot 45 is behind the first deformation field of the ground panel and slot 55 behind the first
  // of the water panel, so those fields show 7 and 12. Slot 50 is behind the last field of the
  // water panel and covers a negative value.
  texture_slots[45].deformation = 7;
  texture_slots[50].deformation = -3;
  texture_slots[55].deformation = 12;
  for (int32_t k : {0, 3}) {
    const Member& m = member(k);
    SCOPED_TRACE(m.title);
    PanelRecord* p = open(k);
    GadgetRecord* first = gadget_table::find(p->gadgets, m.deformations.front().first);
    EXPECT_EQ(first->value, texture_slots[m.deformations.front().second].deformation);
    EXPECT_EQ(first->value, k == 0 ? 7 : 12);
    const auto [id, slot] = m.deformations.back();
    GadgetRecord* f = gadget_table::find(p->gadgets, id);
    EXPECT_EQ(f->value, texture_slots[slot].deformation);
    std::snprintf(f->text, static_cast<size_t>(f->text_size), "%d", 70000);
    f->value = 70000;
    derived_data.palette_stale = 1;
    // The click helper is not used here, because Enter must be queued before the event handler
    // runs so that the edit of the field can end.
    ui_test::click_gadget(*h, *p, *f);
    h->keys = {kKeyEnter};
    p->event(p);
    // 70000 - 65536 = 4464 is what remains in 16 bits.
    EXPECT_EQ(texture_slots[slot].deformation, static_cast<int16_t>(70000));  // kept as a 16-bit value
    // Unlike loading a texture, a new deformation leaves the palette mark alone.
    EXPECT_EQ(derived_data.palette_stale, 1);
    panel_free(p);
  }
}

TEST_F(TextureMapPanels, OkOrEnterClosesAndTheSkyPanelNamesItself) {
  for (int32_t k = 0; k < 5; ++k) {
    for (bool ok : {true, false}) {
      SCOPED_TRACE(std::string(member(k).title) + (ok ? " OK" : " Enter"));
      PanelRecord* p = open(k);
      // Events from opening are dropped, so a "close panel" found below comes from the click or
      // the key.
      h->window_events.clear();
      h->status_lines.clear();
      if (ok) {
        click(p, kCmdOk);
      } else {
        h->keys = {kKeyEnter};
        p->event(p);
      }
      // Closing clears the global pointer but leaves the record itself, so p can still be read
      // here and must be freed by the test.
      EXPECT_EQ(texture_map_panel, nullptr);
      EXPECT_EQ(gadget_table::find(p->gadgets, kCmdOk)->state, kGadgetOff);
      EXPECT_NE(std::find(h->window_events.begin(), h->window_events.end(), "close panel"), h->window_events.end());
      if (k == 4) {
        EXPECT_EQ(h->status_lines.front(), "Sky Texture");
      }
      panel_free(p);
    }
  }
}

TEST_F(TextureMapPanels, OnlyOneTexturePanelAtATime) {
  PanelRecord* p = open(0);
  // The second opener also returns 1, but the first panel stays current and the parent gains no
  // second child.
  EXPECT_EQ(water_texture_panel(&parent_), 1);
  EXPECT_EQ(texture_map_panel, p);
  int32_t n = 0;
  for (PanelRecord* c = parent_.child; c; c = c->sibling) ++n;
  EXPECT_EQ(n, 1);
}

}  // namespace
