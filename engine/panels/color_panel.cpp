// The Colors pop-up: opening, drawing the swatches, showing the current class, its events and the drag
// between swatches.
#include "engine/panels/color_panel.h"

#include <initializer_list>
#include <algorithm>

#include "engine/core/grid.h"
#include "engine/host/frontend_services.h"
#include "engine/panels/gadget_table.h"
#include "engine/raster/image_palette.h"
#include "engine/ui/gadget_draw.h"
#include "engine/ui/panel_draw.h"
#include "engine/ui/panel_input.h"
#include "engine/ui/panel_ops.h"
#include "engine/ui/pointer.h"
#include "engine/ui/screen.h"

// Lets the user pick a colour class and edits its entries in color_table and class_attributes in
// place, with backups taken at opening that Cancel copies back. show_color_panel prepares the
// state and opens the window; color_panel_event then takes one event at a time and passes it to
// handle_event. Colour edits change the table first and then call show_current_class, which sets
// sliders, fields and swatches from the table again. The swatch code works on current_page and
// page_panel, so find_open_page has to run after a slot page changes and before swatches are drawn
// or hit-tested.
ColorPanelState color_panel_state;

namespace {
constexpr int32_t kButtonLeft = 1, kButtonRight = 2;
// Index p holds the tab of slot page p + 1, so the order must match the ColorPage values: Ground
// 1, Cliff 2, up to Sky 6.
constexpr int32_t kSlotTabs[6] = {kColorTabGround, kColorTabCliff, kColorTabWater, kColorTabTree, kColorTabHouse, kColorTabSky};
// Attribute rows: slider id, field id, highest value, lowest slider value.
struct AttrRow {
  // A row's position in the table below is also the index of its attribute byte. The floor applies
  // to the slider only; its field may still go down to 0.
  int32_t slider, field, top, slider_floor;
};
constexpr AttrRow kAttrRows[5] = {{2019, 2020, 255, 0}, {2021, 2022, 255, 1}, {2023, 2024, 100, 0}, {2025, 2026, 100, 1}, {2027, 2028, 255, 0}};
// True while an event is being handled. The drag loop and the closing of the window run inside a
// handler, and a callback arriving meanwhile must not start a second one.
bool in_event = false;

// Left edge of a slot button's swatch: 28 pixels left of the button's hit box (its text origin before it is drawn).
int32_t swatch_x(const GadgetRecord* g) { return (g->hit_x1 > g->hit_x0 ? g->hit_x0 : g->x - 4) - 28; }

ColorPanelState& S() { return color_panel_state; }
int32_t clamp_to(int32_t v, int32_t lo, int32_t hi) { return std::clamp(v, lo, hi); }
// Reads a gadget by id on whichever page holds it; an id that is not found reads as 0.
int32_t value_of(int32_t id) {
  const GadgetRecord* g = color_panel_gadget(id);
  return g ? g->value : 0;
}
void set_value(int32_t id, int32_t v) {
  if (GadgetRecord* g = color_panel_gadget(id)) g->value = v;
}
void set_state(int32_t id, int32_t state) {
  if (GadgetRecord* g = color_panel_gadget(id)) g->state = state;
}
bool attributes_shown() { return color_panel_gadget(kColorTabAttributes)->state == kGadgetOn; }
// Callers index the result 0 to 4, so ClassAttributes must keep its five attribute bytes next to
// each other, starting with phong_intensity and in the order of kAttrRows.
uint8_t* attribute_bytes(int32_t color_class) { return &class_attributes[color_class].phong_intensity; }

// Redraws the gadgets of the open control page and the panel's buttons with the id.
void redraw_control_page() {
  PanelRecord* p = S().panel;
  if (!p) return;
  select_panel_window(p);
  for (int32_t which = 0; which < 2; ++which) {
    TabPage* page = color_control_page(which);
    if (page->open) draw_gadgets(page->open, page->gadgets);
  }
}
// Searches the panel's own list only, so a button that lives on a slot or control page is not
// redrawn here.
void redraw_button(int32_t id) {
  if (!S().panel) return;
  select_panel_window(S().panel);
  if (GadgetRecord* g = gadget_table::find(S().panel->gadgets, id)) draw_gadget(S().panel, g);
}

// A framed square: shadow along its top and left, highlight along its bottom and right, just outside.
void draw_swatch_box(PanelRecord* p, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t colour) {
  panel_fill_rect(p, x0, y0, x1, y1, colour);
  panel_draw_line(p, x0 - 1, y0 - 1, x1 + 1, y0 - 1, ui_color_shadow);
  panel_draw_line(p, x0 - 1, y0 - 1, x0 - 1, y1 + 1, ui_color_shadow);
  panel_draw_line(p, x0 - 1, y1 + 1, x1 + 1, y1 + 1, ui_color_highlight);
  panel_draw_line(p, x1 + 1, y0 - 1, x1 + 1, y1 + 1, ui_color_highlight);
}

// Swatch colours from the colour table into UI palette entries 64 .. 106.
void load_swatches() {
  for (int32_t s = 0; s < kColorSlotCount; ++s) {
    const ColorEntry& e = color_table[color_slot_classes[s]];
    uint8_t* w = S().swatches[s];
    w[0] = e.red, w[1] = e.green, w[2] = e.blue, w[3] = 0;
    // Slot s owns entry 64 + s, so a changed colour reaches its swatch through the palette. Only
    // three channels are written; the entry's fourth byte is left alone.
    for (int32_t c = 0; c < 3; ++c) ui_palette_table[kColorSwatchFirstEntry + s][c] = w[c];
  }
  realize_ui_palette();
}

// Does nothing until find_open_page has found a page with a sub-panel. Coordinates are those of
// the sub-panel, not of the whole panel.
void draw_page_swatches() {
  ColorPanelState& s = S();
  if (!s.panel || !s.current_page || !s.page_panel) return;
  load_swatches();
  select_panel_window(s.panel);
  for (GadgetRecord* g = s.current_page->gadgets; g; g = g->next) {
    const int32_t slot = color_slot_of_class(g->id);
    if (slot < 0) continue;
    // The square is 16 by 16 pixels: a button at y 18 gets a swatch from y 17 to 32, with the
    // frame one pixel further out.
    draw_swatch_box(s.page_panel, swatch_x(g), g->y - 1, swatch_x(g) + 15, g->y + 14, kColorSwatchFirstEntry + slot);
  }
}

void draw_current_swatch() {
  const int32_t slot = color_slot_of_class(S().current_class);
  if (!S().panel || slot < 0) return;
  select_panel_window(S().panel);
  draw_swatch_box(S().panel, 16, 428, 324, 512, kColorSwatchFirstEntry + slot);
}

// Sliders, fields and swatches from the current class.
void show_current_class() {
  ColorPanelState& s = S();
  // A class without a slot has no swatch or button, so the first slot's class takes its place
  // before anything is read.
  if (color_slot_of_class(s.current_class) < 0) s.current_class = color_slot_classes[0];
  const ColorEntry& e = color_table[s.current_class];
  const int32_t rgb[3] = {e.red, e.green, e.blue};
  for (int32_t k = 0; k < 3; ++k) {
    set_value(kColorRedSlider + k, rgb[k]);
    set_value(kColorRedField + k, rgb[k]);
  }
  // HSV is derived from the stored RGB each time, so after an HSV edit these gadgets show what the
  // conversion gives back, not necessarily the number that was entered.
  ColorHSV c{e.red, e.green, e.blue, 0, 0, 0};
  rgb_to_hsv(c);
  const int32_t hsv[3] = {c.h, c.s, c.v};
  for (int32_t k = 0; k < 3; ++k) {
    set_value(kColorHueSlider + k, hsv[k]);
    set_value(kColorHueField + k, hsv[k]);
  }
  const uint8_t* a = attribute_bytes(s.current_class);
  for (int32_t k = 0; k < 5; ++k) {
    // Both control pages get their values, whichever is showing; redraw_control_page then draws
    // just the one that has a sub-panel. Switching tabs therefore finds current numbers.
    set_value(kAttrRows[k].slider, a[k]);
    set_value(kAttrRows[k].field, a[k]);
  }
  redraw_control_page();
  draw_current_swatch();
  draw_page_swatches();
}

// Stores the colour of the current class without redrawing; callers follow with
// show_current_class. Clamping comes before the cast because a typed 300 would otherwise wrap to
// 44 instead of becoming 255.
void set_colour(int32_t r, int32_t g, int32_t b) {
  ColorEntry& e = color_table[S().current_class];
  e.red = static_cast<uint8_t>(clamp_to(r, 0, 255));
  e.green = static_cast<uint8_t>(clamp_to(g, 0, 255));
  e.blue = static_cast<uint8_t>(clamp_to(b, 0, 255));
}

// Reads the sliders, not the fields, so a field edit has to be copied to the sliders before this
// is called.
void colour_from_hsv_sliders() {
  ColorHSV c{0, 0, 0, static_cast<uint8_t>(clamp_to(value_of(kColorHueSlider), 0, 255)),
             static_cast<uint8_t>(clamp_to(value_of(kColorSatSlider), 0, 255)),
             static_cast<uint8_t>(clamp_to(value_of(kColorValSlider), 0, 255))};
  hsv_to_rgb(c);
  set_colour(c.r, c.g, c.b);
}

// The open slot page and its sub-panel, from the slot tab that is on.
void find_open_page() {
  ColorPanelState& s = S();
  // Both pointers are cleared first and stay null if no lit tab has an open page; drawing,
  // hit-testing and dragging of swatches then do nothing.
  s.current_page = nullptr;
  s.page_panel = nullptr;
  for (int32_t p = 0; p < 6; ++p) {
    const GadgetRecord* tab = color_panel_gadget(kSlotTabs[p]);
    TabPage* page = color_slot_page(p + 1);
    if (tab->state == kGadgetOn && page->open) {
      s.current_page = page;
      s.page_panel = page->open;
      // The hook makes the swatches appear again when the page is opened anew, since they are
      // painted by this panel and are not gadgets.
      page->on_open = refresh_color_panel;
    }
  }
}

// The class of the page's button that is on (the first button when none is).
int32_t selected_class(const TabPage* page) {
  for (const GadgetRecord* g = page->gadgets; g; g = g->next)
    if (g->state == kGadgetOn && color_slot_of_class(g->id) >= 0) return g->id;
  return page->gadgets ? page->gadgets->id : color_slot_classes[0];
}

// Switches the class's button on and the other buttons of its page off.
void light_slot_button(int32_t color_class) {
  for (int32_t p = 1; p <= 6; ++p) {
    TabPage* page = color_slot_page(p);
    bool here = false;
    for (GadgetRecord* g = page->gadgets; g; g = g->next) here = here || g->id == color_class;
    // Pages that do not hold the class are left alone, which keeps the button last chosen on each
    // of them lit.
    if (!here) continue;
    for (GadgetRecord* g = page->gadgets; g; g = g->next) {
      const int32_t want = g->id == color_class ? kGadgetOn : kGadgetOff;
      // Buttons already in the right state are skipped, so at most the old and the new choice are
      // drawn again.
      if (g->state == want) continue;
      g->state = want;
      if (page->open && S().panel) {
        select_panel_window(S().panel);
        draw_gadget(page->open, g);
      }
    }
  }
}

// The control tab that is on decides what is changed: with Attributes showing, operation 1 copies
// the attribute bytes from a to b, otherwise it copies the colour. Any other operation number,
// such as 0, changes nothing.
void apply_operation(int32_t op, int32_t a, int32_t b) {
  const bool attrs = attributes_shown();
  switch (op) {
    case 1: attrs ? copy_class_attributes(a, b) : copy_color_entry(a, b); break;
    case 2: attrs ? swap_class_attributes(a, b) : swap_color_entries(a, b); break;
    case 3: attrs ? spread_class_attributes(a, b) : spread_colors(a, b); break;
    default: break;
  }
}

void release_operation_buttons() {
  for (const int32_t id : {kColorCopy, kColorSwap, kColorSpread}) {
    set_state(id, kGadgetOff);
    redraw_button(id);
  }
}

// The class whose swatch holds the page point, or 0.
int32_t swatch_at(int32_t x, int32_t y) {
  const TabPage* page = S().current_page;
  if (!page) return 0;
  for (const GadgetRecord* g = page->gadgets; g; g = g->next) {
    if (color_slot_of_class(g->id) < 0) continue;
    // The area reaches one pixel past the 16-pixel square on the right and at the bottom, so those
    // two frame lines count as part of the swatch.
    if (x >= swatch_x(g) && x <= swatch_x(g) + 16 && y >= g->y - 1 && y <= g->y + 15) return g->id;
  }
  return 0;
}

void set_operation_look(int32_t on_id) {
  for (const int32_t id : {kColorCopy, kColorSwap, kColorSpread}) {
    set_state(id, id == on_id ? kGadgetOn : kGadgetOff);
    redraw_button(id);
  }
}

// Follows a drag that started on the swatch of class s; returns the class it ended on, or 0.
int32_t color_panel_drag(int32_t s) {
  ColorPanelState& st = S();
  PanelRecord* page = st.page_panel;
  if (!page) return 0;
  set_operation_look(kColorSpread);
  bool spreading = true, was_left = true;
  int32_t target = 0;
  for (;;) {
    if (!panel_window_open(st.panel)) break;
    int32_t x = 0, y = 0, b = 0;
    // The position is asked for relative to the sub-panel, the same coordinates swatch_at compares
    // with.
    panel_mouse(page, &x, &y, &b);
    poll_event_panel();  // keys typed during the drag are dropped: the clicks made after them reach it
    select_panel_window(st.panel);
    // The box spans 16 pixels each way around the pointer, the size of a swatch.
    draw_xor_box(page, x - 8, y - 8, x + 7, y + 7);
    if (b == kButtonRight) break;
    const bool left = b == kButtonLeft;
    if (spreading && !left) {
      const int32_t t = swatch_at(x, y);
      // Releasing over the starting swatch is not a target, so a plain click on a swatch leads
      // into copy mode.
      if (t && t != s) {
        target = t;
        break;
      }
      spreading = false;  // released elsewhere: the next press copies
      set_operation_look(kColorCopy);
    } else if (!spreading && left && !was_left) {
      target = swatch_at(x, y);
      break;
    }
    was_left = left;
    pointer_pause(kClickPollMs, true);
  }
  select_panel_window(st.panel);
  draw_xor_box(page, -1, -1, -1, -1);
  if (target) {
    apply_operation(spreading ? 3 : 1, s, target);
    load_swatches();
  }
  // The press that ended the drag must be over before the caller goes on, or it could be taken for
  // a new click.
  wait_mouse_release();
  return target;
}

// Changes the selection and its button but not the sliders or swatches; show_current_class has to
// follow. With also_first false, first_class still names the source of a pending operation.
void make_current(int32_t color_class, bool also_first) {
  ColorPanelState& s = S();
  s.current_class = color_class;
  if (also_first) s.first_class = color_class;
  light_slot_button(color_class);
}

// Completes a pending operation or just selects. With 45 selected, Copy followed by the button of
// 42 copies 45 to 42, and 42 then becomes the first class for whatever comes next.
void slot_pressed(int32_t color_class) {
  ColorPanelState& s = S();
  make_current(color_class, false);
  if (s.operation == 0) {
    s.first_class = color_class;
  } else {
    apply_operation(s.operation, s.first_class, color_class);
    s.operation = 0;
    release_operation_buttons();
    s.first_class = color_class;
  }
  show_current_class();
}

void click_off_gadgets(PanelRecord* panel, int32_t x, int32_t y) {
  ColorPanelState& s = S();
  if (s.page_panel) {
    // Moves the point from panel to sub-panel coordinates. If the sub-panel begins 350 pixels in,
    // panel x 380 becomes 30, which lies inside a swatch starting at 24.
    const int32_t px = x - (s.page_panel->x0 - panel->x0), py = y - (s.page_panel->y0 - panel->y0);
    if (const int32_t c = swatch_at(px, py)) {
      make_current(c, true);
      show_current_class();
      if (const int32_t t = color_panel_drag(c)) {
        make_current(t, false);
        show_current_class();
      }
      click_latch = 0;
    }
  }
  // A press beside the gadgets also drops a pending Copy, Swap or Spread, whether or not it hit a
  // swatch.
  s.operation = 0;
  release_operation_buttons();
}

void close_color_panel(PanelRecord* panel, bool accept) {
  ColorPanelState& s = S();
  if (accept) {
    gadget_deselect(panel, kColorAccept);
    set_state(kColorCopy, kGadgetOff), set_state(kColorSwap, kGadgetOff), set_state(kColorSpread, kGadgetOff);
    realize_ui_palette();
  } else {
    // Edits went straight into the live tables, so cancelling has to put back all 256 entries of
    // both, not just the current class.
    std::copy(std::begin(s.color_table_backup), std::end(s.color_table_backup), color_table);
    std::copy(std::begin(s.class_attributes_backup), std::end(s.class_attributes_backup), class_attributes);
    gadget_deselect(panel, kColorCancel);
  }
  // The state is cleared before the window closes, so a draw or refresh call arriving during the
  // close sees no open panel and returns.
  s.panel = nullptr;
  s.parent = nullptr;
  s.current_page = nullptr;
  s.page_panel = nullptr;
  s.operation = 0;
  ClosePanelWindow(panel);  // the front end frees the record and enables the opener
  if (accept) derived_data.palette_stale = land_width;
}

// Slider and field of a row are kept equal, and the clamped value is what gets stored. Typing 150
// into field 2026 stores 100 and moves slider 2025 there; dragging that slider to 0 stores 1.
void attribute_event(int32_t e) {
  uint8_t* a = attribute_bytes(S().current_class);
  for (int32_t k = 0; k < 5; ++k) {
    const AttrRow& r = kAttrRows[k];
    if (e == r.slider) {
      int32_t v = clamp_to(value_of(r.slider), 0, r.top);
      if (v < r.slider_floor) v = r.slider_floor;
      set_value(r.slider, v);
      a[k] = static_cast<uint8_t>(v);
      set_value(r.field, v);
    } else if (e == r.field) {
      const int32_t v = clamp_to(value_of(r.field), 0, r.top);
      set_value(r.field, v);
      a[k] = static_cast<uint8_t>(v);
      set_value(r.slider, v);
    } else {
      continue;
    }
    redraw_control_page();
    return;
  }
}

void handle_event(PanelRecord* panel, int32_t e, int32_t x, int32_t y) {
  ColorPanelState& s = S();
  // Slot buttons use their class number as gadget id, so they are recognised by having a slot. The
  // upper limit keeps key events from being looked up as classes.
  if (e > 0 && e < kKeyEventBase && color_slot_of_class(e) >= 0) {
    slot_pressed(e);
    return;
  }
  switch (e) {
    case kEventClickNoGadget: click_off_gadgets(panel, x, y); return;
    case kColorCopy:
    case kColorSwap:
    case kColorSpread: {
      const bool on = color_panel_gadget(e)->state == kGadgetOn;
      // Copy, Swap and Spread have consecutive ids, giving 1, 2 and 3. A button that has gone off
      // again gives 0 and cancels the operation.
      s.operation = on ? e - kColorCopy + 1 : 0;
      if (on) s.first_class = s.current_class;
      return;
    }
    case kColorRedSlider:
    case kColorGreenSlider:
    case kColorBlueSlider: {
      ColorEntry& c = color_table[s.current_class];
      int32_t rgb[3] = {c.red, c.green, c.blue};
      // The slider ids run red, green, blue, so 2008 - 2007 = 1 replaces green while the other two
      // keep their stored values.
      rgb[e - kColorRedSlider] = value_of(e);
      set_colour(rgb[0], rgb[1], rgb[2]);
      show_current_class();
      return;
    }
    case kColorHueSlider:
    case kColorSatSlider:
    case kColorValSlider:
      colour_from_hsv_sliders();
      show_current_class();
      return;
    case kColorRedField:
    case kColorGreenField:
    case kColorBlueField:
      set_colour(value_of(kColorRedField), value_of(kColorGreenField), value_of(kColorBlueField));
      show_current_class();
      return;
    case kColorHueField:
    case kColorSatField:
    case kColorValField:
      for (int32_t k = 0; k < 3; ++k) set_value(kColorHueSlider + k, clamp_to(value_of(kColorHueField + k), 0, 255));
      colour_from_hsv_sliders();
      show_current_class();
      return;
    case kColorTabGround:
    case kColorTabCliff:
    case kColorTabWater:
    case kColorTabTree:
    case kColorTabHouse:
    case kColorTabSky:
      // The page must be looked up before its selected button is read; otherwise the class would
      // come from the page shown before.
      find_open_page();
      if (s.current_page) {
        s.current_class = selected_class(s.current_page);
        s.first_class = s.current_class;
      }
      show_current_class();
      return;
    case kColorTabColors:
    case kColorTabAttributes: show_current_class(); return;
    case kColorAccept:
    case kKeyEventBase + kKeyEnter: close_color_panel(panel, true); return;
    case kColorCancel:
    case kKeyEventBase + kKeyEsc: close_color_panel(panel, false); return;
    default:
      if (e >= kColorAttrFirst && e <= kColorAttrLast) attribute_event(e);
      return;
  }
}
}  // namespace

