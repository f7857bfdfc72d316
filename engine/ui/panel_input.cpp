// Gadget input: the panel event poll, hit tests, button and tab clicks, slider drags, drop-downs, hover help.
#include "engine/ui/panel_input.h"

#include "engine/host/frontend_services.h"
#include "engine/host/host.h"
#include "engine/ui/engine_control.h"
#include "engine/ui/panel_ops.h"
#include "engine/ui/pointer.h"
#include "engine/ui/field_edit.h"
#include "engine/ui/gadget_draw.h"
#include "engine/ui/screen.h"

// Turns polled mouse and key state into one result code per call. panel_event first resumes an
// unfinished slider drag, then waits out a latched press, then polls; a left press is looked up
// with find_under and handed to gadget_click, which runs the interaction for the gadget's kind.
// Clicks, slider drags and drop-downs poll in loops of their own, so a call can block while a
// button is held or a list is open. The drag, latch and hover variables carry state from one call
// to the next. Points come in as canvas coordinates and are made relative to the owning panel's
// origin before they are compared with gadget boxes.
PanelRecord* drag_panel = nullptr;
GadgetRecord* vslider_drag = nullptr;
GadgetRecord* hslider_drag = nullptr;
int32_t drag_start_value = 0, drag_start_x = 0, drag_start_y = 0;
int32_t click_latch = 0;
PanelRecord* hover_panel = nullptr;
GadgetRecord* hover_gadget = nullptr;

