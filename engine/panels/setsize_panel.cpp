// The landscape size pop-up panel: gadget table, opening, radio buttons and its event handling.
#include "engine/panels/setsize_panel.h"

#include "engine/core/command_ids.h"
#include "engine/host/frontend_services.h"
#include "engine/core/grid.h"
#include "engine/ui/panel_ops.h"
#include "engine/ui/pointer.h"
#include "engine/ui/out_of_memory.h"
#include "engine/ui/requesters.h"
#include "engine/panels/view_reset.h"

namespace {
char ok_text[] = "  OK  ";
char title_text[] = "Landscape Size Panel";
char small_text[] = "Small  258x258";
char large_text[] = "Large  514x514";
char huge_text[] = "Huge 1026x1026";
char mega_text[] = "Mega 2050x2050";
char automatic_text[] = "  Automatic!  ";

constexpr int kGadgetCount = 7;

constexpr GadgetRecord make_gadget(int32_t kind, uint32_t group, int32_t x, int32_t y, int32_t id, char* text) {
  GadgetRecord g{};
  g.kind = kind;
  g.group = group;
  g.x = x;
  g.y = y;
  g.id = id;
  g.text = text;
  g.text_size = 0;
  g.help_x = 8;
  g.help_y = 538;
  return g;
}

GadgetRecord gadgets[kGadgetCount] = {
    make_gadget(kGadgetButton, 0, 10, 10, kCmdOk, ok_text),
    make_gadget(kGadgetLabel, 0, 120, 10, 0, title_text),
    make_gadget(kGadgetButton, 1, 136, 192, kCmdLandSizeSmall, small_text),
    make_gadget(kGadgetButton, 1, 136, 160, kCmdLandSizeLarge, large_text),
    make_gadget(kGadgetButton, 1, 136, 128, kCmdLandSizeHuge, huge_text),
    make_gadget(kGadgetButton, 1, 136, 96, kCmdLandSizeMega, mega_text),
    make_gadget(kGadgetButton, 1, 136, 56, kCmdLandSizeAutomatic, automatic_text),
};

GadgetRecord* link_gadgets() {
  for (int i = 0; i + 1 < kGadgetCount; ++i) gadgets[i].next = &gadgets[i + 1];
  gadgets[kGadgetCount - 1].next = nullptr;
  return &gadgets[0];
}

// The radio buttons with the grid width each stands for (0: the automatic size).
struct SizeButton {
  int32_t id;
  int32_t width;
};
constexpr SizeButton kSizeButtons[] = {{kCmdLandSizeSmall, 258},
                                       {kCmdLandSizeLarge, 514},
                                       {kCmdLandSizeHuge, 1026},
                                       {kCmdLandSizeMega, 2050},
                                       {kCmdLandSizeAutomatic, 0}};

GadgetRecord* gadget_by_id(int32_t id) {
  for (GadgetRecord* g = setsize_gadgets; g; g = g->next)
    if (g->id == id) return g;
  return nullptr;
}

// Set while the handler's own panel_event call runs, so that a nested event is ignored.
bool in_event = false;
// Since the panel opened: whether a click made a new landscape, and whether a size clicked could not be had. When
// every size clicked failed, the landscape in memory is still the one from before, and OK leaves it with its view,
// spacing and colours.
bool made_landscape = false;
bool size_failed = false;
}  // namespace

GadgetRecord* const setsize_gadgets = link_gadgets();

PanelRecord* setsize_dialog(PanelRecord* parent) {
  pointer_hide();
  PanelRecord* panel = panel_open(parent, "setsize", 0, 0, 0, 384, 240, setsize_paint, setsize_handler);
  pointer_show();
  if (!panel) return nullptr;
  made_landscape = size_failed = false;
  setsize_update_buttons();
  cursor_arrow();
  return panel;
}

void setsize_update_buttons() {
  for (const SizeButton& b : kSizeButtons) gadget_by_id(b.id)->state = kGadgetOff;
  if (region_mode == 1) {
    gadget_by_id(kCmdLandSizeAutomatic)->state = kGadgetOn;
    return;
  }
  for (const SizeButton& b : kSizeButtons) {
    if (b.width != 0 && b.width == grid_width) gadget_by_id(b.id)->state = kGadgetOn;
  }
}

int32_t setsize_paint(PanelRecord* panel) {
  panel_set_gadgets(panel, setsize_gadgets);
  return 1;
}

void setsize_handler(PanelRecord* panel) {
  if (in_event) return;
  in_event = true;
  int32_t x = 0, y = 0;
  const int32_t result = panel_event(panel, &x, &y);
  in_event = false;

  switch (result) {
    case kCmdLandSizeSmall:
    case kCmdLandSizeLarge:
    case kCmdLandSizeHuge:
    case kCmdLandSizeMega:
      if (gadget_state(panel, result) == kGadgetOn) {
        cursor_wait();
        if (new_flatland(result)) {
          made_landscape = true;
        } else {
          size_failed = true;
          memory_requester(kRevertingToPreviousSize, "  OK  ", nullptr);
          setsize_update_buttons();
          draw_gadgets(panel, setsize_gadgets);
        }
        cursor_arrow();
      } else {
        gadget_select(panel, result);  // a radio button cannot be cleared by clicking it
      }
      break;
    case kCmdLandSizeAutomatic:
      if (gadget_state(panel, result) == kGadgetOn) {
        new_flatland(kCmdLandSizeAutomatic);
        made_landscape = true;
      } else {
        gadget_select(panel, result);
      }
      break;
    case kCmdOk:
      gadget_deselect(panel, kCmdOk);
      ClosePanelWindow(panel);
      if (size_failed && !made_landscape) break;
      cursor_wait();
      reset_sample_spacing();
      reset_view_state();
      cursor_arrow();
      preview_refresh();
      break;
    default:
      break;
  }
}
