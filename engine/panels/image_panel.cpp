// The Image panel: render options, dithering, the 8-bit palette, display depth, image size and display options.
#include "engine/core/command_ids.h"
#include "engine/core/settings.h"
#include "engine/panels/control_panels.h"
#include "engine/panels/panel_rows.h"
#include "engine/panels/tool_panels.h"
#include "engine/raster/frame_buffers.h"

// Builds the Image panel's static gadget table and keeps its display in step with the program's
// settings. image_panel_create fills and links the table and hands it to tool_panel_setup together
// with image_panel_init. That function draws the panel and passes on image_panel_sync, which
// copies the current settings into the gadgets. Data flows only from the settings to the gadgets
// here; the rows carry command ids, and acting on a command is not done in this code.
PanelRecord image_panel{};

namespace {
using namespace panel_rows;
// Static because image_panel keeps pointing into this table after create returns. The rows below
// use 25 of the 27 places; nothing checks the bound, so extra rows must stay within it.
GadgetRecord gadgets[27];
char int_text[4][16];
MenuItem size_items[8];

// Must run before the drop-down is built into the table. The rows array is local, but its texts
// are string literals, so the pointers copied into size_items stay valid after the return.
void build_size_items() {
  struct Row {
    uint32_t id;
    const char* text;
    uint32_t marked;
    const char* tip;
  };
  const Row rows[7] = {
      {kCmdImageSize320x200, "         320 x 200          ", 1, "320 pixels wide, 200 pixels high."},
      {kCmdImageSize320x240, "         320 x 240          ", 1, "320 pixels wide, 240 pixels high."},
      {kCmdImageSize640x480, "         640 x 480          ", 0, "640 pixels wide, 480 pixels high."},
      {kCmdImageSize800x600, "         800 x 600          ", 0, "800 pixels wide, 600 pixels high."},
      {kCmdImageSize1024x768, "        1024 x 768          ", 0, "1024 pixels wide, 768 pixels high."},
      {kCmdImageSize1600x1200, "        1600 x 1200         ", 0, "1600 pixels wide, 1200 pixels high."},
      {kCmdImageSize2048x1536, "        2048 x 1536         ", 0, "2048 pixels wide, 1536 pixels high."}};
  for (int32_t k = 0; k < 7; ++k) size_items[k] = MenuItem{1, 1, rows[k].id, rows[k].text, rows[k].marked, rows[k].tip, 8, 538};
  // The drop-down receives only the array's address and no count; this zeroed eighth entry follows
  // the seven sizes.
  size_items[7] = MenuItem{};
}
}  // namespace

// Rows are appended through i, which ends as the count given to link. Calling this again starts at
// row 0 and rewrites the same static records, so values shown before are lost until the next sync.
void image_panel_create() {
  build_size_items();
  GadgetRecord* g = gadgets;
  int32_t i = 0;
  g[i++] = label(30, 8, "       Image properties       ");
  g[i++] = label(30, 40, "Auto exposure..........");
  g[i++] = toggle(40, kCmdAutoExposure, "Automatically compensate for lighting properties.");
  g[i++] = label(30, 68, "Phong hilites..........");
  g[i++] = toggle(68, kCmdPhongHilites, "Enable Phong specular reflections (shiny spots).");
  g[i++] = label(30, 96, "Flare effects..........");
  g[i++] = toggle(96, kCmdFlareEffects, "Enable flare effects (self illuminating objects).");
  g[i++] = label(30, 124, "Antialiasing...........");
  g[i++] = toggle(124, kCmdAntialiasing, "Enable antialiasing (jaggy removal).");
  g[i++] = button(0, 30, 152, kCmdBackground, "      Select background       ",
                  "Select a background image (loaded before each rendering).");
  g[i++] = button(0, 30, 180, kCmdForeground, "      Select foreground       ",
                  "Select a foreground image (overlayed after each rendering).");
  g[i++] = label(30, 208, "Pixel dithering........");
  g[i++] = int_field(222, 208, kCmdPixelDithering, 6, int_text[0], "Amount of dithering (0=none, 100=medium).");
  g[i++] = label(30, 236, "Palette colors.........");
  g[i++] = int_field(222, 236, kCmdPaletteColors, 6, int_text[1], "Number of palette colors to use with 8 bit images.");
  g[i++] = label(30, 264, "Lock palette...........");
  g[i++] = toggle(264, kCmdLockPalette, "Lock the 8bit palette to it's current colors.");
  g[i++] = button(0, 30, 292, kCmdLoadPalette, "         Load palette         ", "Load a palette from a PCX file.");
  g[i++] = button(0, 30, 320, kCmdPalettizedDisplay, "      Palettized display      ",
                  "Display images using a 256 color palette rather than direct RGB colors.");
  // The drop-down itself has id 0, because the commands belong to its seven items. It is built
  // apart from the table so that the items can be attached before the record is copied in.
  GadgetRecord sizes = gadget_table::make(kGadgetDropDown, 0, 30, 352, 0, "          Image size          ",
                                          "Select from a list of common image sizes.");
  sizes.extra.items = size_items;
  g[i++] = sizes;
  g[i++] = label(30, 380, "Image width............");
  g[i++] = int_field(222, 380, kCmdImageWidth, 6, int_text[2], "Width of rendered image in pixels.");
  g[i++] = label(30, 408, "Image height...........");
  g[i++] = int_field(222, 408, kCmdImageHeight, 6, int_text[3], "Height of rendered image in pixels.");
  g[i++] = button(0, 30, 460, kCmdDisplayOptions, "       Display options        ",
                  "Set image window redraw (while rendering) interval.");
  tool_panel_setup(image_panel, "Image", kPanelImage, image_panel_init, gadget_table::link(g, i));
}

// Gadgets are addressed by command id, not by table position, so rows can be reordered without
// touching this function. Before image_panel_create has run there is no list, and the call does
// nothing but return 1.
int32_t image_panel_sync() {
  GadgetRecord* list = image_panel.gadgets;
  if (!list) return 1;
  const RenderSettings& r = render_settings;
  set_state(list, kCmdAutoExposure, light_state.auto_exposure != 0);
  set_state(list, kCmdPhongHilites, r.phong_enabled != 0);
  set_state(list, kCmdFlareEffects, r.flare_enabled != 0);
  set_state(list, kCmdAntialiasing, r.antialias_mode != 0);
  set_state(list, kCmdBackground, r.background_enabled != 0);
  set_state(list, kCmdForeground, r.foreground_enabled != 0);
  set_value(list, kCmdPixelDithering, r.dither_amount);
  set_value(list, kCmdPaletteColors, r.palette_colors);
  set_state(list, kCmdLockPalette, r.palette_locked != 0);
  // Depths up to 8 bits count as palettized: 8 turns the button on, 24 turns it off.
  set_state(list, kCmdPalettizedDisplay, display_depth < 9);
  set_value(list, kCmdImageWidth, image_width);
  set_value(list, kCmdImageHeight, image_height);
  // No setting is read for this button, so each sync puts it back to off.
  set_state(list, kCmdDisplayOptions, false);
  return 1;
}

int32_t image_panel_init(PanelRecord*) { return tool_panel_draw(image_panel, true, image_panel_sync); }