namespace {
constexpr int32_t kLeft = 1, kRight = 2;
constexpr int32_t kDropDownSwitch = 6;

bool is_tab(const GadgetRecord* g) { return g->kind == kGadgetSideTab || g->kind == kGadgetTopTab; }

// Gives the page only while its tab is on; a page whose tab is off is not found here even if its
// record is still open.
PanelRecord* open_page(const GadgetRecord* g) {
  if (!is_tab(g) || g->state != kGadgetOn || !g->extra.page) return nullptr;
  return g->extra.page->open;
}

void redraw(PanelRecord* p, GadgetRecord* g) {
  pointer_hide();
  draw_gadget(p, g);
  pointer_show();
}

// Polls until the left button is up (or the window closes); the last panel-relative position is kept. What was
// drawn on the press (a button's pressed look) is shown while the button is held. While the program is being
// closed the press counts as released off the gadget: nothing is started on the way out.
void wait_left_up(PanelRecord* p, int32_t* x, int32_t* y) {
  int32_t b = kLeft;
  while (panel_window_open(p)) {
    panel_mouse_held(p, x, y, &b);
    if (program_closing) {
      *x = *y = INT32_MIN;
      break;
    }
    if (b != kLeft) break;
    pointer_pause(kReleasePollMs, false);
  }
}

// Works in 64 bits so that the slider arithmetic can pass the 32-bit range before it is cut. The
// lower bound is tested last, and both bounds must themselves fit in 32 bits.
int32_t clamp(int64_t v, int64_t lo, int64_t hi) {
  if (v > hi) v = hi;
  if (v < lo) v = lo;
  return static_cast<int32_t>(v);
}

int32_t abs_range(const GadgetRecord* g) { return g->range < 0 ? -g->range : g->range; }

// Toggle on press, settle on release: buttons, tabs and knobs.
int32_t toggle_click(PanelRecord* p, GadgetRecord* g, bool radio) {
  const int32_t old = g->state;
  const int32_t toggled = old == kGadgetOn ? kGadgetOff : kGadgetOn;  // a greyed gadget turns on too
  g->state = toggled;
  redraw(p, g);
  int32_t x = 0, y = 0;
  wait_left_up(p, &x, &y);
  if (x < g->hit_x0 || x > g->hit_x1 || y < g->hit_y0 || y > g->hit_y1) {
    g->state = old;
  } else if (radio && g->group != 0) {
    for (GadgetRecord* o = p->gadgets; o; o = o->next) {
      // The group is a bit mask, so gadgets sharing one bit exclude each other: groups 1 and 3
      // clash, 1 and 2 do not.
      if (!(o->group & g->group) || o->state != kGadgetOn) continue;
      if (o->kind == kGadgetButton) {
        o->state = kGadgetOff;
        redraw(p, o);
      } else if (is_tab(o)) {
        o->state = kGadgetOff;
        redraw(p, o);
        // Clearing the tab's state alone would leave its page record open, so the page is freed
        // with it.
        close_sub_panel(p, o->extra.page);
      }
    }
    // A gadget just turned on also matches its own group in the loop and was turned off there, so
    // its state is set again before the final redraw.
    g->state = toggled;
  }
  redraw(p, g);
  return g->state != old ? g->id : 0;
}

// Settles like toggle_click but draws nothing, so a label's new state does not show from here.
int32_t label_click(PanelRecord* p, GadgetRecord* g) {
  const int32_t old = g->state;
  g->state = old == kGadgetOn ? kGadgetOff : kGadgetOn;
  int32_t x = 0, y = 0;
  wait_left_up(p, &x, &y);
  if (x < g->hit_x0 || x > g->hit_x1 || y < g->hit_y0 || y > g->hit_y1) g->state = old;
  return g->state != old ? g->id : 0;
}

// A tab can't be clicked off. Clicking the selected tab toggles it off in toggle_click, after
// which it is turned on again here and its page is freed and built anew. A release off the tab
// leaves the page alone.
int32_t tab_click(PanelRecord* p, GadgetRecord* g) {
  const int32_t old = g->state;
  toggle_click(p, g, true);
  if (g->state == old) return 0;
  if (g->state != kGadgetOn) {
    g->state = kGadgetOn;
    redraw(p, g);
  }
  if (g->extra.page) tab_page_open(p, g->extra.page, g);
  return g->id;
}

// Top row of the knob, 4 below the track's start; the track length is in width, although the
// slider is vertical. With width 100 and value 25, a range of 50 gives y + 50 + 4, and a range of
// -50, which runs upwards, gives y + (99 - 50) + 4 = y + 53.
int32_t vslider_row(const GadgetRecord* g) {
  const int64_t T = g->width, R = abs_range(g);
  const int64_t step = R ? static_cast<int64_t>(g->value) * T / R : 0;
  return clamp(g->range >= 0 ? g->y + step + 4 : g->y + (T - 1 - step) + 4, INT32_MIN, INT32_MAX);
}

// Blocks until the value differs from the one at entry or the drag ends, then returns the id
// either way. While vslider_drag stays set, the next panel_event comes straight back here, so the
// caller can act on each new value during one drag.
int32_t vslider_step(PanelRecord* p, GadgetRecord* g) {
  const int64_t T = g->width > 0 ? g->width : 1, R = abs_range(g);
  const int32_t start = g->value;
  int32_t x = 0, y = 0, b = 0;
  for (;;) {
    panel_mouse_held(p, &x, &y, &b);
    // Measured from where the drag began and not from the last look, so rounding does not add up.
    // With track 100, range 50, start value 10 and start row 60, row 80 gives moved = 50 * -20 /
    // 100 = -10 and a value of 20.
    const int64_t moved = R * (static_cast<int64_t>(drag_start_y) - y) / T;
    const int64_t v = g->range >= 0 ? drag_start_value - moved : drag_start_value + moved;
    g->value = clamp(v, 0, R > 0 ? R - 1 : 0);
    if (b == 0 || program_closing || !panel_window_open(p)) {
      vslider_drag = nullptr;
      g->state = kGadgetOff;
      break;
    }
    if (g->value != start) break;
    pointer_pause(kReleasePollMs, false);
  }
  redraw(p, g);
  return g->id;
}

// The horizontal twin of vslider_step, with the same hand-back to panel_event through
// hslider_drag. The range is taken with its sign here, so a range of zero or less holds the value
// at 0.
int32_t hslider_step(PanelRecord* p, GadgetRecord* g) {
  const int64_t T = g->width > 0 ? g->width : 1, R = g->range;
  const int32_t start = g->value;
  int32_t x = 0, y = 0, b = 0;
  for (;;) {
    panel_mouse_held(p, &x, &y, &b);
    g->value = clamp(drag_start_value + R * (static_cast<int64_t>(x) - drag_start_x) / T, 0, R > 0 ? R - 1 : 0);
    if (b == 0 || program_closing || !panel_window_open(p)) {
      hslider_drag = nullptr;
      g->state = kGadgetOff;
      break;
    }
    if (g->value != start) break;
    pointer_pause(kReleasePollMs, false);
  }
  redraw(p, g);
  return g->id;
}

int32_t vslider_click(PanelRecord* p, GadgetRecord* g, int32_t y) {
  const int32_t ty = vslider_row(g);
  // A press on the knob, char_height rows tall, starts a drag. The start values must be stored
  // before vslider_step runs, since it computes the value from them.
  if (y >= ty && y < static_cast<int64_t>(ty) + char_height) {
    g->state = kGadgetOn;
    redraw(p, g);
    drag_panel = p;
    vslider_drag = g;
    drag_start_value = g->value;
    drag_start_y = y;
    return vslider_step(p, g);
  }
  // Off the knob the value moves one step towards the press; a negative range reverses the sign
  // because its rows fall as the value grows.
  const int32_t up = g->range >= 0 ? 1 : -1;
  int64_t v = g->value;
  if (y > static_cast<int64_t>(ty) + char_height) v += up;
  if (y < ty) v -= up;
  const int32_t R = abs_range(g);
  g->value = clamp(v, 0, R > 0 ? R - 1 : 0);
  redraw(p, g);
  // Waits for the release so that one press makes one step; otherwise the next poll would see the
  // same press again.
  wait_no_button(p);
  return g->id;
}

int32_t hslider_click(PanelRecord* p, GadgetRecord* g, int32_t x) {
  const int64_t T = g->width;
  // Left edge of the knob, which is 2 * char_width + 3 wide. With width 100, range 50 and value 25
  // it is x + 53; at a char_width of 8 the knob covers x + 53 to x + 71.
  const int64_t tx = g->x + (g->range ? static_cast<int64_t>(g->value) * T / g->range : 0) + 3;
  if (x >= tx && x < tx + 2 * char_width + 3) {
    g->state = kGadgetOn;
    redraw(p, g);
    drag_panel = p;
    hslider_drag = g;
    drag_start_value = g->value;
    drag_start_x = x;
    return hslider_step(p, g);
  }
  int64_t v = g->value;
  if (x >= tx + 2 * char_width + 3) ++v;
  if (x < tx) --v;
  g->value = clamp(v, 0, g->range > 0 ? g->range - 1 : 0);
  redraw(p, g);
  wait_no_button(p);
  return g->id;
}

// One tracking of a drop-down's list; 6 with *next set when the user pressed another drop-down.
int32_t dropdown_track(PanelRecord* p, GadgetRecord* g, GadgetRecord** next) {
  panel_hover_help(p, p->x0 + g->hit_x0, p->y0 + g->hit_y0);
  g->state = kGadgetOn;
  redraw(p, g);
  SavedRect* saved = menu_open(p, g);
  int32_t x = 0, y = 0, b0 = 0, b = 0;
  // Takes the button state at opening. The press that opened the list, if still held, then counts
  // as old, and does not close the list as a new press outside it would.
  panel_mouse(p, &x, &y, &b0);
  int32_t highlighted = -1, chosen = -1, result = kEventDropDownNone;
  bool wait_release = false;
  const int32_t n = menu_layout(g);
  for (;;) {
    if (!panel_window_open(p)) break;
    panel_mouse(p, &x, &y, &b);
    // Keys typed while the list is open are the list's, and it has no use for them: they are taken and dropped, so
    // that the clicks made after them reach the list.
    poll_event();
    if (b == kLeft) {
      GadgetRecord* other = gadget_at(p, p->x0 + x, p->y0 + y);
      // Leaves with the other drop-down in *next, so this list is closed below before
      // dropdown_click opens that one.
      if (other && other != g && other->kind == kGadgetDropDown) {
        *next = other;
        result = kDropDownSwitch;
        break;
      }
    }
    if (x > g->list_x0 && x < g->list_x1 && y > g->list_y0 && y < g->list_y1) {
      const int32_t row = (y - g->list_y0) / char_height;
      if (row != highlighted && row < n) {
        if (highlighted >= 0) {
          menu_draw_item(p, g, highlighted, false);
          SetStatusLine(g->extra.items[highlighted].tooltip ? g->extra.items[highlighted].tooltip : "");
        }
        menu_draw_item(p, g, row, true);
        highlighted = row;
      }
      // A choice is made on the release, so both ways work: press, drag to a row and let go, or
      // click to open and click a row.
      if (b0 == kLeft && b != kLeft && highlighted >= 0) {
        chosen = highlighted;
        break;
      }
    } else {
      if (highlighted >= 0) {
        menu_draw_item(p, g, highlighted, false);
        SetStatusLine(g->extra.items[highlighted].tooltip ? g->extra.items[highlighted].tooltip : "");
        highlighted = -1;
      }
      // Only a fresh press outside the list closes it. A release outside leaves it open, which
      // lets a plain click on the drop-down open it.
      if (b0 != kLeft && b == kLeft) {
        wait_release = true;
        break;
      }
    }
    if (b == kRight) {
      wait_release = true;
      break;
    }
    b0 = b;
    // The list is shown while it is open, and a click on a row shorter than the pause still chooses it.
    pointer_pause(kClickPollMs, true);
  }
  if (chosen >= 0) {
    MenuItem* items = g->extra.items;
    SetStatusLine(items[chosen].tooltip ? items[chosen].tooltip : "");
    result = static_cast<int32_t>(items[chosen].id);
    // Items of kind 2 are marked one at a time per group: with groups 1, 1 and 2, choosing the
    // first clears the second and leaves the third. The loop may clear the chosen item too, so its
    // mark is set afterwards.
    if (items[chosen].kind == 2) {
      for (MenuItem* m = items; m->kind != 0; ++m)
        if (m->kind == 2 && (m->group & items[chosen].group)) m->marked = 0;
      items[chosen].marked = 1;
    }
  }
  menu_close(p, saved);
  g->state = kGadgetOff;
  redraw(p, g);
  panel_hover_help(p, -1, -1);
  if (wait_release) wait_no_button(p);
  return result;
}

int32_t dropdown_click(PanelRecord* p, GadgetRecord* g) {
  const int32_t stop_before = user_abort;
  int32_t result = kDropDownSwitch;
  for (int guard = 0; result == kDropDownSwitch && g && guard < 1000; ++guard) {
    GadgetRecord* next = nullptr;
    result = dropdown_track(p, g, &next);
    g = next;
  }
  // Esc (or the right button on another window) while the list was open asks for a stop that nothing takes:
  // it is dropped, so that neither the command chosen from the list nor the next one is stopped at its first poll.
  user_abort = stop_before;
  return result == kDropDownSwitch ? kEventDropDownNone : result;
}

// The gadget under the canvas point in the panel chain (the disabled stop applies when asked), with its panel.
GadgetRecord* find_under(PanelRecord* panel, int32_t x, int32_t y, bool stop_disabled, PanelRecord** owner) {
  int guard = 0;
  // Follows child links only, so at each level just the newest child is searched, and a parent's
  // gadgets come before its child's. The guard ends the walk should the links form a loop.
  for (PanelRecord* p = panel; p && guard < 1000; p = p->child, ++guard) {
    if (stop_disabled && p->disabled > 0) break;
    if (GadgetRecord* g = gadget_at(p, x, y)) {
      *owner = p;
      return g;
    }
    // Tab pages are kept off the child stack by tab_page_open, so they have to be reached through
    // their selected tab.
    for (GadgetRecord* t = p->gadgets; t; t = t->next) {
      PanelRecord* page = open_page(t);
      if (!page || (!stop_disabled && page->disabled > 0)) continue;
      if (GadgetRecord* g = gadget_at(page, x, y)) {
        *owner = page;
        return g;
      }
    }
  }
  return nullptr;
}
}  // namespace

