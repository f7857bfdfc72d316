// The direction picker: its dial, pointer and reference line, the angle conversions, and accepting a direction.
#include "engine/panels/direction_picker.h"

#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstdio>

#include "engine/core/command_ids.h"
#include "engine/core/grid.h"
#include "engine/core/maths.h"
#include "engine/core/settings.h"
#include "engine/host/frontend_services.h"
#include "engine/landscape/sun.h"
#include "engine/landscape/waves.h"
#include "engine/panels/control_panels.h"
#include "engine/panels/gadget_table.h"
#include "engine/scene/sun_moon.h"
#include "engine/ui/gadget_draw.h"
#include "engine/ui/panel_draw.h"
#include "engine/panels/topo_panel.h"
#include "engine/panels/preview_panel.h"
#include "engine/ui/panel_input.h"
#include "engine/ui/panel_ops.h"
#include "engine/ui/pointer.h"
#include "engine/ui/screen.h"

// Lets the user edit a direction vector as an azimuth and an elevation on a dial. getvect stores
// the vector's address in this shared state and opens the pop-up, start_from_vector turns the
// vector into start angles, and pointer moves or typed values then change the current angles. The
// vector is written in accept alone, which also passes the result to whatever depends on the mode.
// Closing clears panel and vector, and a new picker can open only once panel is null.
GetvectState getvect_state;