PanelRecord* show_color_panel(PanelRecord* parent, int32_t page) {
  ColorPanelState& s = S();
  PopupSlot slot{s.panel, s.parent};
  // A live panel is returned as it is: the page argument is ignored and the backups stay those of
  // the first opening.
  if (popup_alive(slot, draw_color_panel)) return s.panel;  // one Colors panel at a time
  s.panel = s.parent = nullptr;  // a record closed by its window's close box is gone
  if (page < kColorPageGround || page > kColorPageSky) page = kColorPageGround;
  s.operation = 0;
  s.current_page = nullptr;
  s.page_panel = nullptr;
  // Pages of an earlier opening were freed with that pop-up.
  for (int32_t p = 1; p <= 6; ++p) color_slot_page(p)->on_open = nullptr, color_slot_page(p)->open = nullptr;
  for (int32_t w = 0; w < 2; ++w) color_control_page(w)->on_open = nullptr, color_control_page(w)->open = nullptr;
  // Positions follow the font: with characters 8 wide and 16 high, Cancel goes to x 616 and the
  // two top tabs to y 52.
  color_panel_gadget(kColorCancel)->x = 672 - 7 * char_width;
  color_panel_gadget(kColorTabColors)->y = 68 - char_height;
  color_panel_gadget(kColorTabAttributes)->y = 68 - char_height;
  // Copied before any edit is possible, so Cancel returns to the tables as they were when the
  // panel opened.
  std::copy(color_table, color_table + 256, s.color_table_backup);
  std::copy(class_attributes, class_attributes + 256, s.class_attributes_backup);
  for (int32_t p = 0; p < 6; ++p) set_state(kSlotTabs[p], p + 1 == page ? kGadgetOn : kGadgetOff);
  s.current_class = selected_class(color_slot_page(page));
  pointer_hide();
  PanelRecord* panel = panel_open(parent, "Colors", 0, 0, 0, 676, 524, draw_color_panel, color_panel_event);
  // On failure the parent's gadgets have not been disabled yet and s.panel is still null, so
  // showing the pointer again is all there is to undo.
  if (!panel) {
    pointer_show();
    return nullptr;
  }
  disable_panel_gadgets(parent);
  s.panel = panel;
  s.parent = parent;
  s.first_class = s.current_class;
  // draw_color_panel ignores a panel that is not yet s.panel, so a draw made while the window was
  // being opened has no effect and this call does the first one.
  draw_color_panel(panel);
  pointer_show();
  cursor_arrow();
  return panel;
}