int32_t panel_window_open(const PanelRecord* panel) {
  if (!panel || !panel->canvas) return 0;
  return static_cast<const Canvas*>(panel->canvas)->open ? 1 : 0;
}

void panel_input_reset() {
  drag_panel = nullptr;
  vslider_drag = hslider_drag = nullptr;
  drag_start_value = drag_start_x = drag_start_y = 0;
  click_latch = 0;
  hover_panel = nullptr;
  hover_gadget = nullptr;
}

namespace {
// A look of the pointer layer (mouse_poll or mouse_poll_held), its position made relative to the panel.
int32_t panel_look(int32_t look(PanelRecord*, int32_t*, int32_t*, int32_t*), PanelRecord* panel, int32_t* x,
                   int32_t* y, int32_t* buttons) {
  int32_t cx = 0, cy = 0, b = 0;
  // The results go to locals first, so each output pointer may be null. With no panel the position
  // stays in canvas coordinates.
  const int32_t code = look(panel, &cx, &cy, &b);
  if (x) *x = cx - (panel ? panel->x0 : 0);
  if (y) *y = cy - (panel ? panel->y0 : 0);
  if (buttons) *buttons = b;
  return code;
}
}  // namespace

int32_t panel_mouse(PanelRecord* panel, int32_t* x, int32_t* y, int32_t* buttons) {
  return panel_look(mouse_poll, panel, x, y, buttons);
}