namespace {
constexpr double kRad = M_PI / 180.0;
const char* const kTitles[] = {"      Select light source:      ", "      Select wave source:       ",
                               "   Select stacking direction:   "};
char getvect_title[64];
char declination_text[16], azimuth_text[16];
// One static set of gadgets and text buffers is enough because getvect refuses a second picker.
GadgetRecord picker_gadgets[4];
// Set just while panel_event polls, so that a nested call of the handler returns at once.
bool in_event = false;

GadgetRecord* link_picker_gadgets() {
  using gadget_table::make;
  picker_gadgets[0] = make(kGadgetLabel, 0, 20, 302, 0, "Declination...........", nullptr);
  picker_gadgets[1] = make(kGadgetFloat, 0, 204, 302, kCmdSunDeclination, nullptr,
                           "Declination angle (degrees above the horizon).", 0, 6, 0, declination_text,
                           sizeof declination_text);
  picker_gadgets[2] = make(kGadgetLabel, 0, 20, 330, 0, "Azimuth...............", nullptr);
  picker_gadgets[3] = make(kGadgetFloat, 0, 204, 330, kCmdSunAzimuth, nullptr, "Azimuth angle (degrees from north).",
                           0, 6, 0, azimuth_text, sizeof azimuth_text);
  return gadget_table::link(picker_gadgets, 4);
}

// Maps 180 and above to the negative side, so 270 becomes -90. It subtracts a single turn and
// leaves negative angles alone.
float wrap_azimuth(float a) { return a >= 180.0f ? a - 360.0f : a; }

void draw_dial(PanelRecord* panel) {
  pointer_hide();
  panel_draw_text(panel, getvect_title, 8, 12, ui_color_text, ui_color_face);
  const int32_t cx = kDialCenterX, cy = kDialCenterY, y = cy - 8;
  panel_draw_text(panel, "0", cx + 128 - 5, y, ui_color_text, ui_color_face);
  const char* labels[] = {"15", "30", "45", "60", "75"};
  // Ring radii as fractions of 256, matching a linear scale of 90 degrees over 128 pixels: for 15
  // degrees 128 * 213 / 256 = 106, and for 60 degrees 128 * 85 / 256 = 42.
  const int32_t f[] = {213, 171, 128, 85, 43};
  for (int32_t i = 0; i < 5; ++i) panel_draw_text(panel, labels[i], cx + 128 * f[i] / 256 - 8, y, ui_color_text, ui_color_face);
  draw_circle(panel, cx, cy, 128, 0);
  draw_circle(panel, cx, cy, 64, 0);
  for (const int32_t g : {213, 171, 85, 43}) draw_circle(panel, cx, cy, 128 * g / 256, ui_color_shadow);
  // Treats the old pointer line as gone, so the next draw_line_xor doesn't try to erase it and
  // leave a stray line on the fresh dial.
  getvect_state.line_drawn = 0;
  pointer_show();
}

void draw_line_xor(PanelRecord* panel, int32_t x1, int32_t y1) {
  GetvectState& s = getvect_state;
  // Drawing the same line a second time in the invert colour removes it, so the stored end point
  // must be exactly the one last drawn.
  if (s.line_drawn) panel_draw_line(panel, kDialCenterX, kDialCenterY, s.line_x, s.line_y, ui_color_invert);
  panel_draw_line(panel, kDialCenterX, kDialCenterY, x1, y1, ui_color_invert);
  s.line_x = x1, s.line_y = y1, s.line_drawn = 1;
}

void show_angles(PanelRecord* panel, float azimuth, float elevation) {
  // set_gadget_float takes the float's bit pattern in an int32_t; a plain numeric conversion would
  // store a different value.
  set_gadget_float(panel, kCmdSunAzimuth, std::bit_cast<int32_t>(wrap_azimuth(azimuth)));
  set_gadget_float(panel, kCmdSunDeclination, std::bit_cast<int32_t>(elevation));
}

void draw_pointer(PanelRecord* panel, float azimuth, float elevation) {
  float dx, dy;
  getvect_dial_offset(azimuth, static_cast<float>(getvect_elevation_radius(elevation)), &dx, &dy);
  draw_line_xor(panel, kDialCenterX + static_cast<int32_t>(dx), kDialCenterY + static_cast<int32_t>(dy));
  show_angles(panel, azimuth, elevation);
}

void draw_reference(PanelRecord* panel, float azimuth, float elevation) {
  const float r = static_cast<float>(getvect_elevation_radius(elevation));
  float dx, dy;
  getvect_dial_offset(azimuth, r, &dx, &dy);
  // The radius can be negative, so the limit uses its magnitude. The line is drawn in a normal
  // colour, not inverted, and marks the start direction while the pointer line moves.
  const float lim = std::fabs(r);
  dx = dx >= lim ? lim : (dx <= -lim ? -lim : dx);
  dy = dy >= lim ? lim : (dy <= -lim ? -lim : dy);
  panel_draw_line(panel, kDialCenterX, kDialCenterY, kDialCenterX + static_cast<int32_t>(dx),
                  kDialCenterY + static_cast<int32_t>(dy), ui_color_edit);
}

// The dial, the start direction from the vector, the reference line and the two angle fields showing it. All of
// it goes into the picker's own window, whichever window the command that opened it came from.
void start_from_vector(PanelRecord* panel) {
  GetvectState& s = getvect_state;
  select_panel_window(panel);
  panel_attach_gadgets(panel, picker_gadgets);
  draw_dial(panel);
  // The current angles begin equal to the start angles, so accepting without moving the pointer
  // keeps the direction, apart from rounding and scaling to unit length.
  getvect_azimuth_elevation(s.vector, &s.start_azimuth, &s.start_elevation);
  s.azimuth = s.start_azimuth, s.elevation = s.start_elevation;
  draw_reference(panel, s.start_azimuth, s.start_elevation);
  show_angles(panel, s.start_azimuth, s.start_elevation);
  draw_gadgets(panel, picker_gadgets);
}

// The panels that show the edited direction (knobs, the sun's angle fields and compass) catch up with it: the
// opener, and for the sun both the Light and the Sky panel, whichever of them opened the picker.
void show_new_direction(PanelRecord* opener, int32_t mode) {
  if (mode == kGetvectLight) {
    for (const int32_t type : {kPanelLight, kPanelSky}) {
      PanelRecord* shown = control_panel(type);
      // The opener is skipped here because it is redrawn once below, whatever the mode.
      if (shown && shown != opener && shown->canvas) redraw_panel(shown);
    }
  }
  redraw_panel(opener);
}

void accept(PanelRecord* panel) {
  GetvectState& s = getvect_state;
  float v[3];
  getvect_angles_to_vector(s.azimuth, s.elevation, v);
  // Writes three floats through the pointer. For the light and strata modes getvect_for passes the
  // address of light_x or strata_normal_x, so the y and z members must stay directly behind them.
  // The write comes before the switch, so that the light's updates run with the new direction
  // already in place.
  for (int32_t i = 0; i < 3; ++i) s.vector[i] = v[i];
  switch (panel->id) {
    case kGetvectMoon:
      // In the moon and sun modes the edited vector is a scratch copy, so the result takes effect
      // through the dialog's accept call.
      moon_position_dialog_accept(v);
      preview_refresh();
      break;
    case kGetvectSun:  // the sun body alone moves; the light keeps its direction
      sun_position_dialog_accept(v);
      preview_refresh();
      break;
    case kGetvectLight:
      light_state.light_tables_stale = 1;
      update_sun_angles();
      derived_data.palette_stale = land_width;
      derived_data.shades_done_step = land_width;
      main_panels_redraw();
      break;
    case kGetvectWave:
      // Reverses the vector built in getvect, where x is the sine and y the cosine of the wave
      // direction plus 180. Direction 0 gives (0, -1, 0), which leads back to 180 - 180 = 0.
      set_wave_direction(atan2_deg(v[1], v[0]) - 180.0f);
      break;
    case kGetvectStrata:
      derived_data.colors_done_step = land_width;
      derived_data.cliffs_done_step = land_width;
      break;
    default: break;
  }
}
}  // namespace

