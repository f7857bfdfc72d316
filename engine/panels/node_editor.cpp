// The Manual Node Editor pop-up panel: its gadget table, filling it from a node, applying it, stepping through
// the nodes, and cancelling without leaving the path half-changed.
#include "engine/core/command_ids.h"
#include "engine/panels/node_editor.h"

#include <cstdio>
#include <cstring>

#include "engine/flight/path_camera.h"
#include "engine/flight/path_limits.h"
#include "engine/flight/path_model.h"
#include "engine/flight/path_spline.h"
#include "engine/core/float_convert.h"
#include "engine/host/frontend_services.h"
#include "engine/landscape/topo_view.h"
#include "engine/panels/gadget_table.h"
#include "engine/panels/path_draw.h"
#include "engine/panels/path_profile.h"
#include "engine/panels/topo_map.h"
#include "engine/ui/engine_control.h"
#include "engine/ui/panel_draw.h"
#include "engine/ui/panel_ops.h"
#include "engine/ui/pointer.h"
#include "engine/ui/requesters.h"
#include "engine/ui/screen.h"

// Shows one path node at a time as integer fields and writes the edits back into the path. Opening
// the editor saves the node table, then node_editor_sync fills the gadgets; Prior and Next apply
// the shown node before loading its neighbour. OK applies the last node and rebuilds the frames,
// while Cancel copies the saved table back. Gadgets, snapshot and edited_node are single static
// objects, so the code serves one open editor at a time.
PanelRecord* node_editor_panel = nullptr;
int32_t node_editor_busy = 0;
int32_t edited_node = 0;

// The position in this table is the slot that range_slot returns, and it also indexes the accepted
// array. Reordering rows is harmless as long as both are reached through the id.
const NodeFieldRange node_field_ranges[8] = {
    {kNodeX, kPathCoordMin, kPathCoordMax},          {kNodeY, kPathCoordMin, kPathCoordMax},
    {kNodeZ, kPathAltitudeMin, kPathAltitudeMax},    {kNodeSpeed, kPathSpeedMin, kPathSpeedMax},
    {kNodeRoll, -kPathRollMax, kPathRollMax},        {kNodeTargetX, kPathCoordMin, kPathCoordMax},
    {kNodeTargetY, kPathCoordMin, kPathCoordMax},    {kNodeTargetZ, kPathAltitudeMin, kPathAltitudeMax},
};