int32_t panel_mouse_held(PanelRecord* panel, int32_t* x, int32_t* y, int32_t* buttons) {
  return panel_look(mouse_poll_held, panel, x, y, buttons);
}

int32_t panel_mouse_raw(PanelRecord* panel, int32_t* x, int32_t* y, int32_t* buttons) {
  return panel_mouse(panel, x, y, buttons);
}

int32_t poll_event_panel() { return poll_event(); }
int32_t key_modifiers_panel() { return key_modifiers(); }

// The left and top edges belong to the box, the right and bottom do not: a box from 10 to 20 holds
// 10 but not 20. Where boxes overlap, the earlier gadget in the list wins. The 64-bit difference
// can't overflow.
GadgetRecord* gadget_at(PanelRecord* panel, int32_t x, int32_t y) {
  if (!panel) return nullptr;
  const int64_t px = static_cast<int64_t>(x) - panel->x0, py = static_cast<int64_t>(y) - panel->y0;
  int guard = 0;
  for (GadgetRecord* g = panel->gadgets; g && guard < 100000; g = g->next, ++guard)
    if (g->hit_x0 <= px && px < g->hit_x1 && g->hit_y0 <= py && py < g->hit_y1) return g;
  return nullptr;
}

void panel_hover_help(PanelRecord* panel, int32_t x, int32_t y) {
  PanelRecord* owner = nullptr;
  GadgetRecord* g = (x == -1 && y == -1) ? nullptr : find_under(panel, x, y, false, &owner);
  // Unchanged hover writes nothing, so polling does not keep rewriting the status line. This also
  // means that (-1, -1) leaves the line as it is when no gadget is remembered.
  if (g == hover_gadget) return;
  SetStatusLine("");
  hover_panel = nullptr;
  hover_gadget = nullptr;
  // Only a gadget with a tooltip is remembered; over one without, the line is blanked on each
  // call.
  if (g && g->tooltip) {
    SetStatusLine(g->tooltip);
    hover_panel = owner;
    hover_gadget = g;
  }
}