void getvect_azimuth_elevation(const float* v, float* azimuth, float* elevation) {
  // atan2_deg takes x before y. North (0, 1) gives 90 - 90 = 0 and west (-1, 0) gives 180 - 90 =
  // 90.
  float a = atan2_deg(v[0], v[1]) - 90.0f;
  *azimuth = wrap_azimuth(a);
  *elevation = atan2_deg(static_cast<float>(std::sqrt(static_cast<double>(v[0]) * v[0] + static_cast<double>(v[1]) * v[1])), v[2]);
}

void getvect_angles_to_vector(float azimuth, float elevation, float* v) {
  const double az = azimuth * kRad, el = elevation * kRad;
  // Azimuth 90 at elevation 0 gives (-1, 0, 0), west; azimuth 0 at elevation 30 gives about (0,
  // 0.87, 0.5).
  double x = -std::sin(az) * std::cos(el), y = std::cos(az) * std::cos(el), z = std::sin(el);
  const double len = std::sqrt(x * x + y * y + z * z);
  if (len > 0) x /= len, y /= len, z /= len;
  v[0] = static_cast<float>(x), v[1] = static_cast<float>(y), v[2] = static_cast<float>(z);
}

void getvect_dial_to_angles(int32_t dx, int32_t dy, float* azimuth, float* elevation) {
  double r = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
  // The caller accepts a square around the dial, so its corners lie outside the circle. An offset
  // of (100, 100) has radius 141, is cut to 128 and gives elevation 0; radius 64 gives 45. Both
  // angles are cut to whole degrees, and dy is negated because screen y grows downward.
  if (r > 128) r = 128;
  *elevation = static_cast<float>(std::trunc(90.0 - r * 90.0 / 128.0));
  *azimuth = std::trunc(atan2_deg(static_cast<float>(dx), static_cast<float>(-dy)) - 90.0f);
}

void getvect_dial_offset(float angle, float radius, float* dx, float* dy) {
  // The angle is negated for the downward screen axis: angle 0 gives (0, -radius), straight up,
  // and angle 90 gives (-radius, 0), to the left.
  const double t = -(angle + 90.0) * kRad;
  *dx = static_cast<float>(std::cos(t) * radius);
  *dy = static_cast<float>(std::sin(t) * radius);
}

int32_t getvect_elevation_radius(float elevation) {
  const double t = std::trunc(static_cast<double>(elevation));
  // Non-finite input counts as 0, and the remainder is taken before the cast so that large values
  // fit in an int32_t.
  const int32_t e = static_cast<int32_t>(std::fmod(std::fabs(std::isfinite(t) ? t : 0.0), 360.0));
  // The radius runs from 128 at 0 degrees through 64 at 45 to 0 at 90. Beyond the zenith it turns
  // negative, which puts the pointer on the opposite side: 135 gives -64 and 180 gives -128. It
  // then returns through 0 at 270, and 315 gives 64.
  if (e < 90) return 128 - e * 128 / 90;
  if (e < 180) return -(e - 90) * 128 / 90;
  if (e < 270) return (e - 180) * 128 / 90 - 128;
  return (e - 270) * 128 / 90;
}