int32_t draw_color_panel(PanelRecord* panel) {
  ColorPanelState& s = S();
  if (!panel || panel != s.panel) return 1;
  select_panel_window(panel);
  panel_fill_rect(panel, 1, 1, panel->width - 2, panel->height - 2, ui_color_face);
  // The gadget list is attached before find_open_page looks for a sub-panel, because opening the
  // panel reset every page's open pointer to null.
  panel_set_gadgets(panel, color_panel_gadgets());
  find_open_page();
  load_swatches();
  show_current_class();
  return 1;
}

void refresh_color_panel() {
  if (!S().panel) return;
  find_open_page();  // the page just opened; the one before may already be freed
  draw_page_swatches();
}

void color_panel_event(PanelRecord* panel) {
  if (in_event || !panel) return;
  in_event = true;
  int32_t x = 0, y = 0;
  const int32_t e = panel_event(panel, &x, &y);
  // Tested after the event has been taken: an event of any other panel is used up but not acted
  // on.
  if (S().panel == panel) handle_event(panel, e, x, y);
  in_event = false;
}

// For a caller that already holds a result; no event is read here. The same guard as in
// color_panel_event keeps the two from nesting.
void color_panel_handle(PanelRecord* panel, int32_t result, int32_t x, int32_t y) {
  if (in_event || !panel || S().panel != panel) return;
  in_event = true;
  handle_event(panel, result, x, y);
  in_event = false;
}

// Forgets the panel without closing its window, and rebuilds the gadget tables, so it belongs to a
// moment when no panel is open.
void reset_color_panel_state() {
  color_panel_state = ColorPanelState{};
  color_panel_layout_reset();
  in_event = false;
}