// Returns the handler's own result: a gadget id, an item id from a drop-down, or 0 when a click
// was taken back or the kind has no interaction.
int32_t gadget_click(PanelRecord* panel, GadgetRecord* g, int32_t x, int32_t y) {
  if (!panel || !g) return 0;
  const int32_t px = x - panel->x0, py = y - panel->y0;
  switch (g->kind) {
    case kGadgetButton:
      return toggle_click(panel, g, true);
    case kGadgetString:
    case kGadgetName:
    case kGadgetInteger:
    case kGadgetFloat:
      return field_edit(panel, g, px, py);
    case kGadgetLabel:
      return label_click(panel, g);
    case kGadgetReadOnly:
      return g->id;
    case kGadgetDropDown:
      return dropdown_click(panel, g);
    case kGadgetVSlider:
      return vslider_click(panel, g, py);
    case kGadgetHSlider:
      return hslider_click(panel, g, px);
    case kGadgetSideTab:
    case kGadgetTopTab:
      return tab_click(panel, g);
    case kGadgetKnob:
      return toggle_click(panel, g, false);
    default:
      return 0;
  }
}

int32_t panel_event(PanelRecord* panel, int32_t* x_out, int32_t* y_out) {
  // An unfinished drag comes before everything else and uses the panel it began on, whichever
  // panel the caller passes, even null.
  if (vslider_drag) return vslider_step(drag_panel, vslider_drag);
  if (hslider_drag) return hslider_step(drag_panel, hslider_drag);
  if (!panel) return kEventNothing;
  // A press on no gadget is reported once: it sets the latch, and the next call waits here for the
  // release before it looks for new input.
  while (click_latch) {
    if (program_closing || !panel_window_open(panel)) {
      click_latch = 0;
      break;
    }
    int32_t b = 0;
    mouse_poll_held(panel, nullptr, nullptr, &b);
    click_latch = b;
    if (click_latch) pointer_pause(kReleasePollMs, false);
  }
  int32_t x = 0, y = 0, b = 0;
  mouse_poll(panel, &x, &y, &b);
  if (b != kLeft) {
    if (panel->disabled == 0) panel_hover_help(panel, x, y);
    if (b == kRight) {
      if (x_out) *x_out = x - panel->x0;
      if (y_out) *y_out = y - panel->y0;
      return kEventRightButton;
    }
    const int32_t key = poll_event();
    if (!key) {
      if (x_out) *x_out = x - panel->x0;
      if (y_out) *y_out = y - panel->y0;
      return kEventNothing;
    }
    // Key results leave x_out and y_out unwritten, so callers must not rely on them then.
    return kKeyEventBase + key;
  }
  int32_t px = 0, py = 0;
  // Uses the place where the button went down, as the pointer may have moved on by the time of
  // this poll.
  mouse_last_press(1, &px, &py, nullptr);
  PanelRecord* owner = nullptr;
  if (GadgetRecord* g = find_under(panel, px, py, true, &owner)) return gadget_click(owner, g, px, py);
  click_latch = 1;
  if (x_out) *x_out = px - panel->x0;
  if (y_out) *y_out = py - panel->y0;
  return kEventClickNoGadget;
}

// Waits for both buttons, unlike wait_left_up, and also gives up when the program is closing.
void wait_no_button(PanelRecord* p) {
  int32_t x = 0, y = 0, b = 1;
  while (panel_window_open(p)) {
    panel_mouse_held(p, &x, &y, &b);
    if (b == 0 || program_closing) break;
    pointer_pause(kReleasePollMs, false);
  }
}

int32_t poll_map_pick(int32_t* x, int32_t* y) {
  if (!topo_panel || !panel_window_open(topo_panel)) return kEventRightButton;
  // Starts from the caller's values because panel_event does not write a position for every
  // result; the old one then stands.
  int32_t px = *x, py = *y;
  const int32_t r = panel_event(topo_panel, &px, &py);
  *x = px;
  *y = py;
  if (r == kKeyEventBase + kKeyEsc) {
    user_abort = 0;
    return kEventRightButton;
  }
  // Asked again because the window can close while panel_event is running.
  if (!panel_window_open(topo_panel)) return kEventRightButton;
  return r;
}