namespace {
using gadget_table::make;

char field_buffers[8][16];
char node_label[32];
// Must equal the number of rows below, since it is also the length passed to link.
constexpr int32_t kCount = 14;

GadgetRecord gadgets[kCount] = {
    make(kGadgetButton, 0, 16, 16, kNodeOk, "  OK  ", nullptr),
    make(kGadgetButton, 0, 300, 16, kNodeCancel, "Cancel", nullptr),
    make(kGadgetInteger, 0, 192, 64, kNodeX, nullptr, nullptr, 0, 6, 0, field_buffers[0], 16),
    make(kGadgetInteger, 0, 192, 94, kNodeY, nullptr, nullptr, 0, 6, 0, field_buffers[1], 16),
    make(kGadgetInteger, 0, 192, 124, kNodeZ, nullptr, nullptr, 0, 6, 0, field_buffers[2], 16),
    make(kGadgetInteger, 0, 192, 168, kNodeSpeed, nullptr, nullptr, 0, 6, 0, field_buffers[3], 16),
    make(kGadgetInteger, 0, 192, 198, kNodeRoll, nullptr, nullptr, 0, 6, 0, field_buffers[4], 16),
    make(kGadgetButton, 0, 128, 242, kNodeTarget, "Enable Target", nullptr),
    make(kGadgetInteger, 0, 192, 272, kNodeTargetX, nullptr, nullptr, 0, 6, 0, field_buffers[5], 16),
    make(kGadgetInteger, 0, 192, 302, kNodeTargetY, nullptr, nullptr, 0, 6, 0, field_buffers[6], 16),
    make(kGadgetInteger, 0, 192, 332, kNodeTargetZ, nullptr, nullptr, 0, 6, 0, field_buffers[7], 16),
    make(kGadgetLabel, 0, 88, 390, kNodeLabel, nullptr, nullptr, 0, 0, 0, node_label, sizeof node_label),
    make(kGadgetButton, 0, 16, 390, kNodePrior, " Prior ", nullptr),
    make(kGadgetButton, 0, 288, 390, kNodeNext, " Next  ", nullptr),
};

struct Text {
  const char* text;
  int32_t y;
};
constexpr Text kTexts[] = {{"     Node X ", 64},  {"     Node Y ", 94},  {"     Node Z ", 124}, {"      Speed ", 168},
                           {"       Roll ", 198}, {"   Target X ", 272}, {"   Target Y ", 302}, {"   Target Z ", 332}};

// The result of find is dereferenced without a test, so the id must be one from the table above.
GadgetRecord& gadget(int32_t id) { return *gadget_table::find(node_editor_gadgets, id); }

// The field values last accepted, so that a value out of range can be put back.
int32_t accepted[8];
// Gives -1 for ids that are not number fields, such as the buttons and the label.
int32_t range_slot(int32_t id) {
  for (int32_t i = 0; i < 8; ++i)
    if (node_field_ranges[i].id == id) return i;
  return -1;
}

// The node table as it was when the editor opened: Cancel puts it back.
PathNode saved_nodes[kPathNodeCapacity];
int32_t saved_topo_x[kPathNodeCapacity], saved_topo_y[kPathNodeCapacity];
int32_t saved_count = 0;

// The node count held to the array size, so that loops and index tests stay inside the tables: -1
// counts as 0, and a count above kPathNodeCapacity counts as kPathNodeCapacity.
int32_t nodes() {
  return path_node_count < 0 ? 0 : (path_node_count > kPathNodeCapacity ? kPathNodeCapacity : path_node_count);
}

void save_nodes() {
  saved_count = nodes();
  for (int32_t i = 0; i < saved_count; ++i) {
    saved_nodes[i] = path_nodes[i];
    saved_topo_x[i] = node_topo_x[i];
    saved_topo_y[i] = node_topo_y[i];
  }
}

// True when some node differs from the saved table; the table is then restored.
bool restore_nodes() {
  bool changed = false;
  // Only slots that lie within both the saved and the current count are written. Each is compared
  // before it is overwritten. Stepping past a node can count as a change even when nothing was
  // typed, because the integer fields drop fractions: a stored 12.7 cannot come back as 12.7.
  for (int32_t i = 0; i < saved_count && i < nodes(); ++i) {
    if (std::memcmp(&saved_nodes[i], &path_nodes[i], sizeof(PathNode)) != 0) changed = true;
    path_nodes[i] = saved_nodes[i];
    node_topo_x[i] = saved_topo_x[i];
    node_topo_y[i] = saved_topo_y[i];
  }
  return changed;
}

void close_editor(PanelRecord* panel) {
  ClosePanelWindow(panel);
  // Cleared only if it still refers to this panel, so closing one panel never forgets another.
  if (node_editor_panel == panel) node_editor_panel = nullptr;
}

// A field's new value stays when it lies in its range; otherwise the field shows the last accepted value.
void take_field(PanelRecord* panel, int32_t id) {
  const int32_t slot = range_slot(id);
  if (slot < 0) return;
  GadgetRecord& g = gadget(id);
  const NodeFieldRange& r = node_field_ranges[slot];
  if (g.value >= r.low && g.value <= r.high) {
    accepted[slot] = g.value;
    return;
  }
  // The old value is restored and redrawn before the message opens, so the field already shows it
  // while the user reads the range.
  g.value = accepted[slot];
  redraw_gadget(panel, id);
  std::snprintf(text_buffer, sizeof text_buffer, "The value must lie between %d and %d.", r.low, r.high);
  requester(text_buffer, "  OK  ", nullptr);
}

// The caller must have checked index. The node being left is written to path_nodes at once, but no
// frames are generated until OK; the snapshot is what lets Cancel undo these writes.
void step_to(PanelRecord* panel, int32_t index) {
  node_editor_apply(edited_node);
  edited_node = index;
  node_editor_sync(edited_node);
  draw_gadgets(panel, node_editor_gadgets);
}
}  // namespace

// Defined after the gadgets array on purpose: objects in one source file are initialised in order
// of definition, so the rows exist before they are linked.
GadgetRecord* const node_editor_gadgets = gadget_table::link(gadgets, kCount);

void reset_node_editor_state() {
  node_editor_panel = nullptr;
  node_editor_busy = 0;
  edited_node = 0;
  // With a count of 0 the snapshot is empty and restore_nodes changes nothing.
  saved_count = 0;
}

// An index without a node leaves the gadgets as they were. Values are loaded without a range test.
void node_editor_sync(int32_t k) {
  if (k < 0 || k >= nodes()) return;
  const PathNode& n = path_nodes[k];
  gadget(kNodeX).value = trunc_to_i32(n.x);
  gadget(kNodeY).value = trunc_to_i32(n.y);
  gadget(kNodeZ).value = trunc_to_i32(n.altitude);
  gadget(kNodeSpeed).value = trunc_to_i32(n.speed);
  // Every state other than kTargetNone lights the button, and node_editor_apply writes a lit
  // button back as kTargetLook. Without a target the three fields show 0, so switching it on
  // without typing aims at 0, 0, 0.
  const bool target = n.target_state != kTargetNone;
  gadget(kNodeTarget).state = target ? kGadgetOn : kGadgetOff;
  gadget(kNodeTargetX).value = target ? trunc_to_i32(n.target_x) : 0;
  gadget(kNodeTargetY).value = target ? trunc_to_i32(n.target_y) : 0;
  gadget(kNodeTargetZ).value = target ? trunc_to_i32(n.target_z) : 0;
  gadget(kNodeRoll).value = n.roll;
  gadget(kNodeOk).state = kGadgetOff;
  gadget(kNodeCancel).state = kGadgetOff;
  std::snprintf(node_label, sizeof node_label, "     Node %d of %d ", k + 1, path_node_count);
  // Places Cancel by its text width plus one character, measured back from 356. With six letters
  // and a char_width of 8 that is 356 - 56 = 300, the position given in the table.
  gadget(kNodeCancel).x = 356 - (static_cast<int32_t>(std::strlen(gadget(kNodeCancel).text)) + 1) * char_width;
  // The loaded values become the ones take_field falls back to, so a rejected entry never brings
  // back a number from the previous node.
  for (int32_t i = 0; i < 8; ++i) accepted[i] = gadget(node_field_ranges[i].id).value;
}