PanelRecord* getvect(PanelRecord* parent, const char* title, float* vector, int32_t mode) {
  GetvectState& s = getvect_state;
  if (s.panel) return nullptr;  // one picker at a time
  if (mode == kGetvectWave || !vector) {
    const double d = (wave_settings.wave_direction + 180.0) * kRad;
    s.wave_vector[0] = static_cast<float>(std::sin(d));
    s.wave_vector[1] = static_cast<float>(std::cos(d));
    s.wave_vector[2] = 0;
    vector = s.wave_vector;
  }
  // Must be set before panel_open, since getvect_panel_init draws nothing while the vector is
  // null.
  s.vector = vector;
  disable_panel_gadgets(parent);
  cursor_arrow();
  std::snprintf(getvect_title, sizeof getvect_title, "%s", title ? title : "");
  link_picker_gadgets();
  PanelRecord* panel = panel_open(parent, "getvect", mode, -8, -8, 272, 360, getvect_panel_init, getvect_panel_event);
  if (!panel) {
    // Undoes the disabling above, or the opener would stay locked with no pop-up to release it.
    enable_panel_gadgets(parent);
    return nullptr;
  }
  s.panel = panel;
  // An offset no real pointer position gives, so the first poll counts as a move.
  s.last_dx = s.last_dy = -100000;
  start_from_vector(panel);
  return panel;
}

PanelRecord* getvect_for(PanelRecord* parent, int32_t mode) {
  // Static because getvect keeps the pointer after this function returns, until the picker closes.
  static float body_vector[3];
  switch (mode) {
    case kGetvectMoon:
      moon_position_dialog_vector(body_vector);
      return getvect(parent, kMoonPositionTitle, body_vector, mode);
    case kGetvectSun:
      sun_position_dialog_vector(body_vector);
      return getvect(parent, kSunPositionTitle, body_vector, mode);
    case kGetvectLight: return getvect(parent, kTitles[0], &light_state.light_x, mode);
    case kGetvectWave: return getvect(parent, kTitles[1], nullptr, mode);
    case kGetvectStrata: return getvect(parent, kTitles[2], &terrain_settings.strata_normal_x, mode);
    default: return nullptr;
  }
}

int32_t getvect_panel_init(PanelRecord* panel) {
  if (!getvect_state.vector) return 1;
  start_from_vector(panel);
  return 1;
}

void getvect_panel_event(PanelRecord* panel) {
  if (in_event) return;
  in_event = true;
  int32_t x = 0, y = 0;
  const int32_t r = panel_event(panel, &x, &y);
  in_event = false;
  GetvectState& s = getvect_state;
  // With no vector there is no edit in progress, so the result of the poll is dropped.
  if (!s.vector) return;
  const int32_t dx = x - kDialCenterX, dy = y - kDialCenterY;
  switch (r) {
    case 0:
      // An unmoved pointer must not redraw: besides saving work, this keeps typed angles from
      // being replaced by the dial position.
      if (dx == s.last_dx && dy == s.last_dy) return;
      s.last_dx = dx, s.last_dy = dy;
      if (std::abs(dx) <= 128 && std::abs(dy) <= 128) {
        getvect_dial_to_angles(dx, dy, &s.azimuth, &s.elevation);
      } else {
        // Off the dial, the pointer and fields fall back to the start angles.
        s.azimuth = s.start_azimuth, s.elevation = s.start_elevation;
      }
      draw_pointer(panel, s.azimuth, s.elevation);
      return;
    case kCmdSunAzimuth:
    case kCmdSunDeclination:
      // Typed values become the new start angles, so moving off the dial returns to them and not
      // to those the picker opened with.
      s.start_azimuth = gadget_float(panel, kCmdSunAzimuth);
      s.start_elevation = gadget_float(panel, kCmdSunDeclination);
      s.azimuth = s.start_azimuth, s.elevation = s.start_elevation;
      draw_pointer(panel, s.azimuth, s.elevation);
      return;
    case 1:
      accept(panel);
      break;
    case 3:
      // Cancelling needs no undo, because the vector hasn't been touched.
      s.azimuth = s.start_azimuth, s.elevation = s.start_elevation;
      break;
    default:
      return;
  }
  // Parent and mode are read before the close, after which the record must not be relied on.
  // Clearing the state first makes events during the close return early.
  PanelRecord* parent = panel->parent;
  const int32_t mode = panel->id;
  s.panel = nullptr;
  s.vector = nullptr;
  // The front end enables the opener again when it destroys the pop-up's window.
  ClosePanelWindow(panel);
  if (r == 1) show_new_direction(parent, mode);
}

// Resets the fields only; an open pop-up isn't closed.
void reset_getvect_state() { getvect_state = GetvectState{}; }