void node_editor_apply(int32_t k) {
  if (k < 0 || k >= nodes()) return;
  PathNode& n = path_nodes[k];
  n.x = static_cast<float>(gadget(kNodeX).value);
  n.y = static_cast<float>(gadget(kNodeY).value);
  n.altitude = static_cast<float>(gadget(kNodeZ).value);
  n.speed = static_cast<float>(gadget(kNodeSpeed).value);
  if (gadget(kNodeTarget).state == kGadgetOn) {
    n.target_state = kTargetLook;
    n.target_x = static_cast<float>(gadget(kNodeTargetX).value);
    n.target_y = static_cast<float>(gadget(kNodeTargetY).value);
    n.target_z = static_cast<float>(gadget(kNodeTargetZ).value);
  } else {
    // Only the state changes; the node keeps its old target coordinates.
    n.target_state = kTargetNone;
  }
  n.roll = gadget(kNodeRoll).value;
  // The node's map position is stored separately and has to follow every change of x and y.
  world_to_topo(n.x, n.y, &node_topo_x[k], &node_topo_y[k]);
}

int32_t node_editor_dialog(int32_t index) {
  if (index < 0 || index >= nodes()) return 0;
  edited_node = index;
  // Taken before any step can write to the nodes. The gadgets are filled next, ahead of opening
  // the panel, because the draw callback shows whatever they hold.
  save_nodes();
  node_editor_sync(index);
  pointer_hide();
  PanelRecord* panel = panel_open(registered_path_panel(), "editnode", kCmdEditNode, 0, 0, 360, 420, node_editor_draw,
                                  node_editor_event);
  pointer_show();
  node_editor_panel = panel;
  // The result is 1 even when no panel could be opened; only the drawing is skipped.
  if (panel) node_editor_draw(panel);
  return 1;
}

int32_t node_editor_draw(PanelRecord* panel) {
  if (!panel) return 1;
  pointer_hide();
  panel_fill_rect(panel, 0, 0, panel->width - 1, panel->height - 1, ui_color_face);
  panel_set_gadgets(panel, node_editor_gadgets);
  panel_draw_text(panel, "Manual Node Editor", 116, 16, ui_color_black, ui_color_face);
  for (const Text& t : kTexts) panel_draw_text(panel, t.text, 88, t.y, ui_color_black, ui_color_face);
  pointer_show();
  return 1;
}

void node_editor_event(PanelRecord* panel) {
  if (node_editor_busy) return;
  node_editor_busy = 1;
  int32_t x = 0, y = 0;
  const int32_t r = panel_event(panel, &x, &y);
  // The guard covers the poll alone and is lifted before the result is handled. A callback that
  // arrives during the poll returns at once.
  node_editor_busy = 0;
  switch (r) {
    case kNodeOk:
      gadget_deselect(panel, kNodeOk);
      // The node is written first because the speed, map and frame steps after it work on the
      // finished path. Prior and Next skip those steps, so OK also brings the frames up to date
      // for nodes changed while stepping.
      node_editor_apply(edited_node);
      average_node_speed();
      redraw_map_with_path();
      generate_path_frames(1);
      set_current_frame(path_slider_frame());
      topo_and_preview_redraw();
      saved_count = 0;
      close_editor(panel);
      break;
    case kNodeCancel:
      gadget_deselect(panel, kNodeCancel);
      // Nodes applied by stepping go back too: the path is as it was before the editor opened.
      if (restore_nodes()) redraw_map_with_path();
      saved_count = 0;
      close_editor(panel);
      break;
    case kNodePrior:
      if (edited_node >= 1) step_to(panel, edited_node - 1);
      gadget_deselect(panel, kNodePrior);
      break;
    case kNodeNext:
      if (edited_node < path_node_count - 1) step_to(panel, edited_node + 1);
      gadget_deselect(panel, kNodeNext);
      break;
    default:
      // The range from 1002 to 1010 also takes in the target button, 1006. range_slot has no entry
      // for it, so take_field returns without doing anything.
      if (r >= kNodeX && r <= kNodeRoll) take_field(panel, r);
      break;
  }
}
